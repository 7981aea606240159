// The grids of snapshots, leak checks and benzene-mode snapshots.
#include "DetailFixture.h"

using namespace detailtest;

namespace {

// Stores a head row and reading rows, shows the log by its key, and compares the grid's text,
// spans, hidden columns and colours. The key's last letter picks the layout: c for snapshots, d
// for leak checks, e for benzene mode. Snapshot and benzene readings both go into the SnapShot
// table, leak readings into Leak. momentHead supplies the enable flags and second ranges,
// momentRow the names, first ranges and readings, and each test alters one or the other to reach
// its case.
class MomentDetail : public DetailTest {
protected:
    // A snapshot or leak row with `gases` fitted gases (1..7), each reading n * 1.5.
    QVariantMap momentRow(int gases, OaDate d = OaDate::fromParts(2024, 3, 1, 9, 0, 0))
    {
        QVariantMap m{{QStringLiteral("Dates"), d.toIsoText()}};
        for (int n = 1; n <= 7; ++n) {
            const QString p = QStringLiteral("Gas%1").arg(n);
            const bool fitted = n <= gases;
            // An unfitted gas is named by a single space, not by an empty or null text. With gases
            // = 2, slot 3 gets " " and a full scale of 0, yet still a reading of 4.5, so a fill
            // that took the reading alone would show a gas that isn't there.
            m.insert(p + QStringLiteral("Name"), fitted ? QStringLiteral("G%1").arg(n) : QStringLiteral(" "));
            m.insert(p + QStringLiteral("Full"), fitted ? 100.0 : 0.0);
            m.insert(p + QStringLiteral("Point"), 1);
            m.insert(p + QStringLiteral("Unit"), QStringLiteral("ppm"));
            m.insert(p + QStringLiteral("Enable"), fitted ? -1 : 0);
            m.insert(p + QStringLiteral("val"), 1.5 * n);
            m.insert(p + QStringLiteral("sts"), 0);
        }
        m.insert(QStringLiteral("LoFlag"), 0);
        return m;
    }
    // A head row with gases 1..7 enabled and a second range of 1000 vol%.
    LogHeadRecord momentHead(int types)
    {
        LogHeadRecord h = headRecord(types, QStringLiteral("snap"));
        for (int n = 0; n < 7; ++n) {
            // The second range prints two decimals (Point_l 2) where the first prints one, so a
            // cell's text gives away which range was used: "1.50 vol%" against "1.5 ppm".
            h.Gas[size_t(n)].Enable = true;
            h.Gas[size_t(n)].Full_l = 1000;
            h.Gas[size_t(n)].Point_l = 2;
            h.Gas[size_t(n)].Unit_l = QStringLiteral("vol%");
        }
        return h;
    }
};

TEST_F(MomentDetail, SnapshotGasesColumnsAndRanges)
{
    for (int gases : {0, 2, 6}) {
        SCOPED_TRACE(gases);
        const qint64 seq = addHead(momentHead(LogTypes::Snapshot));
        // The older row has all six gases fitted. If it were shown in place of the later one, no
        // column would be hidden in the runs with 0 and 2 gases.
        QVariantMap older = momentRow(6, OaDate::fromParts(2024, 1, 1));
        addRow(QStringLiteral("SnapShot"), seq, older);
        addRow(QStringLiteral("SnapShot"), seq, momentRow(gases));
        show(key(seq, 'c'));
        ASSERT_EQ(grid.Rows(), 10);
        ASSERT_EQ(grid.Cols(), 7);
        EXPECT_EQ(row(6), QStringList(7, QStringLiteral("-----")));
        EXPECT_EQ(row(7), QStringList(7, QStringLiteral("-----")));
        EXPECT_EQ(grid.TextMatrix(9, 0), text(5680));
        // Column 0 holds the captions, so gas n sits in column n. With 2 gases, columns 3 to 6 are
        // hidden; with 6 the list is empty.
        QList<int> hidden;
        for (int c = gases + 1; c <= 6; ++c)
            hidden << c;
        EXPECT_EQ(hiddenCols(), hidden);
        if (gases >= 2) {
            EXPECT_EQ(row(9).mid(1, 2), (QStringList{QStringLiteral("1.5 ppm"), QStringLiteral("3.0 ppm")}));
        }
        EXPECT_TRUE(back(8, 1).isValid());
        EXPECT_FALSE(back(8, 0).isValid());
    }
}

TEST_F(MomentDetail, SnapshotFlagsSentinelsAndDisabledGases)
{
    LogHeadRecord h = momentHead(LogTypes::Snapshot);
    h.Gas[1].Enable = false;
    // Index 3 is gas 4, whose reading of -6 is expected as "-OVER" against this limit of 5.
    h.Gas[3].LowerLimit = 5;
    h.SerialNo = QString();
    const qint64 seq = addHead(h);
    QVariantMap r = momentRow(6);
    r.insert(QStringLiteral("LoFlag"), 5); // gases 1 and 3 in their second range
    // Gas 3 is in its second range, so 2000 is over 1000 and shows in lower case as "over". Gas 6
    // stays in its first range, where 150 is over 100 and shows as "OVER".
    r.insert(QStringLiteral("Gas3val"), 2000.0);
    r.insert(QStringLiteral("Gas4val"), -6.0);
    r.insert(QStringLiteral("Gas5val"), -10253.0);
    r.insert(QStringLiteral("Gas6val"), 150.0);
    addRow(QStringLiteral("SnapShot"), seq, r);
    show(key(seq, 'c'));
    // Gas 2 has a reading of 3.0 in the row, but the head disables it, so it shows dashes.
    EXPECT_EQ(row(9).mid(1),
              (QStringList{QStringLiteral("1.50 vol%"), QStringLiteral("-----"), QStringLiteral("over"),
                           QStringLiteral("-OVER"), QStringLiteral("*****"), QStringLiteral("OVER")}));
    EXPECT_EQ(grid.TextMatrix(3, 4), QString(20, u'-'));
    // The serial number is one cell across the six gas columns, while each reading keeps a column
    // of its own.
    EXPECT_EQ(span(3, 1), 6);
    EXPECT_EQ(span(9, 1), 1);
}

TEST_F(MomentDetail, SnapshotWithoutRowsShowsWhatThereIs)
{
    const qint64 seq = addHead(momentHead(LogTypes::Snapshot));
    show(key(seq, 'c'));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("snap"));
    EXPECT_EQ(row(8).join(QString()), QString());
    EXPECT_EQ(hiddenCols(), QList<int>{});
    // No head has this number. Row 1 must come out empty, with nothing left of the "snap" shown
    // just before.
    show(key(seq + 1, 'c'));
    EXPECT_EQ(row(1).join(QString()), QString());
}

