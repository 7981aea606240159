#include "download/DownloadRoad.h"

#include "download/DownloadPanelState.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/ImageUnreadFile.h"
#include "shared/LogDatabase.h"
#include "shared/SystemWords.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace DownloadRoad {

namespace {

// Texts of the instrument information read.
constexpr int kInfoStart = 5414; // "MORVEX Instrument Information Download."
constexpr int kInfoComplete = 5415;
constexpr int kInfoFailed = 5416;
constexpr int kInfoNoResponse = 5417;
constexpr int kCancelled = 5462; // "Communication Canceled."
// "Nothing was downloaded: another operation is using the link to MORVEX, so
// nothing was sent. Download again when that operation has finished." The
// same words as the download commands refused before the read starts.
constexpr int kInfoNotSentBusy = 20042;
constexpr int kBadClock = 5590;
constexpr int kLogInfoStart = 5517;
constexpr int kLogInfoFinished = 5519;
constexpr int kLogInfoFailLine = 5520;
constexpr int kLogInfoFailed = 5521;
constexpr int kLogInfoNoResponse = 5522;
constexpr int kLogCancelled = 5589;
// Texts of the log download.
constexpr int kLogsNoResponse = 5422; // "MORVEX No Response. Check Port,Cable And Power.~c"
constexpr int kLogsStart = 5465;      // "MORVEX Log Data Download"
constexpr int kLogsFailed = 5466;     // "Data Download Failed.~c"
constexpr int kBlocksFailed = 5481;   // "Memory Blocks Whose Read Failed: ~1~c"
// "Memory Blocks Not Read Because Of The Failure: ~1~c": what else a
// failure left out of the image (the rest of each failed transfer, blocks
// never asked for), so the failed blocks are never taken for all that is
// missing. Never a block read good: that one is in the image.
constexpr int kBlocksNotDownloaded = 20072;
// Before the store of the part that came over: "The Transfer From MORVEX Has
// Ended. The Logs Of The Part Downloaded Are Stored Now." The kinds' own
// lines that follow speak of downloading.
constexpr int kStoringPartDownloaded = 20073;
constexpr int kLogIntervalStart = 5523;
constexpr int kLogLogsNoResponse = 5528;
constexpr int kDownloadCaption = 6056; // "Download"
// Texts of the image import.
constexpr int kImportNotImage = 5477;
constexpr int kImportCopyFailed = 5478;
// "~1 Was Left By A Download That Could Not Read Every Block Of MORVEX: Logs
// On The Blocks Not Read Are Not Stored."
constexpr int kImportCutImage = 20180;
// "The List Of Blocks Not Read Beside ~1 (~2) Cannot Be Used: ~3. Nothing
// Was Stored: ..."
constexpr int kImportSideDamaged = 20181;

// The reply head of the instrument's clock read: a failure there means the
// instrument's clock holds no readable date.
const QString kClockReply = QStringLiteral("HC,R");

void info(const Hooks &hooks, int number, Severity severity, const QVariantList &args = {})
{
    hooks.Info(modMain::LoadResText(number, args), severity);
}

LogStore::Options storeOptions(const Hooks &hooks, const QString &modelName)
{
    LogStore::Options o;
    o.modelName = modelName;
    o.hiddenMode = hooks.hiddenMode;
    o.databasePath = hooks.databasePath;
    static_cast<LineSink &>(o) = hooks;
    return o;
}

// Before a store into the database: a check of the database after the start
// that has not answered is waited for, and said. False, with the cause said
// and put into notStored, when nothing may be stored: the program let go of
// the database meanwhile, or it is ending. Nothing is lost then: the image
// stays where it is and the instrument keeps its logs.
struct WaitTexts {
    int waiting, answered, letGo, ending;
};
constexpr WaitTexts kLogsWait{kStoreWaitsForCheckText, kCheckAnsweredText, kNotStoredLetGoText,
                              kNotStoredEndingText};
constexpr WaitTexts kResultsWait{kResultsWaitForCheckText, kResultsCheckAnsweredText,
                                 kResultsNotStoredLetGoText, kResultsNotStoredEndingText};

// The program is ending (its end chosen during a wait of this run, or
// otherwise): nothing more is asked of the instrument.
bool programEnding(const Hooks &hooks)
{
    return (hooks.endedInWait && *hooks.endedInWait) || (hooks.ending && hooks.ending());
}

bool waitForCheck(const Hooks &hooks, const WaitTexts &texts, LogStore::Result *notStored)
{
    const QString path = hooks.databasePath;
    const bool letGoBefore = hooks.databaseLetGo && *hooks.databaseLetGo;
    if (!letGoBefore && (path.isEmpty() || !LogDatabase::WritesHeld(path)))
        return true;
    DatabaseCheckWait::Outcome outcome = DatabaseCheckWait::Outcome::LetGo;
    if (!letGoBefore) {
        // One line that follows the wait as the window does, from the same
        // state at the same moment: the check's progress, or another
        // program holding the file. The communication log has each change
        // of what is waited for.
        DatabaseCheckWait::State shown = DatabaseCheckWait::Now();
        QString line = DatabaseCheckWait::Words(texts.waiting, shown, path);
        hooks.Info(line, Severity::Progress);
        hooks.CommLog(QStringLiteral("--- ") + line + QStringLiteral(" ---"));
        const auto changed = [&](const DatabaseCheckWait::State &now) {
            const QString again = DatabaseCheckWait::Words(texts.waiting, now, path);
            if (again == line)
                return;
            if (hooks.infoAgain)
                hooks.infoAgain(line, again, Severity::Progress);
            if (now.heldElsewhere != shown.heldElsewhere)
                hooks.CommLog(QStringLiteral("--- ") + again + QStringLiteral(" ---"));
            line = again;
            shown = now;
        };
        outcome = hooks.waitForCheck ? hooks.waitForCheck(path, texts.waiting, changed)
                                     : DatabaseCheckWait::Wait(path, {changed, hooks.ending});
        if (outcome == DatabaseCheckWait::Outcome::LetGo && hooks.databaseLetGo)
            *hooks.databaseLetGo = true;
    }
    QString said;
    switch (outcome) {
    case DatabaseCheckWait::Outcome::Free:
        said = modMain::LoadResText(texts.answered);
        hooks.Info(said, Severity::Progress);
        hooks.CommLog(QStringLiteral("--- ") + said + QStringLiteral(" ---"));
        return true;
    case DatabaseCheckWait::Outcome::LetGo:
        said = DatabaseCheckWait::LetGoWords(texts.letGo, path);
        break;
    case DatabaseCheckWait::Outcome::Ending:
        said = modMain::LoadResText(texts.ending);
        if (hooks.endedInWait)
            *hooks.endedInWait = true;
        break;
    }
    hooks.Info(said, Severity::Failure);
    hooks.CommLog(QStringLiteral("--- ") + said.trimmed() + QStringLiteral(" ---"));
    if (notStored) {
        *notStored = LogStore::Result();
        notStored->committed = false;
        notStored->databaseError = said.trimmed();
    }
    return false;
}

// The file the image is downloaded into before it replaces the image file:
// a download that fails or is cancelled leaves the image of the last good
// download (or import) where it was.
QString partialImagePath(const QString &imagePath)
{
    return imagePath + QStringLiteral(".download");
}

bool operatorCancelled(const uclZnif &link, const Hooks &hooks)
{
    return (hooks.cancelled && hooks.cancelled()) || (link.Cancel() && !link.BinaryRetry());
}

QString blockName(int block)
{
    return QString::number(block, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString blockList(const QList<int> &blocks)
{
    QStringList names;
    for (const int b : blocks)
        names << blockName(b);
    return names.join(QStringLiteral(", "));
}

// "0133-023F, 0278": each span by its first and last block.
QString spanList(const QList<uclZnif::BlockSpan> &spans)
{
    QStringList names;
    for (const uclZnif::BlockSpan &s : spans)
        names << (s.first == s.last ? blockName(s.first)
                                    : blockName(s.first) + QLatin1Char('-') + blockName(s.last));
    return names.join(QStringLiteral(", "));
}

// The image bytes that the unread blocks cover, for the store sequence, with
// the areas the download never came to (blank, yet not known to be empty).
QList<LogStore::ByteSpan> unreadBytes(const uclZnif &link)
{
    QList<LogStore::ByteSpan> spans;
    for (const QList<uclZnif::BlockSpan> *list : {&link.UnreadBlocks(), &link.NotReachedBlocks()})
        for (const uclZnif::BlockSpan &b : *list)
            spans.append(
                {qint64(b.first) * uclZnif::ImageBlockSize, qint64(b.last + 1) * uclZnif::ImageBlockSize});
    return spans;
}

} // namespace

bool SwitchOffCut(uclZnif &link, const LineSink &sink)
{
    if (!link.InstrumentGone())
        return false;
    const QString text =
        modMain::LoadResText(link.StoppedAsChanged() ? kSwitchOffNotSentText : kSwitchOffUnknownText);
    sink.Info(text, Severity::Failure);
    sink.CommLog(QStringLiteral("--- ") + text + QStringLiteral(" ---"));
    return true;
}

bool SwitchOffFailed(uclZnif &link, const LineSink &sink)
{
    if (SwitchOffCut(link, sink))
        return true;
    const uclZnif::WriteReach reach = link.LastWriteReach();
    const int number = reach == uclZnif::WriteReach::Refused       ? kSwitchOffRefusedText
                       : reach == uclZnif::WriteReach::NothingSent ? kSwitchOffNotSentText
                                                                   : kSwitchOffUnansweredText;
    const QString text = modMain::LoadResText(number);
    sink.Info(text, Severity::Failure);
    sink.CommLog(QStringLiteral("--- ") + text + QStringLiteral(" ---"));
    return false;
}

bool DownloadInstrumentInfo(uclZnif &link, clsInstrument &instrument, const Hooks &hooks)
{
    if (!link.Connected()) {
        info(hooks, kInfoNoResponse, Severity::Failure);
        hooks.CommLog(modMain::LoadResText(kLogInfoNoResponse, {modMain::NowText()}));
        return false;
    }
    // The read and its latest results go to one instrument: the one
    // connected now.
    uclZnif::OperationScope operation(link);
    info(hooks, kInfoStart, Severity::Progress);
    hooks.CommLog(modMain::LoadResText(kLogInfoStart, {modMain::NowText()}));
    QElapsedTimer clock;
    clock.start();

    if (link.GetInstrument(&instrument)) {
        instrument.setCommFlags(kFlagTrue);
        // The latest results are a bonus: their failure leaves the read good.
        link.GetLatestBumpHistory(&instrument);
        if (link.GetLatestHistory(&instrument)) {
            link.ClearFlag(&instrument);
            LogDatabase db;
            if (waitForCheck(hooks, kResultsWait, nullptr) && db.open(hooks.databasePath))
                instrument.HistoryUpdate(db);
        }
        // Ended during the wait for the check (said there): the read goes
        // no further and nothing after it asks the instrument anything.
        if (programEnding(hooks))
            return false;
        // Taken off before the results were all asked for: the read is of
        // an instrument no longer there, and the one there now is not read.
        if (link.InstrumentGone()) {
            instrument.setCommFlags(0);
            info(hooks, kInfoFailed, Severity::Failure);
            hooks.CommLog(modMain::LoadResText(kLogInfoFailed,
                                               {modMain::NowText(), modMain::ElapsedText(clock.elapsed())}));
            return false;
        }
        // Shown once the latest results are in, so the panels never show the
        // previous instrument's dates beside this one's serial number.
        if (hooks.instrumentShown)
            hooks.instrumentShown();
        info(hooks, kInfoComplete, Severity::Progress);
        hooks.CommLog(modMain::LoadResText(kLogInfoFinished,
                                           {modMain::NowText(), modMain::ElapsedText(clock.elapsed())}));
        return true;
    }

    if (link.RefusedAsBusy()) {
        // Another operation held the link: nothing was asked of the
        // instrument, and the read can simply be asked again.
        info(hooks, kInfoNotSentBusy, Severity::Failure);
        hooks.CommLog(modMain::LoadResText(kInfoNotSentBusy));
        return false;
    }
    // Taken off during the read: said before the read's failure.
    link.InstrumentGone();
    if (link.Cancel()) {
        // One harmless read puts the instrument back in step and clears the
        // cancel request before the next command.
        link.GetInstPart(QByteArrayLiteral("IN,R,"), &instrument);
        info(hooks, kCancelled, Severity::Failure);
        hooks.CommLog(modMain::LoadResText(kLogCancelled, {modMain::NowText()}));
        return false;
    }
    // Whatever the instrument had answered before, a failed read is a failure.
    info(hooks, kInfoFailed, Severity::Failure);
    hooks.CommLog(modMain::LoadResText(kLogInfoFailLine));
    if (instrument.FailLine() == kClockReply)
        info(hooks, kBadClock, Severity::Failure);
    hooks.CommLog(
        modMain::LoadResText(kLogInfoFailed, {modMain::NowText(), modMain::ElapsedText(clock.elapsed())}));
    return false;
}

LogsResult DownloadLogs(uclZnif &link, clsInstrument &instrument, const QString &imagePath,
                        bool completelyRead, const Hooks &hooks)
{
    LogsResult result;
    if (programEnding(hooks)) {
        result.outcome = LogsResult::Cancelled;
        return result;
    }
    if (!link.Connected()) {
        info(hooks, kLogsNoResponse, Severity::Failure);
        hooks.CommLog(modMain::LoadResText(kLogLogsNoResponse, {modMain::NowText()}));
        result.outcome = LogsResult::NotConnected;
        return result;
    }
    // Every block, and the read that puts the instrument back in step, go
    // to the instrument connected now.
    uclZnif::OperationScope operation(link);
    info(hooks, kLogsStart, Severity::Progress);
    hooks.CommLog(modMain::LoadResText(kLogIntervalStart, {modMain::NowText()}));
    DownloadPanelState::RunState = DownloadPanelState::RunTransfer;
    if (hooks.showProgress)
        hooks.showProgress(modMain::LoadResText(kDownloadCaption));

    const QString partial = partialImagePath(imagePath);
    QFile::remove(partial); // a leftover of an interrupted run is never resumed
    // Blocks whose read failed in an attempt before the retry: they failed
    // all the same, whatever the retry read.
    QList<int> failedEarlier;
    for (;;) {
        const bool ok = completelyRead ? link.GetBinDump(partial, 0, uclZnif::ImageLastBlock)
                                       : link.GetFastBinDump(partial);
        if (ok) {
            result.outcome = LogsResult::Downloaded;
            break;
        }
        // The operator's Cancel wins over a time-out that came with it: a
        // retry would start the transfer the operator has just stopped.
        if (operatorCancelled(link, hooks)) {
            result.outcome = LogsResult::Cancelled;
            break;
        }
        if (link.BinaryRetry() && !result.retried) {
            result.retried = true;
            failedEarlier = link.FailedBlocks();
            // What this attempt read good is not lost to a retry that fails
            // to read it again from the same instrument.
            link.KeepReadGoodForNextAttempt();
            if (hooks.progressLabel)
                hooks.progressLabel(QStringLiteral("One more time !"));
            continue;
        }
        result.outcome = LogsResult::Failed;
        break;
    }
    link.DropReadGoodKept(); // never a later download's

    // A failed download whose image was made and whose unread blocks were
    // erased in it still gives every log that lies wholly in what was read.
    // A block whose read failed when it had been read good before in the
    // attempt (a region's last block, read again) leaves nothing unread.
    const bool blocksFailed = !link.UnreadBlocks().isEmpty() || !link.FailedBlocks().isEmpty();
    const bool keepsWhatWasRead = result.outcome == LogsResult::Failed && blocksFailed &&
                                  link.UnreadBlocksErased() && CheckImageFile(partial);
    if (result.outcome == LogsResult::Failed) {
        result.failedBlocks = failedEarlier;
        for (const int b : link.FailedBlocks())
            if (!result.failedBlocks.contains(b))
                result.failedBlocks.append(b);
    }
    if (result.outcome != LogsResult::Failed || keepsWhatWasRead) {
        // Puts the instrument back in step after the transfer and clears the
        // link's cancel request; its outcome does not matter.
        link.GetInstPart(QByteArrayLiteral("IN,R,"), &instrument);
    }
    bool storeRead = false;
    // The image the store reads: MORVEX.DAT once the download lies there.
    QString storedImage = imagePath;
    if (result.outcome == LogsResult::Downloaded || keepsWhatWasRead) {
        QString why;
        // A cut image goes into MORVEX.DAT's place only with the list of
        // what it lacks beside it, so that an import of it later leaves out
        // what this store leaves out; without that list it is stored from
        // where it was downloaded and then dropped.
        bool listed = true;
        if (keepsWhatWasRead) {
            QByteArray digest;
            listed = ImageUnreadFile::DigestOfFile(partial, digest, &why) &&
                     ImageUnreadFile::WriteBefore(imagePath, digest, unreadBytes(link), &why);
            if (!listed) {
                hooks.CommLog(QStringLiteral("<<< List of blocks not read not written >>> ") +
                              ImageUnreadFile::SidePath(imagePath) + QLatin1Char(' ') + why);
                storedImage = partial;
                link.setBinDumpPath(partial);
                storeRead = true;
            }
        }
        if (listed && AtomicFile::Replace(partial, imagePath, &why)) {
            link.setBinDumpPath(imagePath); // the image lies there now, not in the side file
            storeRead = true;
            QString sideWhy;
            if (!keepsWhatWasRead && !ImageUnreadFile::RemoveAfterWhole(imagePath, &sideWhy))
                hooks.CommLog(
                    QStringLiteral("<<< List of blocks not read of an earlier image not removed >>> ") +
                    ImageUnreadFile::SidePath(imagePath) + QLatin1Char(' ') + sideWhy);
        } else if (listed) {
            hooks.CommLog(QStringLiteral("<<< Image not replaced >>> ") + imagePath + QLatin1Char(' ') + why);
            result.outcome = LogsResult::Failed;
        }
    }
    // Every block asked for was read good in one attempt or the other: the
    // image is whole, even though the download itself failed on the way.
    result.wholeImage = storeRead && link.UnreadBlocks().isEmpty() && link.NotReachedBlocks().isEmpty();
    // Taken off during the transfer: said before its failure. A download
    // that came over whole is stored all the same.
    link.InstrumentGone();
    if (result.outcome == LogsResult::Failed) {
        info(hooks, kLogsFailed, Severity::Failure);
        if (!link.DumpFailure().isEmpty())
            hooks.CommLog(QStringLiteral("<<< Download failed >>> ") + link.DumpFailure());
        if (!result.failedBlocks.isEmpty()) {
            const QString blocks = blockList(result.failedBlocks);
            info(hooks, kBlocksFailed, Severity::Failure, {blocks});
            hooks.CommLog(QStringLiteral("<<< Blocks whose read failed >>> ") + blocks);
        }
        const QList<uclZnif::BlockSpan> after = link.UnreadAfterFailure(result.failedBlocks);
        if (!after.isEmpty()) {
            const QString spans = spanList(after);
            info(hooks, kBlocksNotDownloaded, Severity::Failure, {spans});
            hooks.CommLog(QStringLiteral("<<< Blocks not read because of the failure >>> ") + spans);
        }
    }
    if (!storeRead)
        QFile::remove(partial);

    if (hooks.closeProgress)
        hooks.closeProgress();
    DownloadPanelState::RunState = DownloadPanelState::RunIdle;

    if (storeRead) {
        LogStore::Options options = storeOptions(hooks, link.ModelName());
        if (result.outcome == LogsResult::Failed) {
            options.unreadBytes = unreadBytes(link);
            options.afterCutTransfer = true;
            info(hooks, kStoringPartDownloaded, Severity::Progress);
            hooks.CommLog(QStringLiteral("--- ") + modMain::LoadResText(kStoringPartDownloaded) +
                          QStringLiteral(" ---"));
        }
        if (waitForCheck(hooks, kLogsWait, &result.store)) {
            result.storeRan = true;
            result.store = LogStore::Run(storedImage, &instrument, options);
            if (storedImage == partial)
                QFile::remove(partial);
        }
    }
    return result;
}

bool CheckImageFile(const QString &path, QString *why)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile()) {
        if (why)
            *why = modMain::LoadResText(CauseTexts::kFileMissing, path);
        return false;
    }
    if (fi.size() != ImageFileSize) {
        if (why)
            *why = modMain::LoadResText(CauseTexts::kFileWrongSize, path, QString::number(fi.size()),
                                        QString::number(ImageFileSize));
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = modMain::LoadResText(CauseTexts::kFileUnread, path, SystemWords::OfFile(f));
        return false;
    }
    return true;
}

