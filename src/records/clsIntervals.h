#pragma once
// The interval trend logs of one memory image: the shared keyed collection of
// clsInterval items and the scan of the interval page ring that fills it.

#include "records/LogCollection.h"
#include "records/TrendFileJournal.h"
#include "records/clsInterval.h"
#include "shared/ImageSpans.h"

class ImageFile;

class clsIntervals : public LogCollection<clsInterval> {
public:
    clsIntervals();

    // Walks the interval trend area of the image at path, oldest log first, and
    // makes one item per log (keyed " L" + the page offset of its header A),
    // writing each log's trend file on the way. False when the area holds no
    // log or the image cannot be read. A malformed page costs only the log it
    // belongs to: that item is marked Error and the walk goes on.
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
