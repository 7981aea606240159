#include "shared/SystemWords.h"

#include "shared/CauseTexts.h"
#include "shared/modMainTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace SystemWords {

namespace {

// The errors the text table words, with their texts.
struct Worded {
    int error;
    int text;
};
constexpr Worded kWorded[] = {
    {ENOSPC, CauseTexts::kNoSpace},          {EROFS, CauseTexts::kReadOnlyFileSystem},
    {EACCES, CauseTexts::kPermissionDenied}, {EPERM, CauseTexts::kNotPermitted},
    {EIO, CauseTexts::kInputOutputError},    {EDQUOT, CauseTexts::kQuotaExceeded},
    {EFBIG, CauseTexts::kFileTooLarge},      {ENOENT, CauseTexts::kNoSuchFile},
};

} // namespace

QString Of(int error)
{
    if (error == 0)
        return QString();
    const auto worded =
        std::find_if(std::begin(kWorded), std::end(kWorded), [error](const Worded &w) { return w.error == error; });
    const int number = worded == std::end(kWorded) ? 0 : worded->text;
    if (number)
        return modMain::LoadResText(number);
    const QString words = QString::fromLocal8Bit(std::strerror(error));
    const bool latin = std::all_of(words.cbegin(), words.cend(), [](QChar c) { return c.unicode() < 0x80; });
    return latin == (modMain::CurrentTextLanguage() == modMain::TextLanguage::English) ? words : QString();
}

} // namespace SystemWords
