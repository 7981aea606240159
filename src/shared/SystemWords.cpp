#include "shared/SystemWords.h"

#include "shared/CauseTexts.h"
#include "shared/modMainTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace SystemWords {

QString Of(int error)
{
    int number = 0;
    switch (error) {
    case 0:
        return QString();
    case ENOSPC:
        number = CauseTexts::kNoSpace;
        break;
    case EROFS:
        number = CauseTexts::kReadOnlyFileSystem;
        break;
    case EACCES:
        number = CauseTexts::kPermissionDenied;
        break;
    case EPERM:
        number = CauseTexts::kNotPermitted;
        break;
    case EIO:
        number = CauseTexts::kInputOutputError;
        break;
    case EDQUOT:
        number = CauseTexts::kQuotaExceeded;
        break;
    case EFBIG:
        number = CauseTexts::kFileTooLarge;
        break;
    case ENOENT:
        number = CauseTexts::kNoSuchFile;
        break;
    default:
        break;
    }
    if (number)
        return modMain::LoadResText(number);
    const QString words = QString::fromLocal8Bit(std::strerror(error));
    const bool latin = std::all_of(words.cbegin(), words.cend(), [](QChar c) { return c.unicode() < 0x80; });
    return latin == (modMain::CurrentTextLanguage() == modMain::TextLanguage::English) ? words : QString();
}

} // namespace SystemWords
