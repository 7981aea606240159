#pragma once
// The CAT alarm menu of a stored trend log, without any window: the captions
// of its eight items (the CAT gas's name, its ratio, and its first and second
// alarm points in %LEL, ppm and vol%) read from the log's Log_head row.

#include <QString>

#include <array>

class LogDatabase;

namespace BrowseCatMenu {

// The items' captions, in menu order: CATName, CATRatio, lel1st, lel2nd,
// ppm1st, ppm2nd, vol1st, vol2nd (their captions before the first fill).
inline constexpr int kItems = 8;
using Captions = std::array<QString, kItems>;
Captions InitialCaptions();

// The last ten characters of ten blanks and the text.
QString RightJustified10(const QString &text);

// Whether a log of this kind has the menu (interval, alarm and bar-hole trends).
bool KindHasMenu(int types);

// Fills the captions from the first Log_head row named logName. True when the
// menu is to be shown (a row with a CAT gas); false leaves the captions as
// they were, except that a row without a CAT gas empties the first one.
// A database that cannot be read gives false with the cause in *error.
// Alarm-point columns the database lacks show "*****".
bool Fill(LogDatabase &db, const QString &logName, Captions &captions, QString *error = nullptr);

} // namespace BrowseCatMenu
