#pragma once
// Spans of the memory image: the parts a failed download could not read.
// Those bytes are blank in the image, yet they are not known to be erased:
// the ring searches never take them for the gap behind the newest log, nor
// the page walk for a run of empty pages, so the logs beyond them are still
// found. A log lying on them would be read cut short: the scanners write no
// trend file for such a log (it could otherwise shorten the file of the same
// log stored by an earlier download) and the store sequence leaves it out.

#include <QList>
#include <QtGlobal>

// Image bytes begin..end - 1.
struct ImageSpan {
    qint64 begin;
    qint64 end;
};
using ImageSpans = QList<ImageSpan>;

inline bool OverlapsAny(const ImageSpans &spans, qint64 begin, qint64 end)
{
    for (const ImageSpan &s : spans) {
        if (begin < s.end && s.begin < end)
            return true;
    }
    return false;
}
