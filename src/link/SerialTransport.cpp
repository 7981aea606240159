/*
 * Drives a QSerialPort behind the LinkTransport interface. The wanted settings, modem lines and
 * handshaking are held in members, so they can be set while the port is closed; open applies them,
 * and their setters also pass changes to a port that is already open. Received data and port
 * errors come in as Qt signals and go out as commEvent codes through raiseEvent. While
 * quietErrors_ is set, handlePortError ignores errors, which keeps those caused by configuring the
 * port away from the link.
 */
#include "link/SerialTransport.h"

#include "shared/CommLog.h"

#include <QFileInfo>
#include <QSerialPort>

SerialTransport::SerialTransport(QObject *parent) : LinkTransport(parent), serial_(new QSerialPort(this))
{
    // Replaces the struct's own defaults of 9600,n,8,1 for this line.
    SerialSettings::Parse(QStringLiteral("921600,e,8,1"), &settings_);
    connect(serial_, &QSerialPort::readyRead, this, [this] { raiseEvent(EvReceive); });
    connect(serial_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { handlePortError(int(e)); });
}

SerialTransport::~SerialTransport() = default;

bool SerialTransport::setSettings(const QString &text)
{
    SerialSettings parsed;
    if (!SerialSettings::Parse(text, &parsed))
        return false;
    if (serial_->isOpen()) {
        quietErrors_ = true;
        // The chain stops at the first refusal, which can leave the baud rate changed and the
        // parity not. That is why the failure branch writes all four values again, from settings_,
        // which still holds the old ones.
        const bool ok = serial_->setBaudRate(parsed.baud) && serial_->setParity(parsed.parity) &&
                        serial_->setDataBits(parsed.dataBits) && serial_->setStopBits(parsed.stopBits);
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
    // A name passed to setPort while the port was open takes effect only here, at the next open.
    serial_->setPortName(port_);
    serial_->setBaudRate(settings_.baud);
    serial_->setParity(settings_.parity);
    serial_->setDataBits(settings_.dataBits);
    serial_->setStopBits(settings_.stopBits);
    serial_->setFlowControl(handshaking_ == 2   ? QSerialPort::HardwareControl
                            : handshaking_ == 1 ? QSerialPort::SoftwareControl
                                                : QSerialPort::NoFlowControl);
    quietErrors_ = true;
    const bool ok = serial_->open(QIODevice::ReadWrite);
    quietErrors_ = false;
    // Each attempt to open starts a new error account, so a device that was plugged in again can
    // be reported gone a second time.
    goneReported_ = false;
    reportedErrors_ = 0;
    if (!ok) {
        // The text has to be copied before clearError, which resets it.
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
    // Under hardware flow control the driver owns RTS and QSerialPort refuses to set it by hand;
    // rts_ still remembers the wish.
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
        serial_->setFlowControl(mode == 2   ? QSerialPort::HardwareControl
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
    const QByteArray bytes = serial_->readAll();
    if (!bytes.isEmpty())
        reportedErrors_ = 0; // the line works again: a new error is news
    return bytes;
}

bool SerialTransport::write(const QByteArray &data)
{
    if (!serial_->isOpen())
        return false;
    // QSerialPort buffers the data, so true means the whole frame was accepted, not that it has
    // left the line.
    return serial_->write(data) == data.size();
}

bool SerialTransport::deviceGone() const
{
    const QString name = serial_->portName();
    if (name.isEmpty())
        return false;
    // A short name such as "ttyUSB0" is looked up as "/dev/ttyUSB0"; a full path is used as it
    // stands.
    const QString location = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
    return !QFileInfo::exists(location);
}

void SerialTransport::handlePortError(int error)
{
    if (quietErrors_ || error == QSerialPort::NoError)
        return;
    lastError_ = serial_->errorString();
    serial_->clearError();
    // A resource error counts as a lost device by itself, while a read or write error does so only
    // when the device path no longer exists.
    const bool gone = error == QSerialPort::ResourceError ||
                      ((error == QSerialPort::ReadError || error == QSerialPort::WriteError) && deviceGone());
    if (gone) {
        // The device is gone (the converter was unplugged). Report it once as
        // a break while the port still reads open, so the link ends the
        // connection, then let go of the device: its further errors are not news.
        if (goneReported_)
            return;
        // Set before the event is raised, because a handler may touch the port and bring another
        // error back in here.
        goneReported_ = true;
        if (serial_->isOpen())
            raiseEvent(EvBreak);
        close();
        return;
    }
    // Error 3 gives the mask 8. A code outside 0 to 63 gives 0, so it is never held back as a
    // repeat.
    const quint64 bit = error >= 0 && error < 64 ? quint64(1) << error : 0;
    if (reportedErrors_ & bit)
        return;
    reportedErrors_ |= bit;
    if (error == QSerialPort::ReadError) {
        raiseEvent(EvOverrun);
        return;
    }
    // Anything else is only worth a log line on the link's side.
    raiseEvent(2000 + error);
}
