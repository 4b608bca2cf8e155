// SPDX-License-Identifier: LGPL-3.0-or-later
// Affine transformations of 3D space: a cheap-to-copy handle to a shared, immutable representation. The
// OpenGL viewer keeps its accumulated rotation in one and reads its entries to feed the model-view matrix.
//
// Handles that share a representation count their references with a plain unsigned integer, without atomic
// operations or locks: use all handles of one representation from one thread.
#ifndef ZARN_AFF_TRANSFORMATION_3_H
#define ZARN_AFF_TRANSFORMATION_3_H

#include <ZARN/Object.h>
#include <ZARN/Simple_cartesian.h>

#include <ostream>

namespace ZARN {

/// Tag that selects the translation constructor of Aff_transformation_3 (pass TRANSLATION).
struct Translation
{};
/// Tag that selects the scaling constructor of Aff_transformation_3 (pass SCALING).
struct Scaling
{};
/// The translation tag: Aff_transformation_3<K>(TRANSLATION, v).
inline constexpr Translation TRANSLATION{};
/// The scaling tag: Aff_transformation_3<K>(SCALING, factor).
inline constexpr Scaling SCALING{};

/// A handle to a polymorphic Ref_counted_virtual: copies share the representation, the last one deletes it.
template <class T>
class Handle_for_virtual
{
public:
    /// The representation type.
    using element_type = T;

    /// Shares \a h's representation.
    Handle_for_virtual(const Handle_for_virtual& h) : ptr(h.ptr) { ++ptr->count; }
    /// Shares \a h's representation and lets go of this one's; self-assignment is safe.
    Handle_for_virtual& operator=(const Handle_for_virtual& h)
    {
        ++h.ptr->count; // first, so that self-assignment keeps the representation alive
        release();
        ptr = h.ptr;
        return *this;
    }
    ~Handle_for_virtual() { release(); }

    /// The shared representation, for code that looks at its reference count.
    const T* Ptr() const { return ptr; }
    /// True when both handles share one representation.
    bool identical(const Handle_for_virtual& h) const { return ptr == h.ptr; }

protected:
    /// Takes over \a rep, which must be new and carry count 1.
    explicit Handle_for_virtual(T* rep) : ptr(rep) {}

    /// The shared representation; never null.
    T* ptr;

private:
    void release()
    {
        if (--ptr->count == 0)
            delete ptr;
    }
};

template <class K>
class Aff_transformation_rep_baseC3;
template <class K>
class Aff_transformation_repC3;
template <class K>
class Translation_repC3;
template <class K>
class Scaling_repC3;

/// The interface of every representation. Each operation that yields a transformation makes a new
/// representation (count 1); a representation never changes after construction.
///
/// compose(t) means "apply this, then t" (the product T * this); operator*(t) means "apply t, then this"
/// and dispatches to t.compose(*this), so that each pair of representation kinds meets its own formula.
template <class K>
class Aff_transformation_rep_baseC3 : public Ref_counted_virtual
{
public:
    using FT = typename K::FT;
    using Point_3 = ZARN::Point_3<K>;
    using Vector_3 = ZARN::Vector_3<K>;
    using Direction_3 = ZARN::Direction_3<K>;
    using Aff_transformation_3 = ZARN::Aff_transformation_3<K>;

    ~Aff_transformation_rep_baseC3() override = default;

    virtual Point_3 transform(const Point_3& p) const = 0;
    virtual Vector_3 transform(const Vector_3& v) const = 0;
    virtual Direction_3 transform(const Direction_3& d) const = 0;
    virtual Aff_transformation_3 operator*(const Aff_transformation_rep_baseC3& t) const = 0;
    virtual Aff_transformation_3 compose(const Translation_repC3<K>& t) const = 0;
    virtual Aff_transformation_3 compose(const Scaling_repC3<K>& t) const = 0;
    virtual Aff_transformation_3 compose(const Aff_transformation_repC3<K>& t) const = 0;
    virtual Aff_transformation_3 inverse() const = 0;
    virtual Aff_transformation_3 transpose() const = 0;
    virtual bool is_even() const = 0;
    /// Entry (i, j) of the 4x4 homogeneous matrix, both 0-based; 0 for an index outside 0..3.
    virtual FT cartesian(int i, int j) const = 0;
    virtual std::ostream& print(std::ostream& os) const = 0;

protected:
    /// The three stored rows in the printed form every representation shares.
    std::ostream& print_rows(std::ostream& os) const;
};

/// The general 3x4 matrix form: the first three rows of the homogeneous matrix, the fourth being
/// (0, 0, 0, 1). The fourth column is the translation.
template <class K>
class Aff_transformation_repC3 : public Aff_transformation_rep_baseC3<K>
{
public:
    using Base = Aff_transformation_rep_baseC3<K>;
    using typename Base::Aff_transformation_3;
    using typename Base::Direction_3;
    using typename Base::FT;
    using typename Base::Point_3;
    using typename Base::Vector_3;

