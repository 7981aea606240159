// The instrument information panel's two layouts, its value texts and its
// due cells at a fixed "now".

#include "ui/panels/instrument/InstrumentPanelFill.h"
#include "model/clsInstrument.h"
#include "support/LanguageScope.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/instrument/InstrumentPanelHost.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using InstrumentPanelFill::Fill;

// A value cell with nothing to show. It differs from the "----(---)" of a header without a gas and
// from a raw "--------", which the value texts pass through unchanged.
const QString kDashes = QStringLiteral("-----");

// Only the instrument can be had from this host. Asking it for the view state or the link aborts
// the whole test program, so the panel and its filling must work without either in these tests.
struct FillHost : InstrumentPanelHost {
    clsInstrument instrument;
    clsInstrument &CurrentInstrument() override { return instrument; }
    ViewState &State() override { std::abort(); }
    uclZnif &Link() override { std::abort(); }
};

// Sets the four fields a grid header is made of: name, full scale written with the given decimals,
// and unit. With "O2", "vol%", 25 and 1 the header reads "O2(25.0vol%)". It does not enable the
// slot; SetUp does that separately.
void gas(clsInstrument &in, int slot, const QString &name, const QString &unit, float fullScale,
         qint16 decimals)
{
    in.setgasName(slot, name);
    in.setGasUnit(slot, unit);
    in.setGasFullScale(slot, fullScale);
    in.setGasPoint(slot, decimals);
}

// Members are built in the order they are declared: the language is set before the panel is made,
// and the host exists before the panel that takes it. The fixed noon of `now` makes the due days
// the same on every run.
struct InstrumentFill : ::testing::Test {
    LanguageScope english{modMain::TextLanguage::English};
    FillHost host;
    InstrumentPanel panel{host, nullptr};
    clsInstrument configured;
    OaDate now = OaDate::fromParts(2026, 6, 15, 12, 0, 0);

    void SetUp() override
    {
        // The comm flags must not be zero for the connected layout; the empty layout test clears
        // them to show this.
        clsInstrument &in = host.instrument;
        in.setCommFlags(-1);
        in.setSerialNo(QStringLiteral("SN-1"));
        in.setStationID(QStringLiteral("ST-1"));
        in.setUserID(QStringLiteral("US-1"));
        in.setRomNumber(123);
        in.setSUM(QStringLiteral("AB12"));
        // Days from a calibration to the next one due: a date five days before `now` leaves 30 - 5
        // = 25.
        in.setCalLimit(30);
        in.setBumpLimit(10);
        // Every slot first gets a placeholder name, so the slots not set below count as having no
        // gas.
        for (int c = 0; c < 9; ++c)
            gas(in, c, QStringLiteral("----------"), QString(), 0, 0);
        gas(in, 0, QStringLiteral("O2"), QStringLiteral("vol%"), 25, 1);
        gas(in, 6, QStringLiteral("CH4"), QStringLiteral("ppm"), 5000, 0);
        // Slot 7 is not enabled as a channel of its own: it holds the second range of channel 6,
        // with its own unit, full scale and decimals.
        gas(in, 7, QStringLiteral("CH4"), QStringLiteral("%LEL"), 100, 1);
        in.setGasEnabled(0, -1);
        in.setGasEnabled(6, -1);
        // The empty layout takes its headers from this second instrument, not from the host's.
        // Slots 1 and 2 each lack one thing a header needs, a name and a full scale.
        gas(configured, 0, QStringLiteral("O2"), QStringLiteral("vol%"), 25, 1);
        gas(configured, 1, QString(), QStringLiteral("ppm"), 100, 0);
        gas(configured, 2, QStringLiteral("CO"), QStringLiteral("ppm"), 0, 0);
    }

    // The defaults give the connected layout, with due days as a bare number because no warning
    // days are set.
    void fill(int linkStatus = 2, int warnDays = 0)
    {
        Fill(panel, {host.instrument, configured, linkStatus, now, warnDays});
    }
};

