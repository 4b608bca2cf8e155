// SPDX-License-Identifier: LGPL-3.0-or-later
// The OpenGL viewer on a real window: its light and material, the projection and factors at the shown size,
// the trackball, what each drag and menu slot does to the view and to the object, the guards for tiny and
// zero sizes, and the lit picture it draws.
#include <ZARN/IO/Qt_widget_OpenGL.h>

#include "zarn_test.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVector3D>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

using ZARN::Qt_widget_OpenGL;
using Aff = Qt_widget_OpenGL::Aff_transformation;

namespace {

// Zoom rates are given through ln 4 because a zoom drag of half the window height multiplies the
// scale by 4. With 600 pixels of height the rate is ln 4 / 300, so 300 pixels give e^(ln 4) = 4
// and 150 pixels give 2.
const double ln4 = std::log(4.0);
const double pi = 3.141592653589793;

// A cube of edge 1, tilted so that its front, right and top faces show, lit by the viewer's light and
// material. It notes each call the viewer makes to it.
class Lit_cube : public ZARN::OGL::OGL_base_object
{
public:
    // The flag is optional and stays the caller's; where one is passed it must outlive the cube,
    // because the destructor writes to it.
    explicit Lit_cube(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~Lit_cube() override
    {
        // Cubes made without a flag leave the pointer null, so it is tested before the write.
        if (destroyed)
            *destroyed = true;
    }

    void draw() const override;
    // The texts put in the log here are compared word for word, in order, by the menu, reset and
    // key tests; changing a wording means changing the expected lists there too.
    void init() override { log << QStringLiteral("init"); }
    void toggle(int option) override { log << QStringLiteral("toggle %1").arg(option); }
    void set_style(int style) override { log << QStringLiteral("set_style %1").arg(style); }

    // Both records are mutable because draw() is const yet has to note that it ran.
    mutable QStringList log;
    // Counts since construction and is not reset when the log is taken, so tests remember a value
    // and compare with that value plus the expected number of repaints.
    mutable int draws = 0;

private:
    bool* destroyed;
};

// Draws in immediate mode into whatever model-view matrix the viewer has set up, so the viewer's
// rotation, shift and scale act on the cube after its own tilt. The matrix and the lighting switch
// are put back at the end, which lets consecutive frames start alike.
void Lit_cube::draw() const
{
    ++draws;
    log << QStringLiteral("draw");

    struct Face
    {
        GLdouble normal[3];
        GLdouble corners[4][3];
    };
    // The corners of each face run counter-clockwise seen from outside, the direction GL takes as
    // front-facing by default, and each normal points outwards. A new or reordered face has to
    // keep both, or its shade no longer fits its position.
    static const Face faces[] = {
        {{0, 0, 1}, {{-.5, -.5, .5}, {.5, -.5, .5}, {.5, .5, .5}, {-.5, .5, .5}}},
        {{0, 0, -1}, {{-.5, -.5, -.5}, {-.5, .5, -.5}, {.5, .5, -.5}, {.5, -.5, -.5}}},
        {{1, 0, 0}, {{.5, -.5, -.5}, {.5, .5, -.5}, {.5, .5, .5}, {.5, -.5, .5}}},
        {{-1, 0, 0}, {{-.5, -.5, -.5}, {-.5, -.5, .5}, {-.5, .5, .5}, {-.5, .5, -.5}}},
        {{0, 1, 0}, {{-.5, .5, -.5}, {-.5, .5, .5}, {.5, .5, .5}, {.5, .5, -.5}}},
        {{0, -1, 0}, {{-.5, -.5, -.5}, {.5, -.5, -.5}, {.5, -.5, .5}, {-.5, -.5, .5}}},
    };
    // The viewer leaves lighting off, so the object switches it on for its own faces. Without this
    // line they would come out in one flat colour and the brightness spread checked in the picture
    // tests would be gone.
    glEnable(GL_LIGHTING);
    // Keeps the tilt local to the cube: without the push and the matching pop it would pile up on
    // the viewer's matrix.
    glPushMatrix();
    // GL applies the call nearest the vertices first, so the cube turns -35 degrees about y and
    // then 30 degrees about x. The normals of the front, right and top faces then have z of about
    // 0.71, 0.50 and 0.50, all towards the viewer.
    glRotated(30, 1, 0, 0);
    glRotated(-35, 0, 1, 0);
    glBegin(GL_QUADS);
    for (const Face& f : faces) {
        glNormal3dv(f.normal);
        for (const auto& c : f.corners)
            glVertex3dv(c);
    }
    glEnd();
    glPopMatrix();
    // initializeSetsLightAndMaterial reads the lighting switch after a frame and expects it off,
    // so the cube has to leave it that way.
    glDisable(GL_LIGHTING);
}

// Opens what a host's subclass reaches to the tests.
class Viewer : public Qt_widget_OpenGL
{
public:
    // The size 400 x 300 differs from the sizes the fixture sets later, so a test can tell whether
    // the window's real size replaced the arguments. The cube may be null as long as the viewer is
    // not shown, as in the trackball tests.
    Viewer(double scale, Lit_cube* cube) : Qt_widget_OpenGL(400, 300, scale) { object_ = cube; }

    using Qt_widget_OpenGL::dx;
    using Qt_widget_OpenGL::dy;
    using Qt_widget_OpenGL::dz;
    using Qt_widget_OpenGL::factor_d;
    using Qt_widget_OpenGL::factor_s;
    using Qt_widget_OpenGL::factor_w;
    using Qt_widget_OpenGL::fullscreen;
    using Qt_widget_OpenGL::init_s;
    using Qt_widget_OpenGL::interaction;
    using Qt_widget_OpenGL::main;
    using Qt_widget_OpenGL::motion_mode;
    using Qt_widget_OpenGL::mouse_x;
    using Qt_widget_OpenGL::mouse_y;
    using Qt_widget_OpenGL::perspective;
    using Qt_widget_OpenGL::rotation;
    using Qt_widget_OpenGL::s;
    using Qt_widget_OpenGL::slotControlMenu;
    using Qt_widget_OpenGL::slotFullscreen;
    using Qt_widget_OpenGL::sub1;
    using Qt_widget_OpenGL::virtual_sphere_transformation;
    using Qt_widget_OpenGL::window_height;
    using Qt_widget_OpenGL::window_radius;
    using Qt_widget_OpenGL::window_width;
};

// A shown viewer, constructed with (400, 300, scale) as a host would, then sized.
struct Fixture
{
    // The defaults, 800 x 600 at scale 2, are what the hand-worked numbers of the drag tests rest
    // on: half the height is 300 pixels, and 300 pixels stand for 2 world units. Callers should
    // wait for shown() before they use the viewer, since showing a window does not finish at once.
    explicit Fixture(QSize size = QSize(800, 600), double scale = 2.0) : viewer(scale, &cube)
    {
        viewer.resize(size);
        viewer.move(0, 0);
        viewer.show();
    }
    // True once the window is on screen and the first picture has been drawn.
    bool shown()
    {
        // Both waits are needed: a window can be exposed before its first frame has been painted,
        // and tests that count repaints need that first draw behind them.
        return QTest::qWaitForWindowExposed(&viewer) && QTest::qWaitFor([this] { return cube.draws > 0; });
    }
    // Integer halves, so the default window gives (400, 300); in the drag tests this point is the
    // trackball's (0, 0).
    QPoint centre() const { return QPoint(viewer.width() / 2, viewer.height() / 2); }

    // Presses \a button with \a modifiers at \a from, moves to \a to in one event and releases there.
    void drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to)
    {
        // All positions are in widget coordinates, with y growing downwards. There is a single
        // move event, so a drag causes one repaint, and no button is left down for the next drag.
        QTest::mousePress(&viewer, button, modifiers, from);
        QTest::mouseMove(&viewer, to);
        QTest::mouseRelease(&viewer, button, modifiers, to);
    }
    // The object's log since the last call.
    QStringList takeLog() { return std::exchange(cube.log, {}); }

    // The cube must stay declared before the viewer: members are built in this order and destroyed
    // in reverse, so the viewer's pointer to the cube stays valid for the viewer's whole life.
    Lit_cube cube;
    Viewer viewer;
};

// A snapshot of shift and scale. Equality is exact on purpose, as it serves tests in which nothing
// may move at all. The rotation is not part of it and has to be checked separately with
// isIdentity.
struct View
{
    long double dx, dy, dz, s;
    bool operator==(const View& o) const { return dx == o.dx && dy == o.dy && dz == o.dz && s == o.s; }
};

View viewOf(const Viewer& v)
{
    return View{v.dx, v.dy, v.dz, v.s};
}

// The linear part, row by row.
QList<double> linearPart(const Aff& t)
{
    // Element (i, j) lands at index 3 * i + j, so m[5] is row 1, column 2. The helpers turnOf,
    // times and transposed all rely on this layout.
    QList<double> m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m << t.cartesian(i, j);
    return m;
}

// Compares all sixteen entries without a tolerance, so it holds for a rotation that was not
// touched or was set back, but not for one that has merely returned close to its start through
// rounding.
bool isIdentity(const Aff& t)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (t.cartesian(i, j) != (i == j ? 1 : 0))
                return false;
    return true;
}

