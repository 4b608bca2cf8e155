// SPDX-License-Identifier: LGPL-3.0-or-later
// Picture export: PNG pixel for pixel the on-screen picture and crisp at other scales, SVG and PDF read
// back by their own readers, the printing pipeline with the widget's pixmap and painter left alone, and
// every failure reported with its reason and no file left behind: special targets left as they are, also
// when they take the file's place while it is drawn, and a full disk or a failed flush that keeps the old
// file, whose mode and owner a replacement keeps.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_export.h>
#include <ZARN/IO/Qt_widget_layer.h>

#include "pipes_and_limits.h"
#include "sync_failure.h"
#include "zarn_test.h"
#include "zarn_test_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using ZARN::Export_result;
using ZARN::Picture_format;
using ZARN::Qt_widget;
using ZARN::Qt_widget_layer;

namespace {

const QColor background(250, 245, 230);
const QColor red(200, 30, 30);
const QColor blue(30, 60, 200);
const QColor grey(128, 128, 128);
const QColor green(0, 200, 0);

// Draws a filled rectangle through the widget's painter of the moment and notes the device it drew on.
class Box_layer : public Qt_widget_layer
{
public:
    Box_layer(const char* name, QRect box, QColor colour, QStringList* log)
        : Qt_widget_layer(nullptr, name), box(box), colour(colour), log(log)
    {
    }
    void draw() override
    {
        log->append(objectName());
        device = widget->get_painter().device();
        widget->get_painter().fillRect(box, colour);
    }
    QRect box;
    QColor colour;
    QStringList* log;
    QPaintDevice* device = nullptr;
};

/*!
  A shown 320 by 240 widget: a grey band drawn on the back, a red box, a filled ellipse, a polyline and a
  word drawn by the host, a blue box drawn by an ordinary layer, and a black diagonal on the front. The
  pen is 3 pixels wide, set before the first redraw, so that an export that started from a new painter's
  pen would show.
*/
struct Scene
{
    Scene() : w(nullptr, "w"), layer("layer", QRect(200, 40, 80, 80), blue, &log)
    {
        w.resize(320, 240);
        QObject::connect(&w, &Qt_widget::redraw_on_back, &w, [this] {
            log.append(QStringLiteral("back"));
            w.get_painter().fillRect(0, 200, 320, 40, grey);
        });
        QObject::connect(&w, &Qt_widget::custom_redraw, &w, [this] {
            log.append(QStringLiteral("custom"));
            QPainter& p = w.get_painter();
            p.fillRect(40, 30, 100, 60, red);
            w.setColor(QColor(20, 20, 90));
            w.setFillColor(QColor(240, 200, 40));
            p.drawEllipse(60, 110, 90, 60);
            ZARN::noFill(w);
            p.drawPolyline(QPolygon({QPoint(10, 190), QPoint(150, 100), QPoint(300, 180)}));
            p.drawText(QPoint(170, 30), QStringLiteral("Export"));
        });
        QObject::connect(&w, &Qt_widget::redraw_on_front, &w, [this] {
            log.append(QStringLiteral("front"));
            w.setColor(QColor(Qt::black));
            w.get_painter().drawLine(0, 0, 319, 239);
        });
        w.setBackgroundColor(background);
        w.setLineWidth(3);
        w.attach(&layer);
    }
    bool show()
    {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
        w.set_window(0, 320, 0, 240);
        log.clear();
        return true;
    }
    QImage pixmap() { return w.get_pixmap().toImage().convertToFormat(QImage::Format_RGB32); }

