/*
 * Numbers outgoing command frames and keeps a bounded window of the resent ones.
 */
#include "link/ResendRecord.h"

#include "link/WireFrame.h"

void ResendRecord::note(const QByteArray &frame, bool resent)
{
    if (WireFrame::IsAcknowledgement(frame))
        return;
    const qint64 number = commandsSent_++;
    if (!resent)
        return;
    if (resends_.size() == Kept) {
        // Dropping resend number 7 leaves the list complete from 8.
        completeFrom_ = resends_.first().number + 1;
        resends_.removeFirst();
    }
    resends_.append({number, WireFrame::CommandText(frame)});
}
