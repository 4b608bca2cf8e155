// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Qt_help_resource_p.h"

#include "File_kind_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZARN {
namespace internal {

namespace {

QString too_large(qint64 limit)
{
    return QStringLiteral("it is larger than the %1 MiB a help file may have").arg(limit / (1024 * 1024));
}

// Why a file of this status is not read; empty when it is.
QString refusal(const struct stat& st, qint64 limit)
{
    const QString kind = special_file_kind(st.st_mode);
    if (!kind.isEmpty())
        return QStringLiteral("it is %1, not a regular file").arg(kind);
    if (st.st_size > limit)
        return too_large(limit);
    return QString();
}

} // namespace

QString help_file_path(const QUrl& name, const QString& dir)
{
    QString path;
    if (name.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + name.path();
    if (name.scheme().isEmpty())
        path = name.path();
    else if (name.isLocalFile())
        path = name.toLocalFile();
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QDir(dir).filePath(path);
}

Help_file read_help_file(const QString& path, qint64 limit)
{
    Help_file f;
    const auto refuse = [&f](QString why) {
        f.error = std::move(why);
        return f;
    };
    QFile file;
    if (path.startsWith(QLatin1Char(':'))) {
        // A Qt resource is in the program's memory already, and always a plain file.
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return refuse(file.errorString());
        if (file.size() > limit)
            return refuse(too_large(limit));
    } else {
        const QByteArray local = QFile::encodeName(path);
        struct stat st;
        // The status first: opening a device can have effects of its own.
        if (::stat(local.constData(), &st) != 0)
            return refuse(qt_error_string(errno));
        if (QString why = refusal(st, limit); !why.isEmpty())
            return refuse(why);
        // Non-blocking, and checked again on what was opened, in case a named pipe took the file's place.
        const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return refuse(qt_error_string(errno));
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return refuse(file.errorString());
        }
        if (::fstat(fd, &st) != 0)
            return refuse(qt_error_string(errno));
        if (QString why = refusal(st, limit); !why.isEmpty())
            return refuse(why);
    }
    // In chunks up to the limit: a file that grows while it is read is still bounded.
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0)
            return refuse(file.errorString());
        if (n == 0)
            break;
        if (f.bytes.size() + n > limit) {
            f.bytes.clear();
            return refuse(too_large(limit));
        }
        f.bytes.append(chunk, n);
    }
    return f;
}

Help_file data_url_bytes(const QUrl& url)
{
    // data:[<media type>][;base64],<data>
    const QByteArray whole = url.path(QUrl::FullyEncoded).toLatin1();
    const qsizetype comma = whole.indexOf(',');
    if (url.scheme() != QLatin1String("data") || comma < 0)
        return {QByteArray(), QStringLiteral("it is not a data URL")};
    const QByteArray data = QByteArray::fromPercentEncoding(whole.mid(comma + 1));
    return {whole.left(comma).endsWith(";base64") ? QByteArray::fromBase64(data) : data, QString()};
}

