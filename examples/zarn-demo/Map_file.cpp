// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Map_file.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#ifdef ZARN_DEMO_HAVE_GDAL
#include <gdal.h>
#include <ogr_api.h>
#endif

namespace zarn_demo {

namespace {

// Turns a vector file into polylines, kept as one array of vertices and the index at which each
// run starts. read() tries GDAL first when the build has it, falls back to the text reader, and
// joins both reasons when neither accepts the file. Both readers append vertices to the Result and
// mark the runs through Lines, then hand over to finish(), which measures the box and is the one
// place that sets ok. A refusal after vertices were read empties the arrays, so no partial map
// gets out.
bool is_separator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == ',';
}

// The line as a message quotes it: cut short, so that a binary file does not fill the dialog.
QString quoted(const char* begin, const char* end)
{
    constexpr qsizetype shown = 40;
    // Decoded and trimmed before the cut, so that the limit counts text rather than bytes and
    // cannot split a UTF-8 sequence.
    QString text = QString::fromUtf8(begin, end - begin).trimmed();
    if (text.size() > shown)
        text = text.left(shown) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Cuts the vertices read into runs, dropping runs of one vertex, which draw nothing.
struct Lines
{
    explicit Lines(Map_file::Result& r) : r(r) {}
    void begin()
    {
        end();
        open = r.vertices.size();
    }
    // Closes the run that began at open. With open at 3 and five vertices, the run has two and 3
    // goes into starts; with four vertices the single one is removed, so that the runs stay
    // contiguous and each ends where the next starts. On an empty run it changes nothing, so
    // begin() may be called twice in a row.
    void end()
    {
        const std::size_t n = r.vertices.size() - open;
        if (n >= 2)
            r.starts.push_back(open);
        else
            r.vertices.resize(open);
        open = r.vertices.size();
    }
    Map_file::Result& r;
    // Starting at 0 makes vertices that come before any header a run of their own.
    std::size_t open = 0;
};

// The box of the vertices read; a map whose box a double cannot measure gives no view and is refused.
void finish(Map_file::Result& r, const QString& name)
{
    // Inverted infinities, so that the first vertex replaces all four sides. The readers come here
    // only with a run kept, hence with at least two vertices.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const QPointF& v : r.vertices) {
        x0 = std::min(x0, v.x());
        x1 = std::max(x1, v.x());
        y0 = std::min(y0, v.y());
        y1 = std::max(y1, v.y());
    }
    // The extent is tested, not just the corners: x from -1e308 to 1e308 has finite ends, but its
    // width overflows to infinity. An infinite coordinate fails the same test.
    if (!std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) {
        r.vertices.clear();
        r.starts.clear();
        r.error = QStringLiteral("%1: its coordinates reach beyond what a view can show").arg(name);
        return;
    }
    // This makes top() the smallest y and bottom() the largest, which is how
    // Map_window::fit_window() reads them.
    r.bounds = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    r.ok = true;
}

} // namespace

Map_file::Result Map_file::read_gmt_text(const QByteArray& text, const QString& name)
{
    Result r;
    r.format = QStringLiteral("GMT multi-segment text");
    Lines lines(r);
    const char* p = text.constData();
    const char* const end = p + text.size();
    int number = 0;
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        // A last line without a newline ends with the text; p then moves past end and the loop
        // stops.
        if (!eol)
            eol = end;
        ++number;
        const char* q = p;
        while (q < eol && is_separator(*q))
            ++q;
        if (q < eol && *q == '>') {
            lines.begin();
        } else if (q < eol && *q != '#') {
            double xy[2];
            for (double& v : xy) {
                while (q < eol && is_separator(*q))
                    ++q;
                // from_chars takes no sign of its own for a leading '+'.
                if (q < eol && *q == '+')
                    ++q;
                // Bounded by eol, so a line with one number is an error and does not borrow from
                // the next line. It also accepts "nan", which the test after the loop turns into a
                // break between runs.
                const auto [next, ec] = std::from_chars(q, eol, v);
                // A number must end at a separator or at the end of the line, so "12abc" is
                // refused, as is one too large for a double. Columns after the second are not
                // looked at.
                if (ec != std::errc() || (next < eol && !is_separator(*next))) {
                    r.vertices.clear();
                    r.starts.clear();
                    r.error = QStringLiteral(
                                  "%1, line %2: %3 is not a line of GMT multi-segment text (\"x y\" or a '>' header)")
                                  .arg(name)
                                  .arg(number)
                                  .arg(quoted(p, eol));
                    return r;
                }
                q = next;
            }
            if (std::isnan(xy[0]) || std::isnan(xy[1])) {
                lines.begin();
            } else {
                r.vertices.emplace_back(xy[0], xy[1]);
            }
        }
        p = eol + 1;
    }
    // No header follows the last run, so it is closed here; otherwise it would be missing from
    // starts.
    lines.end();
    if (r.starts.empty()) {
        r.vertices.clear();
        r.error = QStringLiteral(
                      "%1: holds no line of a map (GMT multi-segment text needs runs of two \"x y\" lines or more)")
                      .arg(name);
        return r;
    }
    finish(r, name);
    return r;
}

