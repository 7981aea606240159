#pragma once
// The alarm trends of one memory image: the shared keyed collection of
// clsAlarm items and the scan of the alarm trend ring (ten 16 KiB blocks).

#include "records/LogCollection.h"
#include "records/TrendFileJournal.h"
#include "records/clsAlarm.h"
#include "shared/ImageSpans.h"

class ImageFile;

class clsAlarms : public LogCollection<clsAlarm> {
public:
    clsAlarms();

    // Walks the used blocks of the alarm trend ring, oldest first, and makes
    // one item per recording (keyed " L" + the block's offset), writing each
    // recording's trend file. A ring without an erased block is read whole,
    // from its oldest recording on. A block whose headers are refused yields
    // no item and no trend data. False when the area holds no recording or
    // the image cannot be read.
    bool ReadBinaryLog(const QString &path);
    // The same walk over an image already in memory.
    bool ReadBinaryLog(const ImageFile &image);

    // Parts of the image a failed download could not read: a log lying on
    // one gets no trend file from the walk, and the walk never takes them
    // for erased flash (the gap behind the newest log, or its end).
    void setUnreadSpans(const ImageSpans &spans) { m_unread = spans; }
    // Learns of every trend file the walk writes (not owned; null for none).
    void setTrendJournal(TrendParts::TrendFileJournal *journal) { m_journal = journal; }

private:
    ImageSpans m_unread;
    TrendParts::TrendFileJournal *m_journal = nullptr;
};