QString describe(const QList<double>& m)
{
    QStringList parts;
    // Seventeen significant digits are enough to tell any two doubles apart, so a failure message
    // shows even a difference in the last bit.
    for (double v : m)
        parts << QString::number(v, 'g', 17);
    return parts.join(QLatin1Char(' '));
}

bool within(double a, double b, double tolerance)
{
    // The bound is inclusive, so a tolerance of 0 asks for equality. A NaN on either side makes
    // the comparison false, so it fails the check.
    return std::fabs(a - b) <= tolerance;
}

// Angle in degrees and unit axis of a rotation by less than 180 degrees.
struct Turn
{
    double degrees;
    QVector3D axis;
    double x, y, z; // the axis in double precision
};

// The trace of a rotation is 1 + 2 cos(angle), and the differences of mirrored entries are 2
// sin(angle) times the axis. For 30 degrees about y the trace is 2.732, so c is 0.866, and (0.5 +
// 0.5) / (2 * 0.5) gives y = 1. The identity must not be passed in: its sine is 0 and the
// divisions break down.
Turn turnOf(const QList<double>& m)
{
    const double c = (m[0] + m[4] + m[8] - 1) / 2;
    // Rounding can lift c a hair above 1 for very small turns, where acos would return NaN; the
    // clamp prevents that.
    const double angle = std::acos(std::clamp(c, -1.0, 1.0));
    const double twoSin = 2 * std::sin(angle);
    const double x = (m[7] - m[5]) / twoSin, y = (m[2] - m[6]) / twoSin, z = (m[3] - m[1]) / twoSin;
    return Turn{angle * 180 / pi, QVector3D(float(x), float(y), float(z)), x, y, z};
}

// Plain matrix product a * b in the row-by-row layout. On column vectors b acts first, so
// times(step, before) is the step applied after what was there.
QList<double> times(const QList<double>& a, const QList<double>& b)
{
    QList<double> p(9, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                p[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return p;
}

// For a rotation the transpose is the inverse. That is how the tests isolate one step:
// times(after, transposed(before)) cancels the earlier turn and leaves what was added.
QList<double> transposed(const QList<double>& m)
{
    return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
}

// The orthographic box of the viewer's projection matrix, read back from its context.
struct Box
{
    double left, right, bottom, top, nearPlane, farPlane;
};

Box projectionOf(Viewer& v)
{
    // GL hands the matrix out column by column: m[0], m[5] and m[10] are the scales, m[12] to
    // m[14] the offsets. Solving scale * x + offset = -1 and = 1 gives the edges. At 800 x 600
    // m[0] is 0.375, so left is -1 / 0.375 = -8/3. This inversion holds for orthographic matrices
    // only.
    GLdouble m[16];
    // GL state can be read only while the viewer's context is current on this thread.
    v.makeCurrent();
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    v.doneCurrent();
    return Box{(-1 - m[12]) / m[0], (1 - m[12]) / m[0],  (-1 - m[13]) / m[5],
               (1 - m[13]) / m[5],  (1 + m[14]) / m[10], (m[14] - 1) / m[10]};
}

QString describe(const Box& b)
{
    return QString::asprintf("left %.9g right %.9g bottom %.9g top %.9g near %.9g far %.9g", b.left, b.right, b.bottom,
                             b.top, b.nearPlane, b.farPlane);
}

// The tolerance is absolute and applies to all six planes: 1e-6 where computed values are compared
// with GL's single precision, 0 where the matrix must not have been touched.
bool sameBox(const Box& a, const Box& b, double tolerance)
{
    return within(a.left, b.left, tolerance) && within(a.right, b.right, tolerance) &&
        within(a.bottom, b.bottom, tolerance) && within(a.top, b.top, tolerance) &&
        within(a.nearPlane, b.nearPlane, tolerance) && within(a.farPlane, b.farPlane, tolerance);
}

// The picture as it would be composed on black.
QImage picture(Viewer& v)
{
    // grabFramebuffer renders a frame of its own, so each call adds a draw to the cube's count and
    // log. Take the log or the count before calling this, or clear the log after it.
    return v.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

// Bounding box of the pixels that differ from the top-left one (the clear colour).
QRect objectBox(const QImage& image)
{
    // Takes for granted that the object does not reach the top-left corner; if it did, object and
    // background would change places.
    const QRgb background = image.pixel(0, 0);
    // Starts as a null rectangle, and uniting with a null rectangle yields the other one, so the
    // first object pixel begins the box. A picture without an object returns a null rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// What the lit object looks like: how many pixels it covers and the darkest and brightest of them.
struct Shading
{
    int pixels = 0;
    int darkest = 255;
    int brightest = 0;
};

Shading shadingOf(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    // The defaults are inverted, darkest 255 and brightest 0, so the first object pixel replaces
    // both. With no object they stay that way, the difference is -255, and the tests' demand for a
    // spread above 60 fails as it should.
    Shading s;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == background)
                continue;
            ++s.pixels;
            s.darkest = std::min(s.darkest, qGray(p));
            s.brightest = std::max(s.brightest, qGray(p));
        }
    }
    return s;
}

// The pixels the object covers, as a black and white picture.
QImage silhouette(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    // A new QImage has undefined contents, so the loops write every pixel, background included, to
    // make two masks comparable.
    QImage mask(image.size(), QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.setPixel(x, y, image.pixel(x, y) != background);
    return mask;
}

} // namespace

class tst_Qt_widget_OpenGL : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a private slot named init before each test function, and again before each
    // data row, so what is set here holds for every row.
    void init() { zarn_test::failOnAnyWarning(); }

    void constructionKeepsTheArgumentsUntilShown();
    void destructionLeavesObjectAndMenus();
    void initializeSetsLightAndMaterial();
    // Qt Test pairs the slots by name: the one ending in _data fills the table, then the test runs
    // once for each row. A renamed test needs its _data slot renamed as well.
    void resizeSetsProjectionAndFactors_data();
    void resizeSetsProjectionAndFactors();

    void trackballKnownRotations_data();
    void trackballKnownRotations();
    void trackballLiftsTheNewPoint_data();
    void trackballLiftsTheNewPoint();
    void trackballGivesRotations_data();
    void trackballGivesRotations();

    void pressSelectsTheMotion_data();
    void pressSelectsTheMotion();
    void dragMovesTheView_data();
    void dragMovesTheView();
    void rotationDragTurnsAboutScreenAxes_data();
    void rotationDragTurnsAboutScreenAxes();
    void laterDragsTurnAfterTheStoredRotation();
    void menuSlotsReachTheObject_data();
    void menuSlotsReachTheObject();
    void resetRestoresTheViewAndInitsBeforeTheRepaint();
    void fullscreenMaximisesThenRestores();
    void rightPressWithoutMenuIsHarmless();
    void rightPressShowsTheMenuAtThePointer();

    void tinyWidgetOnlyRecordsThePointer_data();
    void tinyWidgetOnlyRecordsThePointer();
    void zeroSizeKeepsTheLastProjection_data();
    void zeroSizeKeepsTheLastProjection();

    void pictureShowsTheObjectLitAndTurned();
    void dragsMoveThePicture_data();
    void dragsMoveThePicture();

    void wheelZoomsTheScale_data();
    void wheelZoomsTheScale();
    void keysTurnZoomAndReset_data();
    void keysTurnZoomAndReset();
    void clickTakesTheFocusWithoutARepaint();
};

// The viewer is not shown here, so no context, resize or paint takes place, and the fields still
// hold what the constructor stored.
void tst_Qt_widget_OpenGL::constructionKeepsTheArgumentsUntilShown()
{
    Lit_cube cube;
    Viewer v(2.0, &cube);
    // Viewer has no Q_OBJECT of its own, so its meta-object is that of the base class. The method
    // offset used further down therefore starts at the methods of Qt_widget_OpenGL itself.
    QCOMPARE(v.metaObject()->className(), "ZARN::Qt_widget_OpenGL");
    QVERIFY(v.isWindow());
    QCOMPARE(v.window_width, 400);
    QCOMPARE(v.window_height, 300);
    QCOMPARE(double(v.s), 2.0);
    QCOMPARE(double(v.init_s), 2.0);
    QCOMPARE(double(v.dx), 0.0);
    QCOMPARE(double(v.dy), 0.0);
    QCOMPARE(double(v.dz), 0.0);
    QCOMPARE(v.motion_mode, 0);
    QVERIFY(!v.perspective);
    QVERIFY(!v.fullscreen);
    QVERIFY(isIdentity(v.rotation));
    QCOMPARE(cube.draws, 0);

    // Hosts connect their menus to the slots by these signatures.
    const QMetaObject* mo = v.metaObject();
    for (const char* slot : {"slotControlMenu(int)", "slotRenderMenu(int)", "slotOptionsMenu(int)", "slotFullscreen()",
                             "slotPerspective()"}) {
        const int index = mo->indexOfSlot(slot);
        // Below methodOffset are the inherited methods, and -1 means not found, so this one
        // comparison demands that the slot exists and is declared by the viewer's own class.
        QVERIFY2(index >= mo->methodOffset(), slot);
        QCOMPARE(mo->method(index).access(), QMetaMethod::Protected);
    }
    // Counts the signals, slots and invokable methods the class adds itself. Adding one makes this
    // fail, and the list above should then be extended with it.
    QCOMPARE(mo->methodCount() - mo->methodOffset(), 5);
}

