// The history boards' layouts built from instrument rows at a fixed present
// moment: row counts, labels, texts and colours of the worked examples.

#include "ui/panels/history/HistoryBoard.h"

#include "records/DueDate.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

using namespace HistoryBoard;

namespace {

// Builds history boards from hand-made instruments at a fixed noon and compares the resulting
// tables cell by cell. The helpers prepare an instrument in steps: a blank one first, then gases
// put in use, then low ranges added. Build turns the list into captions, rows, row keys and a
// separate list of coloured cells, which the lookup helpers read by grid position. The layouts
// differ in what they show: the need layout drops instruments with nothing due, the date layout
// gives each record two rows, and the record layout gives it fourteen.
const OaDate kBoardNow = OaDate::fromParts(2026, 6, 15, 12, 0, 0);
// A negative argument gives a future moment: -1 is noon tomorrow.
OaDate boardDaysAgo(double d)
{
    return kBoardNow.addDays(-d);
}
// Shown in place of a date or reading when the gas is out of use.
const QString kDash = QStringLiteral("-----");

// An instrument read `readDaysAgo` days ago, limit 30, every slot empty.
Instrument instrument(const QString &serial, double readDaysAgo, qint64 seq)
{
    Instrument in;
    in.seqNo = seq;
    in.serialNo = serial;
    in.userId = QStringLiteral("U");
    in.stationId = QStringLiteral("S");
    in.writeDates = boardDaysAgo(readDaysAgo);
    in.limitDays = 30;
    for (GasSlot &g : in.gas) {
        g.name = QStringLiteral("----------");
        // With both dates missing, a gas put in use without a low range has an empty low date to
        // show.
        g.hiDate = g.loDate = OaDate::missing();
    }
    return in;
}
// Gas n (1..7) in use, its high range calibrated `hiAgo` days ago.
void use(Instrument &in, int n, const QString &name, double hiAgo)
{
    // Gases count from 1 and slots from 0, so gas 6 is slot 5. On the date and need boards the
    // same gas stands in column n + 3.
    GasSlot &g = in.gas[size_t(n - 1)];
    g.name = name;
    g.enable = true;
    g.hiDate = boardDaysAgo(hiAgo);
}
// Leaves the enable flag alone, so it can also give a low range to a gas that is out of use, a
// case the record layout treats differently.
void low(Instrument &in, int n, double loAgo)
{
    GasSlot &g = in.gas[size_t(n - 1)];
    g.loEnable = true;
    g.loDate = boardDaysAgo(loAgo);
}

// Takes a grid row, where row 0 holds the captions. A cell without an entry in the colour list
// gives 0, which the tests compare with 0u to show that it is plain.
std::uint32_t colourAt(const Table &t, int row, int col)
{
    for (const CellColour &c : t.colours)
        if (c.row == row && c.col == col)
            return c.rgb;
    return 0;
}
// Grid row 1 is rows[0], because the captions are not part of rows. A row may hold fewer cells
// than there are captions; the cells beyond its end read as empty.
QString cell(const Table &t, int row, int col)
{
    const QStringList &r = t.rows.at(row - 1);
    return col < r.size() ? r[col] : QString();
}
// Gives one entry for each row, even an empty one, so comparing the list also checks the number of
// rows.
QStringList labels(const Table &t)
{
    QStringList l;
    for (const QStringList &r : t.rows)
        l << (r.isEmpty() ? QString() : r[0]);
    return l;
}
// Comparing the total after checking single cells proves that no other cell was coloured.
int colouredCount(const Table &t)
{
    return int(t.colours.size());
}

class HistoryBoardTest : public ::testing::Test {
protected:
    // Being a fixture member, it sets the language before each test body runs and lasts until the
    // body has ended.
    LanguageScope english{modMain::TextLanguage::English};
};

TEST_F(HistoryBoardTest, EmptyTablesInEveryLayout)
{
    struct Case {
        Kind kind;
        Layout layout;
        int cols;
        const char *firstCaption;
        bool message;
    };
    // Without records the bump boards have one column fewer than the calibration boards, and only
    // the calibration boards bring a message. The single grid row is the caption row.
    const Case cases[] = {
        {Kind::Calibration, NeedLayout, 12, "", true},     {Kind::Calibration, DateLayout, 12, "", true},
        {Kind::Calibration, RecordLayout, 9, "No.", true}, {Kind::Bump, NeedLayout, 11, "", false},
        {Kind::Bump, DateLayout, 11, "", false},           {Kind::Bump, RecordLayout, 8, "No.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.layout) + (c.kind == Kind::Bump ? 10 : 0));
        const Table t = Build(c.kind, c.layout, {}, kBoardNow, 0);
        EXPECT_EQ(t.gridRows(), 1);
        EXPECT_EQ(t.captions.size(), c.cols);
        EXPECT_EQ(t.captions.first(), QString::fromLatin1(c.firstCaption));
        EXPECT_EQ(t.message, c.message ? QStringLiteral("Calibration data not found.") : QString());
        EXPECT_EQ(t.messageTitle, c.message ? QStringLiteral("Data not found") : QString());
    }
    EXPECT_EQ(Build(Kind::Calibration, RecordLayout, {}, kBoardNow, 0).captions.last(),
              QStringLiteral("Cal.Due(Days)"));
    EXPECT_EQ(Build(Kind::Bump, RecordLayout, {}, kBoardNow, 0).captions.last(),
              QStringLiteral("Bump Test Due(Days)"));
}

// Need layout: A overdue on gas 1 without low ranges, B nothing due without
// low ranges, C an overdue low range on gas 6, D nothing due with low ranges.
TEST_F(HistoryBoardTest, NeedLayoutListsOnlyWhatIsDue)
{
    QList<Instrument> list;
    Instrument a = instrument(QStringLiteral("A"), 1, 1);
    use(a, 1, QStringLiteral("O2"), 40);
    Instrument b = instrument(QStringLiteral("B"), 2, 2);
    use(b, 1, QStringLiteral("O2"), 5);
    Instrument c = instrument(QStringLiteral("C"), 3, 3);
    use(c, 1, QStringLiteral("O2"), 5);
    use(c, 6, QStringLiteral("CH4"), 5);
    low(c, 6, 40);
    Instrument d = instrument(QStringLiteral("D"), 4, 4);
    use(d, 2, QStringLiteral("CO"), 5);
    low(d, 2, 5);
    list << a << b << c << d;
    // Both kinds must give the same need board here, as none of the checks depends on the kind.
    for (Kind kind : {Kind::Calibration, Kind::Bump}) {
        const Table t = Build(kind, NeedLayout, list, kBoardNow, 0);
        // B needs nothing and gets no marker row; A has no low range: its marker follows its row.
        EXPECT_EQ(labels(t), (QStringList{"1 (Hi)", "1 (Lo)", "3 (Lo)"}));
        EXPECT_EQ(t.captions, (QStringList{"No.", "SerialNo", "UserID", "StationID", "O2", "", "", "", "", "",
                                           "", "Last Download"}));
        EXPECT_EQ(cell(t, 1, 1), QStringLiteral("A"));
        EXPECT_EQ(cell(t, 1, 5), kDash);
        EXPECT_EQ(colourAt(t, 1, 4), DueDate::kRed);
        EXPECT_EQ(t.rows[1], (QStringList{"1 (Lo)", "", "", "", "", "", "", "", "", "", "", ""}));
        // C has only its low row, and that row does not repeat the serial number. The label still
        // says 3, the position in the list, although B before it got no row.
        EXPECT_EQ(cell(t, 3, 1), QString());
        EXPECT_EQ(colourAt(t, 3, 9), DueDate::kRed);
        // Slot 6 is CH4 in C but has no gas in the newest record: the cell names it.
        EXPECT_TRUE(cell(t, 3, 9).startsWith(QStringLiteral("CH4: ")));
        EXPECT_EQ(colouredCount(t), 2);
        // Only a high row carries the record's seqNo; marker and low rows have key 0.
        EXPECT_EQ(t.rowKeys, (QVector<qint64>{1, 0, 0}));
    }
}

TEST_F(HistoryBoardTest, NeedLayoutWarningDaysAndFutureDates)
{
    Instrument in = instrument(QStringLiteral("A"), 1, 1);
    use(in, 1, QStringLiteral("O2"), 25);  // 5 days left
    use(in, 2, QStringLiteral("CO"), 20);  // 10 days left
    use(in, 3, QStringLiteral("H2S"), -1); // dated tomorrow
    EXPECT_EQ(colourAt(Build(Kind::Calibration, NeedLayout, {in}, kBoardNow, 7), 1, 4), DueDate::kOrange);
    EXPECT_EQ(colourAt(Build(Kind::Calibration, NeedLayout, {in}, kBoardNow, 7), 1, 5), 0u);
    EXPECT_EQ(colourAt(Build(Kind::Calibration, NeedLayout, {in}, kBoardNow, 7), 1, 6), DueDate::kRed);
    // Without the future-dated gas the nearest due date is 5 days off. That brings no row at 0
    // warning days, but at 7 it brings the high row and its marker.
    in.gas[2].enable = false;
    EXPECT_EQ(Build(Kind::Calibration, NeedLayout, {in}, kBoardNow, 0).rows.size(), 0);
    EXPECT_EQ(Build(Kind::Calibration, NeedLayout, {in}, kBoardNow, 7).rows.size(), 2);
    // A stale last download alone brings no row.
    Instrument stale = instrument(QStringLiteral("B"), 92, 2);
    use(stale, 1, QStringLiteral("O2"), 5);
    EXPECT_EQ(Build(Kind::Calibration, NeedLayout, {stale}, kBoardNow, 0).rows.size(), 0);
}

TEST_F(HistoryBoardTest, DateLayoutShowsEveryRecordInTwoRows)
{
    Instrument a = instrument(QStringLiteral("A"), 92, 1); // not read for a quarter
    use(a, 1, QStringLiteral("O2"), 5);
    use(a, 2, QStringLiteral("CO"), 31);
    a.gas[2].hiDate = boardDaysAgo(40);               // out of use: dashes, never coloured
    Instrument b = instrument(QString(), 90, 2); // blank serial
    use(b, 1, QStringLiteral("O2"), 5);
    use(b, 2, QStringLiteral("CO"), 5);
    low(b, 2, 40); // gas 2 low overdue
    // gas 1 in use without a low range of its own shows its stored low date (absent: empty)
    Instrument c = instrument(QStringLiteral("C"), -1, 3); // read "tomorrow"
    for (Kind kind : {Kind::Calibration, Kind::Bump}) {
        // The download column turns pink for A, read 92 days ago, and for C, dated ahead of the
        // present. B at 90 days stays plain until warning days are given.
        const Table t = Build(kind, DateLayout, {a, b, c}, kBoardNow, 0);
        EXPECT_EQ(labels(t), (QStringList{"1 (Hi)", "1 (Lo)", "2 (Hi)", "2 (Lo)", "3 (Hi)", "3 (Lo)"}));
        EXPECT_EQ(cell(t, 1, 4), DueDate::GetDateText(a.gas[0].hiDate));
        EXPECT_EQ(cell(t, 1, 6), kDash);
        EXPECT_EQ(colourAt(t, 1, 5), DueDate::kRed);
        EXPECT_EQ(colourAt(t, 1, 11), DueDate::kPink);
        EXPECT_EQ(t.rows[1].mid(1), QStringList(QVector<QString>(11).toList())); // marker
        // A blank serial number is shown as twenty dashes.
        EXPECT_EQ(cell(t, 3, 1), QString(20, u'-'));
        EXPECT_EQ(colourAt(t, 3, 11), 0u);
        // Three outcomes side by side in one low row: gas 1 is in use but has no low date, gas 2
        // has one, and gas 3 is out of use.
        EXPECT_EQ(cell(t, 4, 4), QString());
        EXPECT_EQ(cell(t, 4, 5), DueDate::GetDateText(b.gas[1].loDate));
        EXPECT_EQ(cell(t, 4, 6), kDash);
        EXPECT_EQ(colourAt(t, 4, 5), DueDate::kRed);
        EXPECT_EQ(colourAt(t, 5, 11), DueDate::kPink);
        EXPECT_EQ(colouredCount(t), 4);
        EXPECT_EQ(t.rowKeys, (QVector<qint64>{1, 0, 2, 0, 3, 0}));
    }
    EXPECT_EQ(colourAt(Build(Kind::Calibration, DateLayout, {b}, kBoardNow, 7), 1, 11),
              DueDate::kPink); // 85+ days with 7 warning
}

TEST_F(HistoryBoardTest, CalibrationRecordLayoutTakesFourteenRowsPerRecord)
{
    Instrument a = instrument(QStringLiteral("A"), 1, 1);
    use(a, 1, QStringLiteral("O2"), 40);
    a.gas[0].point = 1;
    a.gas[0].unit = QStringLiteral("vol%");
    a.gas[0].hiText1 = QStringLiteral("H0209");
    a.gas[0].hiText2 = QStringLiteral("H0210");
    a.gas[0].lifeWarning = true;
    low(a, 1, 3);
    a.gas[0].pointLow = 2;
    a.gas[0].unitLow = QStringLiteral("%LEL");
    a.gas[0].loText1 = QStringLiteral("L0250");
    a.gas[0].loText2 = QStringLiteral("H********");
    a.gas[1].name = QStringLiteral("CO");
    a.gas[1].lifeWarning = true;                          // out of use, still marked
    Instrument b = instrument(QStringLiteral("B"), 2, 2); // every gas out of use, no low range
    Instrument c = instrument(QStringLiteral("C"), 3, 3);
    low(c, 1, 5); // gas 1 out of use with a low range
    const Table t = Build(Kind::Calibration, RecordLayout, {a, b, c}, kBoardNow, 0);
    // Each record takes seven high rows and seven low rows, so three records and the caption row
    // make 3 * 14 + 1 = 43. The assertion stops the test here if the count is wrong, before rows
    // are indexed directly.
    ASSERT_EQ(t.gridRows(), 43);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell(t, 14 * i + 1, 0), QStringLiteral("%1 (Hi)").arg(i + 1));
        EXPECT_EQ(cell(t, 14 * i + 8, 0), QStringLiteral("%1 (Lo)").arg(i + 1));
    }
    // H0209 with one decimal place becomes 20.9, and the second reading fills two columns.
    // Calibrated 40 days ago against a limit of 30, the gas is due.
    EXPECT_EQ(t.rows[0],
              (QStringList{"1 (Hi)", "A", "U", "S", "O2 !", "20.9 vol%", "21.0 vol%", "21.0 vol%", "Now"}));
    EXPECT_EQ(colourAt(t, 1, 8), DueDate::kRed);
    EXPECT_EQ(t.rows[1], (QStringList{"", "", "", "", "CO !", kDash, kDash, kDash, kDash}));
    // The low row uses its own decimal places and unit, so L0250 becomes 2.50 %LEL. The wear mark
    // appears here as well, and 30 - 3 leaves 27 days.
    EXPECT_EQ(t.rows[7], (QStringList{"1 (Lo)", "", "", "", "O2 !", "2.50 %LEL", "********", "********",
                                      "Remaining 27 Day"}));
    EXPECT_EQ(colourAt(t, 8, 8), 0u);
    EXPECT_TRUE(t.rows[8].isEmpty()); // gas 2 has no low range
    // B has no gas in use, so its high row shows dashes, while its low row further down holds
    // nothing but the label.
    EXPECT_EQ(t.rows[14], (QStringList{"2 (Hi)", "B", "U", "S", "", kDash, kDash, kDash, kDash}));
    EXPECT_EQ(t.rows[21], (QStringList{"2 (Lo)", "", "", "", "", "", "", "", ""}));
    // Gas 1 of C is out of use but has a low range, and here the low row repeats the serial
    // number, user and station, which the low row of A leaves blank.
    EXPECT_EQ(t.rows[35], (QStringList{"3 (Lo)", "C", "U", "S", "", kDash, kDash, kDash, kDash}));
    EXPECT_EQ(colouredCount(t), 1);
}

