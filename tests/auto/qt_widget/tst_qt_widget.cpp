// SPDX-License-Identifier: LGPL-3.0-or-later
// The drawing widget's viewport (world window, scales, conversions, zoom and pan) and its drawing surface
// (pixmap, painter, lock, redraw order, drawing state), checked on real windows and on the pictures drawn.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>

#include "zarn_test.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QTransform>

#include <cmath>
#include <limits>
#include <memory>

using ZARN::Bbox_2;
using ZARN::Color;
using ZARN::Qt_widget;
using ZARN::Qt_widget_layer;

namespace {

// These constants feed the table rows below. A double holds any 32-bit int exactly, so intMax and
// intMin carry the true limits. QCOMPARE on doubles is fuzzy to about one part in 10^12, still
// fine enough to tell 2147483647 from 2147483648, which differ by about one part in 2 * 10^9.
const double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double intMax = std::numeric_limits<int>::max();
const double intMin = std::numeric_limits<int>::min();

// Scales and effective window, compared exactly: the fitting is meant to be reproducible to the bit.
struct View
{
    double xscal, yscal, xmin, xmax, ymin, ymax;
    // QCOMPARE on a View ends up here, so the fuzzy comparison it uses for plain doubles does not
    // apply. A NaN in a field makes a view unequal even to itself, which is why the rows with NaN
    // windows compare a converted number and not a View.
    bool operator==(const View& o) const
    {
        return xscal == o.xscal && yscal == o.yscal && xmin == o.xmin && xmax == o.xmax && ymin == o.ymin &&
            ymax == o.ymax;
    }
    bool operator!=(const View& o) const { return !(*this == o); }
};

// QCOMPARE finds this overload through View's namespace when it reports a mismatch. Seventeen
// significant digits are enough to tell two different doubles apart, so a failure in the last bit
// still shows two different texts. The returned array is allocated by QTest::toString and freed by
// the test framework.
char* toString(const View& v)
{
    return QTest::toString(QString::asprintf("scales %.17g, %.17g; x %.17g .. %.17g; y %.17g .. %.17g", v.xscal,
                                             v.yscal, v.xmin, v.xmax, v.ymin, v.ymax));
}

// The braces fill View in the order its members are declared. All six are doubles, so a swapped
// pair would compile without a word and shift the meaning of the expected values in the tables.
View viewOf(const Qt_widget& w)
{
    return View{w.x_scal(), w.y_scal(), w.x_min(), w.x_max(), w.y_min(), w.y_max()};
}

// Names a conversion so that a data row can pick it. The two "As" entries go through the overloads
// that write their result into a variable of the caller's type, here a float and an int.
enum class Conversion {
    XReal,
    YReal,
    XRealAsFloat,
    YRealAsInt,
    XRealDist,
    YRealDist,
    XPixel,
    YPixel,
    XPixelDist,
    YPixelDist
};

// Carries arguments and results as double so that one table column serves pixels and world units
// alike. Pixel arguments in the rows are whole numbers, so int(arg) loses nothing, and int results
// widen to double exactly.
double convert(const Qt_widget& w, Conversion c, double arg)
{
    switch (c) {
    case Conversion::XReal: return w.x_real(int(arg));
    case Conversion::YReal: return w.y_real(int(arg));
    case Conversion::XRealAsFloat: {
        float f = 0;
        w.x_real(int(arg), f);
        return f;
    }
    // The result passes through an int before it is returned, so the conversion to the caller's
    // type shows: row 3 of the coarse window lies at 67.5 and comes back as 67.
    case Conversion::YRealAsInt: {
        int i = 0;
        w.y_real(int(arg), i);
        return i;
    }
    case Conversion::XRealDist: return w.x_real_dist(arg);
    case Conversion::YRealDist: return w.y_real_dist(arg);
    case Conversion::XPixel: return w.x_pixel(arg);
    case Conversion::YPixel: return w.y_pixel(arg);
    case Conversion::XPixelDist: return w.x_pixel_dist(arg);
    case Conversion::YPixelDist: return w.y_pixel_dist(arg);
    }
    // Reached only by a value that is no enumerator. No row expects NaN, so such a value fails its
    // comparison instead of passing as some plausible number.
    return notANumber;
}

// Window changes that share the shape "operation, then look at the window".
enum class Change { SetCenter, Zoom, ZoomAbout, MoveCenter };

// Takes the union of the arguments: SetCenter and MoveCenter ignore the ratio, Zoom ignores a and
// b. For ZoomAbout the ratio goes first and the point after it, the other way round from this
// function's own parameters.
void apply(Qt_widget& w, Change c, double a, double b, double ratio)
{
    switch (c) {
    case Change::SetCenter: w.set_center(a, b); break;
    case Change::Zoom: w.zoom(ratio); break;
    case Change::ZoomAbout: w.zoom(ratio, a, b); break;
    case Change::MoveCenter: w.move_center(a, b); break;
    }
}

// Ways of giving the pen a colour.
enum class PenColour { QtColour, ZarnColour, StreamedColour };

// Outlines that a rubber-band tool draws twice with exclusive-or.
enum class Outline { Rectangle, WideLine, DottedBox };

// A top-level window of exactly \a size: without a window manager Xvfb keeps what it is asked for.
bool showAt(QWidget& w, QSize size)
{
    // The size is checked again after the window is exposed, because a window system may grant
    // another size than the one asked for. The pixel positions and scales in the tables hold for
    // that exact size, so callers wrap this in QVERIFY and stop there on a mismatch.
    w.resize(size);
    w.show();
    return QTest::qWaitForWindowExposed(&w) && w.size() == size;
}

// A widget inside a plain window: a child's resize arrives at once, so resizes need no waiting.
struct Hosted
{
    // The widget is a child of window, which deletes it, so there is no delete here. Its geometry
    // is set before the window is shown, so the child is first fitted at the requested size. The
    // 800x600 window is larger than the child sizes that the tests use.
    explicit Hosted(QSize size) : w(new Qt_widget(&window, "hosted"))
    {
        window.resize(800, 600);
        w->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window) && w->isVisible(); }

    // Must stay declared before w: members are constructed in this order, and w's initializer
    // hands the address of window to the child as its parent.
    QWidget window;
    Qt_widget* w;
};

// Notes each of the three redraw signals and a layer's draw() in one log.
class Redraw_log : public Qt_widget_layer
{
public:
    // The signals are logged from construction on, whether or not the layer is attached; draw()
    // adds its entry only when the widget calls it for an attached layer. Tests that skip attach()
    // therefore expect "back", "custom", "front" without "layer". Passing this as the context ends
    // the connections when the log is destroyed, which comes before the widget's end in the tests,
    // since the log is declared after it.
    explicit Redraw_log(Qt_widget& w, const char* name = "layer") : Qt_widget_layer(nullptr, name)
    {
        QObject::connect(&w, &Qt_widget::redraw_on_back, this, [this] { log << QStringLiteral("back"); });
        QObject::connect(&w, &Qt_widget::custom_redraw, this, [this] { log << QStringLiteral("custom"); });
        QObject::connect(&w, &Qt_widget::redraw_on_front, this, [this] { log << QStringLiteral("front"); });
    }
    // Logs the layer's own name, so that a test with two layers can tell whose draw() ran.
    void draw() override { log << objectName(); }

    QStringList log;
};

// Reads the widget's off-screen pixmap, not the screen. The image is in device pixels and keeps
// the device pixel ratio that pixelAt() needs. Tests hold on to one as a snapshot and compare it
// with a picture taken after more drawing.
QImage picture(Qt_widget& w)
{
    return w.get_pixmap().toImage();
}

// The colour in the middle of logical pixel (x, y), whatever the device pixel ratio.
QColor pixelAt(const QImage& img, int x, int y)
{
    // Adding a half aims at the pixel's middle and keeps the sample off its edge. For x = 5 a
    // ratio of 1 gives int(5.5) = 5, and a ratio of 2 gives int(11.0) = 11, the second of the two
    // device columns 10 and 11.
    const qreal r = img.devicePixelRatio();
    return img.pixelColor(int((x + 0.5) * r), int((y + 0.5) * r));
}

