/*
 * Words a failed export: path and cause fill one resource text, and where an earlier file stood,
 * that finished sentence becomes the argument of a second text.
 */
#include "ui/export/ExportFailure.h"

#include "shared/modMainTexts.h"
#include "ui/print/ReportTexts.h"

#include <QDir>

namespace ExportFailure {

namespace {
constexpr int kFileNotWritten = 19774; // "The file ~1 could not be written: ~2"
} // namespace

QString Text(const QString &path, const QString &cause, bool earlierFile)
{
    const QString failure =
        modMain::LoadResText(kFileNotWritten, QDir::toNativeSeparators(path), cause.trimmed());
    return earlierFile ? modMain::LoadResText(ReportTexts::kEarlierFileKept, failure) : failure;
}

} // namespace ExportFailure