    QStringList log;
    Qt_widget w;
    Box_layer layer;
};

bool near(QColor a, QColor b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
        std::abs(a.blue() - b.blue()) <= tolerance;
}

// Points inside the scene's solid areas, in logical pixels, with their colours.
struct Sample
{
    QPoint at;
    QColor colour;
    const char* what;
};
const Sample samples[] = {
    {QPoint(90, 60), red, "the host's red box"},
    {QPoint(240, 100), blue, "the layer's blue box"},
    {QPoint(40, 225), grey, "the back band"},
    {QPoint(300, 20), background, "the background"},
    {QPoint(105, 140), QColor(240, 200, 40), "the ellipse's fill"},
};

// Checks the samples on \a image, whose logical pixel is \a ratio device pixels.
QString checkSamples(const QImage& image, double ratio)
{
    for (const Sample& s : samples) {
        const QPoint at(int(s.at.x() * ratio), int(s.at.y() * ratio));
        const QColor seen = image.pixelColor(at);
        if (!near(seen, s.colour))
            return QStringLiteral("%1 at (%2, %3) is %4, not %5")
                .arg(QLatin1String(s.what))
                .arg(at.x())
                .arg(at.y())
                .arg(seen.name(), s.colour.name());
    }
    return QString();
}

QByteArray head(const QString& path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

} // namespace

class tst_Export : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void pngAtScaleOneIsThePixmapPixelForPixel();
    void pngAtOtherScalesIsDrawnAtThatSize_data();
    void pngAtOtherScalesIsDrawnAtThatSize();
    void svgParsesAndHoldsTheShapes();
    void pdfIsOnePageOfThePicture();
    void formatFollowsTheSuffix_data();
    void formatFollowsTheSuffix();
    void exportRunsThePrintingPipeline_data();
    void exportRunsThePrintingPipeline();
    void exportLeavesThePixmapAndPainterAlone();
    void failuresAreReportedAndWriteNothing_data();
    void failuresAreReportedAndWriteNothing();
    void fileTakenWhileDrawingIsReportedAndLeavesNoTemporary_data();
    void fileTakenWhileDrawingIsReportedAndLeavesNoTemporary();
    void specialTargetsAreRefusedAndLeftAlone_data();
    void specialTargetsAreRefusedAndLeftAlone();
    void failedWriteIsReportedAndKeepsTheOldFile_data();
    void failedWriteIsReportedAndKeepsTheOldFile();
    void loopOfLinksIsRefusedAndLeftAlone();
    void replacedFileKeepsItsModeAndOwner_data();
    void replacedFileKeepsItsModeAndOwner();
};

void tst_Export::pngAtScaleOneIsThePixmapPixelForPixel()
{
    Scene s;
    QVERIFY(s.show());
    const QImage screen = s.pixmap();
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.png");

    const Export_result r = ZARN::export_picture(s.w, file);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.error.isEmpty());
    const QImage png = QImage(file).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), screen.size());
    QCOMPARE(zarn_test::differingPixels(png, screen), 0);
    QCOMPARE(checkSamples(png, s.w.devicePixelRatio()), QString());
    // What the widget shows, too, not only what its pixmap holds.
    QCOMPARE(zarn_test::differingPixels(png, s.w.grab().toImage().convertToFormat(QImage::Format_RGB32)), 0);
}

void tst_Export::pngAtOtherScalesIsDrawnAtThatSize_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("0.5") << 0.5;
}

void tst_Export::pngAtOtherScalesIsDrawnAtThatSize()
{
    QFETCH(double, scale);

    Scene s;
    QVERIFY(s.show());
    const QImage screen = s.pixmap();
    const double dpr = s.w.devicePixelRatio();
    QTemporaryDir dir;
    const QString file = dir.filePath("scaled.png");

    const Export_result r = ZARN::export_picture(s.w, file, scale);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QImage png = QImage(file).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), QSize(qRound(320 * dpr * scale), qRound(240 * dpr * scale)));
    QCOMPARE(checkSamples(png, dpr * scale), QString());
    // The resolution follows the scale, so the picture keeps its physical size.
    QCOMPARE(png.dotsPerMeterX(), int(std::lround(96 * dpr * scale / 0.0254)));

    if (scale != 2.0)
        return;
    // Drawn at twice the resolution, not enlarged: every 2x2 block of a solid area of the screen's
    // picture is that area's colour, while the outlines are as sharp as on the screen (a blown-up
    // picture would have each of its pixels as a 2x2 block everywhere, the smoothed text included).
    int solid = 0, same = 0, blocks = 0;
    for (int y = 1; y + 1 < screen.height(); ++y)
        for (int x = 1; x + 1 < screen.width(); ++x) {
            const QRgb c = screen.pixel(x, y);
            bool uniform = true;
            for (int dy = -1; dy <= 1 && uniform; ++dy)
                for (int dx = -1; dx <= 1 && uniform; ++dx)
                    uniform = screen.pixel(x + dx, y + dy) == c;
            const QRgb b[4] = {png.pixel(2 * x, 2 * y), png.pixel(2 * x + 1, 2 * y), png.pixel(2 * x, 2 * y + 1),
                               png.pixel(2 * x + 1, 2 * y + 1)};
            blocks += b[0] == b[1] && b[0] == b[2] && b[0] == b[3];
            if (!uniform)
                continue;
            ++solid;
            same += b[0] == c && b[1] == c && b[2] == c && b[3] == c;
        }
    QVERIFY2(same >= solid * 0.995, qPrintable(QStringLiteral("%1 of %2 solid pixels kept").arg(same).arg(solid)));
    const int pixels = (screen.width() - 2) * (screen.height() - 2);
    QVERIFY2(blocks < pixels, "every 2x2 block is one colour: the picture was enlarged, not drawn");
}