// The bounding box, in device pixels, of the pixels of colour \a c.
QRect extentOf(const QImage& img, QColor c)
{
    // Starts as a null rectangle, which the union ignores, so the first match sets the box and
    // later ones widen it. If no pixel matches, the null rectangle is returned and a comparison
    // with a real extent fails.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Both the row and the count are in device pixels, so callers scale a logical row by the device
// pixel ratio first. A match adds 1 because the comparison's bool converts to int. countInColumn()
// works the same way along y.
int countInRow(const QImage& img, int deviceY, QColor c)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += img.pixelColor(x, deviceY) == c;
    return n;
}

int countInColumn(const QImage& img, int deviceX, QColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += img.pixelColor(deviceX, y) == c;
    return n;
}

// A picture with content under every outline the XOR test draws.
void drawBusyScene(Qt_widget& w)
{
    // Draws through the widget's running painter in pixel coordinates and leaves its green pen, 3
    // wide, set. A caller that wants another pen has to set it afterwards, as the exclusive-or
    // test does.
    QPainter& p = w.get_painter();
    p.fillRect(20, 20, 180, 120, QColor(200, 40, 40));
    p.fillRect(150, 60, 200, 120, QColor(30, 90, 220));
    p.setPen(QPen(QColor(0, 160, 0), 3));
    p.drawLine(0, 0, 400, 200);
    p.drawEllipse(QRect(120, 30, 160, 140));
}

} // namespace

// Data columns and QFETCH carry their values through Qt's meta-type system, which these macros
// make the types known to. They specialize a template of Qt's, so they have to stand outside the
// unnamed namespace where the types live.
Q_DECLARE_METATYPE(View)
Q_DECLARE_METATYPE(Conversion)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(PenColour)
Q_DECLARE_METATYPE(Outline)

class tst_Qt_widget : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and again for each data row, so the setting holds
    // for a row whatever the row before it did.
    void init() { zarn_test::failOnAnyWarning(); }

    // QTest pairs a slot with the one of the same name plus "_data": the data slot runs first and
    // fills a table, then the test slot runs once for each row and reads it with QFETCH. Renaming
    // one of a pair without the other breaks the link, since it rests on the name alone.
    void setWindowFitsTheWidget_data();
    void setWindowFitsTheWidget();
    void zoomScalesAboutACentre_data();
    void zoomScalesAboutACentre();
    void setCenterKeepsTheScales_data();
    void setCenterKeepsTheScales();
    void conversionsTruncateTowardZero_data();
    void conversionsTruncateTowardZero();
    void degenerateInputSaturates_data();
    void degenerateInputSaturates();

    void hiddenSetWindowStoresAndShowFits();
    void hiddenWidgetCentreChanges_data();
    void hiddenWidgetCentreChanges();
    void resizeRoundTripRestoresTheWindow_data();
    void resizeRoundTripRestoresTheWindow();
    void panAndCentreSurviveResize_data();
    void panAndCentreSurviveResize();

    void redrawOrderAndVisibility_data();
    void redrawOrderAndVisibility();
    void lockDefersTheRefreshToTheLastUnlock_data();
    void lockDefersTheRefreshToTheLastUnlock();
    void unlockAtZeroStaysAtZeroAndRefreshes();

    void penColourKeepsWidthAndStyle_data();
    void penColourKeepsWidthAndStyle();
    void drawingStateSurvivesResizeAndPaint();
    void setBackgroundColorClearsWithoutRedrawing_data();
    void setBackgroundColorClearsWithoutRedrawing();
    void noFillDrawsOnlyTheOutline();
    void fillFollowsTheLastFillColour();
    void boxOperatorDrawsAFocusRectangle_data();
    void boxOperatorDrawsAFocusRectangle();
    void unboundedBoxDrawsNothingInside();
    void xorDrawingTwiceRestoresThePicture_data();
    void xorDrawingTwiceRestoresThePicture();

    void pixmapHasTheDevicePixelRatio();
    void grabShowsTheSceneDrawnOnCustomRedraw();
};

// ---- Viewport

void tst_Qt_widget::setWindowFitsTheWidget_data()
{
    // The columns are read back by name and type in the test, and the values of a row must follow
    // in the order declared here. With one scale the smaller fit wins: on 400x200 a 2 by 2 window
    // allows 200 pixels per unit along x and 100 along y, so 100 is used and x is widened to 400 /
    // 100 = 4 units about its centre.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<bool>("constRanges");
    QTest::addColumn<View>("expected");

    QTest::newRow("one scale, widened along x")
        << QSize(400, 200) << -1.0 << 1.0 << -1.0 << 1.0 << false << View{100, 100, -2, 2, -1, 1};
    QTest::newRow("one scale, widened along y")
        << QSize(200, 400) << -1.0 << 1.0 << -1.0 << 1.0 << false << View{100, 100, -1, 1, -2, 2};
    // With constRanges each axis keeps its own scale, 400 / 2 = 200 and 200 / 2 = 100, so nothing
    // is widened and the effective window is the requested one.
    QTest::newRow("own scales, shown exactly")
        << QSize(400, 200) << -1.0 << 1.0 << -1.0 << 1.0 << true << View{200, 100, -1, 1, -1, 1};
    // The scale is 30 / 75 = 0.4, below one pixel per unit. The extent of 75 units halves to 37
    // whole units, and 37 on either side of the centre 37.5 gives 0.5 .. 74.5, a unit less in
    // total than was asked for.
    QTest::newRow("below one pixel per unit: whole-unit half extents")
        << QSize(30, 30) << 0.0 << 75.0 << 0.0 << 75.0 << false << View{0.4, 0.4, 0.5, 74.5, 0.5, 74.5};
    // 30 / (20/75) is 112.5: truncated to 112 before halving, so the x half extent is 56, not 56.25.
    QTest::newRow("below one pixel per unit: extent truncated before halving")
        << QSize(30, 20) << 0.0 << 75.0 << 0.0 << 75.0 << false << View{20.0 / 75, 20.0 / 75, -18.5, 93.5, 0.5, 74.5};
    // The test for whole units is strict: at exactly one pixel per unit the half extent stays 50.5.
    QTest::newRow("exactly one pixel per unit: not rounded")
        << QSize(101, 101) << 0.0 << 101.0 << 0.0 << 101.0 << false << View{1, 1, 0, 101, 0, 101};
}

