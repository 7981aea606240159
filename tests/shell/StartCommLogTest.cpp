// The communication log at the start: the lines the start writes before it
// has begun this run's log are this run's, kept in its log, never moved to
// the older logs with the last run's log nor deleted with it.
#include "link/modAddLib.h"
#include "shared/AppGlobals.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QByteArray startLogBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

bool putStartFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

// The settings file's reading writes a line for a line it skips (a value
// that does not fit), before the start knows whether the logs are kept: with
// them kept, the last run's log becomes SerialLog1.log as it was, without
// that line; with them not kept, it goes; either way the line is in this
// run's SerialLog.log.
TEST(StartCommLog, LinesWrittenBeforeTheLogBeganAreThisRunsLog)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "older logs kept" : "older logs not kept");
        QTemporaryDir dir;
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(dir.path());
        AppGlobals::CommandLineDataPath.clear();
        modAddLib::SetDeviceLister([] { return QList<modAddLib::SerialDevice>{}; });
        MsgBox::SetHandler([](const MsgBox::Request &) { return QMessageBox::Ok; });
        const QByteArray lastRun = "10:00:00 the last run's line\r\n";
        ASSERT_TRUE(putStartFile(dir.filePath(QStringLiteral("SerialLog.log")), lastRun));
        ASSERT_TRUE(
            putStartFile(dir.filePath(QStringLiteral("MORVEX.ini")),
                         QByteArray("Timeout\t40000\r\nSerial Log File\t") + (keep ? "ON" : "OFF") + "\r\n"));
        {
            frmMain m;
            ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
            m.tmrInter->stop();
            const QByteArray log = startLogBytes(dir.filePath(QStringLiteral("SerialLog.log")));
            EXPECT_TRUE(log.contains("MORVEX.ini line 1")) << log.toStdString();
            EXPECT_FALSE(log.contains("the last run's line")) << log.toStdString();
            EXPECT_EQ(startLogBytes(dir.filePath(QStringLiteral("SerialLog1.log"))),
                      keep ? lastRun : QByteArray("<none>"));
            m.Unload();
        }
        MsgBox::SetHandler({});
        modAddLib::SetDeviceLister({});
        QDir::setCurrent(oldCurrent);
    }
}
