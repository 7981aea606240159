#include "ui/export/ExportFailure.h"

#include "shared/modMainTexts.h"
#include "ui/print/ReportTexts.h"

#include <QDir>

namespace ExportFailure {

namespace {
constexpr int kFileNotWritten = 19774; // "The file ~1 could not be written: ~2"
} // namespace

QString Text(const QString &path, const QString &cause)
{
    return modMain::LoadResText(
        ReportTexts::kEarlierFileKept,
        modMain::LoadResText(kFileNotWritten, QDir::toNativeSeparators(path), cause.trimmed()));
}

} // namespace ExportFailure
