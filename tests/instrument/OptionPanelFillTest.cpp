// The settings panel's fill, its identity and option edits, the alarm point
// grid, the order check and the auto-calibration range check.

#include "model/clsInstrument.h"
#include "support/LanguageScope.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/panels/option/OptionPanelHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using OptionPanelFill::CheckAlarmOrder;

// Drives the settings panel against an instrument held in memory. Fixture tests seed that
// instrument, call the fill, then compare widgets, grid cells and change flags with it; edits
// travel the other way, from a widget into the instrument. The tests at the end call the alarm
// order, calibration range and sensor gas command functions directly, without a panel. The host
// hands out its own instrument by reference, so panel and test see the same data. Its view state,
// link and upload window abort, so code that reaches for them ends the whole run.
struct OptionFillHost : OptionPanelHost {
    clsInstrument instrument;
    clsInstrument &CurrentInstrument() override { return instrument; }
    ViewState &State() override { std::abort(); }
    uclZnif &Link() override { std::abort(); }
    void AddInfo(const QString &, qint32) override {}
    frmUpload &UploadWindow() override { std::abort(); }
};

// Member order matters: the language is set before the panel is built, and the host must exist
// before the panel that is given it. Destruction runs in reverse, so the panel goes first.
struct OptionFill : ::testing::Test {
    LanguageScope english{modMain::TextLanguage::English};
    OptionFillHost host;
    OptionPanel panel{host, nullptr};
    clsInstrument configured;
    // Dereferences a member of the panel, so it has to stay declared below it.
    OptionPanelControls &c = *panel.controls;

    void SetUp() override
    {
        clsInstrument &in = host.instrument;
        in.setCommFlags(-1);
        in.setSerialNo(QStringLiteral("SN-1"));
        in.setStationID(QStringLiteral("ST-9"));
        in.setUserID(QStringLiteral("US-1"));
        // The same station stands at 3 and 7, so the fill has to choose between equal entries. The
        // user ID is put in no list here, which the test of missing IDs relies on.
        in.setStationList(3, QStringLiteral("ST-9"));
        in.setStationList(7, QStringLiteral("ST-9"));
        in.setIntervals(60);
        in.setDateDispType(2);
        in.setBLEfunction(1);
        in.setBumpInitialGo(1);
        in.setgasName(0, QStringLiteral("O2"));
        in.setGasUnit(0, QStringLiteral("vol%"));
        in.setGasFullScale(0, 25);
        in.setGasPoint(0, 1);
        in.setGasEnabled(0, -1);
        // Must come last: it drops whatever the setters above flagged, so a flag seen after a fill
        // was raised by the fill.
        in.ClearChangeFlags();
    }
    // The defaults are the one combination in the layout test that both fills the boxes and
    // enables the commands, given non-zero comm flags.
    void fill(int status = 2, bool linked = true) { c.Fill(status, linked, configured); }
};

// Keys as the operator types them.
void type(QWidget *w, const QString &keys)
{
    for (QChar ch : keys) {
        // Qt numbers its letter keys from Key_A as ASCII does its capitals, so 'b' gives Key_A +
        // 1; other ASCII characters serve as their own key code. The event's text keeps the typed
        // case, which leaves upper-casing to the box under test.
        const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        // Delivery is synchronous, so the event may live on the stack and its effect is visible on
        // return.
        QCoreApplication::sendEvent(w, &press);
    }
}