void tst_Qt_widget_OpenGL::destructionLeavesObjectAndMenus()
{
    bool cubeDestroyed = false;
    Lit_cube cube(&cubeDestroyed);
    // QPointer turns null when its object is deleted, which shows whether a menu survived. The
    // cube uses a flag set by its destructor for the same purpose.
    QPointer<QMenu> menu = new QMenu;
    QPointer<QMenu> sub = new QMenu;
    {
        // The inner block ends the viewer's life while the cube and both menus are still in scope,
        // so the checks after it see only what the viewer's destructor did.
        Viewer v(1.0, &cube);
        v.main = menu;
        v.sub1 = sub;
    }
    QVERIFY(!cubeDestroyed);
    QVERIFY(menu);
    QVERIFY(sub);
    // Ownership stayed with the test, so it deletes the menus itself.
    delete menu;
    delete sub;
}

void tst_Qt_widget_OpenGL::initializeSetsLightAndMaterial()
{
    Fixture f;
    QVERIFY(f.shown());
    // All values are read in one go and compared only after doneCurrent, because a failing
    // QCOMPARE returns from the function and would otherwise leave the context current.
    f.viewer.makeCurrent();
    auto floats = [](void (*get)(GLenum, GLenum, GLfloat*), GLenum which, GLenum what, int n) {
        // Prefilled with -1, which appears in none of the expected values, so a query that writes
        // nothing is noticed.
        GLfloat v[4] = {-1, -1, -1, -1};
        get(which, what, v);
        return QList<float>(v, v + n);
    };
    GLfloat ambient[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const QList<float> front_diffuse = floats(glGetMaterialfv, GL_FRONT, GL_DIFFUSE, 4);
    const QList<float> back_diffuse = floats(glGetMaterialfv, GL_BACK, GL_DIFFUSE, 4);
    const QList<float> front_specular = floats(glGetMaterialfv, GL_FRONT, GL_SPECULAR, 4);
    const QList<float> back_specular = floats(glGetMaterialfv, GL_BACK, GL_SPECULAR, 4);
    // Shininess is a single number per side, hence one element each from front and back.
    const QList<float> shininess =
        floats(glGetMaterialfv, GL_FRONT, GL_SHININESS, 1) + floats(glGetMaterialfv, GL_BACK, GL_SHININESS, 1);
    // Eye coordinates: the model-view matrix is the identity when the light is placed.
    const QList<float> light0 = floats(glGetLightfv, GL_LIGHT0, GL_POSITION, 4);
    const QList<bool> enabled = {bool(glIsEnabled(GL_LIGHT0)), bool(glIsEnabled(GL_DEPTH_TEST)),
                                 bool(glIsEnabled(GL_AUTO_NORMAL)), bool(glIsEnabled(GL_NORMALIZE)),
                                 bool(glIsEnabled(GL_LIGHTING))};
    f.viewer.doneCurrent();

    QCOMPARE(QList<float>(ambient, ambient + 4), QList<float>({0.2f, 0.2f, 0.2f, 1.0f}));
    QCOMPARE(front_diffuse, QList<float>({0.7f, 0.7f, 0.7f, 1.0f}));
    QCOMPARE(back_diffuse, front_diffuse);
    QCOMPARE(front_specular, QList<float>({1.0f, 1.0f, 1.0f, 1.0f}));
    QCOMPARE(back_specular, front_specular);
    QCOMPARE(shininess, QList<float>({100.0f, 100.0f}));
    QCOMPARE(light0, QList<float>({4.0f, 4.0f, 10.0f, 1.0f}));
    // Light 0, depth test, automatic normals, renormalisation on; lighting left to the object (which
    // switches it off again after drawing).
    QCOMPARE(enabled, QList<bool>({true, true, true, true, false}));
    // The clear colour is GL's initial one.
    QCOMPARE(QList<float>(clear, clear + 4), QList<float>({0, 0, 0, 0}));
}

void tst_Qt_widget_OpenGL::resizeSetsProjectionAndFactors_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("factorD");
    QTest::addColumn<double>("factorW");
    QTest::addColumn<double>("factorS");

    // The smaller half side, 300 pixels, stands for 2 world units, so the wider half is 2 * 400 /
    // 300 = 8/3. The rates follow from the same 300: 2 / 300 world units and 90 / 300 = 0.3 per
    // pixel.
    QTest::newRow("800x600: wide") << QSize(800, 600) << 300 << -8.0 / 3 << 8.0 / 3 << -2.0 << 2.0 << 2.0 / 300 << 0.3
                                   << ln4 / 300;
    // Here the smaller half comes from the width, so factor_d and factor_w match the wide window,
    // while the zoom rate uses half the height, 400.
    QTest::newRow("600x800: zoom rate from the height")
        << QSize(600, 800) << 300 << -2.0 << 2.0 << -8.0 / 3 << 8.0 / 3 << 2.0 / 300 << 0.3 << ln4 / 400;
    // Half of 601 is 300.5. The integer window_radius drops the fraction to 300, but the factors
    // keep it, so computing them from window_radius would fail this row.
    QTest::newRow("601x601: factors from the unrounded half")
        << QSize(601, 601) << 300 << -2.0 << 2.0 << -2.0 << 2.0 << 2 / 300.5 << 90 / 300.5 << ln4 / 300.5;
}

void tst_Qt_widget_OpenGL::resizeSetsProjectionAndFactors()
{
    QFETCH(QSize, size);
    QFETCH(int, radius);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, bottom);
    QFETCH(double, top);
    QFETCH(double, factorD);
    QFETCH(double, factorW);
    QFETCH(double, factorS);

    Fixture f(size);
    QVERIFY(f.shown());
    QCOMPARE(f.viewer.size(), size);
    // The constructor was given 400 x 300, so these lines show that the first real resize replaced
    // those numbers.
    QCOMPARE(f.viewer.window_width, size.width());
    QCOMPARE(f.viewer.window_height, size.height());
    QCOMPARE(f.viewer.window_radius, radius);
    QCOMPARE(double(f.viewer.factor_d), factorD);
    QCOMPARE(double(f.viewer.factor_w), factorW);
    QCOMPARE(double(f.viewer.factor_s), factorS);
    // Resizing changes the factors and the projection but leaves the scale as the host gave it.
    QCOMPARE(double(f.viewer.s), 2.0);
    QCOMPARE(double(f.viewer.init_s), 2.0);

    // GL keeps the matrix in single precision.
    const Box seen = projectionOf(f.viewer);
    const Box expected{left, right, bottom, top, -4, 4};
    QVERIFY2(sameBox(seen, expected, 1e-6), qPrintable(describe(seen)));
}

// From the old to the new position in sphere units; the expected linear part row by row.
void tst_Qt_widget_OpenGL::trackballKnownRotations_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QList<double>>("expected");

    const QList<double> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double c30 = std::sqrt(3.0) / 2;
    const double r5 = 1 / std::sqrt(5.0);
    QTest::newRow("no motion at the centre") << QPointF(0, 0) << QPointF(0, 0) << identity;
    QTest::newRow("no motion far out") << QPointF(3, -4) << QPointF(3, -4) << identity;
    // At (0.5, 0) the unit sphere has height sqrt(1 - 0.25) = 0.866, so the front (0, 0, 1) goes
    // to (0.5, 0, 0.866), which is the third column. That is 30 degrees, since sin 30 is 0.5.
    QTest::newRow("30 degrees about y") << QPointF(0, 0) << QPointF(0.5, 0)
                                        << QList<double>({c30, 0, 0.5, 0, 1, 0, -0.5, 0, c30});
    QTest::newRow("30 degrees about -x") << QPointF(0, 0) << QPointF(0, 0.5)
                                         << QList<double>({1, 0, 0, 0, c30, 0.5, 0, -0.5, c30});
    // Here the squared distance is 1, beyond 0.5, so the height is 0.5 / 1. The point (1, 0, 0.5)
    // has length sqrt(1.25), and normalised it is (2, 0, 1) / sqrt 5, the third column.
    QTest::newRow("onto the sheet: acos(1/sqrt 5) about y")
        << QPointF(0, 0) << QPointF(1, 0) << QList<double>({r5, 0, 2 * r5, 0, 1, 0, -2 * r5, 0, r5});
}

