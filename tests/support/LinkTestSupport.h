#pragma once
// Helpers for the link's tests: in-process lines, an infrared double, a
// temporary program folder that collects the communication log, and event
// pumping with a time limit.

#include "link/InfraredTransport.h"
#include "link/LinkTransport.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class InstrumentSimulator;
class ResendRecord;

namespace linktest {

// Runs the event loop until pred() holds or `ms` have passed; returns pred().
bool waitUntil(const std::function<bool()> &pred, int ms = 3000);
// Runs the event loop for `ms`.
void pump(int ms);

// Clears the simulator's log once every command the link has sent has
// reached it (a resend still on its way would otherwise come in as the new
// log's first command), and returns the link's count of commands sent then:
// where the new log begins, for sentframes::InOrderAllowingResends. The link
// is the simulator's only sender.
qint64 clearLogOnceArrived(InstrumentSimulator &sim, const ResendRecord &record);

// A program folder of its own for one test; the log lines on demand.
class LogFolder {
public:
    LogFolder();
    ~LogFolder();
    QString path() const { return dir_.path(); }
    // The communication log's lines without their time stamps ("hh:mm:ss ").
    QStringList lines() const;
    bool contains(const QString &fragment) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// A serial line in the same process: what the link writes goes to `written`
// and, when a simulator is attached, to it; its answers come back as receive
// events from the event loop, like bytes from a port.
class LoopbackLine : public LinkTransport {
    Q_OBJECT
public:
    explicit LoopbackLine(InstrumentSimulator *simulator = nullptr, QObject *parent = nullptr);

    QString port() const override { return port_; }
    void setPort(const QString &port) override { port_ = port; }
    QString settings() const override { return settings_; }
    bool setSettings(const QString &text) override
    {
        settings_ = text;
        return true;
    }
    bool open() override
    {
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool dtr() const override { return dtr_; }
    void setDtr(bool on) override { dtr_ = on; }
    bool rts() const override { return rts_; }
    void setRts(bool on) override { rts_ = on; }
    int handshaking() const override { return 0; }
    void setHandshaking(int) override {}
    qint64 bytesWaiting() const override { return pending_.size(); }
    QByteArray readAll() override;
    bool write(const QByteArray &data) override;

    // Delivers bytes as one receive event, at once.
    void deliver(const QByteArray &bytes);
    // Raises a line event (break, framing error...).
    void raise(int code) { raiseEvent(code); }

    QList<QByteArray> written;
    bool failWrites = false;

private:
    InstrumentSimulator *simulator_;
    QByteArray pending_;
    QString port_ = QStringLiteral("loop");
    QString settings_ = QStringLiteral("921600,n,8,1");
    bool open_ = false;
    bool dtr_ = false;
    bool rts_ = false;
};

// An infrared line that is present: tests hand it reply parts, peers and
// errors, and read what the link wrote and how often it was kept alive.
class FakeInfrared : public InfraredTransport {
    Q_OBJECT
public:
    using InfraredTransport::InfraredTransport;

    bool available() const override { return true; }
    bool open() override
    {
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    qint64 bytesWaiting() const override { return pending_.size(); }
    QByteArray readAll() override;
    bool write(const QByteArray &data) override;
    QString peerName() const override { return peer_; }
    int errorNumber() const override { return error_; }
    void periodic() override { ++periodicCalls; }
    bool storeBlock(qint64 position) override;

    void deliver(const QByteArray &part);
    void findPeer(const QString &name);
    void fail(int code, int number);

    QList<QByteArray> written;
    QList<qint64> storedAt;
    int periodicCalls = 0;

private:
    QByteArray pending_;
    QString peer_;
    int error_ = 0;
    bool open_ = false;
};

} // namespace linktest
