#include "download/FramDump.h"

#include "download/DownloadPanelState.h"
#include "download/LogStoreSequence.h"
#include "link/LinkTexts.h"
#include "link/uclZnif.h"
#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/SystemWords.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace FramDump {

namespace {

constexpr int TextCaption = 6019;      // "FRAM Dump List"
constexpr int TextLabel = 5445;        // "Data download now"
constexpr int TextInfoStart = 5463;    // "Dump List Download (~1) Start."
constexpr int TextInfoFinished = 5464; // "Dump List Download (~1) Finished."
constexpr int TextLogStarted = 5569;   // "--- Dump List Download Started. ---(~1)"
constexpr int TextLogFinished = 5570;  // "--- Dump List Download Finished. ---(~1[Time = ~2])~c"
constexpr int TextCancelled = 5462;    // "Communication Canceled."
constexpr int TextFailed = 5466;       // "Data Download Failed.~c"
// Bytes at the end of a listing that hold its closing lines.
constexpr qint64 TailBytes = 64;

// The listing is either the old one or the complete new one, never
// something in between.
bool replaceListing(const QString &source, const QString &target, QString *error)
{
    QString reason;
    if (AtomicFile::Replace(source, target, &reason))
        return true;
    *error = modMain::LoadResText(CauseTexts::kNotReplaced, target, reason);
    return false;
}

// The link writes the listing here; the name is reserved in the listing's own
// folder, so the final rename never crosses file systems.
bool reserveTemporary(QTemporaryFile &file, const QString &listing, QString *error)
{
    file.setFileTemplate(listing + QStringLiteral(".XXXXXX.part"));
    if (!file.open()) {
        *error = modMain::LoadResText(CauseTexts::kNoListingBeside, listing, SystemWords::OfFile(file));
        return false;
    }
    file.close();
    return true;
}

// A listing is whole when it ends with its total-time line: a disk that
// filled up while the link wrote it cut that line off, and such a listing
// must not take the place of the last good one. The failure names the
// listing asked for (`listing`), not the temporary file at path, which is
// gone by the time anyone reads it.
bool listingComplete(const QString &path, const QString &listing, QString *error)
{
    static const QRegularExpression tail(
        QStringLiteral("\r\n;\tTotal Download Time = \\d+:\\d\\d:\\d\\d\r\n$"));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() > TailBytes && file.seek(file.size() - TailBytes) &&
        tail.match(QString::fromLatin1(file.read(TailBytes))).hasMatch())
        return true;
    *error = modMain::LoadResText(CauseTexts::kListingCut, listing);
    return false;
}

} // namespace

QString ListingPath(const QString &folder)
{
    if (folder.isEmpty())
        return ListingName;
    return folder.endsWith(QLatin1Char('/')) ? folder + ListingName : folder + QLatin1Char('/') + ListingName;
}

Result DumpFram(uclZnif &link, const QString &folder, const DownloadRoad::Hooks &hooks)
{
    Result result;
    DownloadPanelState::RunState = DownloadPanelState::RunTransfer;
    if (hooks.showProgress)
        hooks.showProgress(modMain::LoadResText(TextCaption));
    if (hooks.progressLabel)
        hooks.progressLabel(modMain::LoadResText(TextLabel));
    // The start and finish lines carry no argument: their parentheses stay empty.
    hooks.Info(modMain::LoadResText(TextInfoStart), Severity::AutoStart);
    QElapsedTimer clock;
    clock.start();
    hooks.CommLog(modMain::LoadResText(TextLogStarted, {modMain::NowText()}));

    const QString listing = ListingPath(folder);
    QTemporaryFile part;
    if (reserveTemporary(part, listing, &result.error)) {
        if (link.GetRomDump2(part.fileName(), listing)) {
            if (listingComplete(part.fileName(), listing, &result.error) &&
                replaceListing(part.fileName(), listing, &result.error))
                result.outcome = Result::Completed;
        } else if (link.Cancel() || (hooks.cancelled && hooks.cancelled())) {
            result.outcome = Result::Cancelled;
        } else {
            result.error = link.DumpFailure().isEmpty() ? modMain::LoadResText(CauseTexts::kDumpIncomplete)
                                                        : link.DumpFailure();
        }
    }
    // Whatever the outcome, the temporary listing goes with `part`: a dump
    // that did not complete leaves the listing folder as it found it.

    hooks.CommLog(
        modMain::LoadResText(TextLogFinished, {modMain::NowText(), modMain::ElapsedText(clock.elapsed())}));
    if (hooks.closeProgress)
        hooks.closeProgress();
    DownloadPanelState::RunState = DownloadPanelState::RunIdle;
    hooks.Info(modMain::LoadResText(TextInfoFinished), Severity::AutoStart);
    if (result.outcome == Result::Cancelled) {
        hooks.Info(modMain::LoadResText(TextCancelled), Severity::Cancelled);
    } else if (result.outcome == Result::Failed) {
        hooks.Info(modMain::LoadResText(TextFailed), Severity::Failure);
        hooks.CommLog(result.error);
    }
    return result;
}

} // namespace FramDump
