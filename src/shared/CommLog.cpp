#include "shared/CommLog.h"

#include "shared/AppGlobals.h"

#include <QFile>
#include <QTime>

namespace {
QString controlName(ushort code)
{
    switch (code) {
    case 0x02: return QStringLiteral("[STX]");
    case 0x03: return QStringLiteral("[ETX]");
    case 0x04: return QStringLiteral("[EOT]");
    case 0x05: return QStringLiteral("[ENQ]");
    case 0x06: return QStringLiteral("[ACK]");
    case 0x0A: return QStringLiteral("[LF]");
    case 0x0C: return QStringLiteral("[NP]");
    case 0x0D: return QStringLiteral("[CR]");
    case 0x15: return QStringLiteral("[NAK]");
    case 0x17: return QStringLiteral("[ETB]");
    case 0x1A: return QStringLiteral("[SUB]");
    case 0x1B: return QStringLiteral("[ESC]");
    default:
        return QStringLiteral("[%1]").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    }
}
} // namespace

QString CommLog::Path()
{
    return AppGlobals::appFile(QStringLiteral("SerialLog.log"));
}

QString CommLog::ShowControlChars(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        if (c.unicode() < 0x20)
            out += controlName(c.unicode());
        else
            out += c;
    }
    return out;
}

QString CommLog::ShowControlChars(const QByteArray &frame)
{
    // Bytes above 0x7F are shown as the Latin-1 character of the same code.
    return ShowControlChars(QString::fromLatin1(frame));
}

void CommLog::Write(const QString &text)
{
    QFile file(Path());
    if (!file.open(QIODevice::Append))
        return;
    QByteArray line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toUtf8();
    line += ' ';
    // Texts carry CR LF from "~c"; normalise lone LFs so every line ends in CR LF.
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    line += body.toUtf8();
    line += "\r\n";
    file.write(line);
}