void tst_Qt_widget::setWindowFitsTheWidget()
{
    QFETCH(QSize, size);
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(double, y0);
    QFETCH(double, y1);
    QFETCH(bool, constRanges);
    QFETCH(View, expected);

    Qt_widget w(nullptr, "viewport");
    // The widget has to be on screen before set_window(), because a hidden one only stores the
    // window and leaves the scales alone. The spies come after the show, so what the show itself
    // emits is not counted.
    QVERIFY(showAt(w, size));
    QSignalSpy changed(&w, SIGNAL(rangesChanged()));
    QSignalSpy drawn(&w, SIGNAL(custom_redraw()));
    w.set_window(x0, x1, y0, y1, constRanges);
    QCOMPARE(viewOf(w), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(drawn.count(), 1);
}

void tst_Qt_widget::zoomScalesAboutACentre_data()
{
    // For Change::Zoom the columns xc and yc are placeholders that apply() does not pass on.
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("xc");
    QTest::addColumn<double>("yc");
    QTest::addColumn<View>("expected");

    // All start from the 400x200 widget showing -2 .. 2 by -1 .. 1 at 100 pixels per unit.
    QTest::newRow("zoom in about the window's centre")
        << Change::Zoom << 2.0 << 0.0 << 0.0 << View{200, 200, -1, 1, -0.5, 0.5};
    // The given point becomes the new centre; it does not stay under its old pixel. The scale
    // halves to 50, so the half extents are 400 / 50 / 2 = 4 and 200 / 50 / 2 = 2, laid about (1,
    // 0.5): x from -3 to 5, y from -1.5 to 2.5.
    QTest::newRow("zoom out about a point") << Change::ZoomAbout << 0.5 << 1.0 << 0.5 << View{50, 50, -3, 5, -1.5, 2.5};
    // The ratio is a power of two, so 100 / 256 = 0.390625 is exact and the comparison to the bit
    // is fair. The half extents, 400 / 0.390625 / 2 = 512 and 256, are whole already, so rounding
    // to whole units changes nothing here.
    QTest::newRow("zoom out below one pixel per unit: whole units")
        << Change::Zoom << 1.0 / 256 << 0.0 << 0.0 << View{0.390625, 0.390625, -512, 512, -256, 256};
}

void tst_Qt_widget::zoomScalesAboutACentre()
{
    QFETCH(Change, change);
    QFETCH(double, ratio);
    QFETCH(double, xc);
    QFETCH(double, yc);
    QFETCH(View, expected);

    Qt_widget w(nullptr, "zoom");
    QVERIFY(showAt(w, QSize(400, 200)));
    // Brings the widget to the common start that the rows assume. The spies follow this call, so
    // the counts of 1 below belong to the zoom alone.
    w.set_window(-1, 1, -1, 1, false);
    QSignalSpy changed(&w, SIGNAL(rangesChanged()));
    QSignalSpy drawn(&w, SIGNAL(custom_redraw()));
    apply(w, change, xc, yc, ratio);
    QCOMPARE(viewOf(w), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(drawn.count(), 1);
}

void tst_Qt_widget::setCenterKeepsTheScales_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<bool>("constRanges");
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    QTest::addColumn<View>("expected");

    // The scale of 100 from set_window() stays, so the half extents stay 2 and 1 and are laid
    // about (10, 20).
    QTest::newRow("one scale") << QSize(400, 200) << -1.0 << 1.0 << -1.0 << 1.0 << false << 10.0 << 20.0
                               << View{100, 100, 8, 12, 19, 21};
    // The x scale alone decides whether the half extents are whole units, for both axes.
    QTest::newRow("x below one pixel per unit: both axes in whole units")
        << QSize(30, 30) << 0.0 << 75.0 << 0.0 << 15.0 << true << 10.0 << 5.0 << View{0.4, 2, -27, 47, -2, 12};
    // The x scale is 30 / 15 = 2, so no rounding takes place although y has 0.4. The half extents
    // remain 7.5 and 37.5, and the centre (10, 5) gives 2.5 .. 17.5 and -32.5 .. 42.5.
    QTest::newRow("y alone below one pixel per unit: neither axis rounded")
        << QSize(30, 30) << 0.0 << 15.0 << 0.0 << 75.0 << true << 10.0 << 5.0 << View{2, 0.4, 2.5, 17.5, -32.5, 42.5};
    QTest::newRow("exactly one pixel per unit: not rounded") << QSize(101, 101) << 0.0 << 101.0 << 0.0 << 101.0 << false
                                                             << 0.0 << 0.0 << View{1, 1, -50.5, 50.5, -50.5, 50.5};
}

void tst_Qt_widget::setCenterKeepsTheScales()
{
    QFETCH(QSize, size);
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(double, y0);
    QFETCH(double, y1);
    QFETCH(bool, constRanges);
    QFETCH(double, cx);
    QFETCH(double, cy);
    QFETCH(View, expected);

    Qt_widget w(nullptr, "centre");
    QVERIFY(showAt(w, size));
    w.set_window(x0, x1, y0, y1, constRanges);
    QSignalSpy changed(&w, SIGNAL(rangesChanged()));
    QSignalSpy drawn(&w, SIGNAL(custom_redraw()));
    // The expected scales in the table are those of set_window() above, so an implementation that
    // refitted the window here would show up as a changed scale or extent.
    w.set_center(cx, cy);
    QCOMPARE(viewOf(w), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(drawn.count(), 1);
}

void tst_Qt_widget::conversionsTruncateTowardZero_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("constRanges");
    QTest::addColumn<double>("extent"); // set_window(0 - extent .. extent) on both axes, or 0 .. 75
    QTest::addColumn<Conversion>("conversion");
    QTest::addColumn<double>("arg");
    QTest::addColumn<double>("expected");

    // 400x200 showing -2 .. 2 by -1 .. 1 at 100 pixels per unit.
    const auto wide = [](const char* name, Conversion c, double arg, double expected) {
        // Fixes the first three columns for this group of rows: size, one common scale, and an
        // extent of 1. The names wide, exact and coarse stand for the three viewports the test can
        // set up.
        QTest::newRow(name) << QSize(400, 200) << false << 1.0 << c << arg << expected;
    };
    wide("x_real(0) is xmin", Conversion::XReal, 0, -2);
    wide("y_real(0) is ymax", Conversion::YReal, 0, 1);
    wide("x_real(width) is xmax", Conversion::XReal, 400, 2);
    wide("y_real(height) is ymin", Conversion::YReal, 200, -1);
    // A column counts from the left edge: -2 + 50 / 100 = -1.5. A row counts down from ymax, so
    // the next line gives 1 - 25 / 100 = 0.75.
    wide("x_real inside", Conversion::XReal, 50, -1.5);
    wide("y_real inside", Conversion::YReal, 25, 0.75);
    wide("x_pixel(xmin) is 0", Conversion::XPixel, -2, 0);
    wide("y_pixel(ymax) is 0", Conversion::YPixel, 1, 0);
    wide("x_pixel(xmax) is the width", Conversion::XPixel, 2, 400);
    wide("y_pixel(ymin) is the height", Conversion::YPixel, -1, 200);
    // The point lies 0.003 * 100 = 0.3 pixels outside, and -0.3 truncates to 0. Rounding down
    // would give -1. As a result a strip almost a pixel wide beyond the left and top edges still
    // maps to pixel 0, so a result of 0 does not prove that a point is inside.
    wide("x_pixel a fraction of a pixel left of xmin", Conversion::XPixel, -2.003, 0);
    wide("y_pixel a fraction of a pixel above ymax", Conversion::YPixel, 1.003, 0);
    // Here the offset is -1.3 pixels, which truncates to -1; rounding down would give -2.
    wide("x_pixel beyond a pixel left truncates toward zero", Conversion::XPixel, -2.013, -1);
    wide("y_pixel beyond a pixel above truncates toward zero", Conversion::YPixel, 1.013, -1);
    // The offset is 0.7 pixels: truncation gives column 0 where rounding to nearest would give 1.
    wide("x_pixel is not rounded to nearest", Conversion::XPixel, -1.993, 0);
    wide("x_pixel a fraction right of xmax", Conversion::XPixel, 2.009, 400);
    wide("y_pixel a fraction below ymin", Conversion::YPixel, -1.009, 200);
    wide("x_real_dist", Conversion::XRealDist, 50, 0.5);
    wide("y_real_dist", Conversion::YRealDist, 25, 0.25);
    wide("x_pixel_dist truncates", Conversion::XPixelDist, 0.559, 55);
    wide("x_pixel_dist of a negative distance", Conversion::XPixelDist, -0.559, -55);
    // A distance keeps its sign along y even though rows grow downwards: -0.559 * 100 = -55.9
    // becomes -55. Only positions are flipped, by measuring them from ymax.
    wide("y_pixel_dist is not negated", Conversion::YPixelDist, -0.559, -55);

    // 400x200 showing -1 .. 1 by -1 .. 1 exactly: 200 pixels per unit along x, 100 along y.
    const auto exact = [](const char* name, Conversion c, double arg, double expected) {
        QTest::newRow(name) << QSize(400, 200) << true << 1.0 << c << arg << expected;
    };
    exact("own scales: x_real(100)", Conversion::XReal, 100, -0.5);
    exact("own scales: y_real(50)", Conversion::YReal, 50, 0.5);
    exact("own scales: x_pixel(xmax)", Conversion::XPixel, 1, 400);
    exact("own scales: y_pixel(ymin)", Conversion::YPixel, -1, 200);
    exact("own scales: x_real_dist", Conversion::XRealDist, 100, 0.5);
    exact("own scales: y_real_dist", Conversion::YRealDist, 100, 1);

    // 30x30 showing 0.5 .. 74.5 at 0.4 pixels per unit: a pixel is a whole number of units from xmin.
    const auto coarse = [](const char* name, Conversion c, double arg, double expected) {
        // The extent of 0 makes the test choose the window 0 .. 75 in place of a symmetric one.
        QTest::newRow(name) << QSize(30, 30) << false << 0.0 << c << arg << expected;
    };
    coarse("coarse: x_real(0) is xmin", Conversion::XReal, 0, 0.5);
    coarse("coarse: y_real(0) is ymax", Conversion::YReal, 0, 74.5);
    // 3 / 0.4 = 7.5 units is cut to 7 whole units and added to xmin: 0.5 + 7 = 7.5. For column 1
    // the step is 2.5, cut to 2, which gives 2.5.
    coarse("coarse: x_real(3)", Conversion::XReal, 3, 7.5);
    coarse("coarse: x_real(1)", Conversion::XReal, 1, 2.5);
    coarse("coarse: y_real(3)", Conversion::YReal, 3, 67.5);
    coarse("coarse: x_real(29)", Conversion::XReal, 29, 72.5);
    // The step -3 / 0.4 = -7.5 is cut toward zero to -7, so the result is 0.5 - 7 = -6.5. In the
    // next row the same step upward from ymax gives 74.5 + 7 = 81.5.
    coarse("coarse: x_real left of the widget truncates toward zero", Conversion::XReal, -3, -6.5);
    coarse("coarse: y_real above the widget truncates toward zero", Conversion::YReal, -3, 81.5);
    coarse("coarse: x_real into a float", Conversion::XRealAsFloat, 3, 7.5);
    coarse("coarse: y_real into an int", Conversion::YRealAsInt, 3, 67);
    coarse("coarse: x_pixel(xmin) is 0", Conversion::XPixel, 0.5, 0);
    coarse("coarse: y_pixel(ymax) is 0", Conversion::YPixel, 74.5, 0);
    // (7.5 - 0.5) * 0.4 = 2.8 becomes 2, although x_real(3) gave that same 7.5. Below one pixel
    // per unit a pixel converted to world units and back can land one column off.
    coarse("coarse: x_pixel truncates", Conversion::XPixel, 7.5, 2);
    coarse("coarse: a unit left of xmin is still column 0", Conversion::XPixel, -0.5, 0);
    // Distances are not cut to whole units even in the coarse window: 1 / 0.4 = 2.5 comes back as
    // it is.
    coarse("coarse: x_real_dist", Conversion::XRealDist, 1, 2.5);
    coarse("coarse: x_pixel_dist", Conversion::XPixelDist, 10, 4);
    coarse("coarse: y_pixel_dist", Conversion::YPixelDist, -10, -4);
}

void tst_Qt_widget::conversionsTruncateTowardZero()
{
    QFETCH(QSize, size);
    QFETCH(bool, constRanges);
    QFETCH(double, extent);
    QFETCH(Conversion, conversion);
    QFETCH(double, arg);
    QFETCH(double, expected);

    Qt_widget w(nullptr, "conversions");
    QVERIFY(showAt(w, size));
    // Zero serves as a marker here, since a symmetric window of extent 0 would be empty. The
    // branch must agree with the 0.0 that the coarse rows pass.
    if (extent > 0)
        w.set_window(-extent, extent, -extent, extent, constRanges);
    else
        w.set_window(0, 75, 0, 75, constRanges);
    // Fuzzy comparison absorbs the last-bit rounding of values such as 0.75 or 67.5. It is
    // relative, so an expected 0 has to be met exactly, which keeps the truncation rows strict.
    QCOMPARE(convert(w, conversion, arg), expected);
}

void tst_Qt_widget::degenerateInputSaturates_data()
{
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<bool>("constRanges");
    QTest::addColumn<Conversion>("conversion");
    QTest::addColumn<double>("arg");
    QTest::addColumn<double>("expected");

    // On a 400x200 widget. A zero range gives an infinite scale, a NaN window a NaN scale.
    QTest::newRow("zero x range: right of it")
        << 0.0 << 0.0 << -1.0 << 1.0 << true << Conversion::XPixel << 1.0 << intMax;
    // (-1 - 0) times an infinite scale is minus infinity. Converting a double outside the int
    // range to int is undefined in C++, so such values have to be clamped before the cast; these
    // rows pin the clamped result.
    QTest::newRow("zero x range: left of it")
        << 0.0 << 0.0 << -1.0 << 1.0 << true << Conversion::XPixel << -1.0 << intMin;
    // 0 * infinity is NaN, for which no end of the int range is nearer, so the expected pixel is
    // 0.
    QTest::newRow("zero x range: on it, 0 times infinity")
        << 0.0 << 0.0 << -1.0 << 1.0 << true << Conversion::XPixel << 0.0 << 0.0;
    QTest::newRow("zero x range: distance")
        << 0.0 << 0.0 << -1.0 << 1.0 << true << Conversion::XPixelDist << -0.001 << intMin;
    QTest::newRow("zero x range: y still in range")
        << 0.0 << 0.0 << -1.0 << 1.0 << true << Conversion::YPixel << 0.0 << 100.0;
    // Rows are measured down from ymax = 2, so a point above the empty range gives (2 - 3) *
    // infinity, minus infinity, and the smallest int. A point below it goes to the largest.
    QTest::newRow("zero y range: above it") << -1.0 << 1.0 << 2.0 << 2.0 << true << Conversion::YPixel << 3.0 << intMin;
    QTest::newRow("zero y range: below it") << -1.0 << 1.0 << 2.0 << 2.0 << true << Conversion::YPixel << 1.0 << intMax;
    QTest::newRow("zero y range: on it") << -1.0 << 1.0 << 2.0 << 2.0 << true << Conversion::YPixel << 2.0 << 0.0;
    // With one scale the finite axis sets it and the degenerate axis is widened about its centre.
    QTest::newRow("zero x range, one scale: widened about x = 3")
        << 3.0 << 3.0 << -1.0 << 1.0 << false << Conversion::XPixel << 3.0 << 200.0;
    // The y axis alone sets the scale, 100, and the 400 pixels then cover 4 units about x = 3.
    // That puts xmin at 3 - 2 = 1, and x = 3 itself at column 200 in the row above.
    QTest::newRow("zero x range, one scale: xmin")
        << 3.0 << 3.0 << -1.0 << 1.0 << false << Conversion::XReal << 0.0 << 1.0;
    // The range runs from 1 to -1, so the scale is 400 / -2 = -200 and x = -1 maps to (-1 - 1) *
    // -200 = 400, the right edge.
    QTest::newRow("negative x range: mirrored")
        << 1.0 << -1.0 << -1.0 << 1.0 << true << Conversion::XPixel << -1.0 << 400.0;
    QTest::newRow("NaN window: x gives 0")
        << notANumber << 1.0 << -1.0 << 1.0 << true << Conversion::XPixel << 0.5 << 0.0;
    QTest::newRow("NaN window: y still in range")
        << notANumber << 1.0 << -1.0 << 1.0 << true << Conversion::YPixel << -0.5 << 150.0;
    // The scale 400 / infinity is 0 and the offset from xmin is infinite, so their product is NaN
    // and gives 0, as a NaN window does.
    QTest::newRow("infinite window: x gives 0")
        << -infinity << infinity << -1.0 << 1.0 << true << Conversion::XPixel << 0.0 << 0.0;

    // A sound window, -2 .. 2 by -1 .. 1 at 100 pixels per unit, and points that are not.
    const auto sound = [](const char* name, Conversion c, double arg, double expected) {
        QTest::newRow(name) << -1.0 << 1.0 << -1.0 << 1.0 << false << c << arg << expected;
    };
    sound("NaN x", Conversion::XPixel, notANumber, 0);
    sound("NaN y", Conversion::YPixel, notANumber, 0);
    sound("NaN distance", Conversion::XPixelDist, notANumber, 0);
    sound("infinite x", Conversion::XPixel, infinity, intMax);
    sound("minus infinite x", Conversion::XPixel, -infinity, intMin);
    sound("infinite y is above: row minus infinity", Conversion::YPixel, infinity, intMin);
    sound("minus infinite y", Conversion::YPixel, -infinity, intMax);
    // 1e300 * 100 is still a finite double, so a check for infinity alone would let it through to
    // the cast. The test has to be against the int range itself.
    sound("huge x", Conversion::XPixel, 1e300, intMax);
    sound("huge negative distance", Conversion::XPixelDist, -1e300, intMin);
    sound("huge y distance", Conversion::YPixelDist, 1e300, intMax);

    // At one pixel per unit (0 .. 400 by 0 .. 200 shown exactly) the int range's edges are reached exactly.
    const auto unit = [](const char* name, Conversion c, double arg, double expected) {
        QTest::newRow(name) << 0.0 << 400.0 << 0.0 << 200.0 << true << c << arg << expected;
    };
    // These rows walk across both limits. Doubles of this size still hold quarters exactly, so
    // 2147483647.75 and -2147483648.75 reach the widget as written, and a limit placed one too
    // early or too late shows up.
    unit("largest int", Conversion::XPixelDist, 2147483647.0, intMax);
    unit("a fraction above the largest int", Conversion::XPixelDist, 2147483647.75, intMax);
    unit("one above the largest int", Conversion::XPixelDist, 2147483648.0, intMax);
    // Truncation gives -2147483647, one above the smallest int. A clamp that starts too early
    // would return the smallest int instead, and the fuzzy comparison still sees the difference.
    unit("a fraction above the smallest int", Conversion::XPixelDist, -2147483647.5, -2147483647.0);
    unit("a fraction below the smallest int", Conversion::XPixelDist, -2147483648.75, intMin);
    unit("one below the smallest int", Conversion::XPixelDist, -2147483649.0, intMin);
    // The row is 200 - (200 + 2147483648) = -2147483648, which just fits. The next row gives
    // +2147483648, one more than an int can hold, and must clamp to 2147483647.
    unit("row that is the smallest int", Conversion::YPixel, 200.0 + 2147483648.0, intMin);
    unit("row one past the largest int", Conversion::YPixel, 200.0 - 2147483648.0, intMax);
}

void tst_Qt_widget::degenerateInputSaturates()
{
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(double, y0);
    QFETCH(double, y1);
    QFETCH(bool, constRanges);
    QFETCH(Conversion, conversion);
    QFETCH(double, arg);
    QFETCH(double, expected);

    Qt_widget w(nullptr, "degenerate");
    QVERIFY(showAt(w, QSize(400, 200)));
    w.set_window(x0, x1, y0, y1, constRanges);
    QCOMPARE(convert(w, conversion, arg), expected);
}

// ---- Deferral, resize and panning

void tst_Qt_widget::hiddenSetWindowStoresAndShowFits()
{
    Qt_widget w(nullptr, "hidden");
    w.resize(400, 200);
    // The red patch marks the picture. It still being there after set_window() shows that nothing
    // cleared or redrew the hidden widget's pixmap, and that its painter can be used before the
    // first show.
    w.get_painter().fillRect(0, 0, 10, 10, Qt::red);
    // Read from the widget and not written as numbers, because the test only claims that
    // set_window() leaves a hidden widget's scales as they were, whatever they are.
    const double xscal = w.x_scal();
    const double yscal = w.y_scal();
    QSignalSpy changed(&w, SIGNAL(rangesChanged()));
    Redraw_log log(w);

    w.set_window(0, 8, 0, 2, false);
    QCOMPARE(viewOf(w), (View{xscal, yscal, 0, 8, 0, 2}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(log.log, QStringList());
    QCOMPARE(pixelAt(picture(w), 5, 5), QColor(Qt::red));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The show does the fitting that was put off: min(400 / 8, 200 / 2) = 50, and y is widened to
    // 200 / 50 = 4 units about 1, from -1 to 3. The signal was sent when the window was stored, so
    // the count stays at 1.
    QCOMPARE(viewOf(w), (View{50, 50, 0, 8, -1, 3}));
    QCOMPARE(changed.count(), 1);
}

void tst_Qt_widget::hiddenWidgetCentreChanges_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("ratio");
    // The factor by which the scales are expected to have changed while the widget is hidden. It
    // is kept apart from the ratio because the scales of a widget not yet shown have no value the
    // table could name.
    QTest::addColumn<double>("scaleFactor");
    QTest::addColumn<QRectF>("window"); // x_min, y_min, width, height after the change, while hidden
    QTest::addColumn<int>("emitted");
    QTest::addColumn<View>("afterShow");

    // A widget never shown has not computed its scales: centring waits, the next show fits the
    // requested window (-1 .. 1 by -1 .. 1 on 400x200).
    const QRectF unchanged(-1, -1, 2, 2);
    const View fitted{100, 100, -2, 2, -1, 1};
    QTest::newRow("never shown: set_center")
        << false << Change::SetCenter << 5.0 << 5.0 << 1.0 << 1.0 << unchanged << 0 << fitted;
    // The stored scale is multiplied by 2 but the window stays, and the later show computes the
    // scales afresh from that window. The zoom therefore leaves no trace in the last column: 100,
    // not 200.
    QTest::newRow("never shown: zoom") << false << Change::Zoom << 0.0 << 0.0 << 2.0 << 2.0 << unchanged << 0 << fitted;
    QTest::newRow("never shown: zoom about a point")
        << false << Change::ZoomAbout << 5.0 << 5.0 << 2.0 << 2.0 << unchanged << 0 << fitted;
    // Panning does not wait for the scales.
    QTest::newRow("never shown: move_center pans") << false << Change::MoveCenter << 1.0 << 0.0 << 1.0 << 1.0
                                                   << QRectF(0, -1, 2, 2) << 1 << View{100, 100, -1, 3, -1, 1};
    // Hidden after a show the scales are current, so centring acts at once and a new show refits nothing.
    QTest::newRow("shown, then hidden: set_center") << true << Change::SetCenter << 5.0 << 5.0 << 1.0 << 1.0
                                                    << QRectF(3, 4, 4, 2) << 1 << View{100, 100, 3, 7, 4, 6};
    // With current scales the zoom is applied in full while hidden: scale 200, half extents 1 and
    // 0.5. The last column repeats the same view, so the new show must not fit again.
    QTest::newRow("shown, then hidden: zoom") << true << Change::Zoom << 0.0 << 0.0 << 2.0 << 2.0
                                              << QRectF(-1, -0.5, 2, 1) << 1 << View{200, 200, -1, 1, -0.5, 0.5};
}

void tst_Qt_widget::hiddenWidgetCentreChanges()
{
    QFETCH(bool, shownBefore);
    QFETCH(Change, change);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, ratio);
    QFETCH(double, scaleFactor);
    QFETCH(QRectF, window);
    QFETCH(int, emitted);
    QFETCH(View, afterShow);

    Qt_widget w(nullptr, "hidden");
    w.resize(400, 200);
    // The rows without an earlier show call no set_window(), so they rest on the widget's initial
    // window being -1 .. 1 on both axes. The other rows set that same window, widened by the fit.
    if (shownBefore) {
        QVERIFY(showAt(w, QSize(400, 200)));
        w.set_window(-1, 1, -1, 1, false);
        w.hide();
    }
    const double xscal = w.x_scal();
    const double yscal = w.y_scal();
    QSignalSpy changed(&w, SIGNAL(rangesChanged()));
    Redraw_log log(w);

    apply(w, change, a, b, ratio);
    // QRectF serves as a plain holder here: top() is y_min and bottom() is y_max, although world y
    // grows upwards. Unlike QRect, its right() and bottom() are exactly left plus width and top
    // plus height.
    QCOMPARE(
        viewOf(w),
        (View{xscal * scaleFactor, yscal * scaleFactor, window.left(), window.right(), window.top(), window.bottom()}));
    QCOMPARE(changed.count(), emitted);
    QCOMPARE(log.log, QStringList());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(viewOf(w), afterShow);
    QCOMPARE(changed.count(), emitted);
}

void tst_Qt_widget::resizeRoundTripRestoresTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("extent"); // set_window(-extent .. extent) on both axes, or 0 .. 75
    QTest::addColumn<QSize>("first");
    QTest::addColumn<View>("atFirst");
    QTest::addColumn<QSize>("second");

    // At 300x250 the requested 2 by 2 window allows 150 along x and 125 along y, so the scale is
    // 125 and x spans 300 / 125 = 2.4. Fitting the widened -2 .. 2 instead would give 300 / 4 =
    // 75, so this view tells which window the refit starts from.
    QTest::newRow("widened window") << QSize(400, 200) << 1.0 << QSize(300, 250) << View{125, 125, -1.2, 1.2, -1, 1}
                                    << QSize(500, 100);
    // At 60x30 the scale stays 0.4 while x spans 60 / 0.4 = 150 units, 75 on either side of 37.5.
    // The second size changes the proportions the other way, so rounding that piled up over
    // resizes would show at the end.
    QTest::newRow("whole units below one pixel per unit")
        << QSize(30, 30) << 0.0 << QSize(60, 30) << View{0.4, 0.4, -37.5, 112.5, 0.5, 74.5} << QSize(17, 33);
}

