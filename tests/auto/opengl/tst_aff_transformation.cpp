// SPDX-License-Identifier: LGPL-3.0-or-later
// Affine transformations of space as the OpenGL viewer keeps them: the entries a caller reads, what a
// transformation does to points, vectors and directions, the order of a product, transpose, inverse (exact
// for exact rotations, defined for singular matrices), orientation, the printed text and how handles share
// their representations.
#include <ZARN/Aff_transformation_3.h>

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>

using K = ZARN::Simple_cartesian<double>;
using Aff = ZARN::Aff_transformation_3<K>;
using Point = K::Point_3;
using Vector = K::Vector_3;
using Direction = K::Direction_3;
using Entries = std::array<double, 16>; // the homogeneous matrix, row by row

// The data functions put these types into test table columns and QFETCH reads them back, both
// through Qt's metatype system. The declarations therefore come before the first column that uses
// them and outside the unnamed namespace, since the macro specialises a Qt template.
Q_DECLARE_METATYPE(Aff)
Q_DECLARE_METATYPE(Point)
Q_DECLARE_METATYPE(Vector)
Q_DECLARE_METATYPE(Entries)

namespace {

// Rodrigues' formula for the rotation by \a degrees about the axis (x, y, z), made without the library's
// arithmetic so that it can check it.
Aff rotation(double degrees, double x, double y, double z, double tx = 0, double ty = 0, double tz = 0)
{
    // The formula holds for a unit axis, so the axis is divided by its length first: (1, 2, 2) has
    // length 3 and becomes (1/3, 2/3, 2/3). A zero axis would divide by 0 and fill the matrix with
    // NaN.
    const double n = std::sqrt(x * x + y * y + z * z);
    x /= n;
    y /= n;
    z /= n;
    const double a = degrees * M_PI / 180;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double C = 1 - c;
    // For 90 degrees about z, c is about 0 and s and C about 1, which gives the rows 0 -1 0, 1 0 0
    // and 0 0 1. The cosine comes out near 1e-17 and not as 0, so tests that need exact entries
    // spell them out instead of calling this. The translation goes into the fourth column
    // unturned.
    return Aff(c + x * x * C, x * y * C - z * s, x * z * C + y * s, tx, //
               y * x * C + z * s, c + y * y * C, y * z * C - x * s, ty, //
               z * x * C - y * s, z * y * C + x * s, c + z * z * C, tz);
}

// Entries 1 to 12 row by row, so that a misplaced index shows as a wrong number.
Aff numbered()
{
    // The constructor takes whole rows with the translation at their ends, so the translation here
    // is (4, 8, 12) and not (10, 11, 12).
    return Aff(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
}

Aff translation(double x, double y, double z)
{
    // The tag picks the library's own translation form, so the tests reach that code and not just
    // a general matrix with the same twelve entries.
    return Aff(ZARN::TRANSLATION, Vector(x, y, z));
}

Aff scaling(double f)
{
    // The tests also pass 0 and negative factors here, which gives singular and
    // orientation-reversing cases.
    return Aff(ZARN::SCALING, f);
}

Entries entries(const Aff& t)
{
    // Entry (i, j) lands at index 4 * i + j, the layout of the expected arrays: for translation(1,
    // 2, 3) index 7 is entry (1, 3) and holds 2.
    Entries e;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            e[4 * i + j] = t.cartesian(i, j);
    return e;
}

bool close(double a, double b)
{
    // The tolerance is absolute up to magnitude 1 and relative above it: 1e-12 near zero, but 1e-9
    // for values around 1000. A NaN on either side makes the comparison false, so it counts as a
    // mismatch.
    return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
}

bool close(const Entries& a, const Entries& b)
{
    // The three-iterator form of std::equal reads as many entries from b as a has, which the fixed
    // array size makes valid.
    return std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return close(x, y); });
}