void tst_Export::svgParsesAndHoldsTheShapes()
{
    Scene s;
    QVERIFY(s.show());
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.svg");

    const Export_result r = ZARN::export_picture(s.w, file);
    QVERIFY2(r.ok, qPrintable(r.error));

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Each shape as "<element> <geometry> <fill>", the fill inherited from the enclosing groups.
    QXmlStreamReader xml(&f);
    QStringList shapes;
    QStringList fill_stack{QStringLiteral("none")};
    QString root;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            fill_stack.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (root.isEmpty())
            root = xml.name().toString();
        const QXmlStreamAttributes a = xml.attributes();
        const QString fill =
            a.hasAttribute(QLatin1String("fill")) ? a.value(QLatin1String("fill")).toString() : fill_stack.last();
        fill_stack.append(fill);
        const auto attrs = [&a](std::initializer_list<const char*> names) {
            QStringList values;
            for (const char* n : names)
                values.append(a.value(QLatin1String(n)).toString().trimmed());
            return values.join(QLatin1Char(' '));
        };
        const QString name = xml.name().toString();
        if (name == QLatin1String("rect"))
            shapes.append(QStringLiteral("rect %1 %2").arg(attrs({"x", "y", "width", "height"}), fill));
        else if (name == QLatin1String("ellipse"))
            shapes.append(QStringLiteral("ellipse %1 %2").arg(attrs({"cx", "cy", "rx", "ry"}), fill));
        else if (name == QLatin1String("polyline"))
            shapes.append(QStringLiteral("polyline %1").arg(attrs({"points"})));
        else if (name == QLatin1String("text"))
            shapes.append(QStringLiteral("text %1 ").arg(attrs({"x", "y"})) + xml.readElementText()),
                fill_stack.removeLast();
        else if (name == QLatin1String("image"))
            shapes.append(QStringLiteral("image")); // a picture inside would not be a vector drawing
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(root, QStringLiteral("svg"));
    const QStringList expected = {
        "rect 0 0 320 240 " + background.name(), // the background fill
        "rect 0 200 320 40 " + grey.name(),      // the back band
        "rect 200 40 80 80 " + blue.name(),      // the layer
        "rect 40 30 100 60 " + red.name(),       // the host's box
        "ellipse 105 140 45 30 #f0c828",
        "polyline 10,190 150,100 300,180",
        "text 170 30 Export",
        "polyline 0,0 319,239", // the front diagonal
    };
    QCOMPARE(shapes, expected);

    QSvgRenderer svg(file);
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox(), QRect(0, 0, 320, 240));
    QImage drawn(320, 240, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        svg.render(&p);
    }
    QCOMPARE(checkSamples(drawn, 1), QString());
}

void tst_Export::pdfIsOnePageOfThePicture()
{
    Scene s;
    QVERIFY(s.show());
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.pdf");

    const Export_result r = ZARN::export_picture(s.w, file);
    QVERIFY2(r.ok, qPrintable(r.error));

    QCOMPARE(zarn_test::pageCount(file), 1);
    // At 72 dpi a pixel is a point: the page is the widget's size in points.
    const QList<QImage> pages = zarn_test::sheets(file, 72);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.at(0).size(), QSize(320, 240));
    QCOMPARE(checkSamples(pages.at(0), 1), QString());
}

void tst_Export::formatFollowsTheSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("png") << "a.png" << int(Picture_format::png) << QByteArray("\x89PNG");
    QTest::newRow("PNG in capitals") << "A.PNG" << int(Picture_format::png) << QByteArray("\x89PNG");
    QTest::newRow("svg") << "a.b.svg" << int(Picture_format::svg) << QByteArray("<?xml");
    QTest::newRow("pdf") << "a.Pdf" << int(Picture_format::pdf) << QByteArray("%PDF");
}

