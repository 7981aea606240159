/*
 * ReadPdfPages runs the pdftotext program, cuts its output into pages and takes each page's size
 * and words from it with two patterns. The words keep the order of the output, which texts() and
 * find() rely on.
 */
#pragma once
// The words of a printed PDF with their places (pdftotext -bbox), in points
// from the page's top left, and its plain text.

#include "support/PdfText.h"

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
    double centreX() const { return (xMin + xMax) / 2; }
};

struct PdfPage {
    double width = 0, height = 0;
    QList<PdfWord> words;
    QStringList texts() const
    {
        QStringList out;
        for (const PdfWord &w : words)
            out << w.text;
        return out;
    }
    // Compares whole words, so a phrase with a space has to be looked for in the joined texts().
    // The pointer is good while the page's word list is unchanged.
    const PdfWord *find(const QString &text) const
    {
        for (const PdfWord &w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    }
};

// The ampersand comes last so that nothing is decoded twice: "&amp;lt;" becomes "&lt;", whereas
// replacing it first would end in "<".
inline QString unescapeXml(QString s)
{
    s.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&apos;", "'")
        .replace("&#39;", "'");
    return s.replace("&amp;", "&");
}

// Every page of the PDF; empty when pdftotext could not read it.
inline QList<PdfPage> ReadPdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // waitForFinished also answers false when the program could not be started or takes longer
    // than 30 seconds.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfPage> pages;
    for (const QString &chunk : out.split(QStringLiteral("</page>"))) {
        const auto pm = page.match(chunk);
        // The piece after the last closing page tag holds no page and is skipped here.
        if (!pm.hasMatch())
            continue;
        PdfPage pg;
        pg.width = pm.captured(1).toDouble();
        pg.height = pm.captured(2).toDouble();
        auto it = word.globalMatch(chunk);
        while (it.hasNext()) {
            const auto m = it.next();
            pg.words.append({foldLigatures(unescapeXml(m.captured(5))), m.captured(1).toDouble(),
                             m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        pages.append(pg);
    }
    return pages;
}