void tst_Qt_widget_OpenGL::trackballKnownRotations()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QList<double>, expected);

    // The transformation is computed from its arguments, so a viewer without an object or a window
    // is enough.
    Viewer v(1.0, nullptr);
    const Aff t = v.virtual_sphere_transformation(from.x(), from.y(), to.x(), to.y());
    const QList<double> m = linearPart(t);
    for (int k = 0; k < 9; ++k)
        QVERIFY2(within(m[k], expected[k], 1e-14), qPrintable(describe(m)));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.cartesian(i, 3), 0.0);
}

// From the centre, the front (0, 0, 1) turns onto the direction of the new point lifted to \a height.
void tst_Qt_widget_OpenGL::trackballLiftsTheNewPoint_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<double>("height");

    // The squared distance is 0.09 + 0.16 = 0.25, so the sphere gives sqrt(1 - 0.25).
    QTest::newRow("on the sphere") << QPointF(0.3, -0.4) << std::sqrt(0.75);
    // Sphere and sheet meet at this distance: sqrt(1 - 0.5) and 0.5 / sqrt(0.5) are both 0.7071.
    // The surface therefore has no step, and a drag across the boundary does not jump.
    QTest::newRow("d2 = 0.5: the sheet, at the sphere's height") << QPointF(0.5, 0.5) << std::sqrt(0.5);
    QTest::newRow("just inside the boundary") << QPointF(0.5, 0.4999) << std::sqrt(1 - 0.25 - 0.4999 * 0.4999);
    QTest::newRow("on the sheet") << QPointF(0, -1) << 0.5;
    // The distance is 50, so the height is 0.5 / 50 = 0.01. The sheet sinks towards zero without
    // reaching it, so each position still has a direction to turn to.
    QTest::newRow("far out") << QPointF(-30, 40) << 0.01;
}

void tst_Qt_widget_OpenGL::trackballLiftsTheNewPoint()
{
    QFETCH(QPointF, to);
    QFETCH(double, height);

    Viewer v(1.0, nullptr);
    const Aff t = v.virtual_sphere_transformation(0, 0, to.x(), to.y());
    const double length = std::sqrt(to.x() * to.x() + to.y() * to.y() + height * height);
    // The third column of a rotation is the image of (0, 0, 1), the point of the sphere under the
    // pointer at the centre.
    const QList<double> front = {t.cartesian(0, 2), t.cartesian(1, 2), t.cartesian(2, 2)};
    const QList<double> expected = {to.x() / length, to.y() / length, height / length};
    for (int k = 0; k < 3; ++k)
        QVERIFY2(within(front[k], expected[k], 1e-12), qPrintable(describe(front)));
}

// Any two positions, far ones included: a finite rotation with determinant 1 and no translation.
void tst_Qt_widget_OpenGL::trackballGivesRotations_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");

    QTest::newRow("a small step on the sphere") << QPointF(0.2, 0.1) << QPointF(0.25, 0.12);
    QTest::newRow("sphere to sheet") << QPointF(-0.3, 0.2) << QPointF(0.7, -0.9);
    QTest::newRow("sheet to sphere") << QPointF(1.1, 1.1) << QPointF(0.1, 0);
    QTest::newRow("across the view") << QPointF(-1.2, 0) << QPointF(1.2, 0);
    QTest::newRow("far out") << QPointF(5, 5) << QPointF(-7, 3);
    // The two lifted points are almost 180 degrees apart, where the axis is hardest to determine;
    // the row checks that the matrix is still a proper rotation there.
    QTest::newRow("very far, nearly opposite") << QPointF(1000, -1000) << QPointF(-1000, 1000.5);
    // 1.2 / 300 is 0.004 sphere units, one pixel at 800 x 600, where 250 pixels make one unit. It
    // is the smallest step a drag from the centre can produce.
    QTest::newRow("one pixel at the centre") << QPointF(0, 0) << QPointF(1.2 / 300, 0);
}

void tst_Qt_widget_OpenGL::trackballGivesRotations()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);

    Viewer v(1.0, nullptr);
    const Aff t = v.virtual_sphere_transformation(from.x(), from.y(), to.x(), to.y());
    const QList<double> m = linearPart(t);
    for (double e : m)
        QVERIFY2(std::isfinite(e), qPrintable(describe(m)));
    // A matrix times its transpose is the identity exactly when its rows are orthonormal. That
    // still admits reflections, which is why the determinant is checked afterwards.
    const QList<double> product = times(m, transposed(m));
    const QList<double> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k)
        QVERIFY2(within(product[k], identity[k], 1e-12), qPrintable(describe(m)));
    const double det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    QVERIFY2(within(det, 1, 1e-12), qPrintable(QString::number(det, 'g', 17)));
    QVERIFY(t.is_even());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.cartesian(i, 3), 0.0);
}

// Buttons pressed in order (with the modifiers) and the motion they select; then the last one is
// released and the drag goes on with the motion of the buttons still held.
void tst_Qt_widget_OpenGL::pressSelectsTheMotion_data()
{
    QTest::addColumn<int>("motionMode");
    QTest::addColumn<QList<Qt::MouseButton>>("buttons");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("afterRelease");

    using B = QList<Qt::MouseButton>;
    const Qt::KeyboardModifiers none, shift = Qt::ShiftModifier;
    const Qt::MouseButton L = Qt::LeftButton, M = Qt::MiddleButton, R = Qt::RightButton;
    QTest::newRow("left: rotation") << 0 << B{L} << none << 0 << 0;
    QTest::newRow("left in mode 2: translation") << 2 << B{L} << none << 2 << 0;
    QTest::newRow("left in mode 7") << 7 << B{L} << none << 7 << 0;
    // Shift with the left button means zoom whatever the motion mode says; the mode only decides
    // what the plain left button does.
    QTest::newRow("shift left: zoom, also in mode 2") << 2 << B{L} << shift << 1 << 0;
    QTest::newRow("middle: translation") << 0 << B{M} << none << 2 << 0;
    QTest::newRow("shift middle: depth") << 0 << B{M} << shift << 3 << 0;
    // Left selects mode 3, middle takes over with 2, and when middle is let go the held left
    // button brings 3 back. The following row presses in the other order, so middle is still held
    // after the first release and 2 stays.
    QTest::newRow("middle while left is held: translation") << 3 << B{L, M} << none << 2 << 3;
    QTest::newRow("left while middle is held: still translation") << 3 << B{M, L} << none << 2 << 2;
    // Left gives 1 and middle then gives 3. After middle is released, Shift and left remain, so
    // the motion falls back to zoom and not to the motion mode.
    QTest::newRow("shift: middle beats left") << 0 << B{L, M} << shift << 3 << 1;
    // Starting from mode 2 shows that the right button selects 0 by itself instead of following
    // the motion mode.
    QTest::newRow("right, no menu") << 2 << B{R} << none << 0 << 0;
    QTest::newRow("right while left is held, no menu") << 2 << B{L, R} << none << 2 << 2;
}

void tst_Qt_widget_OpenGL::pressSelectsTheMotion()
{
    QFETCH(int, motionMode);
    QFETCH(QList<Qt::MouseButton>, buttons);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, selected);
    QFETCH(int, afterRelease);

    Fixture f;
    QVERIFY(f.shown());
    f.viewer.slotControlMenu(motionMode);
    // Taken after slotControlMenu and compared at the very end, so it covers each press and
    // release in between.
    const int draws = f.cube.draws;
    const QPoint at(321, 123);
    for (Qt::MouseButton b : buttons)
        QTest::mousePress(&f.viewer, b, modifiers, at);
    QCOMPARE(f.viewer.interaction, selected);
    QCOMPARE(QPoint(f.viewer.mouse_x, f.viewer.mouse_y), at);

    // Releases run backwards through the list. The motion in between is checked just once, after
    // the first release; when the last button is up the motion has to be 0.
    for (auto b = buttons.crbegin(); b != buttons.crend(); ++b) {
        QTest::mouseRelease(&f.viewer, *b, modifiers, at);
        if (b == buttons.crbegin())
            QCOMPARE(f.viewer.interaction, afterRelease);
    }
    QCOMPARE(f.viewer.interaction, 0);
    QCOMPARE(f.cube.draws, draws); // pressing and releasing never repaints
}