namespace {

// What the scanner needs to know of an element, by its name.
enum Element_kind : unsigned {
    empty = 1 << 0,     // has no content and never nests: <br>, <img>
    block = 1 << 1,     // ends a paragraph and starts a block of its own
    line_break = 1 << 2,
    paragraph = 1 << 3,
    item = 1 << 4,      // <li>, which a new item of its list ends
    list = 1 << 5,      // <ul>, <ol>
    term = 1 << 6,      // <dt>, <dd>
    term_list = 1 << 7, // <dl>
    row = 1 << 8,
    cell = 1 << 9,
    table = 1 << 10,
    option = 1 << 11,
    select = 1 << 12,
    preformatted = 1 << 13,
    raw_text = 1 << 14 // <style>, <script>, <title>: text up to the end tag, no elements in it
};

// An element name as a number: up to ten letters, digits or hyphens packed six bits each without regard to
// case, a longer name by its hash with the top bit set. Compared without making a string for each tag.
quint64 name_key(QStringView name)
{
    if (name.size() > 10)
        return qHash(name.toString().toLower()) | (quint64(1) << 63);
    quint64 key = 0;
    for (const QChar c : name) {
        const char16_t u = QChar::toLower(c.unicode());
        const quint64 code = u == u'-' ? 1 : (u >= u'0' && u <= u'9') ? u - u'0' + 2 : u - u'a' + 12;
        key = key << 6 | code;
    }
    return key;
}

unsigned element_kind(quint64 key)
{
    static const QHash<quint64, unsigned> kinds = [] {
        const std::pair<const char*, unsigned> known[] = {
            {"br", empty | line_break}, {"img", empty}, {"hr", empty | block}, {"meta", empty}, {"link", empty},
            {"input", empty}, {"col", empty}, {"area", empty}, {"base", empty}, {"param", empty},
            {"source", empty}, {"wbr", empty}, {"basefont", empty}, {"embed", empty},
            {"p", block | paragraph}, {"div", block}, {"ul", block | list}, {"ol", block | list},
            {"li", block | item}, {"dl", block | term_list}, {"dt", block | term}, {"dd", block | term},
            {"table", block | table}, {"tr", block | row}, {"td", block | cell}, {"th", block | cell},
            {"thead", block}, {"tbody", block}, {"tfoot", block}, {"caption", block}, {"h1", block},
            {"h2", block}, {"h3", block}, {"h4", block}, {"h5", block}, {"h6", block},
            {"pre", block | preformatted}, {"blockquote", block}, {"center", block}, {"address", block},
            {"option", option}, {"select", select}, {"style", raw_text}, {"script", raw_text},
            {"title", raw_text}};
        QHash<quint64, unsigned> table;
        for (const auto& [name, kind] : known)
            table.insert(name_key(QString::fromLatin1(name)), kind);
        return table;
    }();
    return kinds.value(key);
}

// Characters between which a line may break although there is no space: ideographs and syllables of the
// languages written without spaces, and the zero-width space.
bool breaks_anywhere(char16_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c == 0x200B || QChar::isSurrogate(c);
}

// Whether \a cost is over one of the bounds that help_page_refusal() names, checked as often as the scan
// needs without building its message.
bool over_bounds(const Help_page_cost& cost)
{
    return cost.table_depth > help_table_depth_limit || cost.nesting > help_nesting_limit ||
           cost.table_cells > help_table_cell_limit || cost.blocks > help_block_limit ||
           cost.characters > help_text_limit || cost.run_cost > help_run_cost_limit;
}

// One pass over a page's text that stops as soon as a bound is passed, so that its own time is bounded
// by the bounds and not by the file's size.
class Page_scanner
{
public:
    explicit Page_scanner(QStringView text) : text_(text) {}

    Help_page_cost scan(bool html)
    {
        while (at_ < text_.size() && within_bounds()) {
            const QChar c = text_[at_];
            if (html && c == QLatin1Char('<') && tag())
                continue;
            character(c, html);
            ++at_;
        }
        end_run();
        return cost_;
    }

private:
    bool within_bounds() const
    {
        return !over_bounds(cost_) && run_ * run_ <= help_run_cost_limit;
    }

    void character(QChar c, bool html)
    {
        ++cost_.characters;
        if (c == QLatin1Char('\n') && (!html || preformatted_ > 0)) {
            ++cost_.blocks;
            end_run();
        } else if (c.isSpace() || breaks_anywhere(c.unicode())) {
            end_run();
        } else if (html && c == QLatin1Char('&')) {
            // An entity reference is one character.
            qsizetype end = at_ + 1;
            while (end < text_.size() && end - at_ < 32 && text_[end].isLetterOrNumber())
                ++end;
            if (end < text_.size() && text_[end] == QLatin1Char(';') && end > at_ + 1)
                at_ = end;
            ++run_;
        } else {
            ++run_;
        }
    }

    void end_run()
    {
        cost_.longest_run = std::max(cost_.longest_run, run_);
        cost_.run_cost += run_ * run_;
        run_ = 0;
    }

    // Reads the tag at at_, if it is one, and moves past it; false for a '<' that starts no tag.
    bool tag()
    {
        const QStringView rest = text_.mid(at_);
        if (rest.startsWith(QLatin1String("<!--"))) {
            skip_past(QLatin1String("-->"), 4);
            return true;
        }
        if (rest.startsWith(QLatin1String("<!")) || rest.startsWith(QLatin1String("<?"))) {
            skip_past(QLatin1String(">"), 2);
            return true;
        }
        const bool closing = rest.startsWith(QLatin1String("</"));
        qsizetype end = at_ + (closing ? 2 : 1);
        const qsizetype name_start = end;
        while (end < text_.size() && text_[end].unicode() < 0x80 &&
               (text_[end].isLetterOrNumber() || text_[end] == QLatin1Char('-')))
            ++end;
        if (end == name_start)
            return false;
        const QStringView name = text_.mid(name_start, end - name_start);
        // Past the attributes, whose quoted values may hold a '>'.
        QChar quote;
        bool self_closing = false;
        for (; end < text_.size(); ++end) {
            const QChar c = text_[end];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
            self_closing = c == QLatin1Char('/');
        }
        at_ = end + 1;
        const quint64 key = name_key(name);
        const unsigned kind = element_kind(key);
        if (closing) {
            close(key, kind);
        } else {
            open(key, kind, self_closing);
            if (kind & raw_text)
                skip_raw_text(name);
        }
        return true;
    }