    /// The linear part row by row, no translation.
    Aff_transformation_repC3(const FT& m11, const FT& m12, const FT& m13, const FT& m21, const FT& m22, const FT& m23,
                             const FT& m31, const FT& m32, const FT& m33)
        : t11(m11),
          t12(m12),
          t13(m13),
          t14(0),
          t21(m21),
          t22(m22),
          t23(m23),
          t24(0),
          t31(m31),
          t32(m32),
          t33(m33),
          t34(0)
    {
    }
    /// Three rows of four values.
    Aff_transformation_repC3(const FT& m11, const FT& m12, const FT& m13, const FT& m14, const FT& m21, const FT& m22,
                             const FT& m23, const FT& m24, const FT& m31, const FT& m32, const FT& m33, const FT& m34)
        : t11(m11),
          t12(m12),
          t13(m13),
          t14(m14),
          t21(m21),
          t22(m22),
          t23(m23),
          t24(m24),
          t31(m31),
          t32(m32),
          t33(m33),
          t34(m34)
    {
    }

    Point_3 transform(const Point_3& p) const override
    {
        return Point_3(t11 * p.x() + t12 * p.y() + t13 * p.z() + t14, t21 * p.x() + t22 * p.y() + t23 * p.z() + t24,
                       t31 * p.x() + t32 * p.y() + t33 * p.z() + t34);
    }
    Vector_3 transform(const Vector_3& v) const override
    {
        return Vector_3(t11 * v.x() + t12 * v.y() + t13 * v.z(), t21 * v.x() + t22 * v.y() + t23 * v.z(),
                        t31 * v.x() + t32 * v.y() + t33 * v.z());
    }
    Direction_3 transform(const Direction_3& d) const override
    {
        return Direction_3(t11 * d.x() + t12 * d.y() + t13 * d.z(), t21 * d.x() + t22 * d.y() + t23 * d.z(),
                           t31 * d.x() + t32 * d.y() + t33 * d.z());
    }
    Aff_transformation_3 operator*(const Base& t) const override { return t.compose(*this); }
    Aff_transformation_3 compose(const Translation_repC3<K>& t) const override;
    Aff_transformation_3 compose(const Scaling_repC3<K>& t) const override;
    Aff_transformation_3 compose(const Aff_transformation_repC3& t) const override;
    /// The inverse; the identity when the linear part is singular (determinant exactly 0), since no
    /// finite inverse exists and infinities would poison everything computed from it.
    Aff_transformation_3 inverse() const override;
    /// The linear part transposed; the translation column is kept as it is.
    Aff_transformation_3 transpose() const override
    {
        return make(t11, t21, t31, t14, t12, t22, t32, t24, t13, t23, t33, t34);
    }
    /// True when the determinant of the linear part is greater than 0: false for reflections and for
    /// singular (or not-a-number) linear parts.
    bool is_even() const override { return determinant() > FT(0); }
    FT cartesian(int i, int j) const override;
    /// "Aff_transformationC3(" and the first row, then each further row after twenty blanks, ending in ")"
    /// without an end of line; values in the stream's number format, one blank apart.
    std::ostream& print(std::ostream& os) const override { return this->print_rows(os); }

private:
    FT determinant() const
    {
        return (t11 * t22 - t21 * t12) * t33 - (t11 * t32 - t12 * t31) * t23 + (t21 * t32 - t22 * t31) * t13;
    }
    static Aff_transformation_3 make(const FT& m11, const FT& m12, const FT& m13, const FT& m14, const FT& m21,
                                     const FT& m22, const FT& m23, const FT& m24, const FT& m31, const FT& m32,
                                     const FT& m33, const FT& m34)
    {
        return Aff_transformation_3(
            new Aff_transformation_repC3(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34));
    }