TEST_F(HistoryBoardTest, ReadingTextFollowsTheStoredRangeLetter)
{
    GasSlot g;
    g.point = 1;
    g.unit = QStringLiteral("ppm");
    g.pointLow = 2;
    g.unitLow = QStringLiteral("%LEL");
    // The first character is dropped whatever it is, so eight stars without a letter lose one. An
    // L in either case picks the low decimal places and unit. Leading zeros and surrounding blanks
    // go: H00500 with one place gives 50.0. Text that is not a number gets no unit.
    const std::pair<const char *, const char *> cases[] = {
        {"H00500", "50.0 ppm"},
        {"L0250", "2.50 %LEL"},
        {"h0250", "2.50 %LEL"},
        {"H125", "12.5 ppm"},
        {"H********", "********"},
        {"********", "*******"},
        {"H", ""},
        {"", ""},
        {"H 0050 ", "5.0 ppm"},
    };
    for (const auto &[stored, shown] : cases)
        EXPECT_EQ(ReadingText(QString::fromLatin1(stored), g), QString::fromLatin1(shown)) << stored;
    g.pointLow = -10000; // no second range: the reading stays as stored
    EXPECT_EQ(ReadingText(QStringLiteral("L0250"), g), QStringLiteral("0250"));
}

TEST_F(HistoryBoardTest, BumpRecordLayoutWithEveryChannelAndLowRange)
{
    Instrument a = instrument(QString(), 1, 1);
    // The high range has 20 days left and the low range is 10 days overdue, so any colour must
    // come from a low range.
    for (int n = 1; n <= 7; ++n) {
        use(a, n, QStringLiteral("G%1").arg(n), 10);
        low(a, n, 40);
        a.gas[size_t(n - 1)].point = 1;
        a.gas[size_t(n - 1)].unit = QStringLiteral("ppm");
        a.gas[size_t(n - 1)].hiText1 = QStringLiteral("H125");
        a.gas[size_t(n - 1)].lifeWarning = true; // the bump board shows no wear mark
    }
    // Gas 3 keeps its low range while out of use, so both of its rows show dashes, and its
    // placeholder name is printed as empty.
    a.gas[2].enable = false;
    a.gas[2].name = QStringLiteral("----------");
    Instrument b = instrument(QStringLiteral("B"), 2, 2);
    const Table t = Build(Kind::Bump, RecordLayout, {a, b}, kBoardNow, 0);
    ASSERT_EQ(t.gridRows(), 29);
    EXPECT_EQ(t.rows[0],
              (QStringList{"1 (Hi)", QString(20, u'-'), "U", "S", "G1", "12.5 ppm", "", "Remaining 20 Day"}));
    // Unlike the calibration board, the bump board repeats the serial number, user and station on
    // the first low row of a gas in use.
    EXPECT_EQ(t.rows[7], (QStringList{"1 (Lo)", QString(20, u'-'), "U", "S", "G1", "", "", "Now"}));
    EXPECT_EQ(t.rows[2], (QStringList{"", "", "", "", "", kDash, kDash, kDash}));
    EXPECT_EQ(t.rows[9], (QStringList{"", "", "", "", "", kDash, kDash, kDash}));
    // The identity columns are filled only where a range begins, at rows 1 and 8.
    for (int r = 2; r <= 14; ++r)
        if (r != 8) {
            EXPECT_EQ(cell(t, r, 1), QString()) << r;
        }
    EXPECT_EQ(colourAt(t, 8, 7), DueDate::kRed);
    // Seven low ranges are overdue, but gas 3 is out of use and stays plain, which leaves six.
    EXPECT_EQ(colouredCount(t), 6); // every enabled low range, none of the high ranges
    EXPECT_EQ(cell(t, 15, 0), QStringLiteral("2 (Hi)"));
    EXPECT_EQ(t.rows[21], (QStringList{"2 (Lo)", "", "", "", "", "", "", ""}));
}

} // namespace
