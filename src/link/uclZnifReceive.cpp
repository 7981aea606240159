// Receiving: the lines' communication events turned into frames for the
// reply parser, answers to rejected replies, image block capture and the
// line events.
#include "link/uclZnif.h"

#include "link/InfraredTransport.h"
#include "link/LinkGlobals.h"
#include "link/LinkTexts.h"
#include "link/WireFrame.h"
#include "shared/CommLog.h"
#include "shared/SystemWords.h"
#include "shared/modMainLocale.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Character 11 of every reply: ACK, NAK or SUB.
constexpr int ReplyStatusIndex = 10;

// Writes count bytes at offset of the image file (made when missing). One
// open, one positioned write and one close: the next block is requested only
// after this, so every system call saved is line time won.
bool writeImageBytes(const QString &path, qint64 offset, const char *data, int count, QString &error)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = SystemWords::InEnglish(errno);
        return false;
    }
    int done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? SystemWords::InEnglish(errno) : QStringLiteral("nothing written");
            ::close(fd);
            return false;
        }
        done += int(n);
    }
    if (::close(fd) != 0) {
        error = SystemWords::InEnglish(errno);
        return false;
    }
    return true;
}
} // namespace

void uclZnif::logLineEvent(int textNumber)
{
    CommLog::Write(LinkTexts::Text(textNumber, {modMain::NowText()}));
}

void uclZnif::onSerialEvent(int code)
{
    if (!serial_ || !serial_->isOpen())
        return;
    switch (code) {
    case 0:
    case LinkTransport::EvReceive:
    case LinkTransport::EvDataArrived:
        serialDataArrived();
        break;
    case 1:
    case 5:
    case 6:
    case 7:
        break;
    case LinkTransport::EvBreak:
        logLineEvent(LinkTexts::BreakSignal);
        if (!cancel_ && connectStatus_ == LinkConnected) {
            serial_->close();
            setConnectValue(NotConnected);
            // The line is gone: whatever was awaited has failed.
            setStatusValue(StatusFailed);
            retryCount_ = 0;
            emit Disconnected();
        }
        break;
    case LinkTransport::EvFraming:
        logLineEvent(LinkTexts::FramingError);
        setStatusValue(StatusFailed);
        break;
    case LinkTransport::EvOverrun:
        logLineEvent(LinkTexts::PortOverrun);
        setStatusValue(StatusFailed);
        break;
    case LinkTransport::EvRxOverflow:
        logLineEvent(LinkTexts::RxOverflow);
        setStatusValue(StatusFailed);
        break;
    case LinkTransport::EvParity:
        logLineEvent(LinkTexts::ParityError);
        setStatusValue(StatusFailed);
        break;
    case LinkTransport::EvTxFull:
        if (connectStatus_ == Connecting)
            break;
        logLineEvent(LinkTexts::TxOverflow);
        setStatusValue(StatusFailed);
        break;
    case LinkTransport::EvDeviceControl:
        logLineEvent(LinkTexts::DeviceControlError);
        setStatusValue(StatusFailed);
        break;
    default:
        CommLog::Write(QStringLiteral("CommEvent = %1").arg(code));
        CommLog::Write(QStringLiteral("InBufferCount = %1").arg(serial_->bytesWaiting()));
        break;
    }
}

void uclZnif::serialDataArrived()
{
    if (serial_->bytesWaiting() <= 0)
        return;
    emit StsTransmit();
    LinkGlobals::ReplySeen = true;
    QByteArray bytes = serial_->readAll();
    if (draining_) {
        // The rest of a reply nobody waits for any more: it belongs to no frame.
        discardAbandoned(bytes.size());
        return;
    }
    if (!inFrame_) {
        const qsizetype stx = bytes.indexOf(WireFrame::STX);
        if (stx < 0)
            return; // noise before any frame
        bytes.remove(0, stx);
        inFrame_ = true;
    }
    if (bytes.isEmpty())
        return;
    if (status_ != StatusAwaitBlock)
        rxText_ += bytes;
    LinkGlobals::LastReceiveTick = LinkGlobals::TickCount();
    if (cancel_) {
        setStatusValue(StatusCancelled);
        rxText_.clear();
        return;
    }
    if (status_ == StatusAwaitBlock) {
        captureBlock(bytes);
        return;
    }
    frameLoop(false);
}

