#include "ui/grid/CutText.h"

namespace CutText {

namespace {

// A letter of a script that writes blanks between its words: such a word is
// read whole ("vol" is not "v").
bool wordLetter(QChar c)
{
    if (c == QChar(0x00B0) || c == QChar(0x00B5)) // degree and micro signs start a unit
        return true;
    if (!c.isLetter())
        return false;
    const QChar::Script s = c.script();
    return s == QChar::Script_Latin || s == QChar::Script_Greek || s == QChar::Script_Cyrillic;
}

// A character that belongs to the one before it: the second half of a
// surrogate pair, a combining mark, a variation selector.
bool joinsBefore(QChar c)
{
    const QChar::Category cat = c.category();
    return c.isLowSurrogate() || cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
           cat == QChar::Mark_Enclosing;
}

} // namespace

QList<qsizetype> CutPoints(const QString &text)
{
    QList<qsizetype> points{0};
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        qsizetype end = i + 1;
        const bool point = (c == u'.' || c == u',') && i + 1 < n && text[i + 1].isDigit();
        if (c.isDigit() || point) {
            // A point or comma between two digits joins them into one number.
            while (end < n && (text[end].isDigit() || ((text[end] == u'.' || text[end] == u',') &&
                                                       end + 1 < n && text[end + 1].isDigit())))
                ++end;
        } else if (wordLetter(c)) {
            while (end < n && (wordLetter(text[end]) || text[end].isDigit()))
                ++end;
        }
        while (end < n && joinsBefore(text[end]))
            ++end;
        points.append(end);
        i = end;
    }
    return points;
}

QString Fit(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QList<qsizetype> points = CutPoints(text);
    // Longest first: the first start that fits with the mark is the one.
    for (qsizetype k = points.size() - 2; k >= 1; --k) {
        const QString start = text.left(points[k]);
        qsizetype kept = start.size();
        while (kept > 0 && start[kept - 1].isSpace())
            --kept;
        if (kept == 0)
            continue;
        const QString cut = start.left(kept) + kMark;
        if (metrics.horizontalAdvance(cut) <= width)
            return cut;
    }
    return metrics.horizontalAdvance(kMark) <= width ? QString(kMark) : QString();
}

} // namespace CutText
