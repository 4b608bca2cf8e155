// SPDX-License-Identifier: LGPL-3.0-or-later
// A shared, type-erased handle to one geometric value, used to hand newly made objects to a host.
#ifndef ZARN_OBJECT_H
#define ZARN_OBJECT_H

#include <typeinfo>
#include <utility>

namespace ZARN {

/// The holder an Object points to: a plain reference count and the held value's type and address.
class Ref_counted_virtual
{
public:
    Ref_counted_virtual() = default;
    Ref_counted_virtual(const Ref_counted_virtual&) = delete;
    Ref_counted_virtual& operator=(const Ref_counted_virtual&) = delete;

    // Virtual slots in the core library's order: type(), object_ptr(), then the destructor.
    /// The held value's type; typeid(void) for an empty holder.
    virtual const std::type_info& type() const { return typeid(void); }
    /// The held value's address; null for an empty holder.
    virtual const void* object_ptr() const { return nullptr; }
    virtual ~Ref_counted_virtual() = default;

    /// The number of Object handles sharing this holder; the one that takes it to 0 deletes the holder.
    unsigned int count = 1;
};

/*!
  A shared, type-erased handle to one value of any copyable type: make_object() fills one, assign() reads
  it back. Copies share the holder; the last handle to go deletes it. The count is plain, so handles of
  one holder belong to one thread, the GUI thread.
*/
class Object
{
public:
    /// An empty handle.
    Object() : ptr(new Ref_counted_virtual) {}
    /// Shares \a o's holder.
    Object(const Object& o) : ptr(o.ptr) { ++ptr->count; }
    /// Shares \a o's holder and lets go of this one's; self-assignment is safe.
    Object& operator=(const Object& o)
    {
        ++o.ptr->count; // first, so that self-assignment keeps the holder alive
        release();
        ptr = o.ptr;
        return *this;
    }
    ~Object() { release(); }

    /// Whether the handle holds no value.
    bool empty() const { return type() == typeid(void); }
    /// As empty().
    bool is_empty() const { return empty(); }
    /// The held value's type, typeid(void) when empty.
    const std::type_info& type() const { return ptr->type(); }

    /// The holder, for code that inspects its reference count.
    const Ref_counted_virtual* holder() const { return ptr; }

    template <class T>
    friend Object make_object(const T& t);
    template <class T>
    friend bool assign(T& t, const Object& o);

private:
    template <class T>
    class Wrapper : public Ref_counted_virtual
    {
    public:
        explicit Wrapper(const T& t) : value(t) {}
        const std::type_info& type() const override { return typeid(T); }
        const void* object_ptr() const override { return &value; }
        T value;
    };

    explicit Object(Ref_counted_virtual* holder) : ptr(holder) {}
    void release()
    {
        if (--ptr->count == 0)
            delete ptr;
    }

    Ref_counted_virtual* ptr;
};

/// A handle holding a copy of \a t.
template <class T>
Object make_object(const T& t)
{
    return Object(new Object::Wrapper<T>(t));
}

/// Copies the held value into \a t and returns true when \a o holds a T; otherwise leaves \a t alone.
template <class T>
bool assign(T& t, const Object& o)
{
    if (o.type() != typeid(T))
        return false;
    t = *static_cast<const T*>(o.ptr->object_ptr());
    return true;
}

} // namespace ZARN

#endif