    FT t11, t12, t13, t14;
    FT t21, t22, t23, t24;
    FT t31, t32, t33, t34;
};

/// A pure translation by a vector, in world units.
template <class K>
class Translation_repC3 : public Aff_transformation_rep_baseC3<K>
{
public:
    using Base = Aff_transformation_rep_baseC3<K>;
    using typename Base::Aff_transformation_3;
    using typename Base::Direction_3;
    using typename Base::FT;
    using typename Base::Point_3;
    using typename Base::Vector_3;

    explicit Translation_repC3(const Vector_3& v) : translationvector_(v) {}

    const Vector_3& translation_vector() const { return translationvector_; }

    Point_3 transform(const Point_3& p) const override
    {
        const Vector_3& v = translationvector_;
        return Point_3(p.x() + v.x(), p.y() + v.y(), p.z() + v.z());
    }
    Vector_3 transform(const Vector_3& v) const override { return v; }
    Direction_3 transform(const Direction_3& d) const override { return d; }
    Aff_transformation_3 operator*(const Base& t) const override { return t.compose(*this); }
    Aff_transformation_3 compose(const Translation_repC3& t) const override;
    Aff_transformation_3 compose(const Scaling_repC3<K>& t) const override;
    Aff_transformation_3 compose(const Aff_transformation_repC3<K>& t) const override;
    Aff_transformation_3 inverse() const override;
    Aff_transformation_3 transpose() const override;
    bool is_even() const override { return true; }
    FT cartesian(int i, int j) const override;
    std::ostream& print(std::ostream& os) const override { return this->print_rows(os); }

private:
    Vector_3 translationvector_;
};

/// A uniform scaling about the origin by one factor.
template <class K>
class Scaling_repC3 : public Aff_transformation_rep_baseC3<K>
{
public:
    using Base = Aff_transformation_rep_baseC3<K>;
    using typename Base::Aff_transformation_3;
    using typename Base::Direction_3;
    using typename Base::FT;
    using typename Base::Point_3;
    using typename Base::Vector_3;

    explicit Scaling_repC3(const FT& factor) : scalefactor_(factor) {}

    FT scale_factor() const { return scalefactor_; }

    Point_3 transform(const Point_3& p) const override
    {
        return Point_3(scalefactor_ * p.x(), scalefactor_ * p.y(), scalefactor_ * p.z());
    }
    Vector_3 transform(const Vector_3& v) const override
    {
        return Vector_3(scalefactor_ * v.x(), scalefactor_ * v.y(), scalefactor_ * v.z());
    }
    Direction_3 transform(const Direction_3& d) const override
    {
        return Direction_3(scalefactor_ * d.x(), scalefactor_ * d.y(), scalefactor_ * d.z());
    }
    Aff_transformation_3 operator*(const Base& t) const override { return t.compose(*this); }
    Aff_transformation_3 compose(const Translation_repC3<K>& t) const override;
    Aff_transformation_3 compose(const Scaling_repC3& t) const override;
    Aff_transformation_3 compose(const Aff_transformation_repC3<K>& t) const override;
    /// The scaling by 1 / factor; the identity for factor 0, like a singular general matrix.
    Aff_transformation_3 inverse() const override;
    Aff_transformation_3 transpose() const override;
    bool is_even() const override { return scalefactor_ > FT(0); }
    FT cartesian(int i, int j) const override;
    std::ostream& print(std::ostream& os) const override { return this->print_rows(os); }

private:
    FT scalefactor_;
};

/// The operations a transformation handle forwards to its representation.
template <class K>
class Aff_transformationC3 : public Handle_for_virtual<Aff_transformation_rep_baseC3<K>>
{
public:
    using FT = typename K::FT;                                  ///< The number type.
    using Point_3 = ZARN::Point_3<K>;                           ///< The point type.
    using Vector_3 = ZARN::Vector_3<K>;                         ///< The vector type.
    using Direction_3 = ZARN::Direction_3<K>;                   ///< The direction type.
    using Aff_transformation_3 = ZARN::Aff_transformation_3<K>; ///< The handle type results come in.

