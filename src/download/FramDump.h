#pragma once
// The FRAM dump for service: the instrument's 32 KiB FRAM, read page by page
// by the link, as a readable listing "DumpEF.DAT" in the program folder. The
// automatic run calls it after a good download in hidden mode; the window's
// handler calls it with its information box and progress window as hooks.
//
// The listing is written beside its final name and renamed into place only
// when every page arrived: a cancelled dump, a failed page or a listing that
// could not be written leaves no half listing behind, and an earlier listing
// stays as it was.
//
// While the dump runs, the link's DumpMessage progress texts are for the
// progress window's label (the window's link-event handling shows them), and
// the progress window's Cancel sets the link's cancel request, which ends
// the dump after the page in flight; hooks.cancelled (the window's Canceled
// flag) makes a dump that stopped count as cancelled rather than failed.

#include "download/DownloadRoad.h"

#include <QString>

class uclZnif;

namespace FramDump {

// The listing's name. Written in capitals because the automatic run renames
// it by its ".DAT" ending, matched case-sensitively on this system.
inline const QString ListingName = QStringLiteral("DumpEF.DAT");

// ListingName in folder.
QString ListingPath(const QString &folder);

struct Result {
    enum Outcome { Completed, Cancelled, Failed };
    Outcome outcome = Failed;
    QString error; // why a failed dump failed
    bool ok() const { return outcome == Completed; }
};

// Runs the dump into ListingPath(folder) under the progress window: start and
// finish lines in the information box (hooks.info) and the communication log
// (hooks.commLog), the progress window opened (hooks.showProgress, with its
// label set by hooks.progressLabel) and closed (hooks.closeProgress) again,
// RunState 1 meanwhile. A dump that did not complete adds a failure line
// (cancelled or failed) after the finish line.
Result DumpFram(uclZnif &link, const QString &folder, const DownloadRoad::Hooks &hooks);

} // namespace FramDump