bool close(const Point& a, const Point& b)
{
    return close(a.x(), b.x()) && close(a.y(), b.y()) && close(a.z(), b.z());
}

QString text(const Aff& t)
{
    std::ostringstream os;
    // Seventeen significant digits tell any two different doubles apart, so a failure message
    // shows a difference in the last bit too.
    os << std::setprecision(17) << t;
    return QString::fromStdString(os.str());
}

QString text(const Entries& e)
{
    QStringList rows;
    for (int i = 0; i < 4; ++i)
        rows << QStringLiteral("%1 %2 %3 %4").arg(e[4 * i]).arg(e[4 * i + 1]).arg(e[4 * i + 2]).arg(e[4 * i + 3]);
    return rows.join(QStringLiteral(" | "));
}

QString text(const Point& p)
{
    return QStringLiteral("(%1, %2, %3)").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17).arg(p.z(), 0, 'g', 17);
}

unsigned int count(const Aff& t)
{
    // The handle comes in by reference, because a copy made for the parameter would itself raise
    // the count being read.
    return t.Ptr()->count;
}

const Entries identityEntries = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Four points in general position: an affine map is known once their images are.
const Point probes[] = {Point(0, 0, 0), Point(1, 0, 0), Point(0, -2, 0), Point(0.5, 3, -7)};

} // namespace

// Qt Test runs the private slots in the order declared here and runs a slot that has a _data
// partner once per table row. The tests share no state: each builds its own transformations.
class tst_Aff_transformation : public QObject
{
    Q_OBJECT

private slots:
    void entriesReadRowByRowThenTheHomogeneousRow_data();
    void entriesReadRowByRowThenTheHomogeneousRow();
    void pointsMoveButVectorsAndDirectionsOnlyTurn_data();
    void pointsMoveButVectorsAndDirectionsOnlyTurn();
    void composingAddsTheTranslationOrScalesEveryEntry();
    void productAppliesTheRightOperandFirst_data();
    void productAppliesTheRightOperandFirst();
    void transposeKeepsTheTranslation_data();
    void transposeKeepsTheTranslation();
    void inverseUndoesTheTransformation_data();
    void inverseUndoesTheTransformation();
    void inverseOfARotationIsItsTranspose_data();
    void inverseOfARotationIsItsTranspose();
    void singularInverseIsTheIdentity_data();
    void singularInverseIsTheIdentity();
    void isEvenForPositiveDeterminantOnly_data();
    void isEvenForPositiveDeterminantOnly();
    void printWritesThreeRowsInTheStreamFormat_data();
    void printWritesThreeRowsInTheStreamFormat();
    void handlesShareOneRepresentation();
    void operationsMakeNewRepresentations();
};