void tst_Qt_widget::resizeRoundTripRestoresTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(double, extent);
    QFETCH(QSize, first);
    QFETCH(View, atFirst);
    QFETCH(QSize, second);

    Hosted h(size);
    QVERIFY(h.exposed());
    if (extent > 0)
        h.w->set_window(-extent, extent, -extent, extent, false);
    else
        h.w->set_window(0, 75, 0, 75, false);
    const View start = viewOf(*h.w);
    QSignalSpy changed(h.w, SIGNAL(rangesChanged()));

    h.w->resize(first);
    QCOMPARE(viewOf(*h.w), atFirst);
    h.w->resize(second);
    h.w->resize(size);
    // Equality to the bit holds only if each resize starts again from the requested window. The
    // check after it shows that a resize does not announce new ranges.
    QCOMPARE(viewOf(*h.w), start);
    QCOMPARE(changed.count(), 0);
}

void tst_Qt_widget::panAndCentreSurviveResize_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<View>("after");
    QTest::addColumn<QSize>("resized");
    QTest::addColumn<View>("afterResize");

    // From 400x200 showing -2 .. 2 by -1 .. 1 (requested -1 .. 1 by -1 .. 1): each change moves the
    // requested window too, so the refit after a resize keeps it.
    QTest::newRow("move_center") << Change::MoveCenter << 1.0 << -0.5 << 1.0 << View{100, 100, -1, 3, -1.5, 0.5}
                                 << QSize(500, 200) << View{100, 100, -1.5, 3.5, -1.5, 0.5};
    // After set_center the whole visible window, 8 .. 12 by 19 .. 21, counts as requested: 200x200
    // gives min(200 / 4, 200 / 2) = 50. Had the original 2 by 2 window merely been moved, the
    // scale would be 100. move_center in the row above does shift the requested window, to 0 .. 2
    // by -1.5 .. 0.5.
    QTest::newRow("set_center") << Change::SetCenter << 10.0 << 20.0 << 1.0 << View{100, 100, 8, 12, 19, 21}
                                << QSize(200, 200) << View{50, 50, 8, 12, 18, 22};
    // The requested window is now 2 by 1 units, so at 500x200 the scales would be 250 and 200. The
    // smaller wins, and x spans 500 / 200 = 2.5 units.
    QTest::newRow("zoom") << Change::Zoom << 0.0 << 0.0 << 2.0 << View{200, 200, -1, 1, -0.5, 0.5} << QSize(500, 200)
                          << View{200, 200, -1.25, 1.25, -0.5, 0.5};
}

