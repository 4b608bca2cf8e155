// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Qt_help_browser_p.h"

#include "Qt_help_resource_p.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QImageReader>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTextDocument>

namespace ZARN {
namespace internal {

namespace {

bool isLocal(const QUrl& name)
{
    const QString scheme = name.scheme();
    return scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("qrc");
}

// The file that \a name may be read from, under the first of \a search_paths; empty for a name the window
// reads nothing for.
QString local_path(const QUrl& name, const QStringList& search_paths)
{
    return isLocal(name) ? help_file_path(name, search_paths.value(0)) : QString();
}

QString refusalPage(const QUrl& name, const QString& path, const QString& why)
{
    const QString shown = quoted_name(name.toString()).toHtmlEscaped();
    return QStringLiteral("<html><head><title>Not shown: %1</title></head><body><h2>%1 is not shown</h2>"
                          "<p>%2: %3.</p></body></html>")
        .arg(shown, quoted_name(path.isEmpty() ? name.toString() : path).toHtmlEscaped(), why.toHtmlEscaped());
}

// What Qt itself shows for an image it cannot load.
QPixmap brokenImage()
{
    QPixmap broken(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    if (broken.isNull()) {
        // Never a null picture: Qt would then read the image by its name.
        broken = QPixmap(16, 16);
        broken.fill(Qt::lightGray);
    }
    return broken;
}

} // namespace

Help_browser::Help_browser(const QString& dir, QWidget* parent) : QTextBrowser(parent)
{
    setSearchPaths(QStringList(dir));
    // Links come here unresolved when the page's name is relative, and are resolved against the page.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &Help_browser::followLink);
}

void Help_browser::followLink(const QUrl& link)
{
    // Qt has already put a link within the page ("#part") onto the page's name; any other link on a
    // page with a relative name comes as written.
    const QUrl page = source().adjusted(QUrl::RemoveFragment);
    if (link.hasFragment() && link.adjusted(QUrl::RemoveFragment) == page)
        setSource(link);
    else
        setSource(source().resolved(link));
}

void Help_browser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    if (!isLocal(name)) {
        if (!QDesktopServices::openUrl(name))
            emit notOpened(name);
        return;
    }
    if (!name.isLocalFile()) {
        QTextBrowser::doSetSource(name, type);
        return;
    }
    // A "file:" name becomes its path. Qt resolves every name it reloads (Back, Forward) against the page
    // shown when that page's name has a scheme, so after a "file:" page Back would look for a relative
    // page beside it instead of in the help directory.
    QUrl path;
    path.setPath(name.toLocalFile(), QUrl::DecodedMode);
    path.setFragment(name.fragment(QUrl::FullyDecoded), QUrl::DecodedMode);
    QTextBrowser::doSetSource(path, type);
}

QVariant Help_browser::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource)
        return loadPage(type, name);
    if (type == QTextDocument::ImageResource)
        return loadImage(name);
    // A style sheet written into the page itself: the document decodes it.
    if (name.scheme() == QLatin1String("data"))
        return QVariant();
    const QString path = local_path(name, searchPaths());
    // Never null: the document would then read the file itself, without any of the checks here.
    return path.isEmpty() ? QByteArray() : read_help_file(path).bytes;
}

QVariant Help_browser::loadPage(int type, const QUrl& name)
{
    // The page's images are resolved against it, whatever page was shown before: Qt changes the base
    // only for a page in a subdirectory, and would keep the last one for a page at the top.
    document()->setBaseUrl(name.adjusted(QUrl::RemoveFilename | QUrl::RemoveFragment | QUrl::RemoveQuery));
    images_.clear();
    imageBytes_ = 0;

    const QString path = local_path(name, searchPaths());
    Help_file file =
        path.isEmpty() ? Help_file{QByteArray(), QStringLiteral("it is not a local file")} : read_help_file(path);
    refused_ = false;
    if (file.error.isEmpty()) {
        const bool html = type == QTextDocument::HtmlResource;
        // Decoded as the browser would, and measured before Qt parses it, which it does once.
        const auto encoding = html ? QStringConverter::encodingForHtml(file.bytes).value_or(QStringConverter::Utf8)
                                   : QStringConverter::Utf8;
        const QString text = QStringDecoder(encoding).decode(file.bytes);
        file.error = binary_refusal(text);
        if (file.error.isEmpty())
            file.error = help_page_refusal(measure_help_page(text, html));
        if (file.error.isEmpty())
            return text;
    }
    refused_ = true;
    return refusalPage(name, path, file.error);
}

QPixmap Help_browser::loadImage(const QUrl& name)
{
    if (const auto known = images_.constFind(name); known != images_.constEnd())
        return known.value();
    // An image written into the page itself is decoded here too, so that it counts towards the bound.
    const QString path = local_path(name, searchPaths());
    QPixmap image;
    if (!path.isEmpty() || name.scheme() == QLatin1String("data")) {
        Help_file file = path.isEmpty() ? data_url_bytes(name) : read_help_file(path);
        QBuffer bytes(&file.bytes);
        bytes.open(QIODevice::ReadOnly);
        QImageReader reader(&bytes);
        // The size the header declares, before anything is decoded; four bytes a pixel, as shown.
        const QSize size = reader.size();
        const qint64 decoded = qint64(qMax(size.width(), 0)) * qMax(size.height(), 0) * 4;
        // A format that declares no size is decoded and measured after, within Qt's own bound.
        if (file.error.isEmpty() && (!size.isValid() || decoded <= help_page_image_limit - imageBytes_)) {
            QImage read = reader.read();
            if (!read.isNull() && read.sizeInBytes() <= help_page_image_limit - imageBytes_) {
                imageBytes_ += read.sizeInBytes();
                image = QPixmap::fromImage(std::move(read));
            }
        }
    }
    if (image.isNull())
        image = brokenImage();
    images_.insert(name, image);
    return image;
}

} // namespace internal
} // namespace ZARN
