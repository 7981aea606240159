// Every log that the log store keeps from a memory image shows in the detail
// grid without a failure: the grids read what the record classes write.
#include "DetailFixture.h"

#include "download/LogStoreSequence.h"
#include "records/LogNodeKey.h"
#include "support/StoreImageSupport.h"

using namespace detailtest;

namespace {

// Runs the whole path from a memory image to the screen: the image is written to a file,
// LogStore::Run turns it into database rows, and each head row found is then shown in the grid.
// The key for each log is built from its sequence number and the item letter of its type. What is
// expected of the cells depends on the type.
class StoredLogs : public DetailTest {};

TEST_F(StoredLogs, EveryStoredLogShowsWithoutAFailure)
{
    storeimage::Counts counts;
    counts.alarmEvents = 11; // past the preview's ten
    counts.historys = 9;     // three bump tests, six calibrations
    const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
    writeFile(image, storeimage::image(counts));
    LogStore::Options o;
    o.modelName = kModel;
    // The run must write to the same database the fixture reads from, or the query below would
    // find no heads.
    o.databasePath = AppGlobals::DatabasePath;
    ASSERT_TRUE(LogStore::Run(image, nullptr, o).ok());

    QList<DbRow> heads;
    ASSERT_TRUE(
        db.select(QStringLiteral("SELECT SeqNo, Types, Names FROM Log_head ORDER BY SeqNo"), {}, heads));
    // Collects the types met, so that an empty or partial store can't pass just because the loop
    // had little to check.
    QSet<int> kinds;
    for (const DbRow &h : heads) {
        const int types = h.value(QStringLiteral("Types")).toInt();
        const LogNodeKey::KindInfo *kind = LogNodeKey::KindByTypes(types);
        // Fatal, because the pointer is dereferenced for the item letter just below.
        ASSERT_NE(kind, nullptr) << types;
        const qint64 seq = h.value(QStringLiteral("SeqNo")).toLongLong();
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(seq).arg(kind->itemLetter).toStdString());
        const LogDetail::Result r = show(key(seq, char(kind->itemLetter.unicode())));
        kinds << types;
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
        EXPECT_EQ(r.types, types);
        switch (types) {
        case LogTypes::Interval:
        case LogTypes::AlarmTrend:
            EXPECT_EQ(grid.TextMatrix(1, 1), h.value(QStringLiteral("Names")).toString());
            EXPECT_EQ(grid.TextMatrix(8, 1), QStringLiteral("O2(25.0vol%)"));
            EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("SN-STORE"));
            // The apostrophe has to survive storing, which it wouldn't if the name were pasted
            // into an SQL text unescaped.
            EXPECT_EQ(grid.TextMatrix(5, 1), QStringLiteral("O'Neil"));
            break;
        case LogTypes::BumpTest:
        case LogTypes::Calibration:
            EXPECT_GE(grid.Rows(), 7);
            // Exactly ten characters are compared; whatever follows the range in that cell is left
            // open.
            EXPECT_EQ(grid.TextMatrix(1, 1).left(10), QStringLiteral("CO(500ppm)"));
            EXPECT_FALSE(grid.TextMatrix(1, 2).isEmpty());
            break;
        default: // event logs
            // A heading row and at least one event.
            EXPECT_GE(grid.Rows(), 2);
            EXPECT_FALSE(grid.TextMatrix(1, 0).isEmpty());
        }
    }
    EXPECT_EQ(kinds, (QSet<int>{LogTypes::Interval, LogTypes::AlarmTrend, LogTypes::Calibration,
                                LogTypes::BumpTest, LogTypes::AlarmEvents, LogTypes::TroubleEvents,
                                LogTypes::PowerEvents, LogTypes::SettingEvents}));
}

} // namespace