void tst_Export::formatFollowsTheSuffix()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(QByteArray, magic);

    const std::optional<Picture_format> found = ZARN::picture_format_for(name);
    QVERIFY(found);
    QCOMPARE(int(*found), format);

    Scene s;
    QVERIFY(s.show());
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    QVERIFY(ZARN::export_picture(s.w, file));
    QCOMPARE(head(file, magic.size()), magic);
    // An explicit format wins over the suffix.
    const QString other = dir.filePath("other.txt");
    QVERIFY(ZARN::export_picture(s.w, other, Picture_format(format)));
    QCOMPARE(head(other, magic.size()), magic);
    // Nothing but the file is left in the directory: no temporary file stays behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

void tst_Export::exportRunsThePrintingPipeline_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "p.png";
    QTest::newRow("svg") << "p.svg";
    QTest::newRow("pdf") << "p.pdf";
}

void tst_Export::exportRunsThePrintingPipeline()
{
    QFETCH(QString, name);

    Scene s;
    QStringList log;
    Box_layer off("off", QRect(0, 0, 10, 10), Qt::magenta, &log);
    Box_layer tool("tool", QRect(10, 10, 20, 20), green, &log);
    s.w.attach(&off);
    off.deactivate();
    s.w.attach_navigation(&tool);
    tool.does_eat_events = true;
    QVERIFY(s.show());
    s.log.clear();
    log.clear();
    QTemporaryDir dir;

    const Export_result r = ZARN::export_picture(s.w, dir.filePath(name));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(s.log, QStringList({"back", "layer", "custom", "front"}));
    QVERIFY2(log.isEmpty(), qPrintable(log.join(' '))); // neither the inactive layer nor the tool
    QVERIFY(s.layer.device);
    QVERIFY(s.layer.device != &s.w.get_pixmap());

    // Hidden, the widget exports all the same, as it prints.
    s.w.hide();
    s.log.clear();
    QVERIFY(ZARN::export_picture(s.w, dir.filePath(QStringLiteral("hidden-") + name)));
    QCOMPARE(s.log, QStringList({"back", "layer", "custom", "front"}));
}

void tst_Export::exportLeavesThePixmapAndPainterAlone()
{
    Scene s;
    QVERIFY(s.show());
    // A picture no redraw makes, and a pen colour the scene's drawing would change.
    s.w.get_painter().fillRect(0, 0, 320, 240, Qt::magenta);
    s.w.setColor(QColor(Qt::cyan));
    s.w.setLineWidth(5);
    const QImage before = s.pixmap();
    QTemporaryDir dir;
    // Nor the screen: only the file gets the picture, and no repaint follows.
    const zarn_test::Paint_counter paints(&s.w);

    for (const char* name : {"a.png", "a.svg", "a.pdf"}) {
        const Export_result r = ZARN::export_picture(s.w, dir.filePath(QLatin1String(name)));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(paints.count, 0);
        QCOMPARE(zarn_test::differingPixels(s.pixmap(), before), 0);
        QCOMPARE(s.w.color(), QColor(Qt::cyan));
        QCOMPARE(s.w.lineWidth(), 5u);
        QVERIFY(!s.w.isFilled());
        QCOMPARE(s.w.get_painter().device(), static_cast<QPaintDevice*>(&s.w.get_pixmap()));
    }
    QVERIFY(zarn_test::holdsNoLock(s.w));
    const QImage png(dir.filePath("a.png"));
    QCOMPARE(checkSamples(png, s.w.devicePixelRatio()), QString());
}

void tst_Export::failuresAreReportedAndWriteNothing_data()
{
    QTest::addColumn<QString>("name"); // relative to a temporary directory unless absolute
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("draws"); // whether the failure can only show once drawing has begun

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("unknown suffix") << "picture.bmp" << 1.0 << "must end in .png, .svg or .pdf" << false;
    QTest::newRow("no suffix") << "picture" << 1.0 << "must end in .png, .svg or .pdf" << false;
    QTest::newRow("empty name") << "" << 1.0 << "No file name" << false;
    QTest::newRow("no such directory") << "missing/picture.png" << 1.0 << "Cannot write" << false;
    QTest::newRow("a directory of that name") << "taken.svg" << 1.0 << "Cannot write" << false;
    QTest::newRow("a file system that takes no files") << "/proc/zarn-picture.pdf" << 1.0 << "Cannot write" << false;
    QTest::newRow("scale 0") << "existing.png" << 0.0 << "scale factor must be finite and positive" << false;
    QTest::newRow("negative scale") << "existing.png" << -2.0 << "scale factor must be finite and positive" << false;
    QTest::newRow("NaN scale") << "existing.png" << nan << "scale factor must be finite and positive" << false;
    QTest::newRow("infinite scale") << "existing.png" << inf << "scale factor must be finite and positive" << false;
    QTest::newRow("image too large") << "existing.png" << 1000.0 << "too large" << false;
}

