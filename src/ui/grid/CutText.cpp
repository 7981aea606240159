#include "ui/grid/CutText.h"

#include <QFontMetricsF>
#include <QtNumeric>

#include <algorithm>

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

// A decimal point or group comma, full-width ones too ("２０．９").
bool numberPoint(QChar c)
{
    return c == u'.' || c == u',' || c == QChar(0xFF0E) || c == QChar(0xFF0C);
}

bool asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The end of the run of ASCII digits from `i`.
qsizetype digitsEnd(const QString &t, qsizetype i)
{
    while (i < t.size() && asciiDigit(t[i]))
        ++i;
    return i;
}

// The end of a time written from `i` ("8:12", "8:12:07", "8:12:07 PM"), or
// `i` where none starts.
qsizetype timeEnd(const QString &t, qsizetype i)
{
    const qsizetype n = t.size();
    qsizetype end = digitsEnd(t, i);
    if (end == i)
        return i;
    int parts = 1;
    while (parts < 3 && end + 1 < n && t[end] == u':' && asciiDigit(t[end + 1])) {
        end = digitsEnd(t, end + 1);
        ++parts;
    }
    if (parts == 1)
        return i;
    // The locale's AM/PM marker, after a blank or not.
    qsizetype at = end < n && t[end].isSpace() ? end + 1 : end;
    if (at + 1 < n && (t[at] == u'A' || t[at] == u'a' || t[at] == u'P' || t[at] == u'p') &&
        (t[at + 1] == u'M' || t[at + 1] == u'm') && (at + 2 == n || !t[at + 2].isLetter()))
        end = at + 2;
    return end;
}

// The end of a date, a time or a date and time written from `i`, or `i`
// where none starts. A date is two or three runs of digits joined by "/"
// (the year or, in the program's short form, the year left out), or three
// joined by "-"; its time follows after blanks.
qsizetype dateTimeEnd(const QString &t, qsizetype i)
{
    const qsizetype n = t.size();
    qsizetype end = digitsEnd(t, i);
    if (end == i)
        return i;
    QChar separator;
    int parts = 1;
    while (parts < 3 && end + 1 < n && (t[end] == u'/' || t[end] == u'-') &&
           (parts == 1 || t[end] == separator) && asciiDigit(t[end + 1])) {
        separator = t[end];
        end = digitsEnd(t, end + 1);
        ++parts;
    }
    if (parts == 3 || (parts == 2 && separator == u'/')) {
        qsizetype time = end;
        while (time < n && t[time].isSpace())
            ++time;
        return time > end ? std::max(end, timeEnd(t, time)) : end;
    }
    return timeEnd(t, i);
}

// The end of a number from `i` (its first character a digit, or a point
// before one) with its exponent.
qsizetype numberEnd(const QString &t, qsizetype i)
{
    const qsizetype n = t.size();
    qsizetype end = i + 1;
    while (end < n && (t[end].isDigit() || (numberPoint(t[end]) && end + 1 < n && t[end + 1].isDigit())))
        ++end;
    if (end < n && (t[end] == u'E' || t[end] == u'e')) {
        qsizetype at = end + 1;
        if (at < n && (t[at] == u'+' || t[at] == u'-'))
            ++at;
        if (at < n && asciiDigit(t[at]))
            end = digitsEnd(t, at);
    }
    return end;
}

// The end of a word from its first letter at `i`: its letters, their marks
// and the digits after the first letter, a point between two of them too.
qsizetype wordEnd(const QString &t, qsizetype i)
{
    const qsizetype n = t.size();
    qsizetype end = i + 1;
    while (end < n && (wordLetter(t[end]) || t[end].isDigit() || joinsBefore(t[end]) ||
                       (numberPoint(t[end]) && t[end - 1].isDigit() && end + 1 < n && t[end + 1].isDigit())))
        ++end;
    return end;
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
        if (c.isSpace()) {
            // Blanks that start the text: no start is kept of them alone.
            while (end < n && (text[end].isSpace() || joinsBefore(text[end])))
                ++end;
            points.append(end);
            i = end;
            continue;
        }
        if (const qsizetype date = dateTimeEnd(text, i); date > i)
            end = date;
        else if (c.isDigit() || (numberPoint(c) && i + 1 < n && text[i + 1].isDigit()))
            end = numberEnd(text, i);
        else if (wordLetter(c))
            end = wordEnd(text, i);
        while (end < n && (joinsBefore(text[end]) || text[end].isSpace()))
            ++end;
        points.append(end);
        i = end;
    }
    return points;
}

