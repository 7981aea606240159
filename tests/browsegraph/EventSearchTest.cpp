// The rules behind the pointer on the browse graph and table: which event
// texts start a search, the search for the alarm trend around an event in
// the stored logs, the calibration groups that offer a report, and the CAT
// alarm menu's captions from a log's header row.
#include "shared/LogDatabase.h"
#include "support/LocaleScope.h"
#include "support/LogStoreFixture.h"
#include "ui/grid/VsGridModel.h"
#include "ui/panels/browse/BrowseCatMenu.h"
#include "ui/panels/browse/BrowseEventSearch.h"

#include <gtest/gtest.h>

namespace S = BrowseEventSearch;

namespace {

// Both the stored Dates and the query's event time derive from this one instant, so the offsets in
// the tests are exact second distances from the event.
const OaDate kEvent = OaDate::fromParts(2024, 5, 6, 12, 0, 0);

class AlarmTrendSearch : public LogStoreFixture {
protected:
    AlarmTrendSearch() : LogStoreFixture(11) {}

    // One Log_head row; SeqNo 1 is the browsed interval trend itself.
    void logHead(qint64 seqNo, int types, const QString &serial, int secondsFromEvent,
                 const QString &model = QStringLiteral("MORVEX"))
    {
        exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Names, SerialNo, Types, Dates, Model) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {seqNo, QStringLiteral("log%1").arg(seqNo), serial, types,
              DbValue::date(kEvent.addSeconds(secondsFromEvent)), model});
    }

    // The window is given in signed seconds from the event, negative for earlier. The searching
    // log is fixed as SeqNo 1, serial SN-1, so a row meant to be found needs another number.
    // Returns the found SeqNo, or -1 when no trend qualifies.
    qint64 find(int before = -30, int after = 45, const QString &model = QStringLiteral("MORVEX"))
    {
        S::Query q;
        q.seqNo = 1;
        q.serialNo = QStringLiteral("SN-1");
        q.eventTime = kEvent;
        q.model = model;
        q.before = before;
        q.after = after;
        LogDatabase db;
        EXPECT_TRUE(db.open(dbPath));
        // -2 is neither a stored SeqNo nor the -1 for nothing found, so a search that returned
        // without setting its result would show up.
        qint64 found = -2;
        QString why;
        // Finding nothing still counts as success: the call returns true and reports -1 through
        // found.
        EXPECT_TRUE(S::FindAlarmTrend(db, q, found, &why)) << why.toStdString();
        return found;
    }
};

} // namespace

