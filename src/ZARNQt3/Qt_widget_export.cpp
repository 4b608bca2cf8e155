// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget_export.h>

#include <ZARN/IO/File_replacement.h>
#include <ZARN/IO/Qt_widget.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace ZARN {

namespace internal {

// The widget's drawing pipeline is private to it; this is the one way in from here.
struct Picture_export
{
    static void render(Qt_widget& w, QPainter& p) { w.render_through(p); }
    static bool may_draw(Qt_widget& w, const char* call) { return w.may_draw(call); }
};

} // namespace internal

namespace {

// Beyond these the raster engine's fixed-point coordinates overflow, or the image would take more than
// a gigabyte that Linux might promise and then not give when the fill touches it.
constexpr double max_side = 32767;
constexpr double max_pixels = double(1 << 28);

// A logical pixel of the widget is a 96th of an inch, as on the screens Qt calls 1:1.
constexpr double logical_dpi = 96;

QString cannot_write(const QString& file_name, const QString& why)
{
    return QStringLiteral("Cannot write %1: %2").arg(file_name, why);
}

bool valid_scale(double scale)
{
    return std::isfinite(scale) && scale > 0;
}

// The image's device size, or an empty size when it cannot be made.
QSize image_size(const Qt_widget& w, double ratio)
{
    const double width = std::round(w.width() * ratio);
    const double height = std::round(w.height() * ratio);
    if (!(width >= 1 && height >= 1 && width <= max_side && height <= max_side && width * height <= max_pixels))
        return QSize();
    return QSize(int(width), int(height));
}

// The generators take a device and say nothing of a write that fell short, so each format is written
// into memory first and the file gets the bytes through a File_replacement, which checks every one.
Export_result commit(File_replacement& file, const QString& file_name, const QBuffer& bytes)
{
    if (const Export_result done = file.commit(bytes.data()); !done)
        return Export_result::failure(cannot_write(file_name, done.error));
    return Export_result{true, QString()};
}

Export_result write_png(Qt_widget& w, const QString& file_name, double scale)
{
    if (!valid_scale(scale))
        return Export_result::failure(
            QStringLiteral("The scale factor must be finite and positive, not %1").arg(scale));
    const double ratio = w.devicePixelRatio() * scale;
    const QSize size = image_size(w, ratio);
    if (size.isEmpty())
        return Export_result::failure(QStringLiteral("A picture of %1 x %2 pixels at scale %3 is too large or empty")
                                          .arg(w.width())
                                          .arg(w.height())
                                          .arg(scale));
    File_replacement file(file_name);
    if (const Export_result opened = file.open(); !opened)
        return Export_result::failure(cannot_write(file_name, opened.error));
    QImage image = render_picture(w, scale);
    if (image.isNull())
        return Export_result::failure(
            QStringLiteral("Not enough memory for a picture of %1 x %2 pixels").arg(size.width()).arg(size.height()));
    // Keeps the physical size of the picture whatever the scale, for programs that read the resolution.
    const int dots_per_metre = int(std::lround(logical_dpi * ratio / 0.0254));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    if (!writer.write(image))
        return Export_result::failure(cannot_write(file_name, writer.errorString()));
    return commit(file, file_name, png);
}

Export_result write_svg(Qt_widget& w, const QString& file_name)
{
    File_replacement file(file_name);
    if (const Export_result opened = file.open(); !opened)
        return Export_result::failure(cannot_write(file_name, opened.error));
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&bytes);
    svg.setSize(w.size());
    svg.setViewBox(QRect(QPoint(0, 0), w.size()));
    svg.setResolution(int(logical_dpi));
    svg.setTitle(QFileInfo(file_name).completeBaseName());
    {
        QPainter p;
        if (!p.begin(&svg))
            return Export_result::failure(cannot_write(file_name, QStringLiteral("the SVG generator did not start")));
        internal::Picture_export::render(w, p);
    }
    return commit(file, file_name, bytes);
}

Export_result write_pdf(Qt_widget& w, const QString& file_name)
{
    if (w.width() <= 0 || w.height() <= 0)
        return Export_result::failure(QStringLiteral("An empty widget makes no page"));
    File_replacement file(file_name);
    if (const Export_result opened = file.open(); !opened)
        return Export_result::failure(cannot_write(file_name, opened.error));
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&bytes);
    pdf.setCreator(QStringLiteral("libZARN_Qt3"));
    pdf.setTitle(QFileInfo(file_name).completeBaseName());
    // One point a device unit, on a page of exactly the picture's size: the widget's pixel coordinates
    // land where they should with no transform of ours.
    pdf.setResolution(72);
    const QPageSize page(QSizeF(w.width(), w.height()), QPageSize::Point, QString(), QPageSize::ExactMatch);
    if (!pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))))
        return Export_result::failure(cannot_write(file_name, QStringLiteral("the page size is out of range")));
    {
        QPainter p;
        if (!p.begin(&pdf))
            return Export_result::failure(cannot_write(file_name, QStringLiteral("the PDF writer did not start")));
        internal::Picture_export::render(w, p);
    }
    return commit(file, file_name, bytes);
}

} // namespace

std::optional<Picture_format> picture_format_for(const QString& file_name)
{
    const QString suffix = QFileInfo(file_name).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Picture_format::png;
    if (suffix == QLatin1String("svg"))
        return Picture_format::svg;
    if (suffix == QLatin1String("pdf"))
        return Picture_format::pdf;
    return std::nullopt;
}

Export_result export_picture(Qt_widget& w, const QString& file_name, double scale)
{
    if (file_name.isEmpty())
        return Export_result::failure(QStringLiteral("No file name given"));
    const std::optional<Picture_format> format = picture_format_for(file_name);
    if (!format)
        return Export_result::failure(
            QStringLiteral("Cannot tell the format of %1: its name must end in .png, .svg or .pdf").arg(file_name));
    return export_picture(w, file_name, *format, scale);
}

Export_result export_picture(Qt_widget& w, const QString& file_name, Picture_format format, double scale)
{
    if (file_name.isEmpty())
        return Export_result::failure(QStringLiteral("No file name given"));
    if (!internal::Picture_export::may_draw(w, "export_picture"))
        return Export_result::failure(
            QStringLiteral("The picture cannot be drawn now: export runs on the widget's thread, "
                           "and not while the widget draws"));
    switch (format) {
    case Picture_format::png: return write_png(w, file_name, scale);
    case Picture_format::svg: return write_svg(w, file_name);
    case Picture_format::pdf: return write_pdf(w, file_name);
    }
    return Export_result::failure(QStringLiteral("Unknown picture format"));
}

QImage render_picture(Qt_widget& w, double scale)
{
    if (!internal::Picture_export::may_draw(w, "render_picture") || !valid_scale(scale))
        return QImage();
    const double ratio = w.devicePixelRatio() * scale;
    const QSize size = image_size(w, ratio);
    if (size.isEmpty())
        return QImage();
    // The painter honours device pixel ratios of 1 and more only: a smaller picture is drawn at one
    // device pixel a logical pixel and then reduced.
    const double drawn_ratio = ratio < 1 ? 1.0 : ratio;
    const QSize drawn_size = ratio < 1 ? image_size(w, 1.0) : size;
    // The pixmap's own format on an opaque screen, so that the raster engine gives the same pixels.
    QImage image(drawn_size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(drawn_ratio);
    {
        QPainter p(&image);
        internal::Picture_export::render(w, p);
    }
    if (ratio >= 1)
        return image;
    QImage reduced = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(ratio);
    return reduced;
}

} // namespace ZARN
