#pragma once
// The program password that guards deleting stored logs and history rows.
// It is kept only as a salted hash (modSettings::ProgramPassword) in memory
// and in the settings file; letter case never matters, so the hash is taken
// of the upper-cased password. Files of older releases hold the password
// scrambled; the reader turns such a value into a hash.

#include <QString>

namespace modMain {
// One pass of the older files' scramble: two characters per character, at and
// above the base character "A". The stored form applied it twice.
QString EncodeSettingText(const QString &text);
// The inverse of one pass; a last character without a partner is ignored.
// Pairs that give no character code (below 0 or above 0xFFFF) make *ok false.
QString DecodeSettingText(const QString &text, bool *ok = nullptr);
} // namespace modMain

namespace modPassword {
// The stored form of a password: "PBKDF2-SHA256$<iterations>$<salt>$<hash>"
// (salt and hash in hexadecimal) over the upper-cased password.
QString HashPassword(const QString &password);
// The largest iteration count a stored hash may name: a hand-edited huge
// count would otherwise make every password check hang.
inline constexpr int MaxIterations = 100000;
// True when the text has the stored form (as opposed to an older scramble)
// with an iteration count from 1 to MaxIterations.
bool IsPasswordHash(const QString &stored);
// True when the text claims the stored form (its scheme name), sound or not.
bool HasHashScheme(const QString &stored);
// True when the entry, letter case aside, is the password behind `stored`.
bool PasswordMatches(const QString &entry, const QString &stored);
// Against the program password in force.
bool IsProgramPassword(const QString &entry);
// Makes `password` the program password (held as its hash).
void SetProgramPassword(const QString &password);
// The default setting of the password, used only while none was ever set:
// it depends on the table in force (text 101).
QString DefaultProgramPassword();
// Gives the program password its default when it has none yet.
void ApplyDefaultPassword();
} // namespace modPassword