// "ALARM H" separates the two rules: as a cell its first four characters, ALAR, are enough, while
// as a mark the whole text must match. A leading minus or lower-case letters fail both.
TEST(EventSearchTexts, GraphMarksWholeWordsTableCellsFirstFourCharacters)
{
    struct Case {
        const char *text;
        bool mark, cell;
    };
    const Case cases[] = {
        {"WARNING", true, true},  {"ALARM", true, true},      {"OVER", true, true},
        {"DOWN", true, true},     {"PANIC", true, true},      {"ALARM H", false, true},
        {"-ALARM", false, false}, {"-WARNING", false, false}, {"Alarm", false, false},
        {"STEL", false, false},   {"", false, false},         {"alarm", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(S::IsSearchableMark(QString::fromLatin1(c.text)), c.mark) << c.text;
        EXPECT_EQ(S::IsSearchableCell(QString::fromLatin1(c.text)), c.cell) << c.text;
    }
}

// Both ends of the window are inclusive: -30 and 45 are found, one second further out on either
// side is not.
TEST_F(AlarmTrendSearch, DefaultWindowIs30SecondsBeforeTo45After)
{
    logHead(1, 1, QStringLiteral("SN-1"), 0);
    struct Case {
        int seconds;
        bool found;
    };
    for (const Case &c :
         {Case{-30, true}, Case{-31, false}, Case{45, true}, Case{46, false}, Case{0, true}}) {
        // Leaves only the browsed log, so each case has a single candidate and SeqNo 7 can be
        // inserted again.
        exec(QStringLiteral("DELETE FROM Log_head WHERE SeqNo <> 1"));
        logHead(7, 2, QStringLiteral("SN-1"), c.seconds);
        EXPECT_EQ(find(), c.found ? 7 : -1) << c.seconds;
    }
}

// First 10 s after beats 20 s before. With log 6 deleted, logs 5 and 8 both stand 20 s away, and
// the one before the event is taken.
TEST_F(AlarmTrendSearch, NearestWinsAndATieGoesToTheEarlier)
{
    logHead(1, 1, QStringLiteral("SN-1"), 0);
    logHead(5, 2, QStringLiteral("SN-1"), -20);
    logHead(6, 2, QStringLiteral("SN-1"), 10);
    EXPECT_EQ(find(), 6);
    exec(QStringLiteral("DELETE FROM Log_head WHERE SeqNo = 6"));
    logHead(8, 2, QStringLiteral("SN-1"), 20); // same distance as the one before the event
    EXPECT_EQ(find(), 5);
}

// The limit of 600 s applies on top of the window. The window here is an hour each way, so only
// the limit can reject 700 and -600, while 599 still passes. The rejected rows stay in the table
// when log 11 is found.
TEST_F(AlarmTrendSearch, NothingAt600SecondsOrMoreWhateverTheWindow)
{
    logHead(1, 1, QStringLiteral("SN-1"), 0);
    logHead(9, 2, QStringLiteral("SN-1"), 700);
    EXPECT_EQ(find(-3600, 3600), -1);
    logHead(10, 2, QStringLiteral("SN-1"), -600);
    EXPECT_EQ(find(-3600, 3600), -1);
    logHead(11, 2, QStringLiteral("SN-1"), 599);
    EXPECT_EQ(find(-3600, 3600), 11);
    // A window whose start lies after its end finds nothing.
    EXPECT_EQ(find(45, -30), -1);
}

// Each row breaks one condition: 1 is the log itself, 2 has another serial number, 3 another type,
// 4 another model, and 12 a serial number that merely begins with SN-1 and must be compared as one
// whole text.
TEST_F(AlarmTrendSearch, OnlyAlarmTrendsOfTheSameInstrumentButNotTheLogItself)
{
    logHead(1, 2, QStringLiteral("SN-1"), 0); // the browsed log, of the searched kind and in the window
    logHead(2, 2, QStringLiteral("SN-2"), 5);
    logHead(3, 1, QStringLiteral("SN-1"), 5);
    logHead(4, 2, QStringLiteral("SN-1"), 5, QStringLiteral("OTHER"));
    logHead(12, 2, QStringLiteral("SN-1' OR '1'='1"), 5);
    EXPECT_EQ(find(), -1);
    // At 40 s this is the farthest row from the event, so finding it shows the nearer ones were
    // excluded and not just outranked.
    logHead(13, 2, QStringLiteral("SN-1"), 40);
    EXPECT_EQ(find(), 13);
}

// A null and an empty QString must behave alike, although in SQL a comparison with NULL is never
// true.
TEST_F(AlarmTrendSearch, AnUnsetModelMatchesTheTrendsStoredWithTheEmptyModel)
{
    // The writers store an unset model as the empty text.
    logHead(1, 1, QStringLiteral("SN-1"), 0, QStringLiteral(""));
    logHead(7, 2, QStringLiteral("SN-1"), 10, QStringLiteral(""));
    // Nearer than log 7 but stored with a model: if an unset model matched every model, this row
    // would win.
    logHead(8, 2, QStringLiteral("SN-1"), 5);
    EXPECT_EQ(find(-30, 45, QString()), 7);
    EXPECT_EQ(find(-30, 45, QStringLiteral("")), 7);
}

TEST(CalibrationPopup, OnlyCompleteGroupsFromAnyOfTheirRows)
{
    // Header row and two calibrations: the first complete (channel 3 unused
    // in both rows, channel 7 with no after reading), the second with channel
    // 2 read before but not after.
    VsGridModel t;
    t.setCols(11);
    t.setRows(7);
    t.setFixedRows(1);
    // Cells go in from column 3 on, so seven values fill columns 3 to 9, one column per channel.
    auto put = [&t](int row, const QStringList &cells) {
        for (int c = 0; c < cells.size(); ++c)
            t.setTextMatrix(row, 3 + c, cells[c]);
    };
    const QString d = QStringLiteral("-----");
    // A calibration takes three rows, the before readings in its second and the after readings in
    // its third: rows 1 to 3 here, 4 to 6 for the next. Channel 7 lacks an after reading without
    // holding the group back, whereas the same gap in channel 2 does.
    put(2, {"20", "50", d, "10", "10", "10", "4"});
    put(3, {"21", "49", d, "10", "10", "10", d});
    put(5, {"20", "50", d, d, d, d, d});
    put(6, {"21", d, d, d, d, d, d});

    struct Case {
        int types, row, col;
        bool japanese, debug;
        int before; // 0: no popup
    };
    // Any row of the complete group gives before row 2. The header row, column 0 and types 1 and
    // 10 give no popup, and Japanese gives one only together with debug.
    const Case cases[] = {
        {3, 1, 3, false, false, 2},  {3, 2, 1, false, false, 2}, {3, 3, 9, false, false, 2},
        {3, 4, 3, false, false, 0},  {3, 5, 3, false, false, 0}, {3, 6, 3, false, false, 0},
        {3, 0, 3, false, false, 0},  {3, 2, 0, false, false, 0}, {1, 2, 3, false, false, 0},
        {10, 2, 3, false, false, 0}, {3, 2, 3, true, false, 0},  {3, 2, 3, true, true, 2},
    };
    for (const Case &c : cases) {
        int before = 0;
        const bool offered = S::ReportPopupRow(t, c.types, c.row, c.col, c.japanese, c.debug, &before);
        EXPECT_EQ(offered, c.before != 0) << c.types << " " << c.row << " " << c.col;
        if (offered) {
            EXPECT_EQ(before, c.before);
        }
    }
    // The before row is the middle of the three-row group, counted from row 1. For row 9, (9 - 1)
    // / 3 = 2 groups come first, so it is 2 * 3 + 2 = 8.
    for (int r : {1, 2, 3})
        EXPECT_EQ(S::CalibrationBeforeRow(r), 2);
    for (int r : {7, 8, 9})
        EXPECT_EQ(S::CalibrationBeforeRow(r), 8);
}

namespace {

class CatMenu : public LogStoreFixture {
protected:
    CatMenu() : LogStoreFixture(12) {}

    // The gas names are fixed as O2, CH4, CO, C3H8, so the position of a value in ratios decides
    // which gas it belongs to. It must hold exactly four values to fill the placeholders.
    void head(const QString &name, const QVariantList &ratios)
    {
        exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Names, Types, Model, Gas1Name, Gas2Name, Gas3Name, "
                            "Gas4Name, Gas1Ratio, Gas2Ratio, Gas3Ratio, Gas4Ratio) "
                            "VALUES (?, ?, 1, 'MORVEX', 'O2', 'CH4', 'CO', 'C3H8', ?, ?, ?, ?)"),
             QVariantList{++m_seq, name} + ratios);
    }
    // Opens the database anew on each call, after any columns the test has added. The reason must
    // stay empty even when no menu is shown, since that is not an error.
    bool fill(const QString &name, BrowseCatMenu::Captions &c)
    {
        LogDatabase db;
        EXPECT_TRUE(db.open(dbPath));
        QString why;
        const bool shown = BrowseCatMenu::Fill(db, name, c, &why);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        return shown;
    }

    // Fixes the decimal separator for the expected captions, such as 1.5 and 2.50, whatever the
    // machine's own locale.
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    int m_seq = 0;
};

} // namespace

