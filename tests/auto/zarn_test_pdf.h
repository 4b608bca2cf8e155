// SPDX-License-Identifier: LGPL-3.0-or-later
// PDF files read the way a reader sees them, through poppler's tools (poppler-utils): how many pages, each
// page as a picture, the words on a page. A tool that is missing or fails is a Qt warning, which fails a
// test that calls zarn_test::failOnAnyWarning(), with the reason.
#ifndef ZARN_TEST_PDF_H
#define ZARN_TEST_PDF_H

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtDebug>

#include <optional>

namespace zarn_test {

/// Runs poppler's \a tool with \a args and returns its standard output; warns and returns nothing when
/// the tool is missing or fails.
inline std::optional<QString> runPoppler(const QString& tool, const QStringList& args)
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty()) {
        qWarning("%s (poppler-utils) is not installed", qPrintable(tool));
        return std::nullopt;
    }
    QProcess p;
    p.start(path, args);
    // No limit of its own: CTest's timeout bounds the whole test program, on a loaded machine too.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(tool), qPrintable(args.join(' ')),
                 qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// The number of pages of \a pdf, or -1 (with a warning) when it cannot be read.
inline int pageCount(const QString& pdf)
{
    const std::optional<QString> info = runPoppler(QStringLiteral("pdfinfo"), {pdf});
    if (!info)
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(*info);
    if (!m.hasMatch()) {
        qWarning("pdfinfo names no page count for %s", qPrintable(pdf));
        return -1;
    }
    return m.captured(1).toInt();
}

/// The pages of \a pdf in order, as RGB32 pictures of one pixel per device pixel of a printer of \a dpi
/// (at 72 dpi a pixel is a point); empty, with a warning, when it cannot be read.
inline QList<QImage> sheets(const QString& pdf, int dpi)
{
    const QString prefix = pdf + QLatin1String("-sheet");
    const QStringList args = {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix};
    if (!runPoppler(QStringLiteral("pdftoppm"), args))
        return {};
    QList<QImage> pages;
    const QDir dir = QFileInfo(pdf).dir();
    // pdftoppm numbers the files with as many digits as the last page needs, so the names sort in order.
    for (const QString& name :
         dir.entryList({QFileInfo(prefix).fileName() + QLatin1String("-*.png")}, QDir::Files, QDir::Name))
        pages << QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
    return pages;
}

/// The words on page \a sheet (from 1) of \a pdf, as a reader copies them out.
inline QStringList sheetWords(const QString& pdf, int sheet)
{
    const std::optional<QString> text =
        runPoppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(sheet), QStringLiteral("-l"), QString::number(sheet),
                    QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text)
        return {};
    return text->split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace zarn_test

#endif