    /// The image of \a p: the linear part applied, then the translation.
    Point_3 transform(const Point_3& p) const { return this->ptr->transform(p); }
    /// The image of \a v under the linear part alone.
    Vector_3 transform(const Vector_3& v) const { return this->ptr->transform(v); }
    /// The image of \a d under the linear part alone, not normalised.
    Direction_3 transform(const Direction_3& d) const { return this->ptr->transform(d); }
    /// As transform(const Point_3&).
    Point_3 operator()(const Point_3& p) const { return transform(p); }
    /// As transform(const Vector_3&).
    Vector_3 operator()(const Vector_3& v) const { return transform(v); }
    /// As transform(const Direction_3&).
    Direction_3 operator()(const Direction_3& d) const { return transform(d); }

    /// The product A * B: \a b is applied first, then this.
    Aff_transformation_3 operator*(const Aff_transformationC3& b) const { return (*this->ptr) * (*b.ptr); }
    /// See the representation: the identity when the linear part is singular.
    Aff_transformation_3 inverse() const { return this->ptr->inverse(); }
    /// The linear part transposed, the translation kept.
    Aff_transformation_3 transpose() const { return this->ptr->transpose(); }
    /// Whether the linear part's determinant is positive (orientation kept); a zero determinant is odd.
    bool is_even() const { return this->ptr->is_even(); }
    /// Not is_even(): the transformation mirrors space, or is singular.
    bool is_odd() const { return !is_even(); }
    /// Entry (i, j) of the 4x4 homogeneous matrix, both 0-based; 0 for an index outside 0..3.
    FT cartesian(int i, int j) const { return this->ptr->cartesian(i, j); }
    /// Writes the three stored rows of four values to \a os: "Aff_transformationC3(" and the first row,
    /// each further row on a line of its own after twenty blanks, and ")" with no end of line after it.
    std::ostream& print(std::ostream& os) const { return this->ptr->print(os); }

protected:
    /// Takes over \a rep, which must be new and carry count 1.
    explicit Aff_transformationC3(Aff_transformation_rep_baseC3<K>* rep)
        : Handle_for_virtual<Aff_transformation_rep_baseC3<K>>(rep)
    {
    }
};

/// The transformation handle hosts store. Cheap to copy: copies share one immutable representation.
template <class K>
class Aff_transformation_3 : public Aff_transformationC3<K>
{
public:
    using typename Aff_transformationC3<K>::FT;
    using typename Aff_transformationC3<K>::Vector_3;