TEST_F(InstrumentFill, EmptyLayoutWhateverTheInstrumentHolds)
{
    for (int status : {0, 1, 2}) {
        // Status 0 and 1 are tried with the flags still set, and status 2 with them cleared, so
        // either condition alone must lead to the empty layout. The flags stay cleared, which is
        // why 2 comes last.
        if (status == 2)
            host.instrument.setCommFlags(0);
        fill(status);
        SCOPED_TRACE(status);
        EXPECT_EQ(panel.title(), QStringLiteral("Instrument Information [No connected]"));
        for (int i : {3, 4, 5, 7, 9})
            EXPECT_TRUE(panel.lblInst[size_t(i)]->text().isEmpty());
        // Two header rows and one row for each of seven channels. The connected layout has one
        // more column and a second block of seven rows, 2 + 7 + 7 = 16.
        EXPECT_EQ(panel.vfgInst->Cols(), 6);
        EXPECT_EQ(panel.vfgInst->Rows(), 9);
        EXPECT_EQ(panel.vfgBump->Cols(), 5);
        EXPECT_EQ(panel.vfgInstSensor->Rows(), 9);
        EXPECT_EQ(panel.vfgInst->TextMatrix(2, 0), QStringLiteral("O2(25.0vol%)"));
        EXPECT_EQ(panel.vfgInst->TextMatrix(3, 0), QStringLiteral("----(---)")); // blank name
        EXPECT_EQ(panel.vfgInst->TextMatrix(4, 0), QStringLiteral("----(---)")); // full scale 0
        EXPECT_EQ(panel.vfgInst->TextMatrix(2, 1), QString());
        for (int c = 2; c <= 4; ++c)
            EXPECT_EQ(panel.vfgInst->TextMatrix(2, c), kDashes);
        EXPECT_EQ(panel.vfgInst->TextMatrix(2, 5), QString());
        EXPECT_EQ(panel.vfgBump->TextMatrix(2, 3), kDashes);
        EXPECT_EQ(panel.vfgBump->TextMatrix(2, 4), QString());
        EXPECT_EQ(panel.vfgInstSensor->TextMatrix(8, 4), kDashes);
        EXPECT_EQ(panel.vfgInst->TextMatrix(0, 1), QStringLiteral("Calibration History"));
        EXPECT_EQ(panel.vfgInst->TextMatrix(1, 5), QStringLiteral("Cal.Due(Days)"));
    }
}

TEST_F(InstrumentFill, ConnectedLayoutIdentityAndHiddenRomAndSum)
{
    fill();
    EXPECT_EQ(panel.title(), QStringLiteral("Instrument Information [Connected]"));
    EXPECT_EQ(panel.lblInst[3]->text(), QStringLiteral("SN-1"));
    EXPECT_EQ(panel.lblInst[5]->text(), QStringLiteral("US-1"));
    // The ROM number 123 is padded with zeros to five digits, and the text is set although its
    // label is hidden.
    EXPECT_EQ(panel.lblInst[7]->text(), QStringLiteral("00123"));
    EXPECT_EQ(panel.lblInst[9]->text(), QStringLiteral("AB12"));
    // isHidden() is asked rather than isVisible(), since the panel is not shown here and none of
    // its labels would be visible anyway.
    for (int i = 6; i <= 9; ++i)
        EXPECT_TRUE(panel.lblInst[size_t(i)]->isHidden());
    EXPECT_EQ(panel.vfgInst->Cols(), 7);
    EXPECT_EQ(panel.vfgInst->Rows(), 16);
    EXPECT_EQ(panel.vfgBump->Cols(), 6);
    EXPECT_EQ(panel.vfgInstSensor->Rows(), 11);
}

