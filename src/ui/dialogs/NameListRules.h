#pragma once
// The instrument's station and user lists without a window: one rule per list
// for what a name may hold (the same for a typed key, an imported line and the
// check before OK), the leading-blank counter, and the list file written and
// read whole.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace NameListRules {

inline constexpr int kEntries = 128;
inline constexpr int kNameLength = 16;

enum class List { Station, User };

// The name as the list keeps it: user names in capitals.
QString Normalized(List list, const QString &name);
// At most 16 characters; a station name any printable ASCII character, a user
// name capitals, digits, blank, "-", "*" and "_".
bool IsValidName(List list, const QString &name);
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

struct Import {
    bool ok = false;
    QStringList names; // the names of the first lines, in file order
    int badLine = 0;   // 1-based line of the refusal
    int reason = 0;    // kReason...
};
inline constexpr int kReasonTooLong = 1;
inline constexpr int kReasonCharacter = 2;
inline constexpr int kReasonQuote = 3;

// Reads a list file (UTF-8, or Latin-1 when it is not valid UTF-8): each line
// splits once at its first separator or TAB into the entry number (not used)
// and the name; up to 128 lines are read. Every name is judged before any is
// taken, so a file with one bad name gives nothing.
Import ParseImport(List list, const QByteArray &bytes, QChar separator);

} // namespace NameListRules
