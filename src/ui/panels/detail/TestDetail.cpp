// The bump-test and calibration-history grids: a block of one row per gas for
// each of the two newest tests or calibrations, and a total row when the log
// holds more. Both format every shown test with the newest one's settings.
#include "ui/panels/detail/DetailGrid.h"
#include "ui/panels/detail/DetailParts.h"

#include <array>

namespace LogDetail {

using namespace parts;

namespace {

// Lets one routine, showTests, fill both grids. The number of header entries sets the column
// count, so a kind with judge set needs a fifth header for the cell that judgeText supplies.
struct TestKind {
    const char *table;
    int gases; // gas rows per block
    QStringList header;
    bool judge;       // the bump test's "Judge" column
    bool lifeWarning; // the calibration's " !" mark
};

const TestKind kBump{"Bump",
                     6,
                     {QStringLiteral("DateTime"), QStringLiteral("Gas"), QStringLiteral("Test Result"),
                      QStringLiteral("Concentration"), QStringLiteral("Judge")},
                     true,
                     false};
const TestKind kHistory{
    "cHistory",
    7,
    {QStringLiteral("DateTime"), QStringLiteral("Gas"), QStringLiteral("Before"), QStringLiteral("After")},
    false,
    true};

constexpr int kBlocksShown = 2;
// Stored in place of a missing reading. judgeText compares it exactly, after narrowing the value
// to float.
constexpr float kNoData = -10000.0f;

// The Before reading is checked first, so a test with Before = -10000 and Judge = 0 shows dashes,
// not PASS. A null Judge needs its own check because toInt() would turn it into 0, which is PASS.
// Numbers other than 0 and 1 also give dashes.
QString judgeText(const DbRow &r, const QString &p)
{
    const QVariant before = r.value(p + QStringLiteral("Before"));
    if (before.isNull() || float(before.toDouble()) == kNoData)
        return kDashes;
    const QVariant judge = r.value(p + QStringLiteral("Judge"));
    if (judge.isNull())
        return kDashes;
    switch (judge.toInt()) {
    case 0:
        return QStringLiteral("PASS");
    case 1:
        return QStringLiteral("FAIL");
    default:
        return kDashes;
    }
}

// Reads the head row, then the newest tests, and fills one block per test. A failed read is
// returned as false, but the grid still gets its header and alignment.
bool showTests(const TestKind &kind, VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
               const Options &options)
{
    DetailGrid g(grid);
    const int cols = int(kind.header.size());
    // The size for a log without tests: the header and one empty row. It is replaced below once
    // the count is known.
    g.setSize(2, cols);
    g.put(0, false, kind.header);

    DbRow head;
    bool found = false;
    bool ok = readLogHead(db, key, model, head, found, options);
    const qint64 seqNo = found ? seqNoOf(head) : 0;

    QList<DbRow> rows;
    qint64 count = 0;
    if (ok)
        ok = readNewest(db, QString::fromLatin1(kind.table), seqNo, kBlocksShown, rows, count, options);
    // count is the log's total, not the number of rows read. The code below relies on rows holding
    // at least min(count, 2) entries.
    if (count > 0) {
        // Settings from the newest row, lower limits from the log's head row.
        std::vector<GasRange> gas;
        for (int n = 1; n <= kind.gases; ++n) {
            GasRange r = gasRange(rows.first(), n);
            r.lowerLimit = found ? gasRange(head, n).lowerLimit : 0;
            gas.push_back(r);
        }
        const int blocks = int(std::min<qint64>(count, kBlocksShown));
        // For the bump test's 6 gases, one test needs 7 rows, two need 13, and three or more need
        // 14, the last being the total row.
        g.setSize(count > kBlocksShown ? kBlocksShown * kind.gases + 2 : blocks * kind.gases + 1, cols);
        g.put(0, false, kind.header);
        for (int t = 0; t < blocks; ++t) {
            const DbRow &r = rows.at(t);
            const QString date = dateText(r.value(QStringLiteral("Dates")));
            for (int n = 1; n <= kind.gases; ++n) {
                const GasRange &s = gas[size_t(n - 1)];
                const QString p = QStringLiteral("Gas%1").arg(n);
                QString header = s.header();
                if (kind.lifeWarning && r.value(p + QStringLiteral("LifeWarning")).toInt() == 1 &&
                    !r.isNull(p + QStringLiteral("LifeWarning")))
                    header += QStringLiteral(" !");
                // Row 0 is the header and gases count from 1, so gas 1 of the second bump test
                // lands in row 1 * 6 + 1 = 7.
                const int row = t * kind.gases + n;
                if (s.absent()) {
                    g.put(row, false, {n == 1 ? date : QString(), header, kDashes, kDashes});
                    continue;
                }
                // Bit 1 belongs to Before and bit 2 to After. With LoFlag = 2, only the After
                // value is formatted with its flag set.
                const int flags = r.value(p + QStringLiteral("LoFlag")).toInt();
                const QString unit = plainText(r.value(p + QStringLiteral("Unit")));
                // The unit is read from the test's own row, while the range settings in s are
                // shared by both blocks.
                QStringList cells{
                    date, header,
                    gasValue(r.value(p + QStringLiteral("Before")), s, flags & 1, options.suppressOver, unit),
                    gasValue(r.value(p + QStringLiteral("After")), s, flags & 2, options.suppressOver, unit)};
                if (kind.judge)
                    cells << judgeText(r, p);
                g.put(row, false, cells);
            }
        }
        // Must use the same condition as the setSize call above, which adds this row: row 13 for
        // the bump test, 15 for the history.
        if (count > kBlocksShown)
            g.put(kBlocksShown * kind.gases + 1, false,
                  {QStringLiteral("..."), QStringLiteral("Total"), QString::number(count),
                   QStringLiteral("Datas")});
    }

    g.alignAllCols(Centre);
    g.alignCol(0, Left);
    g.alignCol(1, Left);
    // Comes last because the two column calls before it would otherwise leave the first two header
    // cells left-aligned.
    g.alignBlock(0, 0, 0, -1, Centre);
    return ok;
}

} // namespace

bool ShowBumpDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                    const Options &options)
{
    return showTests(kBump, grid, key, model, db, options);
}

bool ShowHistDetail(VsGrid &grid, const QString &key, const QString &model, LogDatabase &db,
                    const Options &options)
{
    return showTests(kHistory, grid, key, model, db, options);
}

} // namespace LogDetail
