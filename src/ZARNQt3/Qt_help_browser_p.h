// SPDX-License-Identifier: LGPL-3.0-or-later
// The help window's browser: it reads pages, images and style sheets through read_help_file() only, shows
// a short page of its own for one it cannot show, bounds what a page and its images may cost, resolves
// links and images against the page they are on, and hands links of other schemes to the desktop. Private
// to the library.
#ifndef ZARN_QT_HELP_BROWSER_P_H
#define ZARN_QT_HELP_BROWSER_P_H

#include <QHash>
#include <QPixmap>
#include <QTextBrowser>

namespace ZARN {
namespace internal {

class Help_browser : public QTextBrowser
{
    Q_OBJECT

public:
    /// Pages and images are looked up in \a dir alone; a link on a page is followed by followLink().
    Help_browser(const QString& dir, QWidget* parent);

    /// Whether the page shown is the browser's own page about a page it could not show.
    bool showsRefusal() const { return refused_; }

    /// Reads \a name as a regular file of the help directory, bounded in size. A page that cannot be
    /// shown (missing, not a regular file, too large, binary, too costly to lay out) gives the page about
    /// it; an image that cannot be shown, or that would take the page's images beyond their bound, gives
    /// a broken image, never nothing, so that Qt does not read the name itself.
    QVariant loadResource(int type, const QUrl& name) override;

signals:
    /// The desktop has no program for \a url, a link of a scheme other than the local ones.
    void notOpened(const QUrl& url);

protected:
    /// Local names (no scheme, "file:", "qrc:") are opened, a "file:" name as its path; any other scheme
    /// goes to the desktop and the page stays.
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    void followLink(const QUrl& link);
    QVariant loadPage(int type, const QUrl& name);
    QPixmap loadImage(const QUrl& name);

    bool refused_ = false;
    // The images of the page shown, also for a copy of it that is printed, and what they hold decoded.
    QHash<QUrl, QPixmap> images_;
    qint64 imageBytes_ = 0;
};

} // namespace internal
} // namespace ZARN

#endif
