// SPDX-License-Identifier: LGPL-3.0-or-later
// zarn-bench-help: what hostile and ordinary help pages cost the help window. Each case runs in a process
// of its own, so that its peak memory is its own: the page is written into a fresh directory, then the
// window is made and shown, and the case reports the time until the window is up, the longest stretch the
// GUI thread went without handling events (the making included) during that and a second after, the time
// the rest of the layout takes when it is asked for at once (as the End key does), the peak resident
// memory, and what the window shows. A case that takes longer than the time limit is stopped and reported as such.

#include <ZARN/IO/Qt_help_window.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <map>

#include <sys/resource.h>

namespace {

constexpr int limit_s = 60;

// Writes \a repeat copies of \a middle between \a head and \a tail, in pieces, so that the writer's own
// memory stays small beside the window's.
bool write_page(const QString& path, const QByteArray& head, const QByteArray& middle, qint64 repeat,
                const QByteArray& tail)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size())
        return false;
    const qint64 per_piece = std::max<qint64>(1, (1 << 20) / std::max<qint64>(1, middle.size()));
    const QByteArray piece = middle.repeated(per_piece);
    for (qint64 done = 0; done < repeat; done += per_piece) {
        const QByteArray part = done + per_piece <= repeat ? piece : middle.repeated(repeat - done);
        if (f.write(part) != part.size())
            return false;
    }
    return f.write(tail) == tail.size();
}

// A case's maker: writes its files into the pages' directory and names the home page.
using Maker = std::function<bool(const QString& pages, QString& home)>;

// A page of \a repeat copies of \a middle between \a head and \a tail.
Maker page(QByteArray head, QByteArray middle, qint64 repeat, QByteArray tail = "</body></html>")
{
    return [=](const QString& pages, QString& home) {
        home = QStringLiteral("page.html");
        return write_page(pages + "/page.html", head, middle, repeat, tail);
    };
}

// Nested elements: \a depth openings, a word, and their closings.
Maker nested(const QByteArray& open, const QByteArray& close, int depth)
{
    return page("<html><body>", open, depth, "deep" + close.repeated(depth) + "</body></html>");
}

// Prose in paragraphs with headings, links, emphasis, a list and a small table now and then.
const QByteArray ordinary_section =
    "<h2>A section</h2><p>The window shows the pages of a help directory, with <a href=\"other.html\">links"
    "</a> between them and <b>some emphasis</b>. A paragraph holds a few sentences of ordinary text, "
    "wrapped to the width of the window, and the next one follows it.</p><ul><li>An item of a list</li>"
    "<li>Another item, with <i>a word</i> in italics</li></ul><table border=\"1\"><tr><td>a cell</td>"
    "<td>another cell</td></tr><tr><td>a third</td><td>a fourth</td></tr></table><p>More text follows "
    "the table, as it does in a manual: a sentence, another one, and a last one.</p>\n";

const QByteArray body = "<html><body>";

const QByteArray tables_12_deep =
    QByteArray("<table><tr><td>").repeated(12) + "x" + QByteArray("</td></tr></table>").repeated(12);

// A history file as a Qt 3 program wrote it, declaring 0xFFFFFFFE entries, with a sparse gigabyte of
// zeros after: hundreds of millions of empty entries, no disk used. The window reads it from its working
// directory.
bool sparse_history(const QString& pages, QString& home)
{
    QFile f(QDir::currentPath() + "/.history");
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&f);
    out.setVersion(QDataStream::Qt_3_3);
    out << quint32(0xFFFFFFFEu);
    return out.status() == QDataStream::Ok && f.resize(f.pos() + (qint64(1) << 30)) &&
           page("<html><body><p>Page</p>", "", 0)(pages, home);
}

// Sixteen copies of a picture of 5600x5600 pixels in one colour, small on disk, on one page.
bool big_images(const QString& pages, QString& home)
{
    QImage one(5600, 5600, QImage::Format_RGB32);
    one.fill(Qt::darkCyan);
    if (!one.save(pages + "/0.png"))
        return false;
    QByteArray html = "<html><body>";
    for (int i = 0; i < 16; ++i) {
        if (i > 0 && !QFile::copy(pages + "/0.png", pages + QStringLiteral("/%1.png").arg(i)))
            return false;
        html += "<img src=\"" + QByteArray::number(i) + ".png\">";
    }
    return page(html, "", 0)(pages, home);
}

struct Case
{
    const char* what;
    Maker make;
};

