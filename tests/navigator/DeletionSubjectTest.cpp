// What the question before a list entry's deletion names, read from the
// database: the tests and events a history or event log holds have their own
// dates, newer or older than the day of the download its Log_head row holds.
#include "records/DeletionSubject.h"
#include "records/LogHead.h"
#include "support/NavigatorFixture.h"

#include <gtest/gtest.h>

using namespace navtest;

namespace {

class DeletionSubjectRead : public ::testing::Test {
protected:
    // A detail row of the log with its own date in `column`.
    void dated(const QString &table, const QString &column, qint64 relNo, OaDate date)
    {
        ASSERT_TRUE(fx.db.exec(
            QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, %2) VALUES (?, ?, ?)").arg(table, column),
            {fx.db.nextSeqNo(table), relNo, DbValue::date(date)}));
    }
    DeletionSubject::Subject read(int types, const QList<qint64> &seqNos, const QString &model = {})
    {
        DeletionSubject::Subject s;
        QString error;
        EXPECT_TRUE(DeletionSubject::Read(fx.db, model.isEmpty() ? kModel : model, types, seqNos, s, &error))
            << error.toStdString();
        return s;
    }

    const QString kModel = QStringLiteral("MORVEX");
    const OaDate kDownload = OaDate::fromParts(2026, 12, 17, 15, 47, 3);
    LogDb fx;
};

TEST_F(DeletionSubjectRead, HistoryAndEventLogsAreNamedByTheirNewestRecord)
{
    struct Case {
        int types;
        const char *table;
        const char *column;
    };
    const Case cases[] = {
        {LogTypes::BumpTest, "Bump", "Dates"},
        {LogTypes::Calibration, "cHistory", "Dates"},
        {LogTypes::AlarmEvents, "Alarm_Event", "Dates"},
        {LogTypes::TroubleEvents, "Trouble_Event", "Dates"},
        {LogTypes::PowerEvents, "Power_Event", "Dates"},
        {LogTypes::SettingEvents, "Setting_Event", "ChangeDate"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        Log log;
        log.types = c.types;
        log.user = QStringLiteral("USER-%1").arg(++n);
        log.dates = kDownload;
        const qint64 seq = fx.add(log);
        // Stored out of order: the newest is neither the first nor the last row.
        const OaDate newest = OaDate::fromParts(2024, 3, 12, 8, 2, n);
        for (const OaDate d : {OaDate::fromParts(2024, 3, 1, 6, 0, 0), newest, OaDate::fromParts(2023, 1, 2)})
            dated(QString::fromLatin1(c.table), QString::fromLatin1(c.column), seq, d);
        const DeletionSubject::Subject s = read(c.types, {seq});
        ASSERT_TRUE(s.dated);
        EXPECT_EQ(s.first, newest);
        EXPECT_EQ(s.last, newest);
        EXPECT_EQ(s.users, QStringList{log.user});
    }

    // A log without a record of its own keeps its Log_head date; a trend is
    // named by its own.
    Log empty;
    empty.types = LogTypes::BumpTest;
    empty.user = QStringLiteral("NONE");
    empty.dates = kDownload;
    EXPECT_EQ(read(LogTypes::BumpTest, {fx.add(empty)}).first, kDownload);
    Log trend;
    const qint64 trendSeq = fx.add(trend);
    EXPECT_EQ(read(LogTypes::Interval, {trendSeq}).first, trend.dates);
}

TEST_F(DeletionSubjectRead, AnEntryOfSeveralLogsSpansTheirDatesAndNamesEachUserOnce)
{
    const OaDate early = OaDate::fromParts(2024, 4, 2, 9, 0, 0);
    const OaDate middle = OaDate::fromParts(2024, 4, 2, 10, 30, 0);
    const OaDate late = OaDate::fromParts(2024, 4, 2, 11, 15, 45);
    QList<qint64> seqNos;
    // Listed in another order than their dates'; two without a user (blank,
    // and the dashes the stores write for a blank ID).
    for (const auto &[date, user] :
         {std::pair{late, QStringLiteral("B")}, std::pair{early, QStringLiteral("A")},
          std::pair{middle, QStringLiteral("B")}, std::pair{middle, QStringLiteral(" ")},
          std::pair{middle, QStringLiteral("----------------")}}) {
        Log snap;
        snap.types = LogTypes::Snapshot;
        snap.dates = date;
        snap.user = user;
        seqNos << fx.add(snap);
    }
    const DeletionSubject::Subject s = read(LogTypes::Snapshot, seqNos);
    ASSERT_TRUE(s.dated);
    EXPECT_EQ(s.first, early);
    EXPECT_EQ(s.last, late);
    EXPECT_EQ(s.users, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // Rows of another model or kind are not the entry's.
    Log other;
    other.types = LogTypes::Snapshot;
    other.model = QStringLiteral("OTHER");
    const qint64 otherSeq = fx.add(other);
    EXPECT_FALSE(read(LogTypes::Snapshot, {otherSeq}).dated);
    EXPECT_FALSE(read(LogTypes::LeakCheck, {seqNos.first()}).dated);
}

} // namespace