// One drag of \a step pixels from the centre of an 800x600 viewer (window_radius 300, factor_s ln 4 / 300).
void tst_Qt_widget_OpenGL::dragMovesTheView_data()
{
    QTest::addColumn<int>("motionMode");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<double>("scaleRatio");
    QTest::addColumn<double>("moveX");
    QTest::addColumn<double>("moveY");
    QTest::addColumn<double>("moveZ");
    QTest::addColumn<bool>("turns");

    const Qt::KeyboardModifiers none, shift = Qt::ShiftModifier;
    // Movement to the right and movement up are added: 10 + 20 = 30 pixels at ln 4 / 300 each.
    const double zoom30 = std::exp(30 * ln4 / 300);
    QTest::newRow("shift left 10 right, 20 up: zoom e^(30 factor_s)")
        << 0 << Qt::LeftButton << shift << QPoint(10, -20) << zoom30 << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("shift left half the height right: zoom 4")
        << 0 << Qt::LeftButton << shift << QPoint(300, 0) << 4.0 << 0.0 << 0.0 << 0.0 << false;
    // -100 for left and -50 for down make -150 pixels, half of 300, so the scale is halved.
    QTest::newRow("shift left down and left: zoom out") << 0 << Qt::LeftButton << shift << QPoint(-100, 50)
                                                        << 1 / std::exp(150 * ln4 / 300) << 0.0 << 0.0 << 0.0 << false;
    // 15 pixels at 2 / 300 world units each are 0.1.
    QTest::newRow("middle 15 right: dx + 0.1")
        << 0 << Qt::MiddleButton << none << QPoint(15, 0) << 1.0 << 0.1 << 0.0 << 0.0 << false;
    // Widget coordinates grow downwards while the view's y grows upwards, so a step of -15 has to
    // raise dy.
    QTest::newRow("middle 15 up: dy + 0.1")
        << 0 << Qt::MiddleButton << none << QPoint(0, -15) << 1.0 << 0.0 << 0.1 << 0.0 << false;
    QTest::newRow("shift middle 30 down: dz - 0.2")
        << 0 << Qt::MiddleButton << shift << QPoint(0, 30) << 1.0 << 0.0 << 0.0 << -0.2 << false;
    // Depth adds right and up just as zoom does: 10 + 5 = 15 pixels, which is 0.1.
    QTest::newRow("shift middle 10 right, 5 up: dz + 0.1")
        << 0 << Qt::MiddleButton << shift << QPoint(10, -5) << 1.0 << 0.0 << 0.0 << 0.1 << false;
    QTest::newRow("left in mode 1: zoom")
        << 1 << Qt::LeftButton << none << QPoint(10, -20) << zoom30 << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("left in mode 2: translation")
        << 2 << Qt::LeftButton << none << QPoint(15, 30) << 1.0 << 0.1 << -0.2 << 0.0 << false;
    QTest::newRow("left in mode 3: depth")
        << 3 << Qt::LeftButton << none << QPoint(-30, 0) << 1.0 << 0.0 << 0.0 << -0.2 << false;
    // Mode 7 is stored and selected like the others but has no motion attached. The move still
    // repaints once, as the test expects for every row.
    QTest::newRow("left in mode 7: nothing moves")
        << 7 << Qt::LeftButton << none << QPoint(40, 30) << 1.0 << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("left: rotation only") << 0 << Qt::LeftButton << none << QPoint(40, 30) << 1.0 << 0.0 << 0.0 << 0.0
                                         << true;
}

void tst_Qt_widget_OpenGL::dragMovesTheView()
{
    QFETCH(int, motionMode);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, step);
    QFETCH(double, scaleRatio);
    QFETCH(double, moveX);
    QFETCH(double, moveY);
    QFETCH(double, moveZ);
    QFETCH(bool, turns);

    Fixture f;
    QVERIFY(f.shown());
    // Start from a view already moved, so that increments are told from assignments.
    f.viewer.dx = 0.5;
    f.viewer.dy = -0.25;
    f.viewer.dz = 1;
    f.viewer.slotControlMenu(motionMode);
    const View before = viewOf(f.viewer);
    const int draws = f.cube.draws;

    // Starting at the centre matters for the rotation row, as the turn depends on where the drag
    // begins; zoom, translation and depth depend on the step only.
    const QPoint from = f.centre();
    QTest::mousePress(&f.viewer, button, modifiers, from);
    QTest::mouseMove(&f.viewer, from + step);
    QCOMPARE(f.cube.draws, draws + 1); // the move repainted before returning
    QTest::mouseRelease(&f.viewer, button, modifiers, from + step);

    const View after = viewOf(f.viewer);
    QCOMPARE(double(after.s / before.s), scaleRatio);
    // QCOMPARE of doubles is relative; the 1 added lets a change of 0 compare too.
    QCOMPARE(double(after.dx - before.dx) + 1, moveX + 1);
    QCOMPARE(double(after.dy - before.dy) + 1, moveY + 1);
    QCOMPARE(double(after.dz - before.dz) + 1, moveZ + 1);
    QCOMPARE(!isIdentity(f.viewer.rotation), turns);
    QCOMPARE(QPoint(f.viewer.mouse_x, f.viewer.mouse_y), from + step);
    QCOMPARE(f.viewer.motion_mode, motionMode);
    // The same count as right after the move, so the release added no repaint.
    QCOMPARE(f.cube.draws, draws + 1);
}

// A left drag between two offsets from the centre of an 800x600 viewer; the turn it gives, worked out
// by hand from the trackball surface (unit sphere within 1/sqrt 2, z = 0.5 / d beyond, 250 pixels per unit).
void tst_Qt_widget_OpenGL::rotationDragTurnsAboutScreenAxes_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QList<double>>("axis");

    // 60 pixels are 60 / 250 = 0.24 sphere units, still on the sphere, so the angle is asin(0.24),
    // about 13.89 degrees.
    QTest::newRow("right: the front turns right about the vertical")
        << QPoint(0, 0) << QPoint(60, 0) << 13.886540362628992 << QList<double>({0, 1, 0});
    QTest::newRow("up: the front turns up about the horizontal")
        << QPoint(0, 0) << QPoint(0, -60) << 13.886540362628992 << QList<double>({-1, 0, 0});
    // Both points lie about 280 pixels out, 1.12 units, where the sheet's height is only about
    // 0.45. Moving along that circle therefore turns the object mostly about z, the 0.927 in the
    // expected axis.
    QTest::newRow("around the centre far out: mainly about the view axis")
        << QPoint(280, 0) << QPoint(263, -96) << 18.614365223705978
        << QList<double>({-0.36947097817429336, -0.06553025618074255, 0.9269287900436672});
}

void tst_Qt_widget_OpenGL::rotationDragTurnsAboutScreenAxes()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(double, degrees);
    QFETCH(QList<double>, axis);

    Fixture f;
    QVERIFY(f.shown());
    f.drag(Qt::LeftButton, {}, f.centre() + from, f.centre() + to);
    const QList<double> m = linearPart(f.viewer.rotation);
    const Turn turn = turnOf(m);
    QVERIFY2(within(turn.degrees, degrees, 1e-9), qPrintable(describe(m)));
    QVERIFY2(within(turn.x, axis[0], 1e-9) && within(turn.y, axis[1], 1e-9) && within(turn.z, axis[2], 1e-9),
             qPrintable(describe(m)));
}

// The second drag turns about the screen's axes, not the object's: it is applied after the first.
void tst_Qt_widget_OpenGL::laterDragsTurnAfterTheStoredRotation()
{
    Fixture f;
    QVERIFY(f.shown());
    f.drag(Qt::LeftButton, {}, f.centre(), f.centre() + QPoint(60, 0));
    const QList<double> first = linearPart(f.viewer.rotation);
    f.drag(Qt::LeftButton, {}, f.centre(), f.centre() + QPoint(0, -60));
    const QList<double> both = linearPart(f.viewer.rotation);

    // Removes the first turn from the right, leaving the second alone if it was applied last. Had
    // it been applied before the first, its axis would come out turned by the first drag, about
    // (-0.97, 0, 0.24) instead of (-1, 0, 0).
    const QList<double> second = times(both, transposed(first));
    const Turn turn = turnOf(second);
    QVERIFY2(within(turn.degrees, 13.886540362628992, 1e-9), qPrintable(describe(second)));
    QVERIFY2(within(turn.x, -1, 1e-9) && within(turn.y, 0, 1e-9) && within(turn.z, 0, 1e-9),
             qPrintable(describe(second)));
}

// Each slot invoked through the meta-object, as a host's menu would; what reaches the object, in order.
// The test object draws the same whatever its style or options, so no slot may change the picture.
void tst_Qt_widget_OpenGL::menuSlotsReachTheObject_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("argument"); // -1: the slot takes none
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("motionMode");
    QTest::addColumn<bool>("perspective");

    // The order matters: the object gets its new style before it is drawn, and the draw has
    // happened by the time the slot returns.
    QTest::newRow("render style 3") << QByteArray("slotRenderMenu") << 3 << QStringList({"set_style 3", "draw"}) << 0
                                    << false;
    QTest::newRow("option 5") << QByteArray("slotOptionsMenu") << 5 << QStringList({"toggle 5", "draw"}) << 0 << false;
    QTest::newRow("control 2: motion only") << QByteArray("slotControlMenu") << 2 << QStringList() << 2 << false;
    QTest::newRow("control 7: motion only") << QByteArray("slotControlMenu") << 7 << QStringList() << 7 << false;
    QTest::newRow("control 4: reset") << QByteArray("slotControlMenu") << 4 << QStringList({"init", "draw"}) << 0
                                      << false;
    // The slot flips the flag and neither repaints nor changes the orthographic picture.
    QTest::newRow("perspective: a flag only") << QByteArray("slotPerspective") << -1 << QStringList() << 0 << true;
}