void backspace(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Setting widgets from code can fire the same signals as an operator's edit. The zero flags show
// that a fill is not written back as one.
TEST_F(OptionFill, AFillRaisesNoChangeFlag)
{
    fill();
    const clsInstrument &in = host.instrument;
    EXPECT_EQ(in.Change_StationID(), 0);
    EXPECT_EQ(in.Change_UserID(), 0);
    EXPECT_EQ(in.Change_SerialNo(), 0);
    EXPECT_EQ(in.Change_DateDispType(), 0);
    EXPECT_EQ(in.Change_Interval(), 0);
    EXPECT_EQ(in.Change_BumpInitialGo(), 0);
    EXPECT_EQ(panel.txtOption[0]->text(), QStringLiteral("SN-1"));
    EXPECT_EQ(c.cmbStation->currentIndex(), 7) << "the later of two equal entries";
    EXPECT_EQ(c.cmbDateFormat->currentText(), QStringLiteral("YYYY/MM/DD"));
    EXPECT_TRUE(panel.Check1[0]->isChecked());
    EXPECT_FALSE(panel.Check1[1]->isChecked());
}

TEST_F(OptionFill, IdsTheListLacksAreShownAsTheyAre)
{
    fill();
    EXPECT_EQ(c.cmbUser->currentText(), QStringLiteral("US-1"));
    EXPECT_EQ(c.cmbUser->count(), 129);
    EXPECT_EQ(host.instrument.UserID(), QStringLiteral("US-1"));
}

TEST_F(OptionFill, IntervalsOfTheListAndOneOutsideIt)
{
    // 120 is the value outside the list and stands last, so its extra entry is still there when
    // the count is checked after the loop.
    for (int seconds : {5, 10, 20, 30, 60, 180, 300, 600, 120}) {
        host.instrument.setIntervals(qint16(seconds));
        host.instrument.ClearChangeFlags();
        fill();
        EXPECT_EQ(c.cmbInterval->currentText(), QString::number(seconds));
        EXPECT_EQ(host.instrument.Intervals(), seconds);
        EXPECT_EQ(host.instrument.Change_Interval(), 0);
    }
    EXPECT_EQ(c.cmbInterval->count(), 9);
    host.instrument.setIntervals(10);
    fill();
    EXPECT_EQ(c.cmbInterval->count(), 8) << "the extra entry goes with the interval";
}

TEST_F(OptionFill, EmptyLayoutAndCommands)
{
    struct Case {
        int status;
        bool linked;
        qint16 commFlags;
        // Boxes fill only at status 2 with non-zero comm flags; the commands need the link as
        // well.
        bool boxesFilled, commands;
    } cases[] = {
        {0, false, -1, false, false}, {1, true, -1, false, false},
        {2, true, 0, false, false}, // connected, settings not read
        {2, true, -1, true, true},    {2, false, -1, true, false},
    };
    // One panel goes through all the cases, so the last fill must disable the commands that the
    // one before it enabled.
    for (const Case &k : cases) {
        host.instrument.setCommFlags(k.commFlags);
        fill(k.status, k.linked);
        SCOPED_TRACE(k.status * 10 + k.commFlags);
        EXPECT_EQ(!panel.txtOption[0]->text().isEmpty(), k.boxesFilled);
        EXPECT_EQ(panel.cmdOption[0]->isEnabled(), k.commands);
        EXPECT_EQ(panel.cmdOption[1]->isEnabled(), k.commands);
        EXPECT_TRUE(panel.cmdOption[2]->isHidden());
        EXPECT_TRUE(panel.cmdOptionDisp[8]->isHidden());
        EXPECT_EQ(panel.vfgOption->Rows(), k.boxesFilled ? 11 : 9);
        EXPECT_EQ(panel.vfgOption->Cols(), k.boxesFilled ? 7 : 6);
        if (!k.boxesFilled) {
            // The empty layout shows its own 600 while the instrument holds 60; the check after
            // the loop makes sure that 600 was not written back.
            EXPECT_EQ(c.cmbInterval->currentText(), QStringLiteral("600"));
        }
    }
    EXPECT_EQ(host.instrument.Intervals(), 60);
}

TEST_F(OptionFill, BleSwitchShownOnlyWithTheFunction)
{
    // The value 2 is included because only exactly 1 shows the switch, not any non-zero value.
    for (qint16 f : {0, 1, 2}) {
        host.instrument.setBLEfunction(f);
        fill();
        EXPECT_EQ(c.chkO4->isHidden(), f != 1);
        EXPECT_EQ(panel.lblO4->isHidden(), f != 1);
    }
}

TEST_F(OptionFill, OperatorEditsWriteAndFlag)
{
    // Shown first, because a widget in a hidden window does not get the focus requested below.
    panel.show();
    fill();
    QLineEdit *station = panel.txtOption[1];
    station->clear();
    station->setFocus();
    type(station, QStringLiteral("ab,c."));
    EXPECT_EQ(station->text(), QStringLiteral("ABC"));
    EXPECT_EQ(host.instrument.StationID(), QStringLiteral("ABC"));
    EXPECT_NE(host.instrument.Change_StationID(), 0);
    // Three characters are there already and 18 more are typed; the box stops at 16, and one
    // backspace leaves 15 in the instrument too.
    type(station, QStringLiteral("DEFGHIJKLMNOPQRSTU"));
    EXPECT_EQ(station->text().size(), 16);
    backspace(station);
    EXPECT_EQ(host.instrument.StationID().size(), 15);

    // A paste goes through the same rules: refused whole when a character is not allowed.
    QLineEdit *serial = panel.txtOption[0];
    serial->clear();
    serial->insert(QStringLiteral("sn 7"));
    EXPECT_EQ(serial->text(), QStringLiteral("SN 7"));
    // Typed key by key, only the point would be lost, as in the station box above; inserted as one
    // text, the x and y are refused with it.
    serial->insert(QStringLiteral("x.y"));
    EXPECT_EQ(serial->text(), QStringLiteral("SN 7"));

    c.cmbInterval->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand.
    emit c.cmbInterval->activated(0);
    EXPECT_EQ(host.instrument.Intervals(), 5);
    EXPECT_NE(host.instrument.Change_Interval(), 0);
    panel.Check1[1]->click();
    EXPECT_EQ(host.instrument.CalInitialGo(), 1);
}

TEST_F(OptionFill, AlarmGridConnected)
{
    clsInstrument &in = host.instrument;
    in.setGasPoint_l(0, 2);
    in.setGasUnit_l(0, QStringLiteral("%LEL"));
    // Range L takes the unit and decimals of the _l setters: 500 with two decimals reads 5.00
    // %LEL. The asterisks of the second point are shown as they are, without a unit.
    in.setA7_1st_Rng(0, QStringLiteral("L"));
    in.setA7_1st_Data(0, QStringLiteral("     500"));
    in.setA7_2nd_Rng(0, QStringLiteral("H"));
    in.setA7_2nd_Data(0, QStringLiteral("********"));
    in.setA7_Type(0, 1);
    // Slot 2 is enabled but nameless and gets placeholders, while slot 1, not enabled, leaves its
    // row blank. Slots start at grid row 2, below the headers.
    in.setgasName(2, QString());
    in.setGasEnabled(2, -1);
    fill();
    VsGrid *g = panel.vfgOption;
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("O2(25.0vol%)"));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("5.00 %LEL"));
    EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("********"));
    EXPECT_EQ(g->TextMatrix(2, 5), QStringLiteral("L-LL"));
    EXPECT_EQ(g->TextMatrix(3, 0), QString()) << "a disabled slot's row stays empty";
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("----(---)"));
    EXPECT_EQ(g->TextMatrix(1, 5), QStringLiteral("Alarm type"));
    // A cell without a background yields an invalid colour, which fails the comparison instead of
    // reading an empty optional.
    EXPECT_EQ(g->gridModel()->Style(9, 0).back.value_or(QColor()), QColor(0, 255, 0));
    EXPECT_FALSE(g->Editable());
}

