#include "shared/CommLog.h"

#include "shared/AppGlobals.h"

#include <QFile>
#include <QList>
#include <QTime>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace CommLog {
namespace {
// Lines the start holds until this run's log has begun (HoldLines); the log
// is written from other threads too.
std::mutex g_heldMutex;
bool g_holding = false;
QList<QByteArray> g_heldLines;

void append(const QByteArray &line)
{
    const QByteArray path = QFile::encodeName(Path());
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}
} // namespace
} // namespace CommLog

namespace {
QString controlName(ushort code)
{
    switch (code) {
    case 0x02:
        return QStringLiteral("[STX]");
    case 0x03:
        return QStringLiteral("[ETX]");
    case 0x04:
        return QStringLiteral("[EOT]");
    case 0x05:
        return QStringLiteral("[ENQ]");
    case 0x06:
        return QStringLiteral("[ACK]");
    case 0x0A:
        return QStringLiteral("[LF]");
    case 0x0C:
        return QStringLiteral("[NP]");
    case 0x0D:
        return QStringLiteral("[CR]");
    case 0x15:
        return QStringLiteral("[NAK]");
    case 0x17:
        return QStringLiteral("[ETB]");
    case 0x1A:
        return QStringLiteral("[SUB]");
    case 0x1B:
        return QStringLiteral("[ESC]");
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
    // A download writes a few lines for every block, between one block's
    // answer and the next request: the line is built by hand and written with
    // one open, one write and one close (the file is opened per line so that a
    // log moved away or deleted is started anew by the next line).
    const QTime now = QTime::currentTime();
    QByteArray line;
    line.reserve(text.size() + 16);
    for (int part : {now.hour(), now.minute(), now.second()}) {
        if (!line.isEmpty())
            line += ':';
        line += char('0' + part / 10);
        line += char('0' + part % 10);
    }
    line += ' ';
    // Texts carry CR LF from "~c"; normalise lone LFs so every line ends in CR LF.
    if (text.contains(QLatin1Char('\n'))) {
        QString body = text;
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        line += body.toUtf8();
    } else {
        line += text.toUtf8();
    }
    line += "\r\n";
    {
        const std::lock_guard<std::mutex> lock(g_heldMutex);
        if (g_holding) {
            g_heldLines.append(line);
            return;
        }
    }
    append(line);
}

void CommLog::HoldLines()
{
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    g_holding = true;
}

void CommLog::ReleaseLines()
{
    // Written under the lock, so that a line another thread writes meanwhile
    // comes after them.
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    for (const QByteArray &line : std::as_const(g_heldLines))
        append(line);
    g_heldLines.clear();
    g_holding = false;
}

void CommLog::ForgetHeldLinesForTest()
{
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    g_heldLines.clear();
    g_holding = false;
}
