#pragma once
// The text a PDF file's pages give back (to a search, a copy, pdftotext) is
// what each embedded font's text map (its ToUnicode CMap) names for the
// glyphs drawn. Qt's PDF writer builds that map backwards from the font's
// character map and keeps the lowest code point of a glyph that several
// share: the CJK fonts draw a Kangxi radical and its ideograph with one glyph,
// so 日 reads back as the radical ⽇, ～ as 〜, ・ as U+2027, a blank as a tab.
// The map is mended after the file is written: every code point is given the
// one of its glyph that this program draws (its own texts and the instrument's
// Shift_JIS texts). A print to a PDF file does it on the drawn file before
// writing it; the page surface does it for a PDF file that a printer wrote.

#include <QByteArray>
#include <QString>

namespace PdfTextMap {

// The code point that a text map entry naming `mapped` stands for in what
// this program draws: `mapped` itself unless it is one that shares its glyph
// with another in the page fonts and that the program never draws (a Kangxi
// or CJK supplement radical, a compatibility form).
char32_t DrawnCodePoint(char32_t mapped);

// What became of a PDF handed to MendBytes.
enum class Mended {
    Rewritten,    // its text maps were rewritten, and the new file reads back whole
    Unchanged,    // its text maps needed nothing
    NotRead,      // it is not a whole PDF file (cut short, damaged)
    NotRewritten, // a whole PDF file whose text maps could not be rewritten
};

// Rewrites the text maps of a PDF file held in memory with every code point
// given as DrawnCodePoint gives it. The new maps follow the file as drawn as
// an update of it (every byte drawn kept, as a PDF reader reads an edited
// file), checked through the update's own cross-references; a file whose
// cross-references are not a table is written anew whole. pdf changes only
// when Rewritten; the cause of NotRead and NotRewritten is left in *error.
Mended MendBytes(QByteArray &pdf, QString *error = nullptr);

// The same for a PDF file on disk, replaced whole when its maps changed: a
// file that cannot be read (or is not whole) is NotRead, one whose maps
// could not be rewritten or written back is NotRewritten and left as it was.
Mended Mend(const QString &path, QString *error = nullptr);

} // namespace PdfTextMap