// Writes the range together with the value, because the range decides the unit in which the value
// is judged.
void point(clsInstrument &in, int slot, bool warning, const char *rng, const char *data)
{
    if (warning) {
        in.setA7_1st_Rng(slot, QString::fromLatin1(rng));
        in.setA7_1st_Data(slot, QString::fromLatin1(data));
    } else {
        in.setA7_2nd_Rng(slot, QString::fromLatin1(rng));
        in.setA7_2nd_Data(slot, QString::fromLatin1(data));
    }
}

TEST(AlarmOrder, JudgesEachSlotByItsOwnAlarmType)
{
    // Oxygen in slot 0 (vol%, one decimal), methane in slot 1 (%LEL), a toxic
    // gas in slot 2 and the combustible channel's ppm and %LEL ranges.
    clsInstrument in;
    in.setGasUnit(0, QStringLiteral("vol%"));
    in.setGasPoint(0, 1);
    in.setGasUnit(1, QStringLiteral("%LEL"));
    in.setGasPoint(1, 0);
    in.setGasPoint(2, 0);
    in.setGasUnit(6, QStringLiteral("ppm"));
    in.setGasPoint(6, 0);
    in.setGasUnit_l(6, QStringLiteral("%LEL"));
    in.setGasPoint_l(6, 0);
    in.setL9GasSize(6, 0);
    // The ratio is the ppm at 100 %LEL: 10 %LEL is 50000 * 10 / 100 = 5000 ppm, and 20 %LEL is
    // 10000 ppm, which is above the 5000 ppm alarm of the failing case.
    in.setL9GasRatioISO(6, 0, 50000);
    struct Case {
        const char *what;
        int slot;
        // Types 0 and 2 want the warning no higher than the alarm, type 1 no lower; equal points
        // pass under types 0 and 1. Any other type, or a point without a number, passes unjudged.
        qint16 type;
        const char *wRng, *wData, *aRng, *aData;
        bool passes;
    } cases[] = {
        {"oxygen L-H", 0, 2, "H", "195", "H", "235", true},
        {"oxygen L-H reversed", 0, 2, "H", "235", "H", "195", false},
        {"oxygen L-LL", 0, 1, "H", "195", "H", "180", true},
        {"oxygen L-LL reversed", 0, 1, "H", "180", "H", "195", false},
        {"methane H-HH", 1, 0, "H", "10", "H", "50", true},
        {"methane H-HH reversed", 1, 0, "H", "50", "H", "10", false},
        {"equal H-HH", 2, 0, "H", "25", "H", "25", true},
        {"equal L-LL", 2, 1, "H", "25", "H", "25", true},
        {"unset warning", 2, 0, "H", "********", "H", "25", true},
        {"not available", 2, 0, "H", "--------", "H", "25", true},
        {"a type without a rule", 2, 7, "H", "50", "H", "25", true},
        // 3000 ppm against 10 %LEL = 5000 ppm: in order although 3000 > 10.
        {"across ranges", 6, 0, "H", "3000", "L", "10", true},
        {"across ranges, wrong", 6, 0, "L", "20", "H", "5000", false},
    };
    // The instrument is shared, so each case overwrites both points and the type of its slot
    // before the check.
    for (const Case &k : cases) {
        point(in, k.slot, true, k.wRng, k.wData);
        point(in, k.slot, false, k.aRng, k.aData);
        in.setA7_Type(k.slot, k.type);
        // The oxygen alarm type of the detail settings' hidden grid has no say.
        for (const qint16 alarmO2 : {0, 1}) {
            in.setAlarmO2(alarmO2);
            EXPECT_EQ(CheckAlarmOrder(in, k.slot), k.passes) << k.what << ", AlarmO2 " << alarmO2;
        }
    }
}

TEST(AutoCalRange, EveryConcentrationIsAdmissible)
{
    // A default instrument with no gas set up: five values over nine slots must all be accepted,
    // negative ones included, so introducing a limit breaks this test.
    const clsInstrument in;
    for (const float value : {-10000.0f, -1.0f, 0.0f, 50.0f, 1e9f})
        for (int slot = 0; slot <= 8; ++slot)
            EXPECT_TRUE(OptionPanelFill::CheckAutoCalRange(in, slot, value)) << slot << " " << value;
}

TEST(SensorGasCommand, LastTwoHexDigits)
{
    EXPECT_EQ(OptionPanelFill::SensorGasCommand(6, 10), QStringLiteral("06,0A"));
    EXPECT_EQ(OptionPanelFill::SensorGasCommand(0, 255), QStringLiteral("00,FF"));
    // 256 is hex 100, and only its last two digits are kept, so it gives the same text as 0 would.
    EXPECT_EQ(OptionPanelFill::SensorGasCommand(0, 256), QStringLiteral("00,00"));
}

} // namespace