void uclZnif::captureBlock(const QByteArray &bytes)
{
    const int room = WireFrame::BlockOverhead + blockSize_ - blockBytes_;
    const int take = qMin<int>(room, bytes.size());
    if (take > 0) {
        blockBuffer_.append(bytes.constData(), take);
        blockBytes_ += take;
    }
    if (take < bytes.size() && !blockOverrun_) {
        // More than one block reply: the surplus is dropped, never stored.
        blockOverrun_ = true;
        CommLog::Write(QStringLiteral("<<< Block overrun: %1 bytes dropped >>>").arg(bytes.size() - take));
    }
    if (blockIsRefusal()) {
        // The instrument refused the read: that answer is final, waiting on
        // for a block that is not coming would only end in a time-out.
        CommLog::Write(QStringLiteral(" < ") + CommLog::ShowControlChars(blockBuffer_));
        CommLog::Write(QStringLiteral("<<< Block read refused >>>"));
        blockRefused_ = true;
        setStatusValue(StatusFailed);
        return;
    }
    if (blockBytes_ - WireFrame::BlockOverhead < blockSize_)
        return;
    CommLog::Write(QStringLiteral(" < ") +
                   CommLog::ShowControlChars(blockBuffer_.left(WireFrame::BlockHeadSize)) +
                   QStringLiteral("...(%1)").arg(blockBytes_));
    if (!WireFrame::CheckBlockChecksum(blockBuffer_)) {
        setStatusValue(StatusFailed);
        return;
    }
    QString writeError;
    // A write that fails part way leaves a part of the reply over whatever
    // the block held: it is no longer a block read good.
    noteBlockWritten(false);
    if (!writeImageBytes(binDumpPath_, imageOffset_, blockBuffer_.constData() + WireFrame::BlockHeadSize,
                         blockSize_, writeError)) {
        CommLog::Write(QStringLiteral("<<< Image write error >>> ") + writeError);
        setStatusValue(StatusFailed);
        return;
    }
    noteBlockWritten(true);
    imageOffset_ += blockSize_;
    setStatusValue(StatusAccepted);
}

bool uclZnif::blockIsRefusal() const
{
    // A block reply carries ACK as its status character; any other status
    // there may start an error reply, which is a short text frame: ETX, two
    // checksum digits and a terminator, its checksum good. Requiring both
    // keeps the data of a block from ever passing for one.
    if (blockBuffer_.size() <= ReplyStatusIndex || blockBuffer_.at(ReplyStatusIndex) == WireFrame::ACK)
        return false;
    for (qsizetype end = ReplyStatusIndex + 4; end < blockBuffer_.size(); ++end) {
        const char c = blockBuffer_.at(end);
        if ((c == WireFrame::EOT || c == WireFrame::ETB) && blockBuffer_.at(end - 3) == WireFrame::ETX)
            return WireFrame::CheckTextChecksum(blockBuffer_.left(end + 1));
    }
    return false;
}

void uclZnif::abandonReply(int bytesToCome)
{
    rxText_.clear();
    inFrame_ = false;
    // The infrared control takes whole parts itself: nothing to cut there.
    if (infraredActive())
        return;
    draining_ = true;
    drainExpected_ = qMax(0, bytesToCome);
    drained_ = 0;
    drainMark_ = LinkGlobals::TickCount();
}

void uclZnif::discardAbandoned(qsizetype count)
{
    drained_ += count;
    drainMark_ = LinkGlobals::TickCount();
    if (drainExpected_ > 0 && drained_ >= drainExpected_)
        endDrain();
}

qint64 uclZnif::drainQuietFor() const
{
    return LinkGlobals::TickCount() - drainMark_;
}

void uclZnif::endDrain()
{
    if (!draining_)
        return;
    draining_ = false;
    if (drained_ > 0)
        CommLog::Write(QStringLiteral("<<< %1 bytes of an abandoned reply discarded >>>").arg(drained_));
    drained_ = 0;
    rxText_.clear();
    inFrame_ = false;
}

