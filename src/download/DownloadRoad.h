#pragma once
// The Download panel's road without its windows: reading the instrument's
// information, downloading the memory image into MORVEX.DAT (or importing an
// image file from disk) and running the store sequence on it. The panel's
// handlers call these with their information box, communication log and
// progress window as hooks, so tests drive the whole road against the
// simulator without a display.
//
// Failures are always shown as failures, in red, whether or not the
// instrument had answered anything before the step failed.

#include "download/LogStoreSequence.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/LineSink.h"

#include <QString>

#include <functional>
#include <memory>

class clsInstrument;
class uclZnif;

namespace DownloadRoad {

// The information box and the communication log (LineSink), and the windows
// the road opens.
struct Hooks : LineSink {
    // After a successful instrument read: show the instrument on the panels.
    std::function<void()> instrumentShown;
    // The progress window: opened (or re-captioned) with a caption, its label
    // set, closed.
    std::function<void(const QString &caption)> showProgress;
    std::function<void(const QString &label)> progressLabel;
    std::function<void()> closeProgress;
    // The progress window's Cancel flag: true once the operator pressed
    // Cancel. The window also raises the link's cancel request; this flag
    // survives the link clearing it at the start of its next operation, so
    // a Cancel between two attempts of the image download stops it too.
    std::function<bool()> cancelled;
    // The hidden service mode (power and setting-change lines).
    bool hiddenMode = false;
    // The log database the instrument's latest results and the logs are
    // stored into; nothing is stored while no file is there.
    QString databasePath;
    // A store that starts while the check of the database after the start
    // has not answered waits for it (said in the information box first):
    // this waits, showing what it waits for on screen (text number textNo,
    // DatabaseCheckWait::Words), telling `changed` of each change of the
    // wait's state as it shows it, and honouring the end of the program and
    // the operator's Cancel (both as Ending; `ending` and `cancelled` tell
    // which); DatabaseCheckWait::Wait without a window (and with `ending`)
    // when empty.
    std::function<DatabaseCheckWait::Outcome(
        const QString &databasePath, int textNo,
        const std::function<void(const DatabaseCheckWait::State &)> &changed)>
        waitForCheck;
    // The information line `was` said again in new words (the wait for the
    // check: its progress, or another program holding the file): in its
    // place while it is still the box's last line, else as a new line. The
    // line stays as first said when empty.
    std::function<void(const QString &was, const QString &text, Severity severity)> infoAgain;
    std::function<bool()> ending;
    // Set once a wait found that the program let go of the database: the
    // later steps of the same run (these hooks and their copies) store
    // nothing into it either, held or not.
    std::shared_ptr<bool> databaseLetGo = std::make_shared<bool>(false);
    // Set once a wait ended for the end of the program: the later steps of
    // the same run (these hooks and their copies) ask nothing more of the
    // instrument and store nothing, as when `ending` says so.
    std::shared_ptr<bool> endedInWait = std::make_shared<bool>(false);
};

// Said around a store of the logs that waits for the check of the log
// database: "The Log Database Is Being Checked For Damage (~1% Done): The
// Logs Are Stored Once The Check Has Answered.", then "The Check Of The Log
// Database Has Answered: The Logs Are Stored Now.", or, in red, that the logs
// were not stored for the database the program let go of (~1 its path) or
// for the end of the program, nothing removed from MORVEX and the memory
// image kept. The instrument's latest results say the same of themselves.
constexpr int kStoreWaitsForCheckText = 20240;
constexpr int kCheckAnsweredText = 20242;
constexpr int kNotStoredLetGoText = 20243;
constexpr int kNotStoredEndingText = 20244;
constexpr int kResultsWaitForCheckText = 20245;
constexpr int kResultsCheckAnsweredText = 20246;
constexpr int kResultsNotStoredLetGoText = 20247;
constexpr int kResultsNotStoredEndingText = 20248;
// Or that they were not stored because the operator cancelled the download
// in its progress window while the wait stood.
constexpr int kNotStoredCancelledText = 20251;
constexpr int kResultsNotStoredCancelledText = 20250;

// What is known of a switch-off (uclZnif::BodyPowerOff) that the link made
// or lost during it cut short, the link having said that the instrument is
// gone: "Whether that MORVEX was switched off is not known: its link was
// lost before it answered the switch-off." once the frame went out, or
// "That MORVEX was not switched off: the switch-off was never sent to it."
// when it was held back. False, with nothing said, when the link was
// neither made nor lost.
constexpr int kSwitchOffUnknownText = 20062;
constexpr int kSwitchOffNotSentText = 20063;
bool SwitchOffCut(uclZnif &link, const LineSink &sink);

// What is known of any switch-off that failed (other than one refused by a
// busy link, which sent nothing and says so itself): cut short as above
// (true), or with the link still up refused by the instrument ("MORVEX
// refused the switch-off: it is still on. ..."), never answered ("Whether
// MORVEX was switched off is not known: it did not answer the switch-off.
// ..."), or never sent (20063). Each tells the operator what to do.
constexpr int kSwitchOffRefusedText = 20090;
constexpr int kSwitchOffUnansweredText = 20091;
bool SwitchOffFailed(uclZnif &link, const LineSink &sink);

// Reads the instrument's identity and settings into instrument, then its
// latest bump-test and calibration results into the history board tables.
// False when no instrument is connected, the read failed or was cancelled,
// or the program is ending (its latest results not stored, said).
bool DownloadInstrumentInfo(uclZnif &link, clsInstrument &instrument, const Hooks &hooks);

struct LogsResult {
    enum Outcome { NotConnected, Downloaded, Failed, Cancelled };
    Outcome outcome = NotConnected;
    bool retried = false; // a block time-out was followed by the one retry
    // The blocks whose read failed, in either attempt (a block the link
    // could not ask for is not one of them); when set the download still
    // failed, yet the logs that do not touch the unread blocks were stored.
    QList<int> failedBlocks;
    // Every block asked for was read good in one attempt or the other (the
    // retry's failed blocks all read good before it): the image stored is
    // whole, though the download failed on the way.
    bool wholeImage = false;
    bool storeRan = false;  // the store sequence ran (after a download, whole or not)
    LogStore::Result store; // the store sequence's result after a download
    // The download and every log of the image stored.
    bool ok() const { return outcome == Downloaded && store.ok(); }
};

// Downloads the memory image into imagePath (the whole memory when
// completelyRead, else the used regions of the log areas), with one retry
// after a block time-out, under the progress window; then runs the store
// sequence. A download whose blocks failed (refused, damaged, silent after
// the retry) stays a failure, yet the image with the unread blocks erased is
// scanned and every log that does not touch them is stored. Nothing is
// stored from a download that was cancelled or could not make its image.
// While the program is ending nothing is asked of the instrument (Cancelled,
// nothing said).
LogsResult DownloadLogs(uclZnif &link, clsInstrument &instrument, const QString &imagePath,
                        bool completelyRead, const Hooks &hooks);

// A memory image file as the instrument's log memory: exactly 4 MiB.
inline constexpr qint64 ImageFileSize = 0x400000;
// False with a reason when path is missing or not an image of that size.
bool CheckImageFile(const QString &path, QString *why = nullptr);

struct ImportResult {
    bool imageOk = false; // the source was an image and lies at the image path now
    QString error;
    LogStore::Result store;
    bool ok() const { return imageOk && store.ok(); }
};

// Imports a memory image file from disk: checks it, copies it to imagePath
// (replacing the image there only once the copy is complete; a source that is
// the image path itself is used where it lies) and runs the store sequence on
// it with the instrument in its present state (null: an instrument with its
// defaults). A source that is not an image changes nothing. An image a cut
// download left (its list of the blocks not read beside it) is stored as that
// download stored it: a log on a block not read is left out; a list that
// cannot be read, or that names no image of the source's bytes, stores
// nothing and says so.
ImportResult ImportImage(const QString &sourcePath, const QString &imagePath, clsInstrument *instrument,
                         const Hooks &hooks);

} // namespace DownloadRoad
