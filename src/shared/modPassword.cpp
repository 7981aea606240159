/*
 * Hashes and checks the program password, and holds the older reversible scramble as a separate
 * pair of functions. A check takes the salt and iteration count out of the stored text, hashes the
 * entry with them and compares the two complete texts. The password in force lives in
 * modSettings::ProgramPassword; while that is empty no entry matches, so ApplyDefaultPassword has
 * to run before the first check.
 */
#include "shared/modPassword.h"

#include "shared/modMainTexts.h"
#include "shared/modSettings.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr char16_t kScrambleBase = u'A';
// Used for new hashes only, since a check takes the count from the stored text. It must not exceed
// MaxIterations, or IsPasswordHash would refuse the hashes made here.
constexpr int kIterations = 10000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr QLatin1String kScheme("PBKDF2-SHA256");

QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    // One block of PBKDF2-HMAC-SHA256 gives the 32 bytes we keep.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The block number 1 as four big-endian bytes; the length is given because the literal begins
    // with zero bytes.
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    // Starts at 1 because the result above already counts as the first iteration.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < out.size(); ++j)
            out[j] = char(out[j] ^ u[j]);
    }
    return out;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differences of all bytes instead of stopping at the first, so the time taken
    // does not tell where two texts part.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString hashWith(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray hash = pbkdf2(password.toUpper().toUtf8(), salt, iterations);
    return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(hash.toHex())}
        .join(QLatin1Char('$'));
}
} // namespace

namespace modMain {

QString EncodeSettingText(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Adds the position to the code, then writes the low digit before the high one: "B" (66)
        // at index 1 gives 67 = 4 * 16 + 3, hence "DE".
        const int v = int(i) + text.at(i).unicode();
        out += QChar(char16_t(kScrambleBase + (v % 16)));
        out += QChar(char16_t(kScrambleBase + v / 16));
    }
    return out;
}

QString DecodeSettingText(const QString &text, bool *ok)
{
    bool good = true;
    QString out;
    for (qsizetype k = 0; k + 1 < text.size(); k += 2) {
        const int lo = text.at(k).unicode() - kScrambleBase;
        const int hi = text.at(k + 1).unicode() - kScrambleBase;
        // Undoes the example "DE" at k = 2 as 4 * 16 + 3 - 1 = 66. Only the low digit is masked,
        // as the high one exceeds 15 for codes from 256 up.
        const int code = hi * 16 + (lo & 15) - int(k / 2);
        if (code < 0 || code > 0xFFFF) {
            good = false;
            break;
        }
        out += QChar(char16_t(code));
    }
    if (ok)
        *ok = good;
    return good ? out : QString();
}

} // namespace modMain

namespace modPassword {

QString HashPassword(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills the salt as four 32-bit words, so kSaltBytes has to stay a multiple of 4 or trailing
    // bytes would be left unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    return hashWith(password, salt, kIterations);
}

bool IsPasswordHash(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const qint64 iterations = parts[1].toLongLong(&ok);
    return ok && iterations >= 1 && iterations <= MaxIterations && !parts[2].isEmpty() &&
           parts[3].size() == kHashBytes * 2;
}

bool HasHashScheme(const QString &stored)
{
    return stored.startsWith(kScheme + QLatin1Char('$'));
}

bool PasswordMatches(const QString &entry, const QString &stored)
{
    // Ensures that the four parts exist and that the count is bounded and fits the toInt below.
    if (!IsPasswordHash(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QString candidate = hashWith(entry, salt, parts[1].toInt());
    return sameBytes(candidate.toLatin1(), stored.toLatin1());
}

bool IsProgramPassword(const QString &entry)
{
    return PasswordMatches(entry, modSettings::ProgramPassword);
}

void SetProgramPassword(const QString &password)
{
    modSettings::ProgramPassword = HashPassword(password);
}

QString DefaultProgramPassword()
{
    return modMain::LoadResText(101) == QLatin1String("EN") ? QStringLiteral("zeb") : QStringLiteral("Dunoq");
}

void ApplyDefaultPassword()
{
    // A password already set, for instance by the settings file, is kept; a second call therefore
    // changes nothing.
    if (modSettings::ProgramPassword.isEmpty())
        SetProgramPassword(DefaultProgramPassword());
}

} // namespace modPassword