TEST_F(MomentDetail, LeakGasesShownOnceAndSized)
{
    for (int gases : {0, 1, 4, 7}) {
        SCOPED_TRACE(gases);
        LogHeadRecord h = momentHead(LogTypes::LeakCheck);
        h.Gas[0].Enable = false; // disabled in the log: shown, but as "-----"
        const qint64 seq = addHead(h);
        QVariantMap r = momentRow(gases);
        r.insert(QStringLiteral("Mode"), QStringLiteral("BASE"));
        if (gases == 7) {
            r.insert(QStringLiteral("Gas2sts"), 64); // second range
            r.insert(QStringLiteral("Gas2val"), 2.5);
        }
        addRow(QStringLiteral("Leak"), seq, r);
        show(key(seq, 'd'));
        ASSERT_EQ(grid.Rows(), 10);
        // One value column remains even without gases: 0 and 1 gases both give 2 columns, 4 give
        // 5, and 7 give 8.
        ASSERT_EQ(grid.Cols(), std::max(gases, 1) + 1);
        EXPECT_EQ(row(1), (QStringList{text(5606)} + QStringList(grid.Cols() - 1, QStringLiteral("snap"))));
        // Without a fitted gas there are no gas cells, so the checks below don't apply.
        if (gases == 0) {
            EXPECT_EQ(row(8).join(QString()), QString());
            continue;
        }
        EXPECT_EQ(row(8).first(), text(5750));
        EXPECT_EQ(row(9).first(), QStringLiteral("BASE"));
        EXPECT_EQ(grid.TextMatrix(8, 1), QStringLiteral("G1(100.0ppm)"));
        EXPECT_EQ(grid.TextMatrix(9, 1), QStringLiteral("-----"));
        if (gases >= 4) {
            EXPECT_EQ(grid.TextMatrix(9, 4), QStringLiteral("6.0 ppm"));
        }
        if (gases == 7) {
            // The seventh slot is headed by a fixed word instead of its stored name and range,
            // "G7(100.0ppm)".
            EXPECT_EQ(grid.TextMatrix(8, 7), QStringLiteral("Temperature"));
            EXPECT_EQ(grid.TextMatrix(9, 2), QStringLiteral("2.50 vol%"));
        }
        EXPECT_EQ(hiddenCols(), QList<int>{});
        EXPECT_TRUE(centred(align(9, 1)));
    }
}

