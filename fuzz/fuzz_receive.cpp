// The receive path: bytes arriving on the serial line in pieces, cut into
// frames and judged (text replies) or captured as an image block. The first
// input byte picks what the link awaits and how the rest is split into
// deliveries.
#include "FuzzSupport.h"

#include "link/LinkClock.h"
#include "link/LinkTransport.h"
#include "link/WireFrame.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/modBinaryDump.h"

namespace {
class FuzzLine : public LinkTransport {
public:
    QString port() const override { return QStringLiteral("fuzz"); }
    void setPort(const QString &) override {}
    QString settings() const override { return QStringLiteral("921600,n,8,1"); }
    bool setSettings(const QString &) override { return true; }
    bool open() override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool dtr() const override { return true; }
    void setDtr(bool) override {}
    bool rts() const override { return true; }
    void setRts(bool) override {}
    int handshaking() const override { return 0; }
    void setHandshaking(int) override {}
    qint64 bytesWaiting() const override { return pending_.size(); }
    QByteArray readAll() override
    {
        QByteArray out = pending_;
        pending_.clear();
        return out;
    }
    bool write(const QByteArray &) override { return true; }
    void deliver(const QByteArray &bytes)
    {
        pending_ += bytes;
        raiseEvent(EvReceive);
    }

private:
    QByteArray pending_;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    clsInstrument model;
    uclZnif link;
    FuzzLine *line = new FuzzLine;
    link.Clock()->setManual(true);
    link.setInstrument(&model);
    link.setSerialTransport(line);
    link.setSerialComm(true);
    link.setPortOpen(true);
    // One small image file for every input: a captured block only lands in
    // it, nothing reads it back.
    static const QString image = [] {
        const QString path = fuzzsupport::scratch() + QStringLiteral("/receive.bin");
        modBinaryDump::CreateBlankImage(path, 4096);
        return path;
    }();
    if (mode & 1) {
        link.setBinDumpPath(image);
        link.BeginBlock((mode >> 1 & 7) * 512, 512);
        link.setStatus(uclZnif::StatusAwaitBlock);
    } else {
        link.setConnectStatus((mode & 2) ? uclZnif::Connecting : uclZnif::LinkConnected);
        link.setStatus((mode & 4) ? uclZnif::StatusAwaitWrite : uclZnif::StatusAwaitRead);
        link.DataSend(WireFrame::BuildFrame((mode & 8) ? QByteArray("RC,R,") : QByteArray("MI,R,")), true);
    }
    // Deliveries of a size taken from the top bits (1..16 bytes, or all at once).
    const int piece = (mode >> 4) == 0 ? int(rest.size()) : (mode >> 4);
    for (qsizetype at = 0; at < rest.size(); at += qMax(piece, 1))
        line->deliver(rest.mid(at, qMax(piece, 1)));
    return 0;
}
