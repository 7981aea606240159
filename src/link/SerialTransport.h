#pragma once
// The serial line through QSerialPort. Received data raises event 2; the line
// disappearing under an open port (a USB converter unplugged, a
// pseudo-terminal whose other side closed) raises the break event 1001 while
// break detection is on, and the port is then closed.

#include "link/LinkTransport.h"
#include "link/SerialSettings.h"

class QSerialPort;

class SerialTransport : public LinkTransport {
    Q_OBJECT
public:
    explicit SerialTransport(QObject *parent = nullptr);
    ~SerialTransport() override;

    QString port() const override { return port_; }
    void setPort(const QString &port) override { port_ = port; }
    QString settings() const override { return settings_.ToText(); }
    bool setSettings(const QString &text) override;

    bool open() override;
    void close() override;
    bool isOpen() const override;

    bool dtr() const override { return dtr_; }
    void setDtr(bool on) override;
    bool rts() const override { return rts_; }
    void setRts(bool on) override;
    int handshaking() const override { return handshaking_; }
    void setHandshaking(int mode) override;

    qint64 bytesWaiting() const override;
    QByteArray readAll() override;
    bool write(const QByteArray &data) override;

    bool breakDetection() const { return breakDetection_; }
    void setBreakDetection(bool on) { breakDetection_ = on; }
    // The line's own trace switch (kept for the callers; we trace through the
    // communication log only).
    bool logEnable() const { return logEnable_; }
    void setLogEnable(bool on) { logEnable_ = on; }
    // The text of the last error, for the callers that log it.
    QString lastError() const { return lastError_; }

    // The port's error as QSerialPort reports it (tests replay errors here).
    // A device that is gone is reported once, as a break, and the port is
    // closed; a read error of a present device is reported once until data
    // comes in again, so a failing port cannot flood the communication log.
    void handlePortError(int error);

private:
    void applyLines();
    bool deviceGone() const;

    QSerialPort *serial_;
    QString port_;
    SerialSettings settings_;
    bool dtr_ = false;
    bool rts_ = false;
    int handshaking_ = 0;
    bool breakDetection_ = true;
    bool logEnable_ = false;
    bool quietErrors_ = false;
    bool goneReported_ = false;
    quint64 reportedErrors_ = 0; // bit per error reported, until data comes in again
    QString lastError_;
};
