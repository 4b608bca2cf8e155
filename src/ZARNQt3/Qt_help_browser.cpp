// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Qt_help_browser_p.h"

#include "Qt_help_resource_p.h"

#include <QDesktopServices>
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

QString refusalPage(const QUrl& name, const QString& path, const QString& why)
{
    const QString shown = name.toString().toHtmlEscaped();
    return QStringLiteral("<html><head><title>Not shown: %1</title></head><body><h2>%1 is not shown</h2>"
                          "<p>%2: %3.</p></body></html>")
        .arg(shown, (path.isEmpty() ? name.toString() : path).toHtmlEscaped(), why.toHtmlEscaped());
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
        QDesktopServices::openUrl(name);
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
    // An image written into the page itself: the document decodes it.
    if (name.scheme() == QLatin1String("data"))
        return QVariant();
    const QString path = isLocal(name) ? help_file_path(name, searchPaths().value(0)) : QString();
    Help_file file =
        path.isEmpty() ? Help_file{QByteArray(), QStringLiteral("it is not a local file")} : read_help_file(path);
    const bool page = type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource;
    if (!page) {
        // Never null: the document would then read the file itself, without any of the checks above.
        return file.error.isEmpty() ? file.bytes : QByteArray();
    }
    refused_ = false;
    if (file.error.isEmpty()) {
        if (type == QTextDocument::MarkdownResource)
            return QString::fromUtf8(file.bytes);
        // Decoded as the browser would, and parsed once without a layout to see how deep its tables go.
        const auto encoding = QStringConverter::encodingForHtml(file.bytes).value_or(QStringConverter::Utf8);
        const QString html = QStringDecoder(encoding).decode(file.bytes);
        // Its parent is this browser, so that a style sheet the page names is read through here too.
        QTextDocument probe(this);
        probe.setBaseUrl(name.adjusted(QUrl::RemoveFilename));
        probe.setHtml(html);
        const int depth = table_depth(probe);
        if (depth <= help_table_depth_limit)
            return html;
        file.error = QStringLiteral("its tables are nested %1 deep, and more than %2 would take the layout "
                                    "minutes (each level doubles the time)")
                         .arg(depth)
                         .arg(help_table_depth_limit);
    }
    refused_ = true;
    return refusalPage(name, path, file.error);
}

} // namespace internal
} // namespace ZARN