const std::map<std::string, Case>& cases()
{
    static const std::map<std::string, Case> all = {
        {"spans", {"40,000 nested <span>", nested("<span>", "</span>", 40000)}},
        {"divs", {"30,000 nested <div>", nested("<div>", "</div>", 30000)}},
        {"items", {"20,000 nested list items", nested("<ul><li>", "</li></ul>", 20000)}},
        {"tables", {"1,000 tables 12 deep", page(body, tables_12_deep, 1000)}},
        {"word", {"one word of 800 KiB", page("<html><body><p>", "a", 800 * 1024)}},
        {"paragraphs", {"4 MiB of <p>a</p>", page(body, "<p>a</p>", (4 << 20) / 8)}},
        {"breaks8", {"8 MiB of <br>", page(body, "<br>", (8 << 20) / 4)}},
        {"breaks60", {"60 MiB of <br>", page(body, "<br>", (60 << 20) / 4)}},
        {"ordinary", {"an ordinary page of 1 MiB",
                      page("<html><head><title>Ordinary</title></head><body>", ordinary_section,
                           (1 << 20) / ordinary_section.size())}},
        {"images", {"16 PNGs of 5600x5600 in one colour", big_images}},
        {"name", {"a missing page named by 400,000 characters",
                  [](const QString&, QString& home) {
                      home = QString(400000, QLatin1Char('n')) + ".html";
                      return true;
                  }}},
        {"history", {"a sparse .history of 0xFFFFFFFE entries and 1 GiB of zeros", sparse_history}},
        {"md-quotes", {"Markdown: 20,000 nested block quotes",
                       [](const QString& pages, QString& home) {
                           home = QStringLiteral("page.md");
                           return write_page(pages + "/page.md", "", "> ", 20000, "deep\n");
                       }}},
        // Just inside each bound: the dearest pages the window still lays out.
        {"at-spans", {"inside the bounds: 3,990 nested <span>", nested("<span>", "</span>", 3990)}},
        {"at-items", {"inside the bounds: 1,990 nested list items", nested("<ul><li>", "</li></ul>", 1990)}},
        {"at-tables", {"inside the bounds: 8 tables 12 deep", page(body, tables_12_deep, 8)}},
        {"at-cells", {"inside the bounds: 32,000 cells of flat tables",
                      page(body, "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", 8000)}},
        {"at-breaks", {"inside the bounds: 99,990 <br>", page(body, "a<br>", 99990)}},
        {"at-paragraphs", {"inside the bounds: 99,990 <p>", page(body, "<p>a</p>", 99990)}},
        {"at-word", {"inside the bounds: a word of 65,536 characters", page("<html><body><p>", "a", 65536)}},
        {"at-words", {"inside the bounds: 255 words of 4,096 characters",
                      page("<html><body><p>", QByteArray(4096, 'a') + ' ', 255)}},
        {"at-text", {"inside the bounds: 8 Mi characters of words in 60,000 paragraphs",
                     page(body, "<p>" + QByteArray("word ").repeated(27) + "</p>", 60000)}},
    };
    return all;
}

// The child: one case, reported on one line of standard output.
int run_case(const std::string& name)
{
    const auto found = cases().find(name);
    if (found == cases().end())
        return 2;
    QTemporaryDir dir;
    const QString pages = dir.filePath("pages");
    QDir().mkpath(pages);
    QDir::setCurrent(dir.path());
    QString home;
    if (!found->second.make(pages, home)) {
        std::fprintf(stderr, "zarn-bench-help: cannot write the case %s\n", name.c_str());
        return 1;
    }

    // The longest stretch between two ticks of a 10 ms timer, and the one from the start to the first.
    QElapsedTimer clock;
    qint64 last_tick = 0, longest = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last_tick);
        last_tick = now;
    });
    clock.start();
    tick.start();
    auto* w = new ZARN::Qt_help_window(home, pages, nullptr, "bench help");
    w->resize(900, 700);
    w->show();
    while (!w->windowHandle()->isExposed() && clock.elapsed() < limit_s * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Painted once: the layout of what is in view is done.
    w->centralWidget()->grab();
    const double up_s = clock.elapsed() / 1000.0;
    // A second more of events: whatever the layout does in the background shows as a stretch here.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto* browser = qobject_cast<QTextBrowser*>(w->centralWidget());
    const QString title = browser ? browser->documentTitle() : QString();
    QElapsedTimer rest;
    rest.start();
    if (browser)
        browser->document()->documentLayout()->documentSize();
    const double rest_s = rest.elapsed() / 1000.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.2f %.2f %.2f %.0f %s\n", up_s, longest / 1000.0, rest_s, usage.ru_maxrss / 1024.0,
                title.startsWith("Not shown") ? "refused" : "shown");
    delete w;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--case") {
        QApplication app(argc, argv);
        return run_case(argv[2]);
    }
    if (argc > 2 || (argc == 2 && std::string(argv[1]) != "--quick")) {
        std::fprintf(stderr, "usage: zarn-bench-help [--quick]\n       zarn-bench-help --case NAME\n");
        return 2;
    }
    // The quick form, for CI, runs the cheap cases only, to show that the program works.
    const bool quick = argc == 2;
    QCoreApplication app(argc, argv);
    std::printf("| Case | Up (s) | Longest block (s) | Rest of the layout (s) | Peak memory (MB) | Shown |\n"
                "|---|---:|---:|---:|---:|---|\n");
    int failed = 0;
    for (const auto& [name, c] : cases()) {
        if (quick && name != "ordinary" && name != "spans")
            continue;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--case", QString::fromStdString(name)});
        QString line;
        if (!child.waitForFinished(limit_s * 1000 + 30000)) {
            child.kill();
            child.waitForFinished();
            line = QStringLiteral("over %1 s, stopped").arg(limit_s);
            ++failed;
        } else {
            const QStringList f = QString::fromLocal8Bit(child.readAllStandardOutput()).split(' ');
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || f.size() != 5) {
                line = QStringLiteral("failed (exit %1)").arg(child.exitCode());
                ++failed;
            } else {
                line = f.join(QStringLiteral(" | ")).trimmed();
            }
        }
        std::printf("| %s | %s |\n", c.what, qPrintable(line));
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
