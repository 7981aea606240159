#pragma once
// Identifier key filters and checks, dash placeholders for blank IDs, the
// apostrophe doubling of texts in SQL text, and the splitting of the log
// navigator's node keys ("<payload> <kind letter>").

#include <QString>
#include <QtGlobal>

namespace modMain {

// Backspace, blank, "*", "-", "_", digits and ASCII letters.
bool IsIdKey(int keyCode);
// Key filter of the station and user grids. Codes outside 32..126 are
// refused except backspace (8). With symbols allowed every printable
// character passes (the apostrophe only when allowed); without, blank, "-",
// "*", "_", digits and capitals pass and a lower-case letter is turned into
// its capital (keyCode changes).
bool FilterNameKey(int &keyCode, bool symbolsAllowed, bool apostropheAllowed);
// The same classes over a whole text, without upper-casing (so a lower-case
// letter fails when symbols are not allowed); true for an empty text.
bool IsValidNameText(const QString &text, bool symbolsAllowed, bool apostropheAllowed);

// Kinds of BlankToDashes: station and user IDs get 16 dashes, serial
// numbers 20, anything else "*".
QString BlankToDashes(const QString &text, int kind);

// The text ready to stand between apostrophes in SQL text: a blank text
// becomes exactly `blankCount` blanks (so a blank identifier is stored and
// searched as one text; a negative count gives none), and every apostrophe is
// doubled. Values reach SQL as bound parameters; this stays for the
// identifier texts that are built into keys and shown.
QString QuoteSqlText(const QString &text, int blankCount);

// The number before the first blank of a key; 0 for an empty text. A text
// with no blank, or a part that is not a number, gives 0 with *ok false.
qint32 NumberBeforeBlank(const QString &key, bool *ok = nullptr);
// The key without its last two characters (blank and kind letter); empty
// when the key has fewer than 3 characters.
QString DropKeySuffix(const QString &key);
// The last blank-separated word (the kind letter of a key).
QString LastWord(const QString &text);
// True when every character is "0" to "9"; true for an empty text.
bool IsAllDigits(const QString &text);

} // namespace modMain