void tst_Qt_widget::panAndCentreSurviveResize()
{
    QFETCH(Change, change);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, ratio);
    QFETCH(View, after);
    QFETCH(QSize, resized);
    QFETCH(View, afterResize);

    Hosted h(QSize(400, 200));
    QVERIFY(h.exposed());
    h.w->set_window(-1, 1, -1, 1, false);
    QSignalSpy changed(h.w, SIGNAL(rangesChanged()));
    Redraw_log log(*h.w);

    apply(*h.w, change, a, b, ratio);
    QCOMPARE(viewOf(*h.w), after);
    QCOMPARE(changed.count(), 1);
    // The log is not attached as a layer, so no "layer" entry is due. Comparing the full list also
    // shows that the change redrew once and not twice.
    QCOMPARE(log.log, (QStringList{"back", "custom", "front"}));

    h.w->resize(resized);
    QCOMPARE(viewOf(*h.w), afterResize);
    QCOMPARE(changed.count(), 1);
}

// ---- Redraw and lock

void tst_Qt_widget::redrawOrderAndVisibility_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("hideAgain");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("paints");

    QTest::newRow("shown") << true << false << QStringList{"back", "layer", "custom", "front"} << 1;
    QTest::newRow("never shown") << false << false << QStringList() << 0;
    QTest::newRow("shown, then hidden") << true << true << QStringList() << 0;
}

