// What a store says it lost when the engine rolls the run's transaction back
// part way through a kind: every log of that kind that could have been
// stored, those the run had stored before the rollback among them, and never
// a snapshot-area block of a mode the program does not keep (it could not
// have been stored, so it is not lost). The snapshot area holds blocks of
// every kept mode and of modes that are not kept, placed at random; the
// rollback is the engine's own (a trigger that raises one at the k-th stored
// snapshot); the expected counts come from where the image builder put each
// block.
#include "download/LogStoreSequence.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "support/PanelTestSupport.h"
#include "support/RecordSamples.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The image: a few logs of each other kind and, in the snapshot area, one
// block of each mode `modes` names, in its order (0 to 5 are kept, 6 is not),
// each on a day of its own.
QByteArray lostCountsImage(const QList<int> &modes)
{
    storeimage::Counts c;
    c.intervals = 2;
    c.alarms = 1;
    c.alarmEvents = 2;
    c.troubleEvents = 2;
    c.powerEvents = 2;
    c.settingEvents = 1;
    c.historys = 2;
    imagebuilder::ImageBuilder image;
    image.bytes() = storeimage::image(c);
    for (int k = 0; k < modes.size(); ++k) {
        const QDateTime when(QDate(2024, 3, 1).addDays(k), QTime(8, k % 60, 0));
        EXPECT_TRUE(recordsample::putBlock(image, k, recordsample::snapshot("SN-LOST", modes[k], when)));
    }
    return image.bytes();
}

class StoreLostCounts : public ::testing::TestWithParam<modMain::TextLanguage> {};

} // namespace

TEST_P(StoreLostCounts, ARollbackPartWayThroughTheSnapshotsCountsEverySnapshotThatCouldHaveBeenStored)
{
    UserScope user(GetParam());
    std::mt19937 random(20261217);
    for (int round = 0; round < 8; ++round) {
        // Kept blocks of random modes, with a block of mode 6 before the
        // first and after the last, and others between at random.
        const int kept = 2 + int(random() % 5);
        QList<int> modes{6};
        for (int k = 0; k < kept; ++k) {
            modes << int(random() % 6);
            if (random() % 3 == 0)
                modes << 6;
        }
        modes << 6;
        // The engine rolls the run back when the k-th kept snapshot's head
        // row goes in: the k - 1 before it were stored by then.
        const int rollbackAt = 1 + int(random() % unsigned(kept));
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(kept) + " kept of " +
                     std::to_string(modes.size()) + ", rolled back at the " + std::to_string(rollbackAt) +
                     ". kept one");

        TrendDataScope scope;
        const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
        ASSERT_TRUE(simlink::writeFile(image, lostCountsImage(modes)));
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        {
            LogDatabase db;
            ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
            ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER rollback_the_run AFTER INSERT ON Log_head "
                                               "WHEN NEW.Types IN (11, 13, 16) AND (SELECT COUNT(*) FROM "
                                               "Log_head WHERE Types IN (11, 13, 16)) >= %1 "
                                               "BEGIN SELECT RAISE(ROLLBACK, 'rolled back'); END")
                                    .arg(rollbackAt)))
                << db.lastError().toStdString();
        }

        QList<roadtest::Line> lines;
        const LogStore::Result result = roadtest::storeKeepingLines(image, lines);

        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.committed);
        // Nothing of the run is left in the database.
        EXPECT_EQ(paneltest::countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), 0);
        // The snapshots: every kept one, each time the kind is told.
        const QList<int> snapshots = roadtest::kindFailureCounts(lines, LogStore::Kind::SnapShots);
        ASSERT_FALSE(snapshots.isEmpty()) << roadtest::boxText(lines);
        for (const int n : snapshots)
            EXPECT_EQ(n, kept) << roadtest::boxText(lines);
        const LogStore::KindReport *report = result.report(LogStore::Kind::SnapShots);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->failed + report->rolledBack, kept);
        EXPECT_EQ(report->stored, 0);
        // The interval trends, stored before the snapshots, went with the
        // rollback too; the kinds after were not tried.
        const QList<int> intervals = roadtest::kindFailureCounts(lines, LogStore::Kind::Intervals);
        ASSERT_FALSE(intervals.isEmpty()) << roadtest::boxText(lines);
        EXPECT_EQ(intervals.last(), 2) << roadtest::boxText(lines);
        EXPECT_EQ(roadtest::kindFailureCounts(lines, LogStore::Kind::Alarms), QList<int>{1})
            << roadtest::boxText(lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreLostCounts,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<modMain::TextLanguage> &i) {
                             return i.param == modMain::TextLanguage::Japanese ? std::string("Japanese")
                                                                               : std::string("English");
                         });
