#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace korimo {

// The text layer of a PDF as a reader extracts it: pdftotext from poppler-utils, in
// the order of the page's content.
struct PdfText
{
    QString text;
    QString error; // why nothing could be read; empty when text holds the result
};

inline PdfText ReadPdfText(const QString &pdfPath)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {{},
                QStringLiteral("pdftotext is not installed: it comes with poppler-utils, which "
                               "scripts/bootstrap installs")};
    QProcess process;
    process.start(tool, {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                         pdfPath, QStringLiteral("-")});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {{},
                QStringLiteral("pdftotext failed on %1: %2")
                    .arg(pdfPath, QString::fromUtf8(process.readAllStandardError()))};
    return {QString::fromUtf8(process.readAllStandardOutput()), {}};
}

// The characters without the spaces and line breaks that the extraction puts where
// the layout suggests them.
inline QString WithoutWhitespace(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            kept.append(c);
    return kept;
}

// The pages of a PDF, counted by their page objects (not the page tree's "/Pages").
inline int PdfPageCount(const QByteArray &pdf)
{
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1)) {
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    }
    return pages;
}

} // namespace korimo