void tst_Qt_widget::redrawOrderAndVisibility()
{
    QFETCH(bool, show);
    QFETCH(bool, hideAgain);
    QFETCH(QStringList, expected);
    QFETCH(int, paints);

    Qt_widget w(nullptr, "redraw");
    w.resize(400, 200);
    if (show)
        QVERIFY(showAt(w, QSize(400, 200)));
    if (hideAgain)
        w.hide();
    Redraw_log log(w);
    w.attach(&log);
    // Deactivating stops this layer's draw() but not its signal connections, so its log still gets
    // the three signals. The missing "inactive" entry is what the test looks for.
    Redraw_log off(w, "inactive");
    w.attach(&off);
    off.deactivate();
    // The picture is cleared before anything is drawn.
    QColor underBack;
    // Samples the picture while the first signal is being sent. A white pixel there means the red
    // patch was wiped before redraw_on_back, so what a slot draws at that point is not cleared
    // away afterwards.
    connect(&w, &Qt_widget::redraw_on_back, this, [&] { underBack = pixelAt(picture(w), 5, 5); });
    w.get_painter().fillRect(0, 0, 10, 10, Qt::red);
    // Created after the widget was shown, so that paint events from the show do not enter the
    // count.
    zarn_test::Paint_counter counter(&w);

    w.redraw();
    QCOMPARE(log.log, expected);
    QCOMPARE(off.log, (expected.isEmpty() ? QStringList() : QStringList{"back", "custom", "front"}));
    QCOMPARE(counter.count, paints);
    QCOMPARE(pixelAt(picture(w), 5, 5), expected.isEmpty() ? QColor(Qt::red) : QColor(Qt::white));
    if (!expected.isEmpty())
        QCOMPARE(underBack, QColor(Qt::white));
}

void tst_Qt_widget::lockDefersTheRefreshToTheLastUnlock_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("one lock") << 1;
    QTest::newRow("nested twice") << 2;
    QTest::newRow("nested three times") << 3;
}

void tst_Qt_widget::lockDefersTheRefreshToTheLastUnlock()
{
    QFETCH(int, depth);

    Qt_widget w(nullptr, "lock");
    QVERIFY(showAt(w, QSize(200, 100)));
    zarn_test::Paint_counter counter(&w);

    for (int i = 0; i < depth; ++i)
        w.lock();
    // Both redraw() and do_paint() ask for a refresh while locked. Neither may paint, and the last
    // unlock must answer the two with one paint event.
    w.redraw();
    w.do_paint();
    QCOMPARE(counter.count, 0);
    // Runs depth - 1 times, releasing all locks but one; with a single lock the body is skipped.
    for (int i = 1; i < depth; ++i) {
        w.unlock();
        QCOMPARE(counter.count, 0);
    }
    w.unlock();
    QCOMPARE(counter.count, 1);
}

void tst_Qt_widget::unlockAtZeroStaysAtZeroAndRefreshes()
{
    Qt_widget w(nullptr, "lock");
    QVERIFY(showAt(w, QSize(200, 100)));
    zarn_test::Paint_counter counter(&w);

    w.unlock();
    QCOMPARE(counter.count, 1);
    // Had the count gone below zero, this lock would bring it back to zero and let do_paint() through.
    w.lock();
    // This is the probe for the count: at 1 it holds the paint back and the counter stays at 1.
    w.do_paint();
    QCOMPARE(counter.count, 1);
    w.unlock();
    QCOMPARE(counter.count, 2);
}

// ---- Drawing state

void tst_Qt_widget::penColourKeepsWidthAndStyle_data()
{
    QTest::addColumn<PenColour>("how");
    QTest::newRow("setColor(QColor)") << PenColour::QtColour;
    // Alpha 0 would draw nothing if it reached Qt; the widget drops it.
    QTest::newRow("setColor(Color) with alpha 0") << PenColour::ZarnColour;
    QTest::newRow("operator<<(Color) with alpha 0") << PenColour::StreamedColour;
}

void tst_Qt_widget::penColourKeepsWidthAndStyle()
{
    QFETCH(PenColour, how);

    Qt_widget w(nullptr, "pen");
    QVERIFY(showAt(w, QSize(200, 100)));
    const Color transparentRed(255, 0, 0, 0);
    switch (how) {
    case PenColour::QtColour: w.setColor(Qt::red); break;
    case PenColour::ZarnColour: w.setColor(transparentRed); break;
    // Comparing addresses checks that the operator returns the widget itself, which chained output
    // depends on.
    case PenColour::StreamedColour: QCOMPARE(&(w << transparentRed), &w); break;
    }
    const QPen pen = w.get_painter().pen();
    QCOMPARE(pen.color(), QColor(Qt::red));
    QCOMPARE(w.color(), QColor(Qt::red));
    // The width 2 and the solid style are the widget's initial pen, which the colour change must
    // carry over.
    QCOMPARE(pen.width(), 2);
    QCOMPARE(w.lineWidth(), 2u);
    QCOMPARE(pen.style(), Qt::SolidLine);

    w.get_painter().drawLine(20, 50, 180, 50);
    QCOMPARE(picture(w).pixelColor(QPoint(100, 50) * w.devicePixelRatio()), QColor(255, 0, 0, 255));
}

