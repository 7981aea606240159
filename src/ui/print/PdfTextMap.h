#pragma once
// The text a PDF file's pages give back (to a search, a copy, pdftotext) is
// what each embedded font's text map (its ToUnicode CMap) names for the
// glyphs drawn. Qt's PDF writer builds that map backwards from the font's
// character map and keeps the lowest code point of a glyph that several
// share: the CJK fonts draw a Kangxi radical and its ideograph with one glyph,
// so 日 reads back as the radical ⽇, ～ as 〜, ・ as U+2027, a blank as a tab.
// The map is mended after the file is written: every code point is given the
// one of its glyph that this program draws (its own texts and the instrument's
// Shift_JIS texts). The page surface does it for every PDF file it finishes.

#include <QString>

namespace PdfTextMap {

// The code point that a text map entry naming `mapped` stands for in what
// this program draws: `mapped` itself unless it is one that shares its glyph
// with another in the page fonts and that the program never draws (a Kangxi
// or CJK supplement radical, a compatibility form).
char32_t DrawnCodePoint(char32_t mapped);

// Rewrites the text maps of the PDF file in place (through a file beside it,
// renamed over it) with every code point given as DrawnCodePoint gives it.
// A file whose maps need nothing is left untouched. False with the cause in
// *error when the file could not be read or written.
bool Mend(const QString &path, QString *error = nullptr);

} // namespace PdfTextMap