TEST_F(CatMenu, FirstGasWithARatioAndItsAlarmPoints)
{
    EXPECT_TRUE(BrowseCatMenu::KindHasMenu(1));
    EXPECT_TRUE(BrowseCatMenu::KindHasMenu(2));
    EXPECT_TRUE(BrowseCatMenu::KindHasMenu(9));
    EXPECT_FALSE(BrowseCatMenu::KindHasMenu(13));
    EXPECT_EQ(BrowseCatMenu::RightJustified10("10"), "        10");
    // Text longer than ten characters loses its beginning, not its end.
    EXPECT_EQ(BrowseCatMenu::RightJustified10("123456789012"), "3456789012");

    // The database keeps no alarm points: every point reads "*****".
    head(QStringLiteral("iv_A"), {-10000, 1.5, -10253, 2.25});
    // O2 holds -10000, which is no ratio, so CH4 with 1.5 is chosen. C3H8 has one too but comes
    // later.
    BrowseCatMenu::Captions c = BrowseCatMenu::InitialCaptions();
    ASSERT_TRUE(fill(QStringLiteral("iv_A"), c));
    EXPECT_EQ(c[0], ">>> CH4 <<<");
    EXPECT_EQ(c[1], "Ratio        1.5");
    EXPECT_EQ(c[2], "LEL 1st      *****");
    EXPECT_EQ(c[7], "vol 2nd      *****");

    // Where a database has them, they are formatted by unit.
    exec(QStringLiteral("ALTER TABLE Log_head ADD COLUMN LEL_lo REAL"));
    exec(QStringLiteral("ALTER TABLE Log_head ADD COLUMN LEL_hi REAL"));
    exec(QStringLiteral("ALTER TABLE Log_head ADD COLUMN vol_lo REAL"));
    // LEL_lo shows as stored, while vol_lo is in hundredths: 250 reads 2.50. The -10253 in LEL_hi
    // reads as asterisks, just like the ppm columns that were not added.
    exec(QStringLiteral("UPDATE Log_head SET LEL_lo = 10, LEL_hi = -10253, vol_lo = 250"));
    ASSERT_TRUE(fill(QStringLiteral("iv_A"), c));
    EXPECT_EQ(c[2], "LEL 1st         10");
    EXPECT_EQ(c[3], "LEL 2nd      *****");
    EXPECT_EQ(c[4], "ppm 1st      *****");
    EXPECT_EQ(c[6], "vol 1st       2.50");
}

TEST_F(CatMenu, NoMenuWithoutARowOrACatGas)
{
    // -10254 ("not used") is no ratio either.
    head(QStringLiteral("iv_none"), {-10000, -10253, QVariant(), -10254});
    BrowseCatMenu::Captions c = BrowseCatMenu::InitialCaptions();
    EXPECT_FALSE(fill(QStringLiteral("iv_none"), c));
    EXPECT_TRUE(c[0].isEmpty()); // the first caption emptied, the rest kept
    EXPECT_EQ(c[1], "Ratio");
    // The failed fill above emptied the first caption, so the captions are reset before checking
    // that an unknown log name changes none of them.
    c = BrowseCatMenu::InitialCaptions();
    EXPECT_FALSE(fill(QStringLiteral("no such log"), c));
    EXPECT_EQ(c, BrowseCatMenu::InitialCaptions());
    // A name is a bound value, apostrophes and all.
    head(QStringLiteral("O'Neil's log"), {-10000, -10000, 3, 2});
    ASSERT_TRUE(fill(QStringLiteral("O'Neil's log"), c));
    EXPECT_EQ(c[0], ">>> CO <<<");
}
