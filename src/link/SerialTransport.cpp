#include "link/SerialTransport.h"

#include "shared/CommLog.h"

#include <QSerialPort>

SerialTransport::SerialTransport(QObject *parent)
    : LinkTransport(parent), serial_(new QSerialPort(this))
{
    SerialSettings::Parse(QStringLiteral("921600,e,8,1"), &settings_);
    connect(serial_, &QSerialPort::readyRead, this, [this] { raiseEvent(EvReceive); });
    connect(serial_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { onError(int(e)); });
}

SerialTransport::~SerialTransport() = default;

bool SerialTransport::setSettings(const QString &text)
{
    SerialSettings parsed;
    if (!SerialSettings::Parse(text, &parsed))
        return false;
    if (serial_->isOpen()) {
        quietErrors_ = true;
        const bool ok = serial_->setBaudRate(parsed.baud) && serial_->setParity(parsed.parity)
                        && serial_->setDataBits(parsed.dataBits)
                        && serial_->setStopBits(parsed.stopBits);
        quietErrors_ = false;
        serial_->clearError();
        if (!ok) {
            // Put back what the port had.
            quietErrors_ = true;
            serial_->setBaudRate(settings_.baud);
            serial_->setParity(settings_.parity);
            serial_->setDataBits(settings_.dataBits);
            serial_->setStopBits(settings_.stopBits);
            quietErrors_ = false;
            serial_->clearError();
            return false;
        }
    }
    settings_ = parsed;
    return true;
}

bool SerialTransport::open()
{
    if (serial_->isOpen())
        return true;
    serial_->setPortName(port_);
    serial_->setBaudRate(settings_.baud);
    serial_->setParity(settings_.parity);
    serial_->setDataBits(settings_.dataBits);
    serial_->setStopBits(settings_.stopBits);
    serial_->setFlowControl(handshaking_ == 2 ? QSerialPort::HardwareControl
                            : handshaking_ == 1 ? QSerialPort::SoftwareControl
                                                : QSerialPort::NoFlowControl);
    quietErrors_ = true;
    const bool ok = serial_->open(QIODevice::ReadWrite);
    quietErrors_ = false;
    if (!ok) {
        lastError_ = serial_->errorString();
        serial_->clearError();
        return false;
    }
    applyLines();
    return true;
}

void SerialTransport::close()
{
    if (serial_->isOpen())
        serial_->close();
}

bool SerialTransport::isOpen() const
{
    return serial_->isOpen();
}

void SerialTransport::applyLines()
{
    // Some lines (pseudo-terminals, a few converters) have no modem lines:
    // that is worth a note in the log, not a failure to open.
    quietErrors_ = true;
    if (!serial_->setDataTerminalReady(dtr_))
        CommLog::Write(QStringLiteral("DTR not accepted by %1: %2").arg(port_, serial_->errorString()));
    serial_->clearError();
    if (handshaking_ != 2 && !serial_->setRequestToSend(rts_))
        CommLog::Write(QStringLiteral("RTS not accepted by %1: %2").arg(port_, serial_->errorString()));
    serial_->clearError();
    quietErrors_ = false;
}

void SerialTransport::setDtr(bool on)
{
    dtr_ = on;
    if (serial_->isOpen())
        applyLines();
}

void SerialTransport::setRts(bool on)
{
    rts_ = on;
    if (serial_->isOpen())
        applyLines();
}

void SerialTransport::setHandshaking(int mode)
{
    handshaking_ = mode;
    if (serial_->isOpen()) {
        quietErrors_ = true;
        serial_->setFlowControl(mode == 2 ? QSerialPort::HardwareControl
                                : mode == 1 ? QSerialPort::SoftwareControl
                                            : QSerialPort::NoFlowControl);
        serial_->clearError();
        quietErrors_ = false;
    }
}

qint64 SerialTransport::bytesWaiting() const
{
    return serial_->isOpen() ? serial_->bytesAvailable() : 0;
}

QByteArray SerialTransport::readAll()
{
    return serial_->readAll();
}

bool SerialTransport::write(const QByteArray &data)
{
    if (!serial_->isOpen())
        return false;
    return serial_->write(data) == data.size();
}

void SerialTransport::onError(int error)
{
    if (quietErrors_ || error == QSerialPort::NoError)
        return;
    lastError_ = serial_->errorString();
    serial_->clearError();
    if (error == QSerialPort::ResourceError) {
        // The device is gone. Report it as a break while the port still reads
        // open, so the link can end the connection, then let go of the device.
        if (breakDetection_)
            raiseEvent(EvBreak);
        close();
        return;
    }
    if (error == QSerialPort::ReadError) {
        raiseEvent(EvOverrun);
        return;
    }
    // Anything else is only worth a log line on the link's side.
    raiseEvent(2000 + error);
}