ImportResult ImportImage(const QString &sourcePath, const QString &imagePath, clsInstrument *instrument,
                         const Hooks &hooks)
{
    ImportResult result;
    if (!CheckImageFile(sourcePath, &result.error)) {
        info(hooks, kImportNotImage, Severity::Failure, {sourcePath});
        hooks.CommLog(result.error);
        return result;
    }
    const bool inPlace =
        QFileInfo(sourcePath).canonicalFilePath() == QFileInfo(imagePath).canonicalFilePath() &&
        QFileInfo::exists(imagePath);
    // An image a cut download left carries the list of what it lacks: the
    // logs on those parts are left out as that download left them out. A
    // list that cannot be read, or that does not name this image, leaves it
    // unknown which logs are whole.
    const ImageUnreadFile::Found unread = ImageUnreadFile::ForImage(sourcePath);
    if (unread.state == ImageUnreadFile::Found::State::Damaged) {
        result.error = unread.why;
        info(hooks, kImportSideDamaged, Severity::Failure,
             {sourcePath, ImageUnreadFile::SidePath(sourcePath), unread.why});
        hooks.CommLog(QStringLiteral("<<< List of blocks not read cannot be used >>> ") +
                      ImageUnreadFile::SidePath(sourcePath) + QLatin1Char(' ') + unread.why);
        return result;
    }
    const bool cut = unread.state == ImageUnreadFile::Found::State::Cut;
    if (!inPlace) {
        // Copied through a temporary file: a failed copy leaves the old image
        // whole. A cut image's list goes beside the copy before the copy does.
        QFile source(sourcePath);
        bool copied = source.open(QIODevice::ReadOnly);
        QString why = SystemWords::OfFile(source);
        if (copied) {
            const QByteArray bytes = source.readAll();
            copied = bytes.size() == ImageFileSize &&
                     (!cut || ImageUnreadFile::WriteBefore(imagePath, ImageUnreadFile::Digest(bytes),
                                                           unread.spans, &why)) &&
                     AtomicFile::Write(imagePath, bytes, &why);
        }
        if (!copied) {
            result.error = why;
            info(hooks, kImportCopyFailed, Severity::Failure, {result.error});
            hooks.CommLog(result.error);
            return result;
        }
        QString sideWhy;
        if (!cut && !ImageUnreadFile::RemoveAfterWhole(imagePath, &sideWhy))
            hooks.CommLog(QStringLiteral("<<< List of blocks not read of an earlier image not removed >>> ") +
                          ImageUnreadFile::SidePath(imagePath) + QLatin1Char(' ') + sideWhy);
    }
    result.imageOk = true;
    LogStore::Options options = storeOptions(hooks, QStringLiteral("MORVEX"));
    if (cut) {
        options.unreadBytes = unread.spans;
        info(hooks, kImportCutImage, Severity::Failure, {sourcePath});
        hooks.CommLog(QStringLiteral("--- ") + modMain::LoadResText(kImportCutImage, {sourcePath}) +
                      QStringLiteral(" ---"));
    }
    if (waitForCheck(hooks, kLogsWait, &result.store))
        result.store = LogStore::Run(imagePath, instrument, options);
    return result;
}

} // namespace DownloadRoad
