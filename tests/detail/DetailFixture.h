/*
 * Each test fills a database and then reads back what the dispatch put in the grid. Heads go in
 * first, because the number addHead returns serves both as the RelNo of detail rows and as the
 * number in the key passed to show. show runs the dispatch on the fixture's one grid and collects
 * its reports, and the small readers turn cells, hidden rows and styles into values a test can
 * compare. The grid keeps its state between calls within a test, while googletest builds a new
 * fixture object for each test.
 */
#pragma once
// A log database of its own for the detail grid tests: Log_head rows stored
// through the shared Log_head writer with every gas column, detail rows with
// bound values (hand-made where a test needs Nulls or odd values), trend
// files under the data folder, and the grid the dispatch fills.

#include "records/LogHead.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMain.h"
#include "shared/modTrendFile.h"
#include "support/TrendTestSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/detail/LogDetail.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace detailtest {

// Both the default model of headRecord and the default of show, so a head made here is found
// without naming a model.
inline const QString kModel = QStringLiteral("MORVEX");

// Gas slot n (1-based) of a head row with a name, a full scale and ranges.
inline LogGasRecord gas(const QString &name, float full, int point, const QString &unit)
{
    LogGasRecord g;
    g.Name = name;
    g.Full = full;
    g.Point = point;
    g.Unit = unit;
    g.Enable = true;
    // The second set of scale values differs from the first: O2 with 25 % gets 250 vol% here, so
    // text taken from the wrong set shows up in a comparison.
    g.Full_l = full * 10;
    g.Point_l = 0;
    g.Unit_l = QStringLiteral("vol%");
    g.LowerLimit = 0;
    return g;
}

// Gases 1 to 4 fitted (O2, CO, H2S, CH4), 5 to 8 blank.
inline LogHeadRecord headRecord(int types, const QString &names = QStringLiteral("iv01020304_SN1"))
{
    LogHeadRecord r;
    r.Model = kModel;
    r.Types = types;
    r.Names = names;
    r.SerialNo = QStringLiteral("SN1");
    // Blanks at both ends and one inside, so a comparison tells trimmed text from untrimmed.
    r.StationID = QStringLiteral("  ST 1  ");
    r.UserID = QStringLiteral("U7");
    r.FolderID = QStringLiteral("07/19");
    r.Dates = OaDate::fromParts(2019, 7, 1, 10, 20, 30);
    // Set by hand, not derived from Dcount and Interval, so changing those two does not move it.
    r.Last = OaDate::fromParts(2019, 7, 1, 12, 0, 0);
    r.Dcount = 720;
    r.Interval = 5;
    r.Gas[0] = gas(QStringLiteral("O2"), 25, 1, QStringLiteral("%"));
    r.Gas[1] = gas(QStringLiteral("CO"), 500, 0, QStringLiteral("ppm"));
    r.Gas[2] = gas(QStringLiteral("H2S"), 30, 1, QStringLiteral("ppm"));
    r.Gas[3] = gas(QStringLiteral("CH4"), 100, 0, QStringLiteral("%LEL"));
    return r;
}

class DetailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language is shared by the whole process, so it is fixed before anything reads a
        // text, and TearDown puts System back for the next test.
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        dataFolder = scope.file(QStringLiteral("Data"));
        QDir().mkpath(dataFolder);
        // The file must exist with its tables before open. A fatal failure here makes googletest
        // skip the test body.
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
    }
    void TearDown() override { modMain::SetTextLanguage(modMain::TextLanguage::System); }

    // Takes a copy and overwrites its SeqNo with the next free one, so one record can be added
    // repeatedly. A test that needs a particular number has to call Insert itself.
    qint64 addHead(LogHeadRecord r)
    {
        r.SeqNo = LogHead::NextSeqNo(db);
        LogHeadColumns cols{LogHeadColumns::commonHeader(), LogGasGroupCount, LogHeadColumns::allGas()};
        cols.header << LogHeadColumn::Last;
        QString error;
        // EXPECT, not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(LogHead::Insert(db, r, cols, &error)) << error.toStdString();
        return r.SeqNo;
    }

    // One row of a detail table: the named columns with bound values.
    qint64 addRow(const QString &table, qint64 relNo, QVariantMap values)
    {
        // insert replaces an existing entry, so a SeqNo or RelNo given by the caller is lost.
        // QVariantMap is sorted by key, which keeps keys() and values() in the same order: a Bump
        // row with only Dates becomes (Dates,RelNo,SeqNo) VALUES (?,?,?).
        const qint64 seq = db.nextSeqNo(table);
        values.insert(QStringLiteral("SeqNo"), seq);
        values.insert(QStringLiteral("RelNo"), relNo);
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, values.keys().join(u','), marks.join(u',')),
                            values.values()))
            << db.lastError().toStdString();
        return seq;
    }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(db.exec(sql, params)) << db.lastError().toStdString();
    }

    // The trend file of a log as the store names it.
    QString trendPath(const QString &folderId, const QString &names) const
    {
        return modTrendFile::TrendFilePath(dataFolder, folderId, names);
    }
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        // The folder part of the path may not exist yet, and opening a file does not create it.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    LogDetail::Result show(const QString &key, const QString &model = kModel)
    {
        // Only the reports of the latest call are kept. The grid is deliberately not cleared here,
        // so leftovers of the previous pick stay visible to the tests.
        reports.clear();
        LogDetail::Options o;
        o.databasePath = AppGlobals::DatabasePath;
        o.dataFolder = dataFolder;
        o.report = [this](const QString &t) { reports << t; };
        return LogDetail::ShowLogDetail(grid, key, model, o);
    }
    static QString key(qint64 seqNo, char letter)
    {
        // Number, blank, letter: 5 and 'G' give "5 G".
        return QStringLiteral("%1 %2").arg(seqNo).arg(QChar(letter));
    }

    QStringList row(int r) const
    {
        // Hidden columns are included, so an index in the list is always the grid's column number.
        QStringList out;
        for (int c = 0; c < grid.Cols(); ++c)
            out << grid.TextMatrix(r, c);
        return out;
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, c);
        return out;
    }
    QList<int> hiddenCols() const
    {
        QList<int> out;
        for (int c = 0; c < grid.Cols(); ++c)
            if (grid.isColumnHidden(c))
                out << c;
        return out;
    }
    QList<int> hiddenRows() const
    {
        QList<int> out;
        for (int r = 0; r < grid.Rows(); ++r)
            if (grid.isRowHidden(r))
                out << r;
        return out;
    }
    // Columns covered by the cell span that starts at (r, c); 1 when none.
    int span(int r, int c) const { return grid.columnSpan(r, c); }
    QColor back(int r, int c) const
    {
        const auto s = grid.gridModel()->Style(r, c);
        // An invalid colour means the cell has no background of its own.
        return s.back ? *s.back : QColor();
    }
    Qt::Alignment align(int r, int c) const
    {
        return Qt::Alignment(
            grid.gridModel()->data(grid.gridModel()->index(r, c), Qt::TextAlignmentRole).toInt());
    }
    static bool centred(Qt::Alignment a) { return a & Qt::AlignHCenter; }

    QByteArray databaseHash() const
    {
        // Hashes the whole file, so the caller closes db first to compare what is really on disk.
        QFile f(AppGlobals::DatabasePath);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    static QString when(OaDate d) { return modMain::FormatDateTimeText(d, QStringLiteral("General Date")); }
    static QString text(int n) { return modMain::LoadResText(n); }

    // Declared first, so it is built before db and grid and destroyed after them.
    TrendDataScope scope;
    QString dataFolder;
    LogDatabase db;
    VsGrid grid;
    QStringList reports;
};

} // namespace detailtest