void tst_Qt_widget::drawingStateSurvivesResizeAndPaint()
{
    Hosted h(QSize(300, 150));
    QVERIFY(h.exposed());
    Qt_widget& w = *h.w;
    QPainter& p = w.get_painter();
    const QColor yellow(250, 220, 0);
    w.setBackgroundColor(yellow);
    p.setPen(QPen(QBrush(Qt::blue), 3, Qt::DashLine));
    p.setBrush(QBrush(Qt::green, Qt::Dense4Pattern));
    QFont font(QStringLiteral("Sans"), 17);
    font.setBold(true);
    p.setFont(font);
    p.setWorldTransform(QTransform::fromTranslate(5, 7));
    // The reference values are read back from the painter and not taken from the objects passed
    // in, since a painter may complete a font with attributes of its device.
    const QPen pen = p.pen();
    const QBrush brush = p.brush();
    const QFont painterFont = p.font();
    const QTransform transform = p.worldTransform();

    // Asks the widget for its painter anew on each call, so the check looks at the state in force
    // after the resize or the paint event.
    const auto sameState = [&] {
        return w.get_painter().pen() == pen && w.get_painter().brush() == brush &&
            w.get_painter().font() == painterFont && w.backgroundColor() == yellow &&
            w.get_painter().worldTransform() == transform;
    };
    w.resize(200, 120);
    QVERIFY2(sameState(), "the painter settings changed across a resize");
    QCOMPARE(w.get_pixmap().deviceIndependentSize(), QSizeF(200, 120));
    // The resize redrew on the kept background.
    QCOMPARE(pixelAt(picture(w), 100, 60), yellow);

    w.setRasterOp(QPainter::RasterOp_SourceXorDestination);
    // repaint() paints before it returns, so the state can be checked on the next line without
    // running the event loop.
    w.repaint();
    QVERIFY2(sameState(), "the painter settings changed across a paint event");
    // Only those settings are kept: beginning the painter again brings back copying.
    QCOMPARE(w.rasterOp(), QPainter::CompositionMode_SourceOver);
}

void tst_Qt_widget::setBackgroundColorClearsWithoutRedrawing_data()
{
    QTest::addColumn<bool>("zarnColour");
    QTest::newRow("QColor") << false;
    QTest::newRow("Color") << true;
}

void tst_Qt_widget::setBackgroundColorClearsWithoutRedrawing()
{
    QFETCH(bool, zarnColour);

    Qt_widget w(nullptr, "background");
    QVERIFY(showAt(w, QSize(400, 200)));
    Redraw_log log(w);
    w.attach(&log);
    w.get_painter().fillRect(100, 50, 200, 100, Qt::black);
    zarn_test::Paint_counter counter(&w);

    const QColor teal(10, 200, 30);
    if (zarnColour)
        w.setBackgroundColor(Color(10, 200, 30, 0));
    else
        w.setBackgroundColor(teal);
    QCOMPARE(w.backgroundColor(), teal);
    QCOMPARE(w.palette().color(QPalette::Window), teal);
    const QImage img = picture(w);
    // The four corners show that the whole pixmap was filled, and (200, 100) lies in what was the
    // black rectangle, so old content is gone as well.
    for (const QPoint pt : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 199), QPoint(399, 199), QPoint(200, 100)})
        QCOMPARE(pixelAt(img, pt.x(), pt.y()), teal);
    QCOMPARE(log.log, QStringList());
    QCOMPARE(counter.count, 0);
}

void tst_Qt_widget::noFillDrawsOnlyTheOutline()
{
    Qt_widget w(nullptr, "nofill");
    QVERIFY(showAt(w, QSize(400, 200)));
    w.setColor(Qt::red);
    w.setFillColor(Qt::green);
    QVERIFY(w.isFilled());

    QCOMPARE(&ZARN::noFill(w), &w);
    QVERIFY(!w.isFilled());
    w.get_painter().drawRect(100, 50, 200, 100);
    QImage img = picture(w);
    // The middle of the rectangle must still show the background, while the next two points lie on
    // its left and top sides. Without them a rectangle that drew nothing would pass.
    QCOMPARE(pixelAt(img, 200, 100), QColor(Qt::white));
    QCOMPARE(pixelAt(img, 100, 100), QColor(Qt::red));
    QCOMPARE(pixelAt(img, 200, 50), QColor(Qt::red));

    // The brush put aside comes back.
    w.setFilled(true);
    QVERIFY(w.isFilled());
    QCOMPARE(w.fillColor(), QColor(Qt::green));
    w.get_painter().drawRect(100, 50, 200, 100);
    img = picture(w);
    QCOMPARE(pixelAt(img, 200, 100), QColor(Qt::green));
    QCOMPARE(pixelAt(img, 100, 100), QColor(Qt::red));
}

void tst_Qt_widget::fillFollowsTheLastFillColour()
{
    Qt_widget w(nullptr, "fill");
    QVERIFY(showAt(w, QSize(400, 200)));
    QVERIFY(!w.isFilled());
    // Draws first and then samples the middle. An unfilled rectangle leaves the middle as it was,
    // so a check for "no fill" means something only if the picture held no fill before.
    const auto interior = [&w] {
        w.get_painter().drawRect(100, 50, 200, 100);
        return pixelAt(picture(w), 200, 100);
    };
    QCOMPARE(interior(), QColor(Qt::white));

    w.setFillColor(Color(0, 0, 255));
    QVERIFY(w.isFilled());
    QCOMPARE(w.fillColor(), QColor(Qt::blue));
    QCOMPARE(interior(), QColor(Qt::blue));

    // Wipes the blue of the last rectangle; otherwise the unfilled one below would show it through
    // and the check for white would fail.
    w.clear();
    w.setFilled(false);
    QVERIFY(!w.isFilled());
    QCOMPARE(interior(), QColor(Qt::white));
    w.setFilled(true);
    QCOMPARE(interior(), QColor(Qt::blue));

    // A brush that noFill() put aside long ago must not come back over a fill colour set since.
    ZARN::noFill(w);
    w.setFillColor(Qt::green);
    w.setFilled(false);
    w.setFilled(true);
    QCOMPARE(w.fillColor(), QColor(Qt::green));
    QCOMPARE(interior(), QColor(Qt::green));
}

void tst_Qt_widget::boxOperatorDrawsAFocusRectangle_data()
{
    // Equal pen and background are the telling cases: drawn with the pen's own colour the box
    // would vanish. Exclusive-or with white turns black into white, and dark blue (0, 0, 96) into
    // (255, 255, 159).
    QTest::addColumn<QColor>("pen");
    QTest::addColumn<QColor>("background");
    QTest::newRow("black on black") << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("white on white") << QColor(Qt::white) << QColor(Qt::white);
    QTest::newRow("red on white") << QColor(Qt::red) << QColor(Qt::white);
    QTest::newRow("white on dark blue") << QColor(Qt::white) << QColor(0, 0, 96);
}

