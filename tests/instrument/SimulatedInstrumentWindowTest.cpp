// What a newcomer sees of the simulated instrument, read over the link as the
// window reads it: the Instruments panel's gas headers, alarm points,
// calibration and bump results, and each channel's sensor dialog. Every
// expected text comes from what the simulator wrote, read as the instrument
// means it (a resolution's decimals are those of its number; a range-tagged
// count is in steps of its range's last decimal).

#include "support/LanguageScope.h"
#include "support/RoadTestSupport.h"

#include "InstrumentSimulator.h"
#include "SimInstrument.h"
#include "download/DownloadRoad.h"
#include "model/InstrumentGas.h"
#include "model/clsInstrument.h"
#include "shared/OaDate.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/instrument/InstrumentPanelFill.h"
#include "ui/panels/instrument/InstrumentPanelHost.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

struct SimulatedPanelHost : InstrumentPanelHost {
    clsInstrument &instrument;
    explicit SimulatedPanelHost(clsInstrument &i) : instrument(i) {}
    clsInstrument &CurrentInstrument() override { return instrument; }
    ViewState &State() override { std::abort(); }
    uclZnif &Link() override { std::abort(); }
};

// The decimals of a number as written: the digits after its ".".
int writtenDecimals(const QByteArray &number)
{
    const QByteArray t = number.trimmed();
    const qsizetype dot = t.indexOf('.');
    return dot < 0 ? 0 : int(t.size() - dot - 1);
}

// The fields of a gas information record the simulator wrote.
struct WrittenGas {
    QByteArray record;
    QString name() const { return QString::fromLatin1(record.mid(3, 10).trimmed()); }
    QString fullScale() const { return QString::fromLatin1(record.mid(13, 8).trimmed()); }
    QByteArray resolution() const { return record.mid(29, 8); }
    QString unit() const { return QString::fromLatin1(record.mid(45, 4).trimmed()); }
    bool fitted() const { return !record.endsWith("00"); }
    // A first-range count ("H" and the count) as the reading it stands for.
    QString reading(const QByteArray &tagged) const
    {
        EXPECT_EQ(tagged.left(1), "H") << tagged.constData();
        const QByteArray count = tagged.mid(1).trimmed();
        bool ok = false;
        const int n = count.toInt(&ok);
        if (!ok)
            return QString::fromLatin1(count);
        const int d = writtenDecimals(resolution());
        return QString::number(n / std::pow(10.0, d), 'f', d) + QLatin1Char(' ') + unit();
    }
};

struct SimulatedInstrument : roadtest::LinkedInstrument {
    LanguageScope english{modMain::TextLanguage::English};

    void SetUp() override
    {
        roadtest::LinkedInstrument::SetUp();
        // The Download panel's Instrument Information: the settings, then the
        // latest bump test and calibration.
        ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
        ASSERT_NE(instrument.CommFlags(), 0);
    }
    WrittenGas written(int slot) const { return {sim.instrument().gasInfo[size_t(slot)]}; }
    void fill(InstrumentPanel &panel)
    {
        const clsInstrument configured;
        InstrumentPanelFill::Fill(
            panel, {instrument, configured, link.Status(), OaDate::fromParts(2025, 3, 1, 12, 0, 0), 0});
    }
};

TEST_F(SimulatedInstrument, InstrumentsPanelShowsWhatTheInstrumentWrote)
{
    SimulatedPanelHost host(instrument);
    InstrumentPanel panel(host, nullptr);
    fill(panel);
    const VsGrid &points = *panel.vfgInstSensor;
    const VsGrid &calibration = *panel.vfgInst;
    const VsGrid &bump = *panel.vfgBump;
    // What a newcomer sees first.
    EXPECT_EQ(points.TextMatrix(2, 0), QStringLiteral("OXYGEN(25.0vol%)"));
    EXPECT_EQ(points.TextMatrix(2, 1), QStringLiteral("19.5 vol%"));
    EXPECT_EQ(points.TextMatrix(2, 2), QStringLiteral("23.5 vol%"));

    const SimInstrument &in = sim.instrument();
    int fitted = 0;
    for (int slot = 0; slot < SimInstrument::Slots; ++slot) {
        SCOPED_TRACE(slot);
        const WrittenGas gas = written(slot);
        if (!gas.fitted()) {
            EXPECT_EQ(points.TextMatrix(slot + 2, 0), QStringLiteral("----(---)"));
            continue;
        }
        ++fitted;
        const QString header =
            gas.name() + QLatin1Char('(') + gas.fullScale() + gas.unit() + QLatin1Char(')');
        EXPECT_EQ(points.TextMatrix(slot + 2, 0), header);
        const SimGasSlot &g = in.gasSlots[size_t(slot)];
        const QByteArray written[] = {g.a7First, g.a7Second, g.a7Stel, g.a7Twa};
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(points.TextMatrix(slot + 2, p + 1), gas.reading(written[p])) << "point " << p;
        if (slot >= SimInstrument::Channels)
            continue;
        // The calibration and bump grids: one high-range row per channel.
        const SimResult &cal = in.calResults[size_t(slot)];
        EXPECT_EQ(calibration.TextMatrix(slot + 2, 0), header);
        EXPECT_EQ(calibration.TextMatrix(slot + 2, 3), gas.reading(cal.hiFirst));
        EXPECT_EQ(calibration.TextMatrix(slot + 2, 4), gas.reading(cal.hiSecond));
        const SimResult &test = in.bumpResults[size_t(slot)];
        EXPECT_EQ(bump.TextMatrix(slot + 2, 0), header);
        EXPECT_EQ(bump.TextMatrix(slot + 2, 3), gas.reading(test.hiFirst)) << "Test Result";
        EXPECT_EQ(bump.TextMatrix(slot + 2, 4), gas.reading(test.hiSecond)) << "Concentration";
    }
    EXPECT_EQ(fitted, 4);
    EXPECT_EQ(bump.TextMatrix(1, 3), QStringLiteral("Test Result"));
    EXPECT_EQ(bump.TextMatrix(2, 3), QStringLiteral("18.1 vol%"));
    EXPECT_EQ(bump.TextMatrix(2, 4), QStringLiteral("18.0 vol%"));
}

