// The detail dispatch: what each key letter selects, the folder rows, the
// reset between picks, and that showing never changes the database.
#include "DetailFixture.h"

using namespace detailtest;
using Kind = LogDetail::Result::Kind;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Dispatch : public DetailTest {};

TEST_F(Dispatch, EveryLetterSelectsItsKindCaseSensitively)
{
    // One head of type Interval serves all letters. 'a' must still give types 9 and 'K' types 2,
    // which shows that the letter decides and not the stored type.
    const qint64 seq = addHead(headRecord(LogTypes::Interval));
    // The path uses the FolderID and Names of the head, so a letter that reads the trend file
    // finds 30240 zero bytes there. The loop accepts no report for any letter.
    writeFile(trendPath(QStringLiteral("07/19"), QStringLiteral("iv01020304_SN1")),
              QByteArray(720 * 42, '\0'));
    struct Case {
        char letter;
        Kind kind;
        int types;
    };
    // Case matters in pairs: 'G' is a log and 'g' nothing, 'X' a folder and 'x' nothing, 'a' a log
    // and 'A' a folder. 'Q' counts as a log but has types 0.
    const Case cases[] = {
        {'G', Kind::Log, 1},    {'a', Kind::Log, 9},    {'K', Kind::Log, 2},    {'H', Kind::Log, 3},
        {'b', Kind::Log, 10},   {'c', Kind::Log, 11},   {'d', Kind::Log, 13},   {'e', Kind::Log, 16},
        {'V', Kind::Log, 5},    {'W', Kind::Log, 6},    {'P', Kind::Log, 7},    {'z', Kind::Log, 14},
        {'Q', Kind::Log, 0},    {'#', Kind::Folder, 0}, {'S', Kind::Folder, 0}, {'T', Kind::Folder, 0},
        {'U', Kind::Folder, 0}, {'M', Kind::Folder, 0}, {'I', Kind::Folder, 0}, {'A', Kind::Folder, 0},
        {'D', Kind::Folder, 0}, {'E', Kind::Folder, 0}, {'B', Kind::Folder, 0}, {'R', Kind::Folder, 0},
        {'X', Kind::Folder, 0}, {'J', Kind::Folder, 0}, {'N', Kind::Folder, 0}, {'O', Kind::Folder, 0},
        {'Y', Kind::Folder, 0}, {'Z', Kind::Folder, 0}, {'f', Kind::Folder, 0}, {'x', Kind::None, 0},
        {'g', Kind::None, 0},
    };
    for (const Case &c : cases) {
        // Names the letter in a failure message, since all cases share the same checks.
        SCOPED_TRACE(std::string(1, c.letter));
        const LogDetail::Result r = show(key(seq, c.letter));
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.types, c.types);
        // The number comes back only with a nonzero types, so 'Q', folders and unknown letters
        // give 0 although the key holds a real number.
        EXPECT_EQ(r.seqNo, c.types ? seq : 0);
        // Only a folder turns the commands off; an unknown letter leaves them on.
        EXPECT_EQ(r.commandsEnabled, c.kind != Kind::Folder);
        if (c.kind == Kind::Folder) {
            // Fatal, because the checks below read row 1.
            ASSERT_EQ(grid.Rows(), 2);
            EXPECT_EQ(row(0), (QStringList{text(5604), text(5605)}));
            EXPECT_EQ(row(1), (QStringList{text(5622), text(5623)}));
            EXPECT_TRUE(centred(align(0, 1)));
            EXPECT_FALSE(centred(align(1, 1)));
        } else if (c.kind == Kind::None || c.letter == 'Q') {
            // Nothing to show: the grid as reset.
            EXPECT_EQ(grid.Rows(), 2);
            EXPECT_EQ(row(0), (QStringList{text(5105), text(5106)}));
            EXPECT_EQ(row(1), (QStringList{QString(), QString()}));
        } else {
            EXPECT_GT(grid.Rows(), 1);
        }
        EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    }
}

TEST_F(Dispatch, SequenceNumbersAreNotCutTo32Bits)
{
    LogHeadRecord r = headRecord(LogTypes::Interval);
    // Above 4294967295, the largest 32-bit value; cut to 32 bits it would become 705032704. Insert
    // is called directly because addHead would replace the number.
    r.SeqNo = 5'000'000'000;
    LogHeadColumns cols{LogHeadColumns::commonHeader(), LogGasGroupCount, LogHeadColumns::allGas()};
    ASSERT_TRUE(LogHead::Insert(db, r, cols));
    const LogDetail::Result res = show(QStringLiteral("5000000000 G"));
    EXPECT_EQ(res.seqNo, 5'000'000'000);
    // The name in the grid shows that the row was also looked up by the full number, not just that
    // the key was parsed.
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("iv01020304_SN1"));
}