void tst_Qt_widget::boxOperatorDrawsAFocusRectangle()
{
    QFETCH(QColor, pen);
    QFETCH(QColor, background);

    Qt_widget w(nullptr, "box");
    QVERIFY(showAt(w, QSize(400, 200)));
    w.set_window(-1, 1, -1, 1, false); // -2 .. 2 by -1 .. 1, 100 pixels per unit
    w.setBackgroundColor(background);
    w.setColor(pen);
    w.setFillColor(Qt::green);
    const QPen pen_before = w.get_painter().pen();
    const QBrush brush = w.get_painter().brush();
    zarn_test::Paint_counter counter(&w);

    QCOMPARE(&(w << Bbox_2(-1, -0.5, 1, 0.5)), &w);
    QCOMPARE(counter.count, 1);
    QCOMPARE(w.get_painter().pen(), pen_before);
    QCOMPARE(w.get_painter().brush(), brush);
    QCOMPARE(w.rasterOp(), QPainter::CompositionMode_SourceOver);

    // Columns 100 to 300 and rows 50 to 150: x_pixel and y_pixel of the box's corners. The one-pixel
    // outline is r device pixels wide, centred on those lines, and inverts the background whatever the
    // pen: exclusive-or with white.
    const QImage img = picture(w);
    const int r = int(w.devicePixelRatio());
    // The complement flips the alpha bits too, so the mask sets them back to opaque. For white,
    // 0xffffffff becomes 0 and then 0xff000000, black.
    const QColor inverted = QColor::fromRgb(~background.rgb() | 0xff000000);
    // QRect's two corners are both inside it. At a ratio of 1 the box runs from (100, 50) to (300,
    // 150); at 2 the line around 200 covers device columns 199 and 200, hence the r / 2 taken off
    // the first corner, while the far side ends at 600.
    QCOMPARE(extentOf(img, inverted), QRect(QPoint(100, 50) * r - QPoint(r / 2, r / 2), QPoint(300, 150) * r));
    QCOMPARE(pixelAt(img, 200, 100), background); // outline only, whatever the brush
    // Dotted: each side shows dots and gaps of the background.
    const int along = 200 * r;
    const int down = 100 * r;
    for (int row : {50 * r, 150 * r}) {
        const int n = countInRow(img, row, inverted);
        // A solid side would fill the full length and a missing one would give next to nothing. At
        // a ratio of 1 the count must lie between 50 and 150 for a row and between 25 and 75 for a
        // column, which leaves the exact dot pattern open.
        QVERIFY2(n > along / 4 && n < along - along / 4, qPrintable(QString("row %1: %2 dots").arg(row).arg(n)));
    }
    for (int col : {100 * r, 300 * r}) {
        const int n = countInColumn(img, col, inverted);
        QVERIFY2(n > down / 4 && n < down - down / 4, qPrintable(QString("column %1: %2 dots").arg(col).arg(n)));
    }

    // Under a lock the operator draws without a refresh, so the counter stays at 1 until unlock()
    // shows the result.
    w.lock();
    w << Bbox_2(0, 0, 1, 1);
    QCOMPARE(counter.count, 1);
    w.unlock();
    QCOMPARE(counter.count, 2);
}

void tst_Qt_widget::unboundedBoxDrawsNothingInside()
{
    Qt_widget w(nullptr, "box");
    QVERIFY(showAt(w, QSize(400, 200)));
    w.set_window(-1, 1, -1, 1, false);
    // The box is 2 to the power 32 less 1 pixels wide, more than an int can hold, so a width
    // worked out in int would overflow. The whole picture is compared, so a stray side anywhere in
    // it is noticed.
    const QImage before = picture(w);
    // Its corners convert to the ends of the int range: the sides lie far outside the widget.
    w << Bbox_2(-infinity, -1e300, infinity, 1e300);
    QCOMPARE(picture(w), before);
}

void tst_Qt_widget::xorDrawingTwiceRestoresThePicture_data()
{
    QTest::addColumn<Outline>("outline");
    QTest::newRow("rectangle") << Outline::Rectangle;
    QTest::newRow("wide line") << Outline::WideLine;
    QTest::newRow("dotted box") << Outline::DottedBox;
}

void tst_Qt_widget::xorDrawingTwiceRestoresThePicture()
{
    QFETCH(Outline, outline);

    Qt_widget w(nullptr, "xor");
    QVERIFY(showAt(w, QSize(400, 200)));
    w.set_window(-1, 1, -1, 1, false);
    drawBusyScene(w);
    // Comes after drawBusyScene(), which sets a pen of its own. White flips all colour bits, so an
    // exclusive-or drawing alters any pixel it covers, and a second pass undoes it: 200 becomes
    // 55, then 200 again.
    w.setColor(Qt::white);
    w.setLineWidth(3);
    const QImage before = picture(w);

    // Between lock() and unlock(), as a rubber band is drawn: a refresh would bring back copying.
    w.lock();
    w.setRasterOp(QPainter::RasterOp_SourceXorDestination);
    QCOMPARE(w.rasterOp(), QPainter::RasterOp_SourceXorDestination);
    const auto draw = [&] {
        switch (outline) {
        // noFill() returns the widget, so the painter can be taken in the same expression. It is
        // called on both passes, which must therefore draw the same outline.
        case Outline::Rectangle: ZARN::noFill(w).get_painter().drawRect(60, 40, 250, 110); break;
        case Outline::WideLine: w.get_painter().drawLine(10, 190, 390, 15); break;
        case Outline::DottedBox: w << Bbox_2(-1.5, -0.6, 1.3, 0.8); break;
        }
    };
    draw();
    const QImage once = picture(w);
    // Without this check an outline that draws nothing would pass the comparison after the second
    // pass.
    QVERIFY(once != before);
    draw();
    QVERIFY(picture(w) == before);
    w.setRasterOp(QPainter::CompositionMode_SourceOver);
    w.unlock();
}

// ---- Device pixels and the screen

void tst_Qt_widget::pixmapHasTheDevicePixelRatio()
{
    Qt_widget w(nullptr, "hidpi");
    QVERIFY(showAt(w, QSize(400, 200)));
    const qreal ratio = w.devicePixelRatio();
    QCOMPARE(w.get_pixmap().devicePixelRatio(), ratio);
    QCOMPARE(w.get_pixmap().size(), QSize(400, 200) * ratio);
    QCOMPARE(w.get_pixmap().deviceIndependentSize(), QSizeF(400, 200));

    // The viewport is in logical pixels whatever the ratio.
    w.set_window(-1, 1, -1, 1, false);
    QCOMPARE(viewOf(w), (View{100, 100, -2, 2, -1, 1}));
    QCOMPARE(w.x_pixel(2), 400);

    // A line one pixel wide covers the ratio's number of device pixels across.
    QPainter& p = w.get_painter();
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(50, 20, 50, 180);
    p.drawLine(100, 150, 300, 150);
    const QImage img = picture(w);
    // Logical row 100 crosses the upright line alone, as the level one lies at row 150; column 200
    // crosses the level line alone, as the upright one lies at column 50. Each count is thus the
    // thickness of a single line.
    QCOMPARE(countInRow(img, int(100 * ratio), Qt::black), int(ratio));
    QCOMPARE(countInColumn(img, int(200 * ratio), Qt::black), int(ratio));
}

void tst_Qt_widget::grabShowsTheSceneDrawnOnCustomRedraw()
{
    Qt_widget w(nullptr, "scene");
    QVERIFY(showAt(w, QSize(400, 200)));
    w.set_window(-1, 1, -1, 1, false);
    // The scene is drawn inside the signal because redraw() clears the picture first. World points
    // are converted at each call, so the scene follows the viewport in force at that time.
    connect(&w, &Qt_widget::custom_redraw, this, [&w] {
        QPainter& p = w.get_painter();
        w.setColor(Qt::darkBlue);
        w.setFillColor(QColor(120, 170, 255));
        const QPolygon triangle{QPoint(w.x_pixel(-1.5), w.y_pixel(-0.8)), QPoint(w.x_pixel(0), w.y_pixel(0.8)),
                                QPoint(w.x_pixel(1.5), w.y_pixel(-0.8))};
        p.drawPolygon(triangle);
        w.setColor(Qt::red);
        p.drawLine(w.x_pixel(-2), w.y_pixel(0), w.x_pixel(2), w.y_pixel(0));
        w.setColor(Qt::black);
        w << Bbox_2(-1.8, -0.9, 1.8, 0.9);
    });
    // Needed because the slot was connected after set_window() had already redrawn.
    w.redraw();

    const QPixmap shot = w.grab();
    // The name depends on the ratio, so runs at ratio 1 and at a higher ratio do not overwrite
    // each other's picture.
    const QString name = w.devicePixelRatio() == 1 ? QStringLiteral("/tmp/tst_qt_widget.png")
                                                   : QStringLiteral("/tmp/tst_qt_widget@2x.png");
    QVERIFY(shot.save(name));
    // Both images are brought to one format without alpha, so the comparison is about colours and
    // not about how the two pixmaps store them.
    const QImage screen = shot.toImage().convertToFormat(QImage::Format_RGB32);
    // What reaches the screen is the whole pixmap.
    QCOMPARE(screen, picture(w).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(pixelAt(screen, 200, 150), QColor(120, 170, 255)); // inside the triangle, under the line
    QCOMPARE(pixelAt(screen, 200, 100), QColor(Qt::red));
    QCOMPARE(pixelAt(screen, 5, 195), QColor(Qt::white)); // outside the box
}

// Supplies main() with the application object that widgets need, then runs the slots. The moc file
// is included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(tst_Qt_widget)
#include "tst_qt_widget.moc"
