#pragma once
// The instrument's station and user lists without a window: one rule per list
// for what typing may enter, one judgement of a name for both lists (its
// cell's colour, and the check before export and OK), the leading-blank
// counter, and the list file written and read.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace NameListRules {

inline constexpr int kEntries = 128;
inline constexpr int kNameLength = 16;

enum class List { Station, User };

// The name as typing enters it: user names in capitals.
QString Normalized(List list, const QString &name);
// What typing may enter: at most 16 characters; a station name any printable
// ASCII character, a user name capitals, digits, blank, "-", "*" and "_".
bool IsValidName(List list, const QString &name);
// The judgement of a name in either list, whichever way it came (typed,
// imported or read from the instrument): at most 16 characters, each a
// printable ASCII character, symbols and apostrophe included. Its cell is
// painted red otherwise, and the list goes nowhere until it is corrected. The
// user list's narrower typing is a help for the keyboard, not a limit of the
// instrument.
bool IsValidEntry(const QString &name);
// A key typed into a name: passes (with its letter upper-cased for the user
// list into *key) when it is one the list allows or Backspace, and the name
// has room for it.
bool AcceptKey(List list, int &key, int currentLength);

// "(Left space n)": the blanks before the first other character.
QString LeftSpaceText(const QString &name);

// The list file: one line per entry "number<separator>name" with CR LF, a
// name quoted (quotes doubled) when it holds the separator or a quote; the
// file begins with a UTF-8 byte-order mark.
QByteArray ExportBytes(const QStringList &names, QChar separator);

// Reads a list file's text (UTF-8, or Latin-1 when it is not valid UTF-8):
// the names of up to 128 lines, in file order. A line splits at the
// separator and at TAB, runs of them and those at either end giving no empty
// field; the first field is the entry number (not used) and the name is the
// fields after it joined by the separator, so "1,A,,B" gives "A,B" and a line
// of one field an empty name. A name quoted as the list's own export writes
// it (the whole rest of the line in quotes, quotes doubled, and the name one
// the export quotes: it holds the separator or a quote) is taken whole
// without them; any other quote is a character of the name. A name comes in as the file gives it, too long,
// in lower case or with any character included: the list judges it (IsValidEntry), and the operator corrects
// it before the list can be written anywhere.
QStringList ParseImport(const QByteArray &bytes, QChar separator);
// The name of one line of a list file, as ParseImport reads it.
QString ImportedName(const QString &line, QChar separator);

// A line longer than this is read this far (its name is far too long anyway)
// and the rest of it passed over, so a file that is not a list costs little.
inline constexpr int kMaxLineBytes = 1024;

struct Import {
    QStringList names; // the names of the lines read whole, in file order
    QString error;     // why the file could not be read on; empty when it could
};

// Reads the lines of an open list file, at most 128: a read that fails, even
// before its first line, keeps the names of the lines read whole before it
// and says why in `error`.
Import ReadImport(QIODevice &file, QChar separator);

} // namespace NameListRules