    void skip_past(QLatin1String end, qsizetype from)
    {
        const qsizetype found = text_.indexOf(end, at_ + from);
        at_ = found < 0 ? text_.size() : found + end.size();
    }

    void skip_raw_text(QStringView name)
    {
        const QString end = QLatin1String("</") + name.toString();
        const qsizetype found = text_.indexOf(end, at_, Qt::CaseInsensitive);
        at_ = found < 0 ? text_.size() : found;
    }

    void open(quint64 key, unsigned kind, bool self_closing)
    {
        if (kind & (block | line_break)) {
            end_run();
            ++cost_.blocks;
        }
        if ((kind & block) && !open_.empty() && (open_.back().kind & paragraph))
            pop();
        // An item, a row or a cell ends the one before it, within its list or table.
        if (kind & item)
            close_within(item, list);
        else if (kind & term)
            close_within(term, term_list);
        else if (kind & row)
            close_within(row, table);
        else if (kind & cell)
            close_within(cell, row | table);
        else if (kind & option)
            close_within(option, select);
        if (kind & cell)
            cost_.table_cells += qint64(1) << std::clamp(tables_ - 1, 0, help_table_depth_limit);
        if (self_closing || (kind & empty))
            return;
        open_.push_back({key, kind});
        cost_.nesting += qint64(open_.size());
        if (kind & table)
            cost_.table_depth = std::max(cost_.table_depth, ++tables_);
        if (kind & preformatted)
            ++preformatted_;
    }

    // Closes the innermost open element of a kind in \a ended, unless one of a kind in \a bounds is nearer.
    // Qt's parser walks up the open elements as this does, so the walk is part of the nesting's cost: an
    // end tag without its element under thousands of open ones costs thousands of steps.
    void close_within(unsigned ended, unsigned bounds)
    {
        for (auto i = open_.size(); i-- > 0;) {
            ++cost_.nesting;
            if (open_[i].kind & bounds)
                return;
            if (open_[i].kind & ended) {
                while (open_.size() > i)
                    pop();
                return;
            }
        }
    }

    // An end tag closes its element and all those opened in it; one without an open element is ignored.
    void close(quint64 key, unsigned kind)
    {
        if (kind & block)
            end_run();
        for (auto i = open_.size(); i-- > 0;) {
            ++cost_.nesting;
            if (open_[i].key == key) {
                while (open_.size() > i)
                    pop();
                return;
            }
        }
    }

    void pop()
    {
        if (open_.back().kind & table)
            --tables_;
        if (open_.back().kind & preformatted)
            --preformatted_;
        open_.pop_back();
    }

    struct Open_element
    {
        quint64 key;
        unsigned kind;
    };

    QStringView text_;
    qsizetype at_ = 0;
    qint64 run_ = 0;
    int tables_ = 0;
    int preformatted_ = 0;
    std::vector<Open_element> open_;
    Help_page_cost cost_;
};

} // namespace

Help_page_cost measure_help_page(QStringView text, bool html)
{
    return Page_scanner(text).scan(html);
}

QString help_page_refusal(const Help_page_cost& cost)
{
    if (!over_bounds(cost))
        return QString();
    if (cost.table_depth > help_table_depth_limit)
        return QStringLiteral("its tables are nested more than %1 deep, which would take the layout minutes "
                              "(each level doubles the time)")
            .arg(help_table_depth_limit);
    if (cost.nesting > help_nesting_limit)
        return QStringLiteral("its elements are nested too deeply for the layout (the depths of its elements "
                              "add up to more than %1)")
            .arg(help_nesting_limit);
    if (cost.table_cells > help_table_cell_limit)
        return QStringLiteral("its tables have more than %1 cells, counting a cell twice for each table "
                              "around its own")
            .arg(help_table_cell_limit);
    if (cost.blocks > help_block_limit)
        return QStringLiteral("it has more than the %1 paragraphs, cells and line breaks a page may have")
            .arg(help_block_limit);
    if (cost.characters > help_text_limit)
        return QStringLiteral("it has more than the %1 characters of text a page may have").arg(help_text_limit);
    if (cost.run_cost > help_run_cost_limit)
        return QStringLiteral("its text has runs without a space too long to break into lines (one of %1 "
                              "characters or more)")
            .arg(cost.longest_run);
    return QString();
}

QString binary_refusal(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\f' && u != u'\r')
            return QStringLiteral("it is a binary file, not text or HTML");
    }
    return QString();
}

QString quoted_name(const QString& name, qsizetype length)
{
    if (name.size() <= length)
        return name;
    return name.left(length) + QChar(0x2026);
}

} // namespace internal
} // namespace ZARN