    /// The identity, in a representation of its own.
    Aff_transformation_3() : Aff_transformation_3(FT(1), FT(0), FT(0), FT(0), FT(1), FT(0), FT(0), FT(0), FT(1)) {}
    /// The linear part row by row; no translation.
    Aff_transformation_3(const FT& m11, const FT& m12, const FT& m13, const FT& m21, const FT& m22, const FT& m23,
                         const FT& m31, const FT& m32, const FT& m33)
        : Aff_transformationC3<K>(new Aff_transformation_repC3<K>(m11, m12, m13, m21, m22, m23, m31, m32, m33))
    {
    }
    /// Three rows of four values; the fourth column is the translation.
    Aff_transformation_3(const FT& m11, const FT& m12, const FT& m13, const FT& m14, const FT& m21, const FT& m22,
                         const FT& m23, const FT& m24, const FT& m31, const FT& m32, const FT& m33, const FT& m34)
        : Aff_transformationC3<K>(
              new Aff_transformation_repC3<K>(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34))
    {
    }
    /// The translation by \a v.
    Aff_transformation_3(const Translation&, const Vector_3& v) : Aff_transformationC3<K>(new Translation_repC3<K>(v))
    {
    }
    /// The uniform scaling by \a factor about the origin.
    Aff_transformation_3(const Scaling&, const FT& factor) : Aff_transformationC3<K>(new Scaling_repC3<K>(factor)) {}

private:
    // The representations hand out their results through this one.
    explicit Aff_transformation_3(Aff_transformation_rep_baseC3<K>* rep) : Aff_transformationC3<K>(rep) {}
    template <class>
    friend class Aff_transformation_repC3;
    template <class>
    friend class Translation_repC3;
    template <class>
    friend class Scaling_repC3;
};

/// Writes \a t as print() does.
template <class K>
std::ostream& operator<<(std::ostream& os, const Aff_transformation_3<K>& t)
{
    return t.print(os);
}

// ---- Bodies that need the handle complete.

template <class K>
std::ostream& Aff_transformation_rep_baseC3<K>::print_rows(std::ostream& os) const
{
    os << "Aff_transformationC3(" << cartesian(0, 0) << ' ' << cartesian(0, 1) << ' ' << cartesian(0, 2) << ' '
       << cartesian(0, 3) << std::endl;
    os << "                    " << cartesian(1, 0) << ' ' << cartesian(1, 1) << ' ' << cartesian(1, 2) << ' '
       << cartesian(1, 3) << std::endl;
    os << "                    " << cartesian(2, 0) << ' ' << cartesian(2, 1) << ' ' << cartesian(2, 2) << ' '
       << cartesian(2, 3) << ")";
    return os;
}

template <class K>
auto Aff_transformation_repC3<K>::compose(const Translation_repC3<K>& t) const -> Aff_transformation_3
{
    const Vector_3& v = t.translation_vector();
    return make(t11, t12, t13, t14 + v.x(), t21, t22, t23, t24 + v.y(), t31, t32, t33, t34 + v.z());
}

template <class K>
auto Aff_transformation_repC3<K>::compose(const Scaling_repC3<K>& t) const -> Aff_transformation_3
{
    const FT f = t.scale_factor();
    return make(f * t11, f * t12, f * t13, f * t14, f * t21, f * t22, f * t23, f * t24, f * t31, f * t32, f * t33,
                f * t34);
}

template <class K>
auto Aff_transformation_repC3<K>::compose(const Aff_transformation_repC3& t) const -> Aff_transformation_3
{
    return make(t.t11 * t11 + t.t12 * t21 + t.t13 * t31, t.t11 * t12 + t.t12 * t22 + t.t13 * t32,
                t.t11 * t13 + t.t12 * t23 + t.t13 * t33, t.t11 * t14 + t.t12 * t24 + t.t13 * t34 + t.t14,
                t.t21 * t11 + t.t22 * t21 + t.t23 * t31, t.t21 * t12 + t.t22 * t22 + t.t23 * t32,
                t.t21 * t13 + t.t22 * t23 + t.t23 * t33, t.t21 * t14 + t.t22 * t24 + t.t23 * t34 + t.t24,
                t.t31 * t11 + t.t32 * t21 + t.t33 * t31, t.t31 * t12 + t.t32 * t22 + t.t33 * t32,
                t.t31 * t13 + t.t32 * t23 + t.t33 * t33, t.t31 * t14 + t.t32 * t24 + t.t33 * t34 + t.t34);
}

template <class K>
auto Aff_transformation_repC3<K>::inverse() const -> Aff_transformation_3
{
    const FT det = determinant();
    if (det == FT(0))
        return Aff_transformation_3();

    // The adjugate; divided by det below unless det is exactly 1, so that inverting a rotation built
    // from exact entries loses nothing.
    FT r11 = t22 * t33 - t32 * t23;
    FT r12 = -(t12 * t33 - t13 * t32);
    FT r13 = t12 * t23 - t22 * t13;
    FT r21 = -(t21 * t33 - t31 * t23);
    FT r22 = t11 * t33 - t31 * t13;
    FT r23 = -(t11 * t23 - t21 * t13);
    FT r31 = t21 * t32 - t22 * t31;
    FT r32 = -(t11 * t32 - t12 * t31);
    FT r33 = t11 * t22 - t21 * t12;
    FT r14 = -(r11 * t14 + r12 * t24 + r13 * t34);
    FT r24 = -(r21 * t14 + r22 * t24 + r23 * t34);
    FT r34 = -(r31 * t14 + r32 * t24 + r33 * t34);
    if (det == FT(1))
        return make(r11, r12, r13, r14, r21, r22, r23, r24, r31, r32, r33, r34);
    return make(r11 / det, r12 / det, r13 / det, r14 / det, r21 / det, r22 / det, r23 / det, r24 / det, r31 / det,
                r32 / det, r33 / det, r34 / det);
}

template <class K>
auto Aff_transformation_repC3<K>::cartesian(int i, int j) const -> FT
{
    switch (i) {
    case 0:
        switch (j) {
        case 0: return t11;
        case 1: return t12;
        case 2: return t13;
        case 3: return t14;
        }
        break;
    case 1:
        switch (j) {
        case 0: return t21;
        case 1: return t22;
        case 2: return t23;
        case 3: return t24;
        }
        break;
    case 2:
        switch (j) {
        case 0: return t31;
        case 1: return t32;
        case 2: return t33;
        case 3: return t34;
        }
        break;
    case 3:
        if (j == 3)
            return FT(1);
        break;
    }
    return FT(0);
}

template <class K>
auto Translation_repC3<K>::compose(const Translation_repC3& t) const -> Aff_transformation_3
{
    const Vector_3& v = translationvector_;
    const Vector_3& w = t.translationvector_;
    return Aff_transformation_3(new Translation_repC3(Vector_3(v.x() + w.x(), v.y() + w.y(), v.z() + w.z())));
}

template <class K>
auto Translation_repC3<K>::compose(const Scaling_repC3<K>& t) const -> Aff_transformation_3
{
    const FT f = t.scale_factor();
    const Vector_3& v = translationvector_;
    return Aff_transformation_3(f, FT(0), FT(0), f * v.x(), FT(0), f, FT(0), f * v.y(), FT(0), FT(0), f, f * v.z());
}

template <class K>
auto Translation_repC3<K>::compose(const Aff_transformation_repC3<K>& t) const -> Aff_transformation_3
{
    const Vector_3 v = t.transform(translationvector_);
    return Aff_transformation_3(t.cartesian(0, 0), t.cartesian(0, 1), t.cartesian(0, 2), v.x() + t.cartesian(0, 3),
                                t.cartesian(1, 0), t.cartesian(1, 1), t.cartesian(1, 2), v.y() + t.cartesian(1, 3),
                                t.cartesian(2, 0), t.cartesian(2, 1), t.cartesian(2, 2), v.z() + t.cartesian(2, 3));
}

template <class K>
auto Translation_repC3<K>::inverse() const -> Aff_transformation_3
{
    const Vector_3& v = translationvector_;
    return Aff_transformation_3(new Translation_repC3(Vector_3(-v.x(), -v.y(), -v.z())));
}

template <class K>
auto Translation_repC3<K>::transpose() const -> Aff_transformation_3
{
    return Aff_transformation_3(new Translation_repC3(translationvector_));
}

template <class K>
auto Translation_repC3<K>::cartesian(int i, int j) const -> FT
{
    if (i < 0 || i > 3 || j < 0 || j > 3)
        return FT(0);
    if (j == 3)
        return i == 3 ? FT(1) : translationvector_.cartesian(i);
    return i == j ? FT(1) : FT(0);
}

template <class K>
auto Scaling_repC3<K>::compose(const Translation_repC3<K>& t) const -> Aff_transformation_3
{
    const FT f = scalefactor_;
    const Vector_3& v = t.translation_vector();
    return Aff_transformation_3(f, FT(0), FT(0), v.x(), FT(0), f, FT(0), v.y(), FT(0), FT(0), f, v.z());
}

template <class K>
auto Scaling_repC3<K>::compose(const Scaling_repC3& t) const -> Aff_transformation_3
{
    return Aff_transformation_3(new Scaling_repC3(scalefactor_ * t.scalefactor_));
}

template <class K>
auto Scaling_repC3<K>::compose(const Aff_transformation_repC3<K>& t) const -> Aff_transformation_3
{
    const FT f = scalefactor_;
    return Aff_transformation_3(f * t.cartesian(0, 0), f * t.cartesian(0, 1), f * t.cartesian(0, 2), t.cartesian(0, 3),
                                f * t.cartesian(1, 0), f * t.cartesian(1, 1), f * t.cartesian(1, 2), t.cartesian(1, 3),
                                f * t.cartesian(2, 0), f * t.cartesian(2, 1), f * t.cartesian(2, 2), t.cartesian(2, 3));
}

template <class K>
auto Scaling_repC3<K>::inverse() const -> Aff_transformation_3
{
    if (scalefactor_ == FT(0))
        return Aff_transformation_3();
    return Aff_transformation_3(new Scaling_repC3(FT(1) / scalefactor_));
}

template <class K>
auto Scaling_repC3<K>::transpose() const -> Aff_transformation_3
{
    return Aff_transformation_3(new Scaling_repC3(scalefactor_));
}

template <class K>
auto Scaling_repC3<K>::cartesian(int i, int j) const -> FT
{
    if (i < 0 || i > 3 || j < 0 || j > 3)
        return FT(0);
    if (i != j)
        return FT(0);
    return i == 3 ? FT(1) : scalefactor_;
}

} // namespace ZARN

#endif
