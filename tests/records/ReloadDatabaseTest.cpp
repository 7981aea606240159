// The database a reload is handed: opened only when the file is there, and a
// closed one read by every record kind as nothing stored.
#include "records/LogHead.h"
#include "records/clsAlarm.h"
#include "records/clsAlarmEvent.h"
#include "records/clsHistory.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "records/clsPowerEvent.h"
#include "records/clsSettingEvent.h"
#include "records/clsSnapShot.h"
#include "records/clsTroubleEvent.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ReloadDatabase, OpensOnlyAFileThatIsThere)
{
    QTemporaryDir dir;
    const QString logs = dir.filePath(QStringLiteral("MORVEX.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(logs));
    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bytes that cannot pass for a database header. The block closes the file, so they are on
        // disk before the open is tried.
        f.write(QByteArray(4096, 'x'));
    }
    // result and open are separate because a missing file is no error: the call returns true,
    // leaves the database closed and gives no reason. Only a file that exists but cannot be read
    // as a database returns false with one.
    struct Case {
        const char *name;
        QString path;
        bool result;
        bool open;
        bool reason;
    };
    const Case cases[] = {
        {"no file named", QString(), true, false, false},
        {"no file there yet", dir.filePath(QStringLiteral("none.db")), true, false, false},
        {"a file that is not a database", junk, false, false, true},
        {"the log database", logs, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so an open database or an old reason cannot carry over.
        LogDatabase db;
        QString why;
        EXPECT_EQ(LogHead::OpenForReload(db, c.path, &why), c.result);
        EXPECT_EQ(db.isOpen(), c.open);
        EXPECT_EQ(!why.isEmpty(), c.reason) << why.toStdString();
    }
    // Nothing is made where no file was.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.db"))));
}

TEST(ReloadDatabase, EveryKindReadsAClosedDatabaseAsNothingStored)
{
    // Never opened, which is the state OpenForReload leaves when there is no file.
    LogDatabase closed;
    clsInterval interval;
    clsAlarm alarm;
    clsHistory history;
    clsSnapShot snap;
    clsLeak leak;
    clsAlarmEvent alarmEvents;
    clsTroubleEvent troubleEvents;
    clsPowerEvent powerEvents;
    clsSettingEvent settingEvents;
    // The lambdas bring two forms of ReLoad under one signature. History, snapshot and leak take
    // no reason text, so for them the check on why holds by itself. Capturing by reference keeps
    // the records at hand for the counts below.
    const std::pair<const char *, std::function<bool(QString &)>> kinds[] = {
        {"interval", [&](QString &why) { return interval.ReLoad(closed, &why); }},
        {"alarm", [&](QString &why) { return alarm.ReLoad(closed, &why); }},
        {"history", [&](QString &) { return history.ReLoad(closed); }},
        {"snapshot", [&](QString &) { return snap.ReLoad(closed); }},
        {"leak", [&](QString &) { return leak.ReLoad(closed); }},
        {"alarm events", [&](QString &why) { return alarmEvents.ReLoad(closed, &why); }},
        {"trouble events", [&](QString &why) { return troubleEvents.ReLoad(closed, &why); }},
        {"power events", [&](QString &why) { return powerEvents.ReLoad(closed, &why); }},
        {"setting events", [&](QString &why) { return settingEvents.ReLoad(closed, &why); }},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.first);
        QString why;
        // A closed database must count as success, or a first start without any stored logs would
        // be reported as an error.
        EXPECT_TRUE(kind.second(why));
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    }
    // The five log kinds are also checked to be empty; for the four event kinds the result and the
    // blank reason are the whole check.
    EXPECT_EQ(interval.DataCount(), 0);
    EXPECT_EQ(alarm.DataCount(), 0);
    EXPECT_EQ(history.DataCount(), 0);
    EXPECT_EQ(snap.SnapCount(), 0);
    EXPECT_EQ(leak.LeakCount(), 0);
}

} // namespace