void tst_Qt_widget_OpenGL::menuSlotsReachTheObject()
{
    QFETCH(QByteArray, slot);
    QFETCH(int, argument);
    QFETCH(QStringList, calls);
    QFETCH(int, motionMode);
    QFETCH(bool, perspective);

    Fixture f;
    QVERIFY(f.shown());
    // Grabbing the picture draws a frame, so the log is emptied right after it; otherwise that
    // draw would appear among the slot's calls.
    const QImage before = picture(f.viewer);
    f.takeLog();
    // invokeMethod finds the slot by name and reaches protected ones too. It returns false when no
    // slot with that name and those argument types exists. Viewer and test share a thread, so the
    // call is direct and the log is complete when it returns.
    const bool invoked = argument < 0 ? QMetaObject::invokeMethod(&f.viewer, slot.constData())
                                      : QMetaObject::invokeMethod(&f.viewer, slot.constData(), Q_ARG(int, argument));
    QVERIFY(invoked);
    QCOMPARE(f.takeLog(), calls);
    QCOMPARE(f.viewer.motion_mode, motionMode);
    QCOMPARE(f.viewer.perspective, perspective);
    // Compared last, because this grab draws once more and would spoil the log check.
    QCOMPARE(picture(f.viewer), before);
}

void tst_Qt_widget_OpenGL::resetRestoresTheViewAndInitsBeforeTheRepaint()
{
    Fixture f;
    QVERIFY(f.shown());
    const QImage initial = picture(f.viewer);
    const QPoint c = f.centre();
    // The four drags change the rotation, dx and dy, dz, and the scale in turn, and mode 3
    // follows, so each value the reset has to restore is away from its start.
    f.drag(Qt::LeftButton, {}, c, c + QPoint(50, -20));
    f.drag(Qt::MiddleButton, {}, c, c + QPoint(15, 15));
    f.drag(Qt::MiddleButton, Qt::ShiftModifier, c, c + QPoint(15, 0));
    f.drag(Qt::LeftButton, Qt::ShiftModifier, c, c + QPoint(-30, 0));
    f.viewer.slotControlMenu(3);
    // Guards the test itself: if one of the drags had no effect, the checks after the reset would
    // pass without proving anything.
    QVERIFY(f.viewer.dx != 0 && f.viewer.dy != 0 && f.viewer.dz != 0 && f.viewer.s != 2);
    QVERIFY(!isIdentity(f.viewer.rotation));
    QVERIFY(picture(f.viewer) != initial);
    f.takeLog();

    f.viewer.slotControlMenu(4);
    // init has to come before draw, so that the repainted frame already shows the object's initial
    // state.
    QCOMPARE(f.takeLog(), QStringList({"init", "draw"}));
    QCOMPARE(double(f.viewer.dx), 0.0);
    QCOMPARE(double(f.viewer.dy), 0.0);
    QCOMPARE(double(f.viewer.dz), 0.0);
    QCOMPARE(double(f.viewer.s), 2.0);
    QCOMPARE(double(f.viewer.init_s), 2.0);
    QVERIFY(isIdentity(f.viewer.rotation));
    QCOMPARE(f.viewer.motion_mode, 0);
    // Compares pixels as well as fields, which also covers state that reaches the screen without
    // being a field checked above.
    QCOMPARE(picture(f.viewer), initial);
}

void tst_Qt_widget_OpenGL::fullscreenMaximisesThenRestores()
{
    Fixture f;
    QVERIFY(f.shown());
    f.viewer.slotFullscreen();
    QVERIFY(f.viewer.fullscreen);
    QVERIFY(f.viewer.windowState() & Qt::WindowMaximized);
    f.viewer.slotFullscreen();
    QVERIFY(!f.viewer.fullscreen);
    QVERIFY(!(f.viewer.windowState() & Qt::WindowMaximized));
    // The window system restores the size in its own time, so this check retries, while the state
    // flags above can be read at once.
    QTRY_COMPARE(f.viewer.size(), QSize(800, 600));
}

void tst_Qt_widget_OpenGL::rightPressWithoutMenuIsHarmless()
{
    Fixture f;
    QVERIFY(f.shown());
    // With the plain left button set to translate, an interaction of 0 after the press shows that
    // the right button does not use that mode, and the final check shows that it does not change
    // it.
    f.viewer.slotControlMenu(2);
    const View before = viewOf(f.viewer);
    const int draws = f.cube.draws;
    QTest::mousePress(&f.viewer, Qt::RightButton, {}, QPoint(100, 100));
    QCOMPARE(f.viewer.interaction, 0);
    QCOMPARE(QPoint(f.viewer.mouse_x, f.viewer.mouse_y), QPoint(100, 100));
    QTest::mouseRelease(&f.viewer, Qt::RightButton, {}, QPoint(100, 100));
    QCOMPARE(f.viewer.interaction, 0);
    QVERIFY(viewOf(f.viewer) == before);
    QVERIFY(isIdentity(f.viewer.rotation));
    QCOMPARE(f.viewer.motion_mode, 2);
    QCOMPARE(f.cube.draws, draws);
}

void tst_Qt_widget_OpenGL::rightPressShowsTheMenuAtThePointer()
{
    Fixture f;
    QVERIFY(f.shown());
    QMenu menu;
    QAction* first = menu.addAction(QStringLiteral("Rotate"));
    menu.addAction(QStringLiteral("Reset"));
    // Setting main is what makes the right button open a menu; the test before this one covers the
    // case without it.
    f.viewer.main = &menu;

    const QPoint at(200, 150);
    const QPoint global = f.viewer.mapToGlobal(at);
    QRect firstItem; // global geometry of the first item while the menu is open
    bool wasPopup = false;
    // exec() runs its own loop; the timer fires inside it and closes the menu.
    QTimer::singleShot(0, &menu, [&] {
        wasPopup = QApplication::activePopupWidget() == &menu;
        // actionGeometry is relative to the menu, so it is moved by the menu's position to be
        // comparable with the global pointer. It has to be read here, while the menu is open.
        firstItem = menu.actionGeometry(first).translated(menu.geometry().topLeft());
        menu.close();
    });
    // This call returns only after the timer has closed the menu, so wasPopup and firstItem are
    // set by the time they are checked.
    QTest::mousePress(&f.viewer, Qt::RightButton, {}, at);
    QVERIFY(wasPopup);
    QVERIFY2(firstItem.contains(global),
             qPrintable(QStringLiteral("first item at %1,%2 %3x%4, pointer at %5,%6")
                            .arg(firstItem.x())
                            .arg(firstItem.y())
                            .arg(firstItem.width())
                            .arg(firstItem.height())
                            .arg(global.x())
                            .arg(global.y())));
    QCOMPARE(f.viewer.interaction, 0);
    QTest::mouseRelease(&f.viewer, Qt::RightButton, {}, at);
    QVERIFY(!menu.isVisible());
}

// On a 1x1 widget window_radius is 0; rotation and translation drags must not divide by it.
void tst_Qt_widget_OpenGL::tinyWidgetOnlyRecordsThePointer_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // Zoom has no row because it works from factor_s and not from window_radius;
    // zeroSizeKeepsTheLastProjection shows it working with a radius of 0.
    QTest::newRow("rotation") << Qt::LeftButton << Qt::KeyboardModifiers();
    QTest::newRow("translation") << Qt::MiddleButton << Qt::KeyboardModifiers();
    QTest::newRow("depth") << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void tst_Qt_widget_OpenGL::tinyWidgetOnlyRecordsThePointer()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    Fixture f(QSize(1, 1));
    QVERIFY(f.shown());
    // Integer half of 1 is 0. The check makes sure the window system granted the tiny size,
    // without which the test would prove nothing.
    QCOMPARE(f.viewer.window_radius, 0);
    const View before = viewOf(f.viewer);
    const int draws = f.cube.draws;

    QTest::mousePress(&f.viewer, button, modifiers, QPoint(5, 5));
    QTest::mouseMove(&f.viewer, QPoint(40, 25));
    // The move is still handled and repaints once, even though the view stays as it was.
    QCOMPARE(f.cube.draws, draws + 1);
    QTest::mouseRelease(&f.viewer, button, modifiers, QPoint(40, 25));

    QVERIFY(viewOf(f.viewer) == before);
    QVERIFY(isIdentity(f.viewer.rotation));
    QCOMPARE(QPoint(f.viewer.mouse_x, f.viewer.mouse_y), QPoint(40, 25));
}

// resizeGL with a zero side, as Qt might call it for a collapsed widget.
void tst_Qt_widget_OpenGL::zeroSizeKeepsTheLastProjection_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("zero width") << QSize(0, 600);
    QTest::newRow("zero height") << QSize(800, 0);
    QTest::newRow("nothing at all") << QSize(0, 0);
}