TEST_F(Dispatch, AMissingDatabaseIsReportedAndLeavesTheResetGrid)
{
    // Options are built by hand because show always passes the fixture's own database path.
    LogDetail::Options o;
    o.databasePath = scope.file(QStringLiteral("nowhere/MORVEX.db"));
    QStringList got;
    o.report = [&](const QString &t) { got << t; };
    const LogDetail::Result r = LogDetail::ShowLogDetail(grid, QStringLiteral("1 G"), kModel, o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(got.size(), 1);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(row(0), (QStringList{text(5105), text(5106)}));
}

TEST_F(Dispatch, APickClearsHiddenRowsColumnsSpansAndColoursOfTheLastOne)
{
    LogHeadRecord barHole = headRecord(LogTypes::BarHole);
    barHole.Gas[0] = LogGasRecord(); // gas 1 absent: column 1 hidden
    const qint64 a = addHead(barHole);
    const qint64 g = addHead(headRecord(LogTypes::Interval));
    const qint64 p = addHead(headRecord(LogTypes::PowerEvents));

    show(key(a, 'a'));
    // These checks prove that there are hidden rows, a hidden column and a span to clear; without
    // them the later ones could pass on a grid that never had any.
    ASSERT_EQ(hiddenRows(), (QList<int>{9, 14, 15, 16, 17}));
    ASSERT_TRUE(hiddenCols().contains(1));
    ASSERT_GT(span(1, 2), 1);

    show(key(g, 'G'));
    EXPECT_EQ(hiddenRows(), QList<int>{});
    // The interval log hides columns 5 and 6 itself, so the exact list also proves that column 1
    // is visible again.
    EXPECT_EQ(hiddenCols(), (QList<int>{5, 6}));

    show(key(p, 'P'));
    EXPECT_EQ(hiddenRows(), QList<int>{});
    // Now 5 and 6 must come back too. This pick ends with no hidden columns, spans or colours, so
    // anything found in the loop is left over.
    EXPECT_EQ(hiddenCols(), QList<int>{});
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            EXPECT_EQ(span(r, c), 1);
            EXPECT_FALSE(back(r, c).isValid());
        }
}

TEST_F(Dispatch, ShowingEveryKindLeavesTheDatabaseUnchanged)
{
    const qint64 g = addHead(headRecord(LogTypes::Interval));
    const qint64 k = addHead(headRecord(LogTypes::AlarmTrend, QStringLiteral("al01020304_SN1")));
    const qint64 b = addHead(headRecord(LogTypes::BumpTest));
    addRow(QStringLiteral("Bump"), b, {{QStringLiteral("Dates"), QStringLiteral("2019-07-01 10:00:00")}});
    // Closed before the first hash, so the fixture's connection cannot alter the file between the
    // two. The dispatch gets the path, not this connection.
    db.close();
    const QByteArray before = databaseHash();
    // Several letters are shown for a head of another type, and no trend file is written, so picks
    // with little or no data are covered as well.
    for (const QString &k2 :
         {key(g, 'G'), key(k, 'K'), key(b, 'b'), key(b, 'H'), key(g, 'c'), key(g, 'd'), key(g, 'e'),
          key(g, 'P'), key(g, 'z'), key(g, 'W'), key(g, 'V'), QStringLiteral("1 I")})
        show(k2);
    EXPECT_EQ(databaseHash(), before);
}

TEST_F(Dispatch, AModelWithAnApostropheIsFoundAndANonNumericPayloadFindsNothing)
{
    LogHeadRecord r = headRecord(LogTypes::Interval);
    // The apostrophe would end a quoted SQL text early if the model were pasted into the
    // statement.
    r.Model = QStringLiteral("O'Brien");
    const qint64 seq = addHead(r);
    show(key(seq, 'G'), QStringLiteral("O'Brien"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("iv01020304_SN1"));
    EXPECT_TRUE(reports.isEmpty());

    // Pasted into SQL, this payload would match every row and show the stored name. The expected
    // result is an empty name cell and no report.
    show(QStringLiteral("1 OR 1=1 G"), QStringLiteral("O'Brien"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Dispatch, JapaneseTablesLabelTheRows)
{
    const qint64 seq = addHead(headRecord(LogTypes::Interval));
    // Switched after SetUp chose English, and before show, which fills in the labels.
    modMain::SetTextLanguage(modMain::TextLanguage::Japanese);
    show(key(seq, 'G'));
    EXPECT_EQ(column(0).mid(0, 3),
              (QStringList{QStringLiteral("項目"), QStringLiteral("名前"), QStringLiteral("測定日時")}));
    show(QStringLiteral("1 I"));
    // For a folder both cells of the row come from the text tables, so the value is translated as
    // well as the label.
    EXPECT_EQ(row(1), (QStringList{QStringLiteral("種類"), QStringLiteral("フォルダ")}));
}

} // namespace