TEST_F(MomentDetail, BenzeneShowsTheFirstNamedGasLabelledByMode)
{
    struct Case {
        int mode;
        QString label;
    };
    for (const Case &c : {Case{4, text(5691)}, Case{5, text(5692)}}) {
        LogHeadRecord h = momentHead(LogTypes::Benzene);
        // For a benzene log this head field carries the mode, which picks the caption of row 9.
        h.LunchBreak = c.mode;
        const qint64 seq = addHead(h);
        QVariantMap r = momentRow(3);
        // Blanking gas 1 makes G2 the first named gas, so the one value column must skip a slot.
        r.insert(QStringLiteral("Gas1Name"), QStringLiteral(" "));
        // The value is 65, so the second range has to be recognised by its bit and not by
        // comparing the whole status with 64.
        r.insert(QStringLiteral("Gas2sts"), 64 | 1);
        r.insert(QStringLiteral("Gas2val"), 1200.0); // over the second range's 1000
        addRow(QStringLiteral("SnapShot"), seq, r);
        show(key(seq, 'e'));
        ASSERT_EQ(grid.Rows(), 10);
        ASSERT_EQ(grid.Cols(), 2);
        EXPECT_EQ(row(8), (QStringList{text(5750), QStringLiteral("G2(100.0ppm)")}));
        EXPECT_EQ(row(9), (QStringList{c.label, QStringLiteral("over")}));
        EXPECT_EQ(row(6), QStringList(2, QStringLiteral("-----")));
    }
    // Nothing named: rows 8 and 9 stay empty, the header cell is still grey.
    const qint64 seq = addHead(momentHead(LogTypes::Benzene));
    addRow(QStringLiteral("SnapShot"), seq, momentRow(0));
    show(key(seq, 'e'));
    EXPECT_EQ(row(8), QStringList(2, QString()));
    EXPECT_TRUE(back(8, 1).isValid());
}

TEST_F(MomentDetail, NullColumnsNeverStopAFill)
{
    const qint64 seq = addHead(momentHead(LogTypes::Snapshot));
    exec(QStringLiteral("UPDATE Log_head SET Names = NULL, Dates = NULL, Gas1Enable = NULL WHERE SeqNo = ?"),
         {seq});
    // Both reading tables get a row under the same number, so each of the three letters below
    // finds one, with nearly every column left NULL.
    addRow(QStringLiteral("SnapShot"), seq,
           {{QStringLiteral("Gas2Name"), QStringLiteral("CO")}, {QStringLiteral("Gas2Full"), 50}});
    addRow(QStringLiteral("Leak"), seq, {{QStringLiteral("Gas2Enable"), -1}});
    for (char letter : {'c', 'd', 'e'}) {
        show(key(seq, letter));
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_EQ(grid.TextMatrix(1, 1), QString());
        EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("SN1"));
    }
    // The loop ended on the benzene layout, so the snapshot is shown again. Gas 2 has a name and a
    // range but no reading, which gives dashes.
    show(key(seq, 'c'));
    EXPECT_EQ(grid.TextMatrix(9, 2), QStringLiteral("-----"));
}

} // namespace
