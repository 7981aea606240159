#pragma once
// The serial settings text "baud,parity,data,stop" ("921600,e,8,1") taken
// apart into the values a serial port needs.

#include <QSerialPort>
#include <QString>

struct SerialSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;

    // False for a text that is not four comma-separated parts with a positive
    // baud rate, a parity letter of n/e/o/m/s, 5 to 8 data bits and 1, 1.5 or
    // 2 stop bits (either case, blanks around parts allowed).
    static bool Parse(const QString &text, SerialSettings *out);
    QString ToText() const;
};
