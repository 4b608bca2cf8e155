// SPDX-License-Identifier: LGPL-3.0-or-later
// The contract between a kinetic notifier (the control core, the timer, the kinetic drawing widget) and the
// one object of the host's simulation driver that listens to it. A host derives its listener from
// Listener_base<Notifier::Listener_core> and constructs it with the notifier, which attaches it.
#ifndef ZARN_KINETIC_LISTENER_H
#define ZARN_KINETIC_LISTENER_H

#include <cstddef>

namespace ZARN {
namespace Kinetic {

namespace internal {

/// Marks a notifier that does not own, count or copy its listener.
struct Non_ref_counted_base
{};

} // namespace internal

/// The second public base of every notifier T, after its Qt base; it adds no data and no behaviour.
template <class T>
struct Non_ref_counted : public internal::Non_ref_counted_base
{
};

/*!
  Base of a host's listener. \a Interface is a notifier's nested Listener_core, which names the notifier
  (Notifier) and the kinds of notification it sends (the enumeration Notification_kind); a listener
  inherits both names, so notify() can test `kind == MODE_CHANGED` unqualified.

  A notifier holds one listener at a time and never deletes it. Constructing a listener attaches it and
  replaces whichever listener the notifier had, which is left unattached (its notifier() becomes null);
  destroying a listener detaches it, so a destroyed listener is never notified. A listener may outlive
  its notifier: the notifier's end leaves it unattached (notifier() becomes null), without notifying it.

  The notifier's private set_listener(Listener_base*) and listener() are reached as a friend.
*/
template <class Interface>
class Listener_base : public Interface
{
public:
    using Notifier = typename Interface::Notifier;                   ///< The notifier's class.
    using Notification_kind = typename Interface::Notification_kind; ///< The notifier's kinds of notification.

    /// A notifier's reference to its listener: one pointer, null when none is attached. It never deletes
    /// or copies the listener, and it is not copyable itself, so no second notifier shares it by accident.
    class Handle
    {
    public:
        /// No listener.
        Handle() = default;
        /// Refers to \a p, which may be null.
        explicit Handle(Listener_base* p) : p_(p) {}
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        /// The notifier holding this handle is going: its listener has nothing left to detach from.
        ~Handle()
        {
            if (p_)
                p_->notifier_ = nullptr;
        }

        /// Refers to \a p from now on. The previous listener is neither told nor deleted, but left unattached:
        /// it must not reach back into a notifier that may be gone by the time it is destroyed.
        Handle& operator=(Listener_base* p)
        {
            if (p_ && p_ != p)
                p_->notifier_ = nullptr;
            p_ = p;
            return *this;
        }

        Listener_base& operator*() const { return *p_; } ///< The listener; there must be one.
        Listener_base* operator->() const { return p_; } ///< The listener; there must be one.
        Listener_base* get() const { return p_; }        ///< The listener, or null.

        bool operator==(std::nullptr_t) const { return p_ == nullptr; } ///< Whether there is no listener.
        bool operator!=(std::nullptr_t) const { return p_ != nullptr; } ///< Whether there is a listener.
        explicit operator bool() const { return p_ != nullptr; }        ///< Whether there is a listener.

    private:
        Listener_base* p_ = nullptr;
    };

    /// Attaches to \a notifier, which must not be null; its previous listener is detached, not deleted.
    explicit Listener_base(Notifier* notifier) : notifier_(notifier) { attach(); }
    Listener_base(const Listener_base&) = delete;
    Listener_base& operator=(const Listener_base&) = delete;

    virtual ~Listener_base() { detach(); }

    /// Called synchronously by the notifier. The notifier may be called back from here.
    virtual void notify(Notification_kind kind) = 0;

    /// The notifier this listener is attached to; null after set_notifier(nullptr), once another listener
    /// replaced it or once the notifier is gone.
    Notifier* notifier() const { return notifier_; }

    /// Detaches from the present notifier (if this is still its listener) and attaches to \a notifier;
    /// null leaves the listener unattached.
    void set_notifier(Notifier* notifier)
    {
        detach();
        notifier_ = notifier;
        attach();
    }

private:
    void attach()
    {
        if (notifier_)
            notifier_->set_listener(this);
    }

    void detach()
    {
        if (notifier_ && notifier_->listener() == this)
            notifier_->set_listener(nullptr);
    }

    Notifier* notifier_;
};

} // namespace Kinetic
} // namespace ZARN

#endif