void uclZnif::rejectFrame(bool infrared)
{
    if (retryCount_ >= retry_) {
        setStatusValue(StatusFailed);
        return;
    }
    ++retryCount_;
    if (status_ != StatusAwaitRead && status_ != StatusAwaitWrite) {
        // A frame nobody asked for: tell the instrument it was not taken.
        sendOwn(WireFrame::AckFrame(lastFrame_, false, infrared), false);
    } else if (status_ == StatusAwaitWrite) {
        // A refused or garbled answer to a write fails it: the instrument may
        // have run the command already, so it is never sent a second time.
        setStatusValue(StatusFailed);
    } else if (!WireFrame::IsNeverResent(lastFrame_)) {
        DataSend(lastFrame_, false, true);
    }
}

void uclZnif::frameLoop(bool infrared)
{
    for (;;) {
        const int etb = int(rxText_.indexOf(WireFrame::ETB)) + 1;
        const int eot = int(rxText_.indexOf(WireFrame::EOT)) + 1;
        const int end = WireFrame::FindFrameEnd(etb, eot, 0);
        if (end == 0) {
            // No terminator yet (a reply arriving in parts, CR or not): wait
            // for the rest. A reply that never completes times out on the clock.
            return;
        }
        const QByteArray frame = rxText_.left(end);
        rxText_.remove(0, end);
        if (infrared)
            CommLog::Write(LinkTexts::Text(LinkTexts::InfraredFrame, {CommLog::ShowControlChars(frame)}));
        else
            CommLog::Write(QStringLiteral(" < ") + CommLog::ShowControlChars(frame));
        const bool lastPart = frame.endsWith(WireFrame::EOT);
        if (ParseReply(frame)) {
            inFrame_ = false;
            if (!infrared) {
                setStatusValue(StatusAccepted);
            } else if (!lastPart) {
                sendOwn(WireFrame::AckFrame(lastFrame_, true, true), true);
            } else {
                setStatusValue(StatusAccepted);
            }
        } else {
            rejectFrame(infrared);
        }
        if (rxText_.isEmpty())
            return;
    }
}

void uclZnif::onInfraredEvent(int code)
{
    if (!infrared_)
        return;
    switch (code) {
    case LinkTransport::EvReceive: {
        emit StsTransmit();
        LinkGlobals::ReplySeen = true;
        if (status_ == StatusAwaitBlock) {
            // The infrared control stores each part as it comes: from the
            // first part on, the block holds this reply, whole or not.
            noteBlockWritten(false);
            infrared_->storeBlock(imageOffset_ + blockBytes_);
            blockBytes_ += WireFrame::BlockDataSize;
            if (blockBytes_ == blockSize_) {
                noteBlockWritten(true);
                setStatusValue(StatusAccepted);
            }
        } else {
            rxText_ += infrared_->readAll();
        }
        if (cancel_) {
            setStatusValue(StatusCancelled);
            rxText_.clear();
        } else {
            frameLoop(true);
        }
        emit StsIdle();
        break;
    }
    case LinkTransport::EvPeerFound:
        if (infrared_->peerName().contains(ModelName()) && connectStatus_ == NotConnected) {
            logLineEvent(LinkTexts::InfraredPeer);
            retryCount_ = 0;
            rxText_.clear();
            ticks_ = 0;
            setConnectValue(Connecting);
        }
        break;
    case LinkTransport::EvSocketError: {
        setStatusValue(StatusFailed);
        const int number = infrared_->errorNumber();
        CommLog::Write(QStringLiteral("Soket Error[%1](%2)").arg(modMain::NowText()).arg(number));
        emit IrDAError(number);
        break;
    }
    default:
        setStatusValue(StatusFailed);
        CommLog::Write(QStringLiteral("IrDA Error[%1][%2] (%3)")
                           .arg(modMain::NowText())
                           .arg(code)
                           .arg(infrared_->errorNumber()));
        break;
    }
}