void tst_Export::failuresAreReportedAndWriteNothing()
{
    QFETCH(QString, name);
    QFETCH(double, scale);
    QFETCH(QString, reason);
    QFETCH(bool, draws);

    Scene s;
    QVERIFY(s.show());
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.svg")));
    const QByteArray kept("not touched");
    {
        QFile existing(dir.filePath("existing.png"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(kept);
    }
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString file = name.isEmpty() || QDir::isAbsolutePath(name) ? name : dir.filePath(name);

    const Export_result r = ZARN::export_picture(s.w, file, scale);
    QVERIFY(!r.ok);
    QVERIFY(!r);
    QVERIFY2(r.error.contains(reason), qPrintable(r.error));
    if (!name.isEmpty())
        QVERIFY2(r.error.contains(name) || r.error.contains(QStringLiteral("scale")), qPrintable(r.error));
    QCOMPARE(s.log.isEmpty(), !draws);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    QCOMPARE(head(dir.filePath("existing.png"), 100), kept);
    if (QDir::isAbsolutePath(name))
        QVERIFY(!QFile::exists(name));
}

void tst_Export::fileTakenWhileDrawingIsReportedAndLeavesNoTemporary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("taker"); // what another program puts at the name while the picture is drawn
    for (const char* name : {"picture.png", "picture.svg", "picture.pdf"})
        for (const char* taker : {"dir", "fifo", "link to itself"})
            QTest::addRow("%s, %s", name, taker) << QString::fromLatin1(name) << QString::fromLatin1(taker);
}

void tst_Export::fileTakenWhileDrawingIsReportedAndLeavesNoTemporary()
{
    QFETCH(QString, name);
    QFETCH(QString, taker);

    Scene s;
    QVERIFY(s.show());
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    // The name was free when the export looked; the last step, putting the file in place, must not replace
    // what stands there now.
    QObject::connect(&s.w, &Qt_widget::custom_redraw, &s.w, [&] {
        if (taker == QLatin1String("dir"))
            QDir(dir.path()).mkdir(name);
        else if (taker == QLatin1String("fifo"))
            zarn_test::makeFifo(file);
        else
            QFile::link(name, file);
    });

    const Export_result r = ZARN::export_picture(s.w, file);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.startsWith(QStringLiteral("Cannot write ") + file), qPrintable(r.error));
    if (taker == QLatin1String("link to itself"))
        QCOMPARE(QFileInfo(file).symLinkTarget(), file);
    else
        QCOMPARE(zarn_test::fileKind(file), taker);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
}

void tst_Export::specialTargetsAreRefusedAndLeftAlone_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("target"); // what stands at the name: "fifo", "socket", or "link" to a file
    for (const char* format : {"png", "svg", "pdf"}) {
        for (const char* target : {"fifo", "socket", "link to a fifo", "link to a file"})
            QTest::addRow("%s onto a %s", format, target) << QString::fromLatin1(format) << QString::fromLatin1(target);
    }
}

void tst_Export::specialTargetsAreRefusedAndLeftAlone()
{
    QFETCH(QString, format);
    QFETCH(QString, target);

    Scene s;
    QVERIFY(s.show());
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("picture.") + format);
    const QString named = dir.filePath(QStringLiteral("named")); // what a link points to
    const bool link = target.startsWith(QLatin1String("link"));
    const QString special = link ? named : name;
    if (target.endsWith(QLatin1String("fifo"))) {
        QVERIFY(zarn_test::makeFifo(special));
    } else if (target == QLatin1String("socket")) {
        QVERIFY(zarn_test::makeSocket(special));
    } else {
        QFile f(special);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (link)
        QVERIFY(QFile::link(named, name));
    const QString kind = zarn_test::fileKind(name);
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    const Export_result r = ZARN::export_picture(s.w, name);
    if (target == QLatin1String("link to a file")) {
        // Written through the link: the link stays, and the file it names holds the picture.
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(QFileInfo(name).isSymLink());
        QVERIFY(QFileInfo(named).size() > 0);
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("Cannot write ") + name), qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("not a regular file")), qPrintable(r.error));
        QVERIFY(s.log.isEmpty()); // refused before drawing
        QCOMPARE(zarn_test::fileKind(name), kind);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), entries);
}

void tst_Export::failedWriteIsReportedAndKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("room");      // bytes the disk takes before it is full; -1 for no limit
    QTest::addColumn<int>("syncError"); // what the disk says when the bytes are flushed to it; 0 for success
    for (const char* format : {"png", "svg", "pdf"}) {
        const QString f = QString::fromLatin1(format);
        QTest::addRow("%s, full at once", format) << f << 0 << 0;
        QTest::addRow("%s, full after 100 bytes", format) << f << 100 << 0;
        QTest::addRow("%s, input/output error at the flush", format) << f << -1 << EIO;
        QTest::addRow("%s, disk full at the flush", format) << f << -1 << ENOSPC;
        QTest::addRow("%s, quota exceeded at the flush", format) << f << -1 << EDQUOT;
    }
}

void tst_Export::failedWriteIsReportedAndKeepsTheOldFile()
{
    QFETCH(QString, format);
    QFETCH(int, room);
    QFETCH(int, syncError);

    Scene s;
    QVERIFY(s.show());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.") + format);
    // The old picture is larger than the room, so that the limit cannot touch it even if it were written.
    const QByteArray old(4096, 'o');
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    Export_result r;
    const int syncs = zarn_test::sync_calls;
    {
        std::optional<zarn_test::File_size_limit> full;
        std::optional<zarn_test::Sync_failure> failing;
        if (room >= 0)
            full.emplace(room);
        if (syncError)
            failing.emplace(syncError);
        r = ZARN::export_picture(s.w, file);
    }
    if (syncError)
        QVERIFY2(zarn_test::sync_calls > syncs, "the bytes were never flushed to the disk");
    QVERIFY(!r.ok);
    QVERIFY2(r.error.startsWith(QStringLiteral("Cannot write ") + file), qPrintable(r.error));
    const QString reason = syncError ? QString::fromLocal8Bit(std::strerror(syncError)) : zarn_test::fileTooLarge();
    QVERIFY2(r.error.endsWith(reason), qPrintable(r.error));
    QCOMPARE(head(file, 2 * old.size()), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(file).fileName()});

    // With a disk that stores again the same export goes through.
    QVERIFY2(ZARN::export_picture(s.w, file).ok, "no export once the disk stores again");
    QVERIFY(head(file, 4) != old.left(4));
}

void tst_Export::loopOfLinksIsRefusedAndLeftAlone()
{
    Scene s;
    QVERIFY(s.show());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(QFile::link(file, file));

    const Export_result r = ZARN::export_picture(s.w, file);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.endsWith(QString::fromLocal8Bit(std::strerror(ELOOP))), qPrintable(r.error));
    QVERIFY(s.log.isEmpty()); // refused before drawing
    QCOMPARE(QFileInfo(file).symLinkTarget(), file);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(file).fileName()});
}

void tst_Export::replacedFileKeepsItsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner"); // the file belongs to another user and group
    QTest::newRow("0644") << 0644 << false;
    QTest::newRow("0600") << 0600 << false;
    QTest::newRow("0664") << 0664 << false;
    QTest::newRow("04755, set-user-ID") << 04755 << false;
    QTest::newRow("02750, set-group-ID") << 02750 << false;
    // The process may write a file it may not write only as root.
    QTest::newRow("0444, read-only") << 0444 << false;
    QTest::newRow("0000") << 0000 << false;
    QTest::newRow("0640, another user's") << 0640 << true;
    QTest::newRow("04755, another user's") << 04755 << true;
}

void tst_Export::replacedFileKeepsItsModeAndOwner()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    const bool root = ::geteuid() == 0;
    if (!root && (otherOwner || !(mode & 0200)))
        QSKIP("needs root: another user's file, or one its owner may not write, is replaced by root only");

    Scene s;
    QVERIFY(s.show());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    const QByteArray local = QFile::encodeName(file);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("old") == 3);
    }
    const uid_t uid = otherOwner ? 4242 : ::geteuid();
    const gid_t gid = otherOwner ? 4343 : ::getegid();
    QCOMPARE(::chown(local.constData(), uid, gid), 0);
    QCOMPARE(::chmod(local.constData(), mode_t(mode)), 0);

    const Export_result r = ZARN::export_picture(s.w, file);
    QVERIFY2(r.ok, qPrintable(r.error));
    struct stat st;
    QCOMPARE(::stat(local.constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), mode);
    QCOMPARE(st.st_uid, uid);
    QCOMPARE(st.st_gid, gid);
    QVERIFY(head(file, 4).startsWith("\x89PNG"));
}

QTEST_MAIN(tst_Export)
#include "tst_export.moc"
