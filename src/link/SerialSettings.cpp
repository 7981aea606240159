/*
 * Converts between the comma-separated settings text and the typed values QSerialPort takes, in
 * both directions. Parse fills a local copy and hands it over only after all four parts have
 * passed, so a refused text leaves the caller's struct as it was. ToText writes lower-case letters
 * and no blanks, so a text that came with capitals or spaces reads back normalised.
 */
#include "link/SerialSettings.h"

#include <QStringList>

bool SerialSettings::Parse(const QString &text, SerialSettings *out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // The split keeps empty parts, so "9600,,8,1" still counts four and is refused at the parity
    // letter instead.
    if (parts.size() != 4)
        return false;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return false;

    const QString parity = parts[1].trimmed().toLower();
    if (parity == QLatin1String("n"))
        s.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        s.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        s.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        s.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        s.parity = QSerialPort::SpaceParity;
    else
        return false;

    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8)
        return false;
    s.dataBits = static_cast<QSerialPort::DataBits>(data);

    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        s.stopBits = QSerialPort::TwoStop;
    else
        return false;

    // A null out turns the call into a mere check of the text.
    if (out)
        *out = s;
    return true;
}

QString SerialSettings::ToText() const
{
    QChar parityLetter = QLatin1Char('n');
    switch (parity) {
    case QSerialPort::EvenParity:
        parityLetter = QLatin1Char('e');
        break;
    case QSerialPort::OddParity:
        parityLetter = QLatin1Char('o');
        break;
    case QSerialPort::MarkParity:
        parityLetter = QLatin1Char('m');
        break;
    case QSerialPort::SpaceParity:
        parityLetter = QLatin1Char('s');
        break;
    // NoParity, and any value without a letter of its own, is written as n.
    default:
        break;
    }
    QString stop = QStringLiteral("1");
    if (stopBits == QSerialPort::OneAndHalfStop)
        stop = QStringLiteral("1.5");
    else if (stopBits == QSerialPort::TwoStop)
        stop = QStringLiteral("2");
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(parityLetter).arg(int(dataBits)).arg(stop);
}