// The record layout itself, on numbers the simulator does not hold: whatever
// full scale and resolution it is given, the program reads the resolution's
// own decimals and value back, and the header shows the full scale as given.
TEST(SimulatedGasRecord, EveryResolutionReadsBackWithItsOwnDecimals)
{
    QRandomGenerator random(77);
    for (int n = 0; n < 200; ++n) {
        const int decimals = random.bounded(0, 4);
        const int steps = random.bounded(1, 100);
        const double step = random.bounded(1, 6) / std::pow(10.0, decimals);
        const QByteArray resolution = QByteArray::number(step, 'f', decimals);
        const QByteArray fullScale = QByteArray::number(step * steps, 'f', decimals);
        SCOPED_TRACE(QByteArray(resolution + " " + fullScale).constData());
        const QByteArray record = SimInstrument::GasRecord("GAS", "GAS-" + QByteArray::number(n), fullScale,
                                                           resolution, "ppm", 0, 2);
        ASSERT_EQ(record.size(), 56);
        clsInstrument in;
        ASSERT_TRUE(modGasCommon::ParseGasInfoRecord(QString::fromLatin1(record), in, 1, 0));
        EXPECT_EQ(in.GasPoint(1), decimals);
        EXPECT_EQ(in.GasPoint_l(1), decimals);
        EXPECT_FLOAT_EQ(in.GasDesit(1), float(step));
        EXPECT_EQ(modGasCommon::LogGasHeader(in, 1),
                  QStringLiteral("GAS-%1(%2ppm)").arg(n).arg(QString::fromLatin1(fullScale)));
    }
}

// Each fitted channel's sensor dialog offers the gases of its own sensor,
// with the channel's gas chosen, and names that gas alone in its header.
TEST_F(SimulatedInstrument, EachSensorDialogOffersItsOwnSensorsGases)
{
    struct Expected {
        QString header;
        QStringList gases;
    };
    const Expected expected[] = {
        {QStringLiteral("O2(OXYGEN)  25.0vol%"), {QStringLiteral("OXYGEN")}},
        {QStringLiteral("CO  500ppm"), {QStringLiteral("CO"), QStringLiteral("NO")}},
        {QStringLiteral("H2S  30.0ppm"),
         {QStringLiteral("H2S"), QStringLiteral("SO2"), QStringLiteral("HCN")}},
        {QStringLiteral("CH4(METHANE)  100%LEL"),
         {QStringLiteral("METHANE"), QStringLiteral("PROPANE"), QStringLiteral("HYDROGEN"),
          QStringLiteral("ISOBUTANE"), QStringLiteral("PENTANE")}},
    };
    int opened = 0;
    for (int c = 0; c < SimInstrument::Channels; ++c) {
        SCOPED_TRACE(c);
        if (!written(c).fitted())
            continue;
        frmSensor dialog;
        dialog.setInstrument(&instrument);
        dialog.setGasIndex(c);
        dialog.Load();
        QStringList offered;
        for (int i = 0; i < dialog.cmbLK->count(); ++i)
            offered << dialog.cmbLK->itemText(i);
        QStringList library;
        for (const SimLibraryEntry &e : sim.instrument().libraries[size_t(c)])
            library << QString::fromLatin1(e.name);
        EXPECT_EQ(offered, library);
        ASSERT_LT(c, 4);
        EXPECT_EQ(offered, expected[c].gases);
        EXPECT_EQ(dialog.cmbLK->currentText(), written(c).name()) << "the channel's gas stands chosen";
        EXPECT_EQ(dialog.fraGas->title().trimmed(), expected[c].header);
        if (c == 2) {
            // The CP sensor's calibration gas, in its channel's decimals.
            const QByteArray oj = sim.instrument().oj;
            EXPECT_EQ(dialog.grpHi[3].box->text() + QLatin1Char(' ') + dialog.grpHi[3].unit->text(),
                      written(c).reading(oj));
        }
        ++opened;
    }
    EXPECT_EQ(opened, 4);
}

// A sensor gas change makes the channel measure the chosen gas: read again,
// the channel's gas information names it and the dialog shows it chosen.
TEST_F(SimulatedInstrument, AGasChangeNamesTheChosenGas)
{
    fastClock.start(); // the two seconds after the write
    ASSERT_TRUE(link.chgLK(&instrument, "03,01"));
    fastClock.stop();
    EXPECT_EQ(instrument.LK(3), 1);
    EXPECT_EQ(instrument.gasName(3), QStringLiteral("PROPANE"));
    EXPECT_EQ(instrument.gasName3(3), QStringLiteral("C3H"));
    EXPECT_EQ(instrument.GasUnit(3), QStringLiteral("%LEL")) << "the rest of the record stays";
    frmSensor dialog;
    dialog.setInstrument(&instrument);
    dialog.setGasIndex(3);
    dialog.Load();
    EXPECT_EQ(dialog.cmbLK->currentText(), QStringLiteral("PROPANE"));
    EXPECT_EQ(dialog.fraGas->title().trimmed(), QStringLiteral("C3H(PROPANE)  100%LEL"));
}

} // namespace
