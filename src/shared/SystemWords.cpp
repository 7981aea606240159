/*
 * Words a system error for the operator by way of its number. A bare number goes straight to the
 * table of worded errors. A failed file carries only text, so that text is compared with the words
 * of one number after another until one fits, and the number found is then worded like a bare one.
 * Both routes therefore give the same sentence for the same error.
 */
#include "shared/SystemWords.h"

#include "shared/CauseTexts.h"
#include "shared/modMainTexts.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <locale.h>
#include <string.h>

namespace SystemWords {

namespace {

// The errors the text table words, with their texts.
struct Worded {
    int error;
    int text;
};
constexpr Worded kWorded[] = {
    {ENOSPC, CauseTexts::kNoSpace},
    {EROFS, CauseTexts::kReadOnlyFileSystem},
    {EACCES, CauseTexts::kPermissionDenied},
    {EPERM, CauseTexts::kNotPermitted},
    {EIO, CauseTexts::kInputOutputError},
    {EDQUOT, CauseTexts::kQuotaExceeded},
    {EFBIG, CauseTexts::kFileTooLarge},
    {ENOENT, CauseTexts::kNoSuchFile},
    {ENOTDIR, CauseTexts::kNotAFolder},
    {EISDIR, CauseTexts::kIsAFolder},
    {ENOLCK, CauseTexts::kNoLocks},
    {ENOTCONN, CauseTexts::kNotConnected},
    {EEXIST, CauseTexts::kExists},
    {ENAMETOOLONG, CauseTexts::kNameTooLong},
    {ELOOP, CauseTexts::kTooManyLinkLevels},
    {EBUSY, CauseTexts::kBusy},
    {ETXTBSY, CauseTexts::kFileBusy},
    {EMFILE, CauseTexts::kTooManyOpenFiles},
    {ENFILE, CauseTexts::kTooManyOpenFilesInSystem},
    {ENOMEM, CauseTexts::kNoMemory},
    {ESTALE, CauseTexts::kStaleHandle},
    {EAGAIN, CauseTexts::kTemporarilyUnavailable},
    {ENXIO, CauseTexts::kNoDeviceOrAddress},
    {ENODEV, CauseTexts::kNoDevice},
    {ETIMEDOUT, CauseTexts::kTimedOut},
    {EINVAL, CauseTexts::kInvalidArgument},
    {EBADF, CauseTexts::kBadDescriptor},
    {EINTR, CauseTexts::kInterrupted},
    {EXDEV, CauseTexts::kCrossDevice},
    {ENOTEMPTY, CauseTexts::kFolderNotEmpty},
    {EMLINK, CauseTexts::kTooManyLinks},
    {EOPNOTSUPP, CauseTexts::kNotSupported},
    {EDEADLK, CauseTexts::kDeadlockAvoided},
    {EOVERFLOW, CauseTexts::kValueTooLarge},
    {ENOSYS, CauseTexts::kNotImplemented},
    {ECONNRESET, CauseTexts::kConnectionReset},
};

// The highest error number looked for behind a file's words.
constexpr int kLastError = 200;

locale_t cLocale()
{
    // Created on the first call and kept for the life of the process, since later calls go on
    // using the same locale object.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// The words Qt gives for an error number: its own for a few, translated
// where a translation of Qt is loaded, else the system's in the process
// locale.
bool qtWordsAre(int error, const QString &words)
{
    const QString english = InEnglish(error);
    char buffer[256];
    // The result of strerror_r is used rather than buffer, because the GNU form may return a
    // constant text and leave buffer unwritten.
    return words == english || words == QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer)) ||
           words == QCoreApplication::translate("QIODevice", english.toLatin1().constData());
}

// The failures Qt words itself, with no number behind, and the error each
// one is.
struct QtWorded {
    // Translation context the words are looked up under; with a different one the translated text
    // would not be found.
    const char *context;
    const char *words;
    int error;
};
constexpr QtWorded kQtWorded[] = {
    {"QIODevice", "file to open is a directory", EISDIR},
    {"QFile", "Destination file exists", EEXIST},
    {"QFile", "The source file does not exist.", ENOENT},
};

} // namespace

QString InEnglish(int error)
{
    return QString::fromLatin1(::strerror_l(error, cLocale()));
}

QString Of(int error)
{
    // Must come before the lookups, as the C library has words for 0 too, and they would read as a
    // cause.
    if (error == 0)
        return QString();
    const auto worded =
        std::find_if(std::begin(kWorded), std::end(kWorded), [error](const Worded &w) { return w.error == error; });
    if (worded != std::end(kWorded))
        return modMain::LoadResText(worded->text);
    // EPIPE, for example, has no row in the table: English texts give "Broken pipe", the others a
    // sentence with its number, 32.
    if (modMain::CurrentTextLanguage() == modMain::TextLanguage::English)
        return InEnglish(error);
    return modMain::LoadResText(CauseTexts::kOtherSystemError, error);
}

QString OfFile(const QIODevice &file)
{
    const QString words = file.errorString();
    // Starts at 1 because a match on 0 would make Of return an empty text. On Linux "No space left
    // on device" matches at 28, which Of words as kNoSpace.
    for (int error = 1; error <= kLastError; ++error)
        if (qtWordsAre(error, words))
            return Of(error);
    for (const QtWorded &q : kQtWorded)
        if (words == QLatin1String(q.words) || words == QCoreApplication::translate(q.context, q.words))
            return Of(q.error);
    // A folder where a file was asked for, whatever words Qt gave.
    const auto *onDisk = qobject_cast<const QFileDevice *>(&file);
    // The disk is asked only after a failed open, so a later read or write error is not put down
    // to a folder.
    if (onDisk && onDisk->error() == QFileDevice::OpenError && QFileInfo(onDisk->fileName()).isDir())
        return Of(EISDIR);
    return modMain::LoadResText(CauseTexts::kNoReasonGiven);
}

} // namespace SystemWords
