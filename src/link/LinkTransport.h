#pragma once
// What the link needs of a communication line, whatever the medium: a port
// with a settings text, the DTR/RTS lines, a byte output and one
// communication event whose code says what happened. The serial port and the
// infrared line implement it; tests put their own doubles behind it.

#include <QByteArray>
#include <QObject>
#include <QString>

class LinkTransport : public QObject {
    Q_OBJECT
public:
    // Event codes of the communication event, as the link handles them.
    enum EventCode {
        EvNone = 0,
        EvReceive = 2,        // data arrived
        EvDataArrived = 1000, // data arrived (alternative code)
        EvBreak = 1001,       // break signal (the serial line went away)
        EvFraming = 1004,
        EvOverrun = 1006,
        EvRxOverflow = 1008,
        EvParity = 1009,
        EvTxFull = 1010,
        EvDeviceControl = 1011,
        EvPeerFound = 1020,   // infrared: a peer was discovered
        EvSocketError = 1021, // infrared: socket error
    };

    explicit LinkTransport(QObject *parent = nullptr) : QObject(parent) {}
    ~LinkTransport() override = default;

    virtual QString port() const = 0;
    virtual void setPort(const QString &port) = 0;
    // "baud,parity,data,stop", e.g. "921600,e,8,1". False (and no change) when
    // the text does not parse or the line refuses it.
    virtual QString settings() const = 0;
    virtual bool setSettings(const QString &text) = 0;

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual bool dtr() const = 0;
    virtual void setDtr(bool on) = 0;
    virtual bool rts() const = 0;
    virtual void setRts(bool on) = 0;
    virtual int handshaking() const = 0;
    virtual void setHandshaking(int mode) = 0;

    // Bytes waiting to be read, and reading all of them.
    virtual qint64 bytesWaiting() const = 0;
    virtual QByteArray readAll() = 0;
    // Writes the frame; false when the line refused it.
    virtual bool write(const QByteArray &data) = 0;

    // The code of the event being handled (valid inside commEvent handlers).
    int eventCode() const { return eventCode_; }

signals:
    void commEvent(int code);

protected:
    void raiseEvent(int code)
    {
        const int previous = eventCode_;
        eventCode_ = code;
        emit commEvent(code);
        eventCode_ = previous;
    }

private:
    int eventCode_ = EvNone;
};