Cuts::Cuts(const QString &text, const QFontMetrics &metrics)
    : m_text(text), m_metrics(metrics), m_whole(metrics.horizontalAdvance(text)),
      m_mark(metrics.horizontalAdvance(kMark))
{
}

void Cuts::measurePieces() const
{
    m_measured = true;
    // In fractions of a pixel: whole pixels per piece would add up their
    // roundings over a long text.
    const QFontMetricsF metrics(m_metrics);
    const QList<qsizetype> points = CutPoints(m_text);
    std::vector<double> sums;
    double sum = 0;
    for (qsizetype k = 1; k < points.size(); ++k) {
        const qsizetype from = points[k - 1], length = points[k] - from;
        sum += length == 1 ? metrics.horizontalAdvance(m_text[from])
                           : metrics.horizontalAdvance(m_text.mid(from, length));
        if (k + 1 == points.size() || (k == 1 && m_text[0].isSpace()))
            continue; // the whole text, and blanks alone, are no start
        m_starts.push_back(points[k]);
        sums.push_back(sum);
    }
    // Pieces measured alone may drift from the text laid out whole (a
    // character of a fallback font, say, a tenth of a pixel wider alone):
    // over a long text the drift is spread along it as the whole text's
    // width tells.
    const double scale = sum > 0 ? m_whole / sum : 1.0;
    const double mark = metrics.horizontalAdvance(kMark);
    for (const double s : sums)
        m_sums.push_back(qRound(s * scale + mark));
    m_widths.assign(m_starts.size(), -1);
}

int Cuts::keptWidth(qsizetype k) const
{
    int &w = m_widths[size_t(k)];
    if (w < 0)
        w = m_metrics.horizontalAdvance(m_text.left(m_starts[size_t(k)]) + kMark);
    return w;
}

QString Cuts::Fit(int width) const
{
    if (m_whole <= width)
        return m_text;
    if (m_mark > width)
        return QString();
    if (!m_measured)
        measurePieces();
    const qsizetype count = qsizetype(m_starts.size());
    if (count == 0)
        return QString(kMark);
    // The longest start its pieces' sum lets fit, then the measured starts
    // themselves: from there, steps growing twice as long find one start
    // that fits and one that does not, and halving between them the longest
    // that fits.
    const qsizetype guess = std::clamp<qsizetype>(
        qsizetype(std::upper_bound(m_sums.begin(), m_sums.end(), width) - m_sums.begin()) - 1, 0, count - 1);
    qsizetype fits = -1, tooWide = count; // a start known to fit (-1: none), one known not to
    if (keptWidth(guess) <= width) {
        fits = guess;
        for (qsizetype step = 1; fits + step < count; step *= 2) {
            if (keptWidth(fits + step) > width) {
                tooWide = fits + step;
                break;
            }
            fits += step;
        }
    } else {
        tooWide = guess;
        for (qsizetype step = 1; tooWide - step >= 0; step *= 2) {
            if (keptWidth(tooWide - step) <= width) {
                fits = tooWide - step;
                break;
            }
            tooWide -= step;
        }
    }
    while (tooWide - fits > 1) {
        const qsizetype middle = fits + (tooWide - fits) / 2;
        if (keptWidth(middle) <= width)
            fits = middle;
        else
            tooWide = middle;
    }
    return fits < 0 ? QString(kMark) : m_text.left(m_starts[size_t(fits)]) + kMark;
}

QString Fit(const QString &text, const QFontMetrics &metrics, int width)
{
    return Cuts(text, metrics).Fit(width);
}

} // namespace CutText