Map_file::Result Map_file::read(const QString& path)
{
    QString ogr_why;
    if (has_ogr()) {
        // A file OGR opens but finds no line in (a CSV driver takes many texts) may still be GMT's text.
        Result r = read_ogr(path, ogr_why);
        if (r.ok)
            return r;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Result r;
        r.error = QStringLiteral("%1: cannot be opened (%2)").arg(path, file.errorString());
        return r;
    }
    Result r = read_gmt_text(file.readAll(), path);
    if (!r.ok && has_ogr())
        r.error = QStringLiteral("%1\nNor is it a vector file that GDAL reads (%2).").arg(r.error, ogr_why);
    return r;
}

#ifdef ZARN_DEMO_HAVE_GDAL

namespace {

// Every line and ring of \a g, points dropped (a point draws no line), collections walked.
void add_geometry(OGRGeometryH g, Lines& lines)
{
    // wkbFlatten strips the Z and M variants, so that a line with heights takes the same case as a
    // flat one.
    switch (wkbFlatten(OGR_G_GetGeometryType(g))) {
    case wkbLineString:
    case wkbLinearRing: {
        lines.begin();
        const int n = OGR_G_GetPointCount(g);
        for (int i = 0; i < n; ++i)
            lines.r.vertices.emplace_back(OGR_G_GetX(g, i), OGR_G_GetY(g, i));
        lines.end();
        break;
    }
    // A polygon's parts are its rings, holes included, and each becomes a polyline of its own. A
    // multi-polygon gets there through one more level of recursion.
    case wkbPolygon:
    case wkbMultiPolygon:
    case wkbMultiLineString:
    case wkbGeometryCollection:
        for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i)
            add_geometry(OGR_G_GetGeometryRef(g, i), lines);
        break;
    default: break;
    }
}

} // namespace

bool Map_file::has_ogr()
{
    return true;
}

// A refusal says why in \a why_not, for the message of a file that the text reader refuses as well.
Map_file::Result Map_file::read_ogr(const QString& path, QString& why_not)
{
    Result r;
    // Drivers have to be registered before a file can be opened; repeating the call for a later
    // file does no harm.
    GDALAllRegister();
    GDALDatasetH ds =
        GDALOpenEx(QFile::encodeName(path).constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!ds) {
        why_not = QStringLiteral("no vector driver of GDAL opens it");
        return r;
    }
    GDALDriverH driver = GDALGetDatasetDriver(ds);
    r.format = QString::fromUtf8(GDALGetDriverShortName(driver));
    Lines lines(r);
    for (int l = 0; l < GDALDatasetGetLayerCount(ds); ++l) {
        OGRLayerH layer = GDALDatasetGetLayer(ds, l);
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            // The geometry belongs to the feature, so its vertices are copied out before the
            // feature is destroyed, which is left to the caller of OGR_L_GetNextFeature.
            if (OGRGeometryH g = OGR_F_GetGeometryRef(f))
                add_geometry(g, lines);
            OGR_F_Destroy(f);
        }
    }
    GDALClose(ds);
    if (r.starts.empty()) {
        r.vertices.clear();
        why_not = QStringLiteral("GDAL's %1 driver opens it, but it holds no line or polygon").arg(r.format);
        return r;
    }
    finish(r, path);
    if (!r.ok)
        why_not = r.error;
    return r;
}

#else

bool Map_file::has_ogr()
{
    return false;
}

// read() still refers to this function, so it must exist for the program to link, although
// has_ogr() keeps it from being called there.
Map_file::Result Map_file::read_ogr(const QString&, QString& why_not)
{
    why_not = QStringLiteral("this build has no GDAL");
    return Result();
}

#endif

} // namespace zarn_demo
