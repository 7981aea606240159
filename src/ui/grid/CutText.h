#pragma once
// How a grid writes a text that its room does not hold: its start, cut only
// between whole pieces, and a mark. A reading cut inside its number reads as
// another reading ("CO(50…" of "CO(500ppm)", "12…" of "120 ppm"), so a
// number is never split: the unit goes first, then the whole number
// ("20.9 vol%", "20.9…", "…"). Every text a grid draws in its cells and in
// its fixed rows passes through here.

#include <QChar>
#include <QFontMetrics>
#include <QList>
#include <QString>

namespace CutText {

// The mark written where a text is cut.
inline constexpr QChar kMark = QChar(0x2026);

// Where the text may be cut (lengths of the starts that may stand before the
// mark), shortest first, the empty start included: after each whole piece.
// A number (digits, with a point or comma between two digits or before
// one: ".5") is one piece;
// so is a word of Latin, Greek or Cyrillic letters with the digits that
// follow its first letter ("O2", "C6H6", "ppm", "°C"); every other
// character (a bracket, a blank, a kana or kanji) is a piece of its own.
QList<qsizetype> CutPoints(const QString &text);

// The text as written in `width` pixels of the font (measured in whole
// pixels, as the toolkit's own cut measures): whole when it fits, else the
// longest start cut at a cut point (its trailing blanks dropped) that fits
// with the mark after it, the mark alone when none does; nothing where not
// even the mark fits (a part of a mark would spill from its room and read
// as the neighbour's).
QString Fit(const QString &text, const QFontMetrics &metrics, int width);

} // namespace CutText