TEST_F(InstrumentFill, ValueTextsByRangeLetter)
{
    clsInstrument &in = host.instrument;
    // The fields ending in _l serve values tagged "L", the plain ones those tagged "H". The same
    // digits 500 thus read 50.0 vol% with one decimal and 5.00 %LEL with two.
    in.setGasPoint_l(0, 2);
    in.setGasUnit_l(0, QStringLiteral("%LEL"));
    struct Case {
        QString raw, shown;
    } cases[] = {
        {QStringLiteral("H     500"), QStringLiteral("50.0 vol%")},
        {QStringLiteral("L     500"), QStringLiteral("5.00 %LEL")},
        {QStringLiteral("H********"), QStringLiteral("********")},
        {QStringLiteral("H--------"), QStringLiteral("--------")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InstrumentPanelFill::TaggedValueText(in, c.raw, 0), c.shown) << c.raw.toStdString();
    EXPECT_EQ(InstrumentPanelFill::AlarmPointText(in, QStringLiteral("H"), QStringLiteral("     195"), 0),
              QStringLiteral("19.5 vol%"));
    EXPECT_EQ(InstrumentPanelFill::AlarmPointText(in, QStringLiteral("L"), QStringLiteral("     195"), 0),
              QStringLiteral("1.95 %LEL"));
    // Asterisks give an empty alarm point, while TaggedValueText above keeps them as they are.
    EXPECT_EQ(InstrumentPanelFill::AlarmPointText(in, QStringLiteral("H"), QStringLiteral("********"), 0),
              QString());
    EXPECT_EQ(InstrumentPanelFill::AlarmPointText(in, QStringLiteral("H"), QStringLiteral("--------"), 0),
              QStringLiteral("--------"));
}

TEST_F(InstrumentFill, CalibrationAndBumpRows)
{
    clsInstrument &in = host.instrument;
    in.setSO_Hi_Date(0, now.addDays(-5));
    in.setSO_Hi_Before(0, QStringLiteral("H     200"));
    in.setSO_Hi_After(0, QStringLiteral("H     209"));
    in.setGasLifeWarning(0, 1);
    // A second range on a fitted channel fills its row in the lower block, 9 + channel, and shows
    // the (Hi)/(Lo) column.
    in.setS4_W_Range(0, 1);
    in.setSO_Lo_Before(0, QStringLiteral("L********"));
    // Channel 6 is put in its second range for calibration but in its first for bump, so the same
    // raw 500 must come out as 50.0 %LEL in one grid and 500 ppm in the other.
    in.setSO_CAT(1);
    in.setSO_Hi_Before(6, QStringLiteral("H     500"));
    in.setBO_CAT(0);
    in.setBO_Hi_Result(6, QStringLiteral("H     500"));
    in.setS4_W_Range(3, 1); // a second range on a channel that is not fitted
    fill();
    VsGrid *g = panel.vfgInst;
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("O2(25.0vol%) !"));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("(Hi)"));
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("20.0 vol%"));
    EXPECT_EQ(g->TextMatrix(2, 4), QStringLiteral("20.9 vol%"));
    EXPECT_EQ(g->TextMatrix(2, 5), g->TextMatrix(2, 4)); // A.Cal. repeats After
    EXPECT_EQ(g->TextMatrix(2, 6), QStringLiteral("25"));
    EXPECT_EQ(g->TextMatrix(9, 0), QStringLiteral("O2(25.0vol%) !"));
    EXPECT_EQ(g->TextMatrix(9, 1), QStringLiteral("(Lo)"));
    EXPECT_EQ(g->TextMatrix(9, 3), QStringLiteral("********"));
    EXPECT_FALSE(g->ColHidden(1));
    // Channel 6 in its second range takes slot 7's header and decimals.
    EXPECT_EQ(g->TextMatrix(8, 0), QStringLiteral("CH4(100.0%LEL)"));
    EXPECT_EQ(g->TextMatrix(8, 3), QStringLiteral("50.0 %LEL"));
    EXPECT_EQ(panel.vfgBump->TextMatrix(8, 0), QStringLiteral("CH4(5000ppm)"));
    EXPECT_EQ(panel.vfgBump->TextMatrix(8, 3), QStringLiteral("500 ppm"));
    // Not fitted: dashes in both rows; no " !" in the bump grid.
    for (int row : {5, 12})
        for (int c = 2; c <= 6; ++c)
            EXPECT_EQ(g->TextMatrix(row, c), kDashes) << row << "," << c;
    EXPECT_EQ(panel.vfgBump->TextMatrix(2, 0), QStringLiteral("O2(25.0vol%)"));
    EXPECT_EQ(panel.vfgBump->TextMatrix(12, 5), kDashes);
    EXPECT_FALSE(panel.vfgBump->ColHidden(1));

    // Channel 3 still has its second range, but it is not fitted and so cannot keep the column
    // shown. The second fill must also clear the "(Lo)" row the first one left.
    in.setS4_W_Range(0, 0);
    fill();
    EXPECT_TRUE(g->ColHidden(1)) << "only a channel that is not fitted has a second range";
    EXPECT_EQ(g->TextMatrix(9, 0), QString());
}