void tst_Qt_widget_OpenGL::zeroSizeKeepsTheLastProjection()
{
    QFETCH(QSize, size);

    Fixture f;
    QVERIFY(f.shown());
    const Box projection = projectionOf(f.viewer);
    // Copied in long double so that the comparison after the resize can be exact.
    const long double factors[] = {f.viewer.factor_s, f.viewer.factor_w, f.viewer.factor_d};

    // Qt makes the context current before it calls resizeGL; called by hand, the test has to do
    // it.
    f.viewer.makeCurrent();
    // Only the viewer's idea of its size changes. The widget itself remains 800 x 600, so centre()
    // is still (400, 300) for the drags below.
    f.viewer.resizeGL(size.width(), size.height());
    f.viewer.doneCurrent();

    QCOMPARE(f.viewer.window_width, size.width());
    QCOMPARE(f.viewer.window_height, size.height());
    QCOMPARE(f.viewer.window_radius, 0);
    const Box kept = projectionOf(f.viewer);
    QVERIFY2(sameBox(kept, projection, 0), qPrintable(describe(kept)));
    QVERIFY(f.viewer.factor_s == factors[0] && f.viewer.factor_w == factors[1] && f.viewer.factor_d == factors[2]);

    // Zooming still works on the kept rate; translation records the pointer only.
    const QPoint c = f.centre();
    f.drag(Qt::LeftButton, Qt::ShiftModifier, c, c + QPoint(10, -20));
    // 10 right and 20 up are 30 pixels at the rate kept from the 600 pixel height, applied to the
    // starting scale of 2.
    QCOMPARE(double(f.viewer.s), 2 * std::exp(30 * ln4 / 300));
    f.drag(Qt::MiddleButton, {}, c, c + QPoint(10, -20));
    QCOMPARE(double(f.viewer.dx), 0.0);
    QCOMPARE(double(f.viewer.dy), 0.0);
}

void tst_Qt_widget_OpenGL::pictureShowsTheObjectLitAndTurned()
{
    Fixture f(QSize(800, 600), 1.0);
    QVERIFY(f.shown());
    const QImage before = picture(f.viewer);
    before.save(QDir::temp().filePath(QStringLiteral("zarn-opengl-before-rotation.png")));

    // The clear colour is GL's initial black; the cube shows in shades from its three faces.
    QCOMPARE(before.pixel(0, 0), qRgb(0, 0, 0));
    const Shading lit = shadingOf(before);
    // At scale 1 a unit is 150 pixels, so a full face is 22500 pixels. The three tilted faces
    // together cover about 1.7 times that, near 38000, which leaves the bound of 20000 ample room.
    QVERIFY2(lit.pixels > 20000, qPrintable(QString::number(lit.pixels)));
    QVERIFY2(lit.brightest > 120, qPrintable(QString::number(lit.brightest)));
    // Three faces at different angles to the light differ in brightness. An unlit cube would have
    // one shade and a spread of 0.
    QVERIFY2(lit.brightest - lit.darkest > 60,
             qPrintable(QStringLiteral("%1..%2").arg(lit.darkest).arg(lit.brightest)));
    // The cube is centred: orthographic, at the origin, symmetric about it.
    const QRect box = objectBox(before);
    QVERIFY2(std::abs(box.center().x() - 400) <= 1 && std::abs(box.center().y() - 300) <= 1,
             qPrintable(QStringLiteral("centred at %1,%2").arg(box.center().x()).arg(box.center().y())));

    // Four steps of 30 pixels to the right: about 28 degrees about the vertical.
    const QPoint c = f.centre();
    QTest::mousePress(&f.viewer, Qt::LeftButton, {}, c);
    // The steps add up because each turns about the same vertical axis: 120 / 250 = 0.48 sphere
    // units in all, and asin(0.48) is about 28.7 degrees. This also exercises a drag made of
    // several moves, each starting where the last one ended.
    for (int k = 1; k <= 4; ++k)
        QTest::mouseMove(&f.viewer, c + QPoint(30 * k, 0));
    QTest::mouseRelease(&f.viewer, Qt::LeftButton, {}, c + QPoint(120, 0));
    const QImage after = picture(f.viewer);
    after.save(QDir::temp().filePath(QStringLiteral("zarn-opengl-after-rotation.png")));

    const Shading turned = shadingOf(after);
    QVERIFY2(turned.brightest > 120 && turned.brightest - turned.darkest > 60,
             qPrintable(QStringLiteral("%1..%2").arg(turned.darkest).arg(turned.brightest)));
    const int changed = zarn_test::differingPixels(before, after);
    QVERIFY2(changed > lit.pixels / 2, qPrintable(QStringLiteral("%1 of %2").arg(changed).arg(lit.pixels)));
    const QRect turnedBox = objectBox(after);
    // The cube turns about its own centre, so its outline changes while the middle of its box
    // stays put.
    QVERIFY2(std::abs(turnedBox.center().x() - 400) <= 1 && std::abs(turnedBox.center().y() - 300) <= 1,
             qPrintable(QStringLiteral("centred at %1,%2").arg(turnedBox.center().x()).arg(turnedBox.center().y())));
}

// A drag from the centre of an 800x600 viewer at scale 1; where the cube's picture goes. 2 world units
// are 300 pixels, so a translation drag moves the picture with the pointer.
void tst_Qt_widget_OpenGL::dragsMoveThePicture_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<double>("scale");

    QTest::newRow("translation follows the pointer")
        << Qt::MiddleButton << Qt::KeyboardModifiers() << QPoint(30, -45) << QPoint(30, -45) << 1.0;
    QTest::newRow("depth shows nothing in an orthographic view")
        << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(0, 45) << QPoint(0, 0) << 1.0;
    // 100 right and 50 up are 150 pixels, a quarter of the 600 pixel height, and e^(150 ln 4 /
    // 300) is 2.
    QTest::newRow("zoom by a quarter of the height doubles")
        << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(100, -50) << QPoint(0, 0) << 2.0;
}

void tst_Qt_widget_OpenGL::dragsMoveThePicture()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, step);
    QFETCH(QPoint, shift);
    QFETCH(double, scale);

    Fixture f(QSize(800, 600), 1.0);
    QVERIFY(f.shown());
    const QImage before = picture(f.viewer);
    f.drag(button, modifiers, f.centre(), f.centre() + step);
    const QImage after = picture(f.viewer);

    const QRect was = objectBox(before), is = objectBox(after);
    const QString seen = QStringLiteral("from %1,%2 %3x%4 to %5,%6 %7x%8")
                             .arg(was.x())
                             .arg(was.y())
                             .arg(was.width())
                             .arg(was.height())
                             .arg(is.x())
                             .arg(is.y())
                             .arg(is.width())
                             .arg(is.height());
    const QPointF centre(400, 300);
    // Zoom works about the middle of the window, so the old distance from (400, 300) is multiplied
    // by the scale before the shift is added. With scale 1 this is just the old centre moved by
    // the shift.
    const QPointF expectedCentre = centre + scale * (QRectF(was).center() - centre) + shift;
    // Two pixels of slack allow for rounding at the box's edges on both sides.
    QVERIFY2((QRectF(is).center() - expectedCentre).manhattanLength() <= 2, qPrintable(seen));
    QVERIFY2(std::abs(is.width() - scale * was.width()) <= 2 && std::abs(is.height() - scale * was.height()) <= 2,
             qPrintable(seen));
    // Moved in depth only, the cube covers the same pixels; the positional light shades it a little
    // differently.
    if (shift.isNull() && scale == 1)
        QCOMPARE(silhouette(after), silhouette(before));
}

// Creates the QApplication and runs the test slots. The members defined after it need nothing
// more, since the class declaration above already lists them.
QTEST_MAIN(tst_Qt_widget_OpenGL)

#include "tst_qt_widget_opengl.moc"

void tst_Qt_widget_OpenGL::wheelZoomsTheScale_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("repaints");

    // Expected values are derived from the viewer's own constant, so changing the zoom step does
    // not require new numbers here.
    const double f = Qt_widget_OpenGL::wheel_zoom_factor;
    QTest::newRow("one notch away magnifies") << QPoint(0, 120) << f << 1;
    QTest::newRow("one notch back shrinks") << QPoint(0, -120) << 1 / f << 1;
    // A notch is 120 units of angle and the ratio is the factor to the power of angle / 120. 240
    // units therefore give its square in a single repaint, and the 60 units of the next row give
    // its square root.
    QTest::newRow("two notches in one event") << QPoint(0, 240) << f * f << 1;
    QTest::newRow("half a notch of a fine wheel") << QPoint(0, 60) << std::sqrt(f) << 1;
    // Without vertical movement the scale stays and no frame is drawn.
    QTest::newRow("horizontal only: nothing") << QPoint(120, 0) << 1.0 << 0;
}

