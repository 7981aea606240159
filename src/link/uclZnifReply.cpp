// The reply parser: decides by a reply's head whether it is accepted and
// stores what it carries.
#include "link/uclZnif.h"

#include "link/LinkTexts.h"
#include "link/WireFrame.h"
#include "shared/CommLog.h"

#include <QByteArrayList>
#include <QList>

namespace {
// Live readings: five values; anything that is not a number reads as "no data".
constexpr float NoData = -10000.0f;
constexpr int LiveValueCount = 5;
} // namespace

bool uclZnif::ParseReply(const QByteArray &reply)
{
    replyStatusChar_.clear();
    if (reply.size() < WireFrame::MinReplyLength) {
        CommLog::Write(QStringLiteral("<<< Format error >>>"));
        return false;
    }
    replyStatusChar_ = reply.mid(10, 1);
    if (!WireFrame::CheckTextChecksum(reply)) {
        // A damaged reply must not be stored: it counts as garbled.
        CommLog::Write(QStringLiteral("<<< Checksum error >>>"));
        return false;
    }
    QByteArray text = reply;
    text.replace(WireFrame::CR, ',');
    text = WireFrame::StripControlChars(text);
    text.remove(0, 4);
    text.chop(2);
    const QByteArray head = text.left(4);
    const QByteArray data = text.mid(5);

    // Writes whose answer carries nothing to store: the instrument must have
    // taken them (ACK); a refused write is never reported as done.
    static const QByteArrayList plainWrites = {"XS,W", "XZ,W", "LK,W", "OJ,W", "UG,W", "A7,W",
                                               "SA,W", "UW,W", "OI,W", "I2,W"};
    if (plainWrites.contains(head))
        return statusIs(WireFrame::ACK);
    if (head == "I2,D")
        return true;
    if (head == "RC,R")
        return parseConnect(data);
    if (head == "DN,R")
        return parseLiveReading(data);
    return false;
}

bool uclZnif::parseConnect(const QByteArray &data)
{
    if (!data.contains(ModelName().toLatin1()))
        return false;
    if (connectStatus_ != LinkConnected) {
        // Not through setConnectStatus: the retry count stays as it is.
        connectStatus_ = LinkConnected;
        keepAlivePeriod_ = ConnectedKeepAlive;
        emit OnConnect();
        CommLog::Write(LinkTexts::Text(LinkTexts::ConnectFinished));
    }
    return true;
}

bool uclZnif::statusIs(char status) const
{
    return replyStatusChar_.size() == 1 && replyStatusChar_.at(0) == status;
}

bool uclZnif::parseLiveReading(const QByteArray &data)
{
    if (!statusIs(WireFrame::ACK))
        return false;
    const QList<QByteArray> fields = data.split(',');
    float values[LiveValueCount];
    for (int i = 0; i < LiveValueCount; ++i) {
        bool ok = false;
        const float v = i < fields.size() ? fields[i].trimmed().toFloat(&ok) : 0.0f;
        values[i] = ok ? v : NoData;
    }
    emit Densty(values[0], values[1], values[2], values[3], values[4]);
    return true;
}