TEST_F(InstrumentFill, DueCellsAtAFixedNow)
{
    // An invalid QColor stands for a cell without a back colour. With a limit of 30 days, a date
    // 29.5 days back leaves 0.5, which rounds to 0 and still reads as remaining, not as "Now".
    struct Case {
        const char *what;
        OaDate date;
        int warnDays;
        QString text;
        QColor back;
    } cases[] = {
        {"within the warning days", now.addDays(-5), 30, QStringLiteral("Remaining 25 Day"),
         QColor(255, 128, 0)},
        {"no warning days", now.addDays(-5), 0, QStringLiteral("25"), QColor()},
        {"overdue", now.addDays(-40), 30, QStringLiteral("Now"), QColor(255, 0, 0)},
        {"half a day left goes to the even day", now.addDays(-29.5), 1, QStringLiteral("Remaining 0 Day"),
         QColor(255, 128, 0)},
        {"year 1900", OaDate::fromParts(1900, 1, 1), 30, QString(), QColor()},
        {"date zero", OaDate(), 30, QString(), QColor()},
    };
    for (const Case &c : cases) {
        host.instrument.setSO_Hi_Date(0, c.date);
        // The same panel is filled again for each case, so a colour from the case before must go:
        // the first leaves orange and the second expects none.
        fill(2, c.warnDays);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(panel.vfgInst->TextMatrix(2, 6), c.text);
        EXPECT_EQ(panel.vfgInst->gridModel()->Style(2, 6).back.value_or(QColor()), c.back);
        // The date cell and the due cell are empty together: a date that counts as none shows in
        // neither.
        EXPECT_EQ(panel.vfgInst->TextMatrix(2, 2).isEmpty(), c.text.isEmpty());
    }
}

TEST_F(InstrumentFill, AlarmPointGrid)
{
    clsInstrument &in = host.instrument;
    in.setA7_1st_Rng(0, QStringLiteral("H"));
    in.setA7_1st_Data(0, QStringLiteral("     195"));
    in.setA7_2nd_Rng(0, QStringLiteral("H"));
    in.setA7_2nd_Data(0, QStringLiteral("********"));
    // Slot 1 has only the placeholder name, so this point must not appear although its data is
    // good.
    in.setA7_1st_Rng(1, QStringLiteral("H"));
    in.setA7_1st_Data(1, QStringLiteral("      25"));
    fill();
    VsGrid *g = panel.vfgInstSensor;
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("O2(25.0vol%)"));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("19.5 vol%"));
    EXPECT_EQ(g->TextMatrix(2, 2), QString());
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("----(---)"));
    EXPECT_EQ(g->TextMatrix(3, 1), QString()) << "a slot without gas shows no points";
    // Rows are 2 + slot, so these are slots 7 and 8, the second ranges; their headers are green
    // and that of slot 6 has no colour set.
    for (int row : {9, 10})
        EXPECT_EQ(g->gridModel()->Style(row, 0).back.value_or(QColor()), QColor(0, 255, 0));
    EXPECT_FALSE(g->gridModel()->Style(8, 0).back.has_value());
}

} // namespace