void tst_Aff_transformation::entriesReadRowByRowThenTheHomogeneousRow_data()
{
    QTest::addColumn<Aff>("t");
    QTest::addColumn<Entries>("expected");

    QTest::newRow("default is identity") << Aff() << identityEntries;
    QTest::newRow("twelve values") << numbered() << Entries{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1};
    // The nine-value constructor takes the linear part alone, so its fourth value starts the
    // second row and the translation column reads 0.
    QTest::newRow("nine values, no translation")
        << Aff(1, 2, 3, 4, 5, 6, 7, 8, 9) << Entries{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1};
    QTest::newRow("translation") << translation(1, 2, 3) << Entries{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    QTest::newRow("scaling") << scaling(2.5) << Entries{2.5, 0, 0, 0, 0, 2.5, 0, 0, 0, 0, 2.5, 0, 0, 0, 0, 1};
}

void tst_Aff_transformation::entriesReadRowByRowThenTheHomogeneousRow()
{
    QFETCH(Aff, t);
    QFETCH(Entries, expected);

    // The loops go two steps past the matrix on each side: 64 reads, 16 of them inside. The others
    // must give 0 and not a neighbouring entry.
    for (int i = -2; i <= 5; ++i) {
        for (int j = -2; j <= 5; ++j) {
            // Both indices are tested before the array is read. With i = 0 and j = 5 the index
            // would be 5, a valid place but in the wrong row; with i = -1 and j = 2 it would be
            // -2.
            const bool inside = i >= 0 && i <= 3 && j >= 0 && j <= 3;
            const double want = inside ? expected[4 * i + j] : 0.0;
            QVERIFY2(
                t.cartesian(i, j) == want,
                qPrintable(
                    QStringLiteral("cartesian(%1, %2) is %3, not %4").arg(i).arg(j).arg(t.cartesian(i, j)).arg(want)));
        }
    }
}

void tst_Aff_transformation::pointsMoveButVectorsAndDirectionsOnlyTurn_data()
{
    QTest::addColumn<Aff>("t");
    QTest::addColumn<Point>("point");   // image of (1, -2, 3) as a point
    QTest::addColumn<Vector>("vector"); // image of (1, -2, 3) as a vector or a direction

    // First row: 1 * 1 + 2 * -2 + 3 * 3 = 6 for the vector, and 6 + 4 = 10 for the point, which
    // also takes the translation.
    QTest::newRow("general") << numbered() << Point(10, 22, 34) << Vector(6, 14, 22);
    // The turn sends (x, y, z) to (-y, x, z), so (1, -2, 3) becomes (2, 1, 3); adding (5, 6, 7)
    // gives the point (7, 7, 10).
    QTest::newRow("quarter turn about z, shifted")
        << Aff(0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 1, 7) << Point(7, 7, 10) << Vector(2, 1, 3);
    QTest::newRow("translation") << translation(1, 2, 3) << Point(2, 0, 6) << Vector(1, -2, 3);
    QTest::newRow("scaling") << scaling(-2) << Point(-2, 4, -6) << Vector(-2, 4, -6);
}

void tst_Aff_transformation::pointsMoveButVectorsAndDirectionsOnlyTurn()
{
    QFETCH(Aff, t);
    QFETCH(Point, point);
    QFETCH(Vector, vector);

    QVERIFY2(t.transform(Point(1, -2, 3)) == point, qPrintable(text(t.transform(Point(1, -2, 3)))));
    QVERIFY(t(Point(1, -2, 3)) == point);
    QVERIFY(t.transform(Vector(1, -2, 3)) == vector);
    QVERIFY(t(Vector(1, -2, 3)) == vector);
    // The expected direction comes from the vector's image, so a direction must turn as the vector
    // does and take nothing of the translation. In the row that scales by -2 it is (-2, 4, -6), so
    // the sign has to survive.
    const Direction d(vector.x(), vector.y(), vector.z());
    QVERIFY(t.transform(Direction(1, -2, 3)) == d);
    QVERIFY(t(Direction(1, -2, 3)) == d);
}

void tst_Aff_transformation::composingAddsTheTranslationOrScalesEveryEntry()
{
    // Straight on the general representation, as a product with a translation or scaling handle reaches it.
    const ZARN::Aff_transformation_repC3<K> r(0.6, -0.8, 0, 0.8, 0.6, 0, 0, 0, 1);
    const ZARN::Translation_repC3<K> shift(Vector(1, 2, 3));
    const Aff moved = r.compose(shift);
    // The origin shows the order: the shift comes after the rotation, so it arrives unturned.
    // Shifting first would send the origin to (0.6 - 1.6, 0.8 + 1.2, 3) = (-1, 2, 3).
    QVERIFY2(moved.transform(Point(0, 0, 0)) == Point(1, 2, 3), qPrintable(text(moved)));
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(entries(moved), (Entries{0.6, -0.8, 0, 1, 0.8, 0.6, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}));

    const ZARN::Aff_transformation_repC3<K> g(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    const Aff shifted = g.compose(shift);
    // The linear part stays as it was and the fourth column grows by the shift: 4 + 1, 8 + 2, 12 +
    // 3.
    QCOMPARE(entries(shifted), (Entries{1, 2, 3, 5, 5, 6, 7, 10, 9, 10, 11, 15, 0, 0, 0, 1}));
    // The scaling acts after g, so the translation is scaled as well: 4 becomes -2. Scaling first
    // would leave it at 4.
    const Aff scaled = g.compose(ZARN::Scaling_repC3<K>(-0.5));
    QCOMPARE(entries(scaled), (Entries{-0.5, -1, -1.5, -2, -2.5, -3, -3.5, -4, -4.5, -5, -5.5, -6, 0, 0, 0, 1}));
}

void tst_Aff_transformation::productAppliesTheRightOperandFirst_data()
{
    QTest::addColumn<Aff>("a");
    QTest::addColumn<Aff>("b");

    // Each pair of representation kinds in both orders; most of them do not commute.
    const Aff g = numbered();
    // This general operand has a translation of its own, so a product that forgets to carry it
    // through the other operand gives wrong images.
    const Aff r = rotation(30, 1, 2, 2, -1, 0.5, 2);
    const Aff t = translation(1, 2, 3);
    const Aff s = scaling(3);
    QTest::newRow("general * general") << g << r;
    QTest::newRow("general * general, swapped") << r << g;
    QTest::newRow("general * translation") << r << t;
    QTest::newRow("translation * general") << t << r;
    QTest::newRow("general * scaling") << g << s;
    QTest::newRow("scaling * general") << s << g;
    // With the scaling applied first the origin goes to (1, 2, 3); in the swapped row below it
    // goes to 3 * (1, 2, 3) = (3, 6, 9).
    QTest::newRow("translation * scaling") << t << s;
    QTest::newRow("scaling * translation") << s << t;
    QTest::newRow("translation * translation") << t << translation(-4, 0.25, 8);
    QTest::newRow("scaling * scaling") << s << scaling(-0.5);
}

void tst_Aff_transformation::productAppliesTheRightOperandFirst()
{
    QFETCH(Aff, a);
    QFETCH(Aff, b);

    const Aff ab = a * b;
    for (const Point& p : probes) {
        // The reference image comes from applying b and then a, without forming the product. The
        // two routes round differently, hence the comparison with a tolerance.
        const Point want = a(b(p));
        QVERIFY2(close(ab(p), want),
                 qPrintable(QStringLiteral("%1 goes to %2, not %3 = a(b(p)); a * b is %4")
                                .arg(text(p), text(ab(p)), text(want), text(ab))));
    }
    // The product of affine maps must stay affine, so two entries of the homogeneous row are read
    // as well.
    QCOMPARE(ab.cartesian(3, 3), 1.0);
    QCOMPARE(ab.cartesian(3, 0), 0.0);
}

void tst_Aff_transformation::transposeKeepsTheTranslation_data()
{
    QTest::addColumn<Aff>("t");
    QTest::addColumn<Entries>("expected");

    // The 3x3 block is mirrored while 4, 5, 6 stay in the fourth column. Transposing the whole 4x4
    // matrix would move them into the bottom row and leave something that is no longer affine.
    QTest::newRow("general") << Aff(1, 2, 3, 4, 7, 8, 9, 5, 10, 11, 12, 6)
                             << Entries{1, 7, 10, 4, 2, 8, 11, 5, 3, 9, 12, 6, 0, 0, 0, 1};
    QTest::newRow("translation") << translation(4, 5, 6) << Entries{1, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6, 0, 0, 0, 1};
    QTest::newRow("scaling") << scaling(3) << Entries{3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
}

void tst_Aff_transformation::transposeKeepsTheTranslation()
{
    QFETCH(Aff, t);
    QFETCH(Entries, expected);

    QCOMPARE(entries(t.transpose()), expected);
}

void tst_Aff_transformation::inverseUndoesTheTransformation_data()
{
    QTest::addColumn<Aff>("t");

    QTest::newRow("identity") << Aff();
    QTest::newRow("rotation, shifted") << rotation(73, -1, 0.5, 2, 3, -4, 5);
    // A determinant of 1 would hide a forgotten division by it, so this row and the ones with -2
    // and -3 use other values. The negative ones also catch a lost sign.
    QTest::newRow("scaled by 2, shifted (det 8)") << Aff(2, 0, 0, 1, 0, 2, 0, -1, 0, 0, 2, 4);
    QTest::newRow("shear, shifted (det 1)") << Aff(1, 3, 0, 2, 0, 1, 0, 0, 0, 0, 1, -3);
    QTest::newRow("reflection, shifted (det -2)") << Aff(0, 2, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1);
    QTest::newRow("general (det -3)") << Aff(2, 1, 0, 4, 1, -1, 0, 5, 0, 0, 1, 6);
    QTest::newRow("translation") << translation(1, -2, 3);
    QTest::newRow("scaling") << scaling(4);
    QTest::newRow("negative scaling") << scaling(-0.5);
}

void tst_Aff_transformation::inverseUndoesTheTransformation()
{
    QFETCH(Aff, t);

    const Aff inv = t.inverse();
    // Both orders are checked because the two products combine the translations differently; the
    // tolerance covers the rounding of divisions such as those by -3.
    QVERIFY2(close(entries(inv * t), identityEntries), qPrintable(text(entries(inv * t))));
    QVERIFY2(close(entries(t * inv), identityEntries), qPrintable(text(entries(t * inv))));
    for (const Point& p : probes)
        QVERIFY2(close(inv(t(p)), p), qPrintable(text(p) + " comes back as " + text(inv(t(p)))));
}

void tst_Aff_transformation::inverseOfARotationIsItsTranspose_data()
{
    QTest::addColumn<Aff>("r");
    QTest::addColumn<bool>("exact"); // entries that make the determinant exactly 1

    QTest::newRow("identity") << Aff() << true;
    // The translation of this inverse is -R^T (1, 2, 3) = (-2, 1, -3), built up term by term in
    // the test below.
    QTest::newRow("quarter turn about z, shifted") << Aff(0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3) << true;
    QTest::newRow("quarter turn about x") << Aff(1, 0, 0, 0, 0, -1, 0, 1, 0) << true;
    QTest::newRow("half turn about y, shifted") << Aff(-1, 0, 0, 4, 0, 1, 0, 5, 0, 0, -1, 6) << true;
    QTest::newRow("30 degrees about (1, 2, 2)") << rotation(30, 1, 2, 2) << false;
    QTest::newRow("200 degrees about (-3, 1, 0.5), shifted") << rotation(200, -3, 1, 0.5, 1, 1, 1) << false;
}

void tst_Aff_transformation::inverseOfARotationIsItsTranspose()
{
    QFETCH(Aff, r);
    QFETCH(bool, exact);

    const Entries inv = entries(r.inverse());
    const Entries tr = entries(r.transpose());
    for (int i = 0; i < 3; ++i) {
        // The inverse moves back by the turned-back translation: -R^T t.
        double back = 0;
        for (int j = 0; j < 3; ++j) {
            const double got = inv[4 * i + j];
            const double want = tr[4 * i + j];
            // The exact rows have entries 0, 1 and -1 and small integer shifts, so nothing rounds
            // and == is fair. The others contain rounded sines and cosines.
            QVERIFY2(exact ? got == want : close(got, want),
                     qPrintable(QStringLiteral("entry (%1, %2) is %3, transposed %4")
                                    .arg(i)
                                    .arg(j)
                                    .arg(got, 0, 'g', 17)
                                    .arg(want, 0, 'g', 17)));
            back -= want * r.cartesian(j, 3);
        }
        QVERIFY2(exact ? inv[4 * i + 3] == back : close(inv[4 * i + 3], back),
                 qPrintable(QStringLiteral("translation %1 is %2, not %3").arg(i).arg(inv[4 * i + 3]).arg(back)));
    }
}

void tst_Aff_transformation::singularInverseIsTheIdentity_data()
{
    QTest::addColumn<Aff>("t");

    QTest::newRow("zero") << Aff(0, 0, 0, 0, 0, 0, 0, 0, 0);
    QTest::newRow("rank 1, shifted") << Aff(1, 2, 3, 1, 2, 4, 6, 1, -1, -2, -3, 1);
    // Small integers make the determinant exactly 0. Rounded entries could leave a tiny nonzero
    // value, which would not be this case.
    QTest::newRow("third row the sum of the others") << Aff(1, 2, 0, 0, 1, 1, 1, 3, 1);
    QTest::newRow("flattened onto the plane z = 5") << Aff(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 5);
    QTest::newRow("scaling by 0") << scaling(0);
}

void tst_Aff_transformation::singularInverseIsTheIdentity()
{
    QFETCH(Aff, t);

    // All sixteen entries must match, so the shift of a singular matrix is dropped too: the plane
    // z = 5 leaves no -5 behind.
    QCOMPARE(entries(t.inverse()), identityEntries);
}

void tst_Aff_transformation::isEvenForPositiveDeterminantOnly_data()
{
    QTest::addColumn<Aff>("t");
    QTest::addColumn<bool>("even");

    QTest::newRow("identity") << Aff() << true;
    QTest::newRow("rotation") << rotation(123, 1, -1, 3, 7, 8, 9) << true;
    QTest::newRow("half turn about z") << Aff(-1, 0, 0, 0, -1, 0, 0, 0, 1) << true;
    QTest::newRow("reflection (-1, 1, 1)") << Aff(-1, 0, 0, 0, 1, 0, 0, 0, 1) << false;
    // Three sign changes give the determinant (-1)^3 = -1, whereas the half turn above has two and
    // stays even.
    QTest::newRow("point reflection") << Aff(-1, 0, 0, 0, -1, 0, 0, 0, -1) << false;
    QTest::newRow("swapped x and y") << Aff(0, 1, 0, 1, 0, 0, 0, 0, 1) << false;
    QTest::newRow("singular") << Aff(1, 2, 3, 2, 4, 6, 0, 0, 1) << false;
    QTest::newRow("zero") << Aff(0, 0, 0, 0, 0, 0, 0, 0, 0) << false;
    QTest::newRow("translation") << translation(-1, -2, -3) << true;
    QTest::newRow("scaling by 2") << scaling(2) << true;
    QTest::newRow("scaling by -1") << scaling(-1) << false;
    QTest::newRow("scaling by 0") << scaling(0) << false;
}

void tst_Aff_transformation::isEvenForPositiveDeterminantOnly()
{
    QFETCH(Aff, t);
    QFETCH(bool, even);

    QCOMPARE(t.is_even(), even);
    // A zero determinant is not positive, so singular transformations count as odd.
    QCOMPARE(t.is_odd(), !even);
}

void tst_Aff_transformation::printWritesThreeRowsInTheStreamFormat_data()
{
    QTest::addColumn<Aff>("t");
    QTest::addColumn<int>("fixedDecimals"); // -1: the stream's default format
    QTest::addColumn<QString>("expected");

    // Twenty blanks match the length of the word Aff_transformationC3, without its opening
    // parenthesis.
    const QString blanks(20, QLatin1Char(' '));
    QTest::newRow("identity") << Aff() << -1
                              << "Aff_transformationC3(1 0 0 0\n" + blanks + "0 1 0 0\n" + blanks + "0 0 1 0)";
    QTest::newRow("fractions and signs") << Aff(0.5, -1.25, 3, 4, 1e-7, 6, 7, 8, 9, 10, -11, 12.75) << -1
                                         << "Aff_transformationC3(0.5 -1.25 3 4\n" + blanks + "1e-07 6 7 8\n" + blanks +
            "9 10 -11 12.75)";
    // The stream's own format flags must reach the numbers, so printing may not set a precision of
    // its own.
    QTest::newRow("fixed, two decimals") << Aff() << 2
                                         << "Aff_transformationC3(1.00 0.00 0.00 0.00\n" + blanks +
            "0.00 1.00 0.00 0.00\n" + blanks + "0.00 0.00 1.00 0.00)";
    QTest::newRow("translation") << translation(1, 2, 3) << -1
                                 << "Aff_transformationC3(1 0 0 1\n" + blanks + "0 1 0 2\n" + blanks + "0 0 1 3)";
}

void tst_Aff_transformation::printWritesThreeRowsInTheStreamFormat()
{
    QFETCH(Aff, t);
    QFETCH(int, fixedDecimals);
    QFETCH(QString, expected);

    std::ostringstream printed;
    std::ostringstream streamed;
    // Both streams get the same format, so that print() and the operator can be held to one
    // expected text.
    for (std::ostringstream* os : {&printed, &streamed}) {
        if (fixedDecimals >= 0)
            *os << std::fixed << std::setprecision(fixedDecimals);
    }
    t.print(printed);
    streamed << t << '|'; // the operator hands the stream on
    QCOMPARE(QString::fromStdString(printed.str()), expected);
    QCOMPARE(QString::fromStdString(streamed.str()), expected + '|');
}

void tst_Aff_transformation::handlesShareOneRepresentation()
{
    Aff a = rotation(10, 0, 0, 1);
    // The factory's result ends up as a single handle; temporaries made on the way have let go by
    // now.
    QCOMPARE(count(a), 1u);
    {
        const Aff copy(a);
        QVERIFY(copy.identical(a));
        QCOMPARE(count(a), 2u);
    }
    // The end of the block destroyed the copy, which must give its share back.
    QCOMPARE(count(a), 1u);

    Aff b;
    b = a;
    QVERIFY(b.identical(a));
    QCOMPARE(count(a), 2u);

    Aff other = translation(1, 2, 3);
    a = other; // a lets go of the rotation, which b still holds
    QVERIFY(a.identical(other));
    QCOMPARE(count(other), 2u);
    QCOMPARE(count(b), 1u);
    QCOMPARE(b.cartesian(0, 0), std::cos(10 * M_PI / 180));

    // Going through a reference makes the next line a self-assignment. Releasing the old
    // representation before taking the new one would drop the count from 1 to 0 and free what is
    // about to be kept.
    Aff& alias = b;
    b = alias; // the only handle of its representation must keep it
    QCOMPARE(count(b), 1u);
    QCOMPARE(b.cartesian(0, 0), std::cos(10 * M_PI / 180));
}

void tst_Aff_transformation::operationsMakeNewRepresentations()
{
    const Aff r = rotation(45, 1, 1, 0);
    const Aff t = translation(1, 2, 3);
    const Aff s = scaling(2);
    const Entries before = entries(r);

    // Transposing a translation or a scaling changes no entry, so returning the operand's own
    // representation would give the right values. The counts and identical() below show that a new
    // one was made.
    const Aff results[] = {r * t, t * r, s * s, r.inverse(), t.inverse(), r.transpose(), t.transpose(), s.transpose()};
    for (const Aff& x : results) {
        QCOMPARE(count(x), 1u);
        QVERIFY(!x.identical(r) && !x.identical(t) && !x.identical(s));
    }
    QCOMPARE(count(r), 1u);
    QCOMPARE(count(t), 1u);
    QCOMPARE(count(s), 1u);
    QCOMPARE(entries(r), before);
}

// These tests need no event loop or window, so the main function is the one that creates no
// application object.
QTEST_APPLESS_MAIN(tst_Aff_transformation)

#include "tst_aff_transformation.moc"