void tst_Qt_widget_OpenGL::wheelZoomsTheScale()
{
    QFETCH(QPoint, angle);
    QFETCH(double, ratio);
    QFETCH(int, repaints);

    Fixture f;
    QVERIFY(f.shown());
    // StrongFocus takes the focus by Tab and by click but not by the wheel, so zooming with the
    // wheel does not pull the keys away from another widget.
    QCOMPARE(f.viewer.focusPolicy(), Qt::StrongFocus);
    const int draws = f.cube.draws;
    zarn_test::wheel(&f.viewer, QPointF(f.centre()), angle);
    QVERIFY2(within(double(f.viewer.s), 2.0 * ratio, 1e-12), qPrintable(QString::number(double(f.viewer.s))));
    QCOMPARE(f.cube.draws, draws + repaints);

    // The wheel and Shift + left drag change the one scale: the drag goes on from where the wheel left it.
    const long double wheeled = f.viewer.s;
    // Ten pixels to the right multiply the scale by e^(10 factor_s). Measuring against the wheeled
    // value shows that the drag did not start again from the original 2.
    f.drag(Qt::LeftButton, Qt::ShiftModifier, f.centre(), f.centre() + QPoint(10, 0));
    QVERIFY(within(double(f.viewer.s / wheeled), double(std::exp(10 * f.viewer.factor_s)), 1e-12));
}

// A key pressed on a shown 800x600 viewer after a left drag that turned it: what the key does to the view.
void tst_Qt_widget_OpenGL::keysTurnZoomAndReset_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<double>>("axis"); // of the turn applied after the drag's; empty: none
    QTest::addColumn<double>("ratio");       // of the scale
    QTest::addColumn<bool>("resets");
    QTest::addColumn<bool>("accepted");

    const double f = Qt_widget_OpenGL::wheel_zoom_factor;
    using M = Qt::KeyboardModifiers;
    // An empty axis marks a row without a turn; the test then expects the rotation to stay as the
    // drag left it.
    const QList<double> none;
    QTest::newRow("Right: the front turns right")
        << int(Qt::Key_Right) << M() << QList<double>({0, 1, 0}) << 1.0 << false << true;
    QTest::newRow("Left") << int(Qt::Key_Left) << M() << QList<double>({0, -1, 0}) << 1.0 << false << true;
    QTest::newRow("Up: the front turns up, as an upward drag does")
        << int(Qt::Key_Up) << M() << QList<double>({-1, 0, 0}) << 1.0 << false << true;
    QTest::newRow("Down") << int(Qt::Key_Down) << M() << QList<double>({1, 0, 0}) << 1.0 << false << true;
    // Arrow keys on the keypad carry this extra modifier, which must not be mistaken for one that
    // makes the viewer pass the key on.
    QTest::newRow("keypad Right") << int(Qt::Key_Right) << M(Qt::KeypadModifier) << QList<double>({0, 1, 0}) << 1.0
                                  << false << true;
    QTest::newRow("+") << int(Qt::Key_Plus) << M(Qt::ShiftModifier) << none << f << false << true;
    QTest::newRow("= (+ without Shift)") << int(Qt::Key_Equal) << M() << none << f << false << true;
    QTest::newRow("-") << int(Qt::Key_Minus) << M() << none << 1 / f << false << true;
    QTest::newRow("R resets") << int(Qt::Key_R) << M() << none << 1.0 << true << true;
    QTest::newRow("Shift+R resets") << int(Qt::Key_R) << M(Qt::ShiftModifier) << none << 1.0 << true << true;
    // With Ctrl or Alt the key is left unaccepted, so that shortcuts of the surrounding window can
    // have it; the view must not change and nothing is drawn.
    QTest::newRow("Ctrl+R: passed on") << int(Qt::Key_R) << M(Qt::ControlModifier) << none << 1.0 << false << false;
    QTest::newRow("Alt+Left: passed on") << int(Qt::Key_Left) << M(Qt::AltModifier) << none << 1.0 << false << false;
    QTest::newRow("X: passed on") << int(Qt::Key_X) << M() << none << 1.0 << false << false;
}

void tst_Qt_widget_OpenGL::keysTurnZoomAndReset()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<double>, axis);
    QFETCH(double, ratio);
    QFETCH(bool, resets);
    QFETCH(bool, accepted);

    Fixture f;
    QVERIFY(f.shown());
    // The drag gives a rotation other than the identity, so a reset becomes visible and a step
    // applied on the wrong side of the stored rotation would show a different axis.
    f.drag(Qt::LeftButton, {}, f.centre(), f.centre() + QPoint(40, 25));
    // Moves the mode off its default, so the reset rows can show it going back to ROTATE and the
    // other rows can show that it is left alone.
    f.viewer.slotControlMenu(Qt_widget_OpenGL::TRANSLATE);
    f.takeLog();
    const QList<double> before = linearPart(f.viewer.rotation);
    const long double s = f.viewer.s;
    const int draws = f.cube.draws;

    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // sendEvent delivers directly, without needing the focus, and returns after handling, so the
    // accepted flag and the repaint count can be read on the next lines.
    QApplication::sendEvent(&f.viewer, &press);
    QCOMPARE(press.isAccepted(), accepted);
    QCOMPARE(f.cube.draws, draws + (accepted ? 1 : 0));

    const QList<double> after = linearPart(f.viewer.rotation);
    if (resets) {
        QVERIFY(isIdentity(f.viewer.rotation));
        QCOMPARE(double(f.viewer.s), double(f.viewer.init_s));
        QCOMPARE(f.viewer.motion_mode, int(Qt_widget_OpenGL::ROTATE));
        QCOMPARE(f.takeLog(), QStringList({QStringLiteral("init"), QStringLiteral("draw")}));
        // The reset rows end here, as the checks below describe keys that keep the mode and the
        // drag's rotation.
        return;
    }
    QCOMPARE(f.viewer.motion_mode, int(Qt_widget_OpenGL::TRANSLATE));
    QVERIFY2(within(double(f.viewer.s), double(s) * ratio, 1e-12), qPrintable(QString::number(double(f.viewer.s))));
    // Zoom keys and passed-on keys stop here, since turnOf cannot take an unchanged rotation.
    if (axis.isEmpty()) {
        QCOMPARE(after, before);
        return;
    }
    // The step is applied after the stored rotation: after = step * before.
    const Turn turn = turnOf(times(after, transposed(before)));
    QVERIFY2(within(turn.degrees, Qt_widget_OpenGL::key_rotation_degrees, 1e-9), qPrintable(describe(after)));
    QVERIFY2(within(turn.x, axis[0], 1e-9) && within(turn.y, axis[1], 1e-9) && within(turn.z, axis[2], 1e-9),
             qPrintable(describe(after)));

    // A real key press on the focused viewer does the same again.
    QVERIFY(zarn_test::showActive(&f.viewer));
    QTRY_VERIFY(f.viewer.hasFocus());
    QTest::keyClick(&f.viewer, Qt::Key(key), modifiers);
    // Measured from the same starting rotation as before, so the sent event and the real key press
    // add up to two steps about one axis.
    const Turn twice = turnOf(times(linearPart(f.viewer.rotation), transposed(before)));
    QVERIFY(within(twice.degrees, 2 * Qt_widget_OpenGL::key_rotation_degrees, 1e-9));
}

// A host window with a focused line edit beside the viewer: a click on the viewer gives it the keys and
// draws nothing, and the focus going back draws nothing either.
void tst_Qt_widget_OpenGL::clickTakesTheFocusWithoutARepaint()
{
    // Declared before the window so that it outlives the viewer, which the window deletes as its
    // child.
    Lit_cube cube;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* viewer = new Viewer(2.0, &cube);
    layout->addWidget(edit);
    // Adding the viewer to the layout makes it a child of the window, so the window both shows and
    // later deletes it.
    layout->addWidget(viewer);
    viewer->setMinimumSize(300, 200);
    QVERIFY(zarn_test::showActive(&window));
    QVERIFY(QTest::qWaitFor([&] { return cube.draws > 0; }));
    edit->setFocus();
    // The focus has to be elsewhere first, or the click would have nothing to take over.
    QTRY_VERIFY(edit->hasFocus());
    // Whatever Qt still had queued for the first picture.
    QTest::qWait(50);
    // Counted only after the wait, so a late first frame is not blamed on the click.
    const int draws = cube.draws;

    // Press and release at one point with no move between them, well inside the minimum size of
    // 300 x 200.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(150, 100));
    QTRY_VERIFY(viewer->hasFocus());
    // A repaint caused by the focus change would come later through the event loop; the wait gives
    // it time to appear before the count is compared.
    QTest::qWait(50);
    QCOMPARE(cube.draws, draws);

    // The key's picture comes with the next frame, which Wayland's compositor may give a moment later.
    QTest::keyClick(viewer, Qt::Key_Plus);
    // Proves both that the key reached the viewer through the focus it had just gained and that
    // repaints are still counted, which gives the unchanged count above its meaning.
    QTRY_COMPARE(cube.draws, draws + 1);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::qWait(50);
    // Still one more than at the start, so losing the focus added no frame.
    QCOMPARE(cube.draws, draws + 1);
}
