// The sensor dialog on an instrument in memory: the combustible channel's six
// tabs and three slots, OK writing the range letter and the count with the
// change flags, refused entries, the order of warning and alarm, and the
// sensor-gas change answered Cancel. Message boxes are answered here.

#include "support/LanguageScope.h"
#include "support/LocaleScope.h"

#include "model/clsInstrument.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/shell/MsgBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Gives a slot the same scale in its high-range and low-range (_l) fields, so the two ranges
// coincide until a test lowers one. The range letters of the limits are left empty; a test that
// needs limits sets them itself.
void setRange(clsInstrument &in, int slot, float fs, float step, int decimals, const char *unit)
{
    in.setGasFullScale(slot, fs);
    in.setGasDesit(slot, step);
    in.setGasPoint(slot, qint16(decimals));
    in.setGasUnit(slot, QString::fromLatin1(unit));
    in.setGasFullScale_l(slot, fs);
    in.setGasDigit_l(slot, step);
    in.setGasPoint_l(slot, qint16(decimals));
    in.setGasUnit_l(slot, QString::fromLatin1(unit));
    // The braced list compiles only while all six setters have the same signature.
    for (const auto set : {&clsInstrument::setB9_Lower_Rng, &clsInstrument::setB9_Upper_Rng,
                           &clsInstrument::setS4_HILower_Rng, &clsInstrument::setS4_HIUpper_Rng,
                           &clsInstrument::setS4_LOLower_Rng, &clsInstrument::setS4_LOUpper_Rng})
        (in.*set)(slot, QString());
}

// Stores the points as the instrument holds them: counts without a decimal point, right-aligned in
// eight characters. "100" becomes five blanks and 100, which a slot with two decimals shows as
// 1.00.
void setPoints(clsInstrument &in, int slot, const char *first, const char *second)
{
    in.setA7_Type(slot, 0);
    in.setA7_1st_Rng(slot, QStringLiteral("H"));
    in.setA7_1st_Data(slot, QString::fromLatin1(first).rightJustified(8));
    in.setA7_2nd_Rng(slot, QStringLiteral("H"));
    in.setA7_2nd_Data(slot, QString::fromLatin1(second).rightJustified(8));
    in.setA7_Stel_Rng(slot, QStringLiteral("H"));
    // Asterisks mark a point that exists but is not set: its box is enabled, and an emptied box is
    // written back this way.
    in.setA7_Stel_Data(slot, QStringLiteral("********"));
    in.setA7_Twa_Rng(slot, QStringLiteral("H"));
    // Dashes mark a point the instrument does not have: its box is disabled and OK leaves the
    // dashes alone.
    in.setA7_Twa_Data(slot, QStringLiteral("--------"));
    in.setSA_HI_Rng(slot, QStringLiteral("H"));
    in.setSA_HI_Data(slot, QStringLiteral("      50"));
    in.setSA_LO_Rng(slot, QStringLiteral("H"));
    in.setSA_LO_Data(slot, QStringLiteral("********"));
}

// Opens the dialog on channel 6, whose ranges 0, 1 and 2 are the slots 6, 7 and 8. The language
// and locale scopes are declared before the dialog, so they are in force when it is constructed
// and until it is destroyed.
struct SensorDialog : ::testing::Test {
    LanguageScope english{modMain::TextLanguage::English};
    LocaleScope locale{QLocale::c()};
    clsInstrument in;
    frmSensor dialog;
    QStringList boxes, titles;
    // Returned by the message box handler; a test changes it before the step that raises the
    // question.
    QMessageBox::StandardButton answer = QMessageBox::Ok;

    void SetUp() override
    {
        setRange(in, 6, 5000, 1, 0, "ppm");
        setRange(in, 7, 100, 1, 0, "%LEL");
        setRange(in, 8, 5, 0.01f, 2, "vol%");
        setPoints(in, 6, "100", "200");
        setPoints(in, 7, "10", "20");
        setPoints(in, 8, "50", "100");
        for (int s : {6, 7, 8})
            in.setGasEnabled(s, kFlagTrue);
        in.setgasName(6, QStringLiteral("METHANE"));
        in.setgasName3(6, QStringLiteral("CH4"));
        // The size is the last index, not the count: entries 0 to 2 can be selected, entry 3
        // cannot.
        in.setL9GasSize(6, 2);
        in.setL9GasName(6, 0, QStringLiteral("PROPANE"));
        in.setL9GasName(6, 1, QStringLiteral("METHANE"));
        in.setL9GasName(6, 2, QStringLiteral("HYDROGEN"));
        in.setL9GasRatioISO(6, 1, 50000);
        in.setlelType(0);
        in.setLK(6, 1);
        // Cleared after the data is filled in, so that a flag found later comes from the dialog.
        in.ClearChangeFlags();
        for (int c = 0; c < 7; ++c)
            in.setChange_LK(c, kFlagFalse);
        dialog.setInstrument(&in);
        dialog.setGasIndex(6);
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r.text;
            titles << r.title;
            return answer;
        });
        // Comes last because it reads the instrument and channel set above, and a box raised while
        // loading would already reach the handler.
        dialog.Load();
    }
    void TearDown() override { MsgBox::SetHandler({}); }

    QLineEdit *box(int range, int point) { return dialog.points[size_t(range)][size_t(point)].box; }
    // Enters a value as the operator does. Setting the text alone judges nothing; LeaveBox runs
    // the focus-out check, and its result tells whether the entry was accepted.
    bool enter(int range, int point, const QString &text)
    {
        box(range, point)->setText(text);
        return dialog.LeaveBox(box(range, point));
    }
};

TEST_F(SensorDialog, CombustibleChannelShowsSixTabsAndLoadsItsThreeSlots)
{
    QTabWidget *tabs = dialog.tabControl1;
    const char *captions[6] = {"Alarm ppm",       "Alarm %LEL",       "Alarm vol%",
                               "Calibration ppm", "Calibration %LEL", "Calibration vol%"};
    for (int t = 0; t < 6; ++t) {
        EXPECT_TRUE(tabs->isTabVisible(t)) << t;
        EXPECT_EQ(tabs->tabText(t), QString::fromLatin1(captions[t]));
    }
    // Also false for an index past the last tab, so it holds whether a seventh tab is hidden or
    // absent.
    EXPECT_FALSE(tabs->isTabVisible(6));
    EXPECT_EQ(box(0, frmSensor::First)->text(), QStringLiteral("100"));
    EXPECT_EQ(box(1, frmSensor::Second)->text(), QStringLiteral("20"));
    EXPECT_EQ(box(2, frmSensor::Second)->text(), QStringLiteral("1.00"));
    EXPECT_EQ(box(0, frmSensor::Stel)->text(), QStringLiteral("********"));
    EXPECT_TRUE(box(0, frmSensor::Stel)->isEnabled());
    EXPECT_FALSE(box(0, frmSensor::Twa)->isEnabled()) << "not available on the instrument";
    EXPECT_EQ(dialog.points[1][0].unit->text(), QStringLiteral("%LEL"));
    // The header and the gas list show slot 6, loaded last.
    EXPECT_TRUE(dialog.fraGas->title().startsWith(QStringLiteral("CH4(METHANE)  5000ppm")))
        << dialog.fraGas->title().toStdString();
    EXPECT_EQ(dialog.cmbLK->currentIndex(), 1);
    // The outcome is 0 after loading, -1 once OK has gone through, and the chosen entry after a
    // sensor-gas change.
    EXPECT_EQ(dialog.Update(), 0);
}

TEST_F(SensorDialog, OkWritesRangeLetterAndCountAndRaisesTheFlags)
{
    // The %LEL range has a step of 1, so 40.4 is accepted and rounded to 40.
    ASSERT_TRUE(enter(1, frmSensor::Second, QStringLiteral("40.4")));
    EXPECT_EQ(box(1, frmSensor::Second)->text(), QStringLiteral("40"));
    ASSERT_TRUE(enter(2, frmSensor::Stel, QString()));
    dialog.PressOK();
    EXPECT_EQ(dialog.Update(), -1);
    EXPECT_EQ(in.A7_2nd_Rng(7), QStringLiteral("H"));
    EXPECT_EQ(in.A7_2nd_Data(7), QStringLiteral("      40"));
    EXPECT_EQ(in.A7_Stel_Data(8), QStringLiteral("********"));
    EXPECT_EQ(in.A7_Twa_Data(6), QStringLiteral("--------")) << "a point the instrument lacks stays so";
    // Shown as 1.00 vol% and written back unchanged as the count 100.
    EXPECT_EQ(in.A7_2nd_Data(8), QStringLiteral("     100"));
    // OK flags all three slots, even slot 6, where nothing was entered.
    for (int s : {6, 7, 8}) {
        EXPECT_NE(in.Change_A7(s), 0) << s;
        EXPECT_NE(in.Change_SA(s), 0) << s;
    }
    EXPECT_EQ(in.Change_A7(5), 0);

    // The outcome starts over at each opening.
    dialog.Load();
    EXPECT_EQ(dialog.Update(), 0);
}

TEST_F(SensorDialog, RefusedEntriesComeBackAndOkCannotPassThem)
{
    EXPECT_FALSE(enter(0, frmSensor::First, QStringLiteral("abc")));
    EXPECT_EQ(box(0, frmSensor::First)->text(), QStringLiteral("100"));
    // One step above the full scale of 5000. A refusal puts back the last accepted value.
    EXPECT_FALSE(enter(0, frmSensor::First, QStringLiteral("5001")));
    EXPECT_EQ(box(0, frmSensor::First)->text(), QStringLiteral("100"));
    // Lets anything the refusals left queued run before the next step.
    QCoreApplication::processEvents();

    // A box still holding an entry that was never judged: OK judges it.
    box(1, frmSensor::First)->setText(QStringLiteral("-3"));
    dialog.PressOK();
    EXPECT_EQ(dialog.Update(), 0);
    EXPECT_EQ(box(1, frmSensor::First)->text(), QStringLiteral("10"));
    EXPECT_EQ(in.Change_A7(7), 0);
    QCoreApplication::processEvents();
    // The first press put 10 back in place of -3, so this one finds a valid entry and goes
    // through.
    dialog.PressOK();
    EXPECT_EQ(dialog.Update(), -1);
    EXPECT_EQ(in.A7_1st_Data(7), QStringLiteral("      10"));
}

TEST_F(SensorDialog, WarningAboveAlarmDisablesOkOnEveryRange)
{
    // The warning stays at 10, so an alarm of 5 is out of order for H-HH, and both boxes are
    // marked.
    ASSERT_TRUE(enter(1, frmSensor::Second, QStringLiteral("5")));
    EXPECT_TRUE(box(1, frmSensor::First)->property("orderError").toBool());
    EXPECT_TRUE(box(1, frmSensor::Second)->property("orderError").toBool());
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    // Correcting another range leaves OK off while %LEL is out of order.
    ASSERT_TRUE(enter(0, frmSensor::Second, QStringLiteral("300")));
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    // Equal points are in order for H-HH.
    ASSERT_TRUE(enter(1, frmSensor::Second, QStringLiteral("10")));
    EXPECT_FALSE(box(1, frmSensor::Second)->property("orderError").toBool());
    EXPECT_TRUE(dialog.OKButton->isEnabled());
    // L-LL takes the other order.
    dialog.optL_LL[1]->click();
    // Both points are still 10, and equal points are in order for L-LL as well.
    EXPECT_TRUE(dialog.OKButton->isEnabled());
    // For L-LL the alarm may not lie above the warning, and 12 is above 10.
    ASSERT_TRUE(enter(1, frmSensor::Second, QStringLiteral("12")));
    EXPECT_FALSE(dialog.OKButton->isEnabled());
    // Called directly, past the disabled button, and still the outcome stays 0.
    dialog.PressOK();
    EXPECT_EQ(dialog.Update(), 0);
}

TEST_F(SensorDialog, SensorGasChangeAnsweredCancelPutsThePreviousGasBack)
{
    int calls = 0;
    dialog.ChangeSensorGas = [&calls](int, int) {
        ++calls;
        return true;
    };
    answer = QMessageBox::Cancel;
    dialog.cmbLK->setCurrentIndex(0);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it itself.
    emit dialog.cmbLK->activated(0);
    // value(0) gives an empty string when no box was raised, so the test fails here instead of
    // reading past the end of the list.
    EXPECT_EQ(boxes.value(0), modMain::LoadResText(20018));
    EXPECT_EQ(titles.value(0), modMain::LoadResText(20024)) << "the question's own title";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(dialog.cmbLK->currentIndex(), 1);
    dialog.PressOK();
    EXPECT_EQ(in.LK(6), 1);

    // Answered OK: the change runs at once and the outcome holds the entry.
    dialog.Load();
    answer = QMessageBox::Ok;
    // Stands in for the real change by writing the entry to the instrument, and returns true to
    // report success.
    dialog.ChangeSensorGas = [this, &calls](int channel, int entry) {
        ++calls;
        in.setLK(channel, quint8(entry));
        return true;
    };
    dialog.cmbLK->setCurrentIndex(2);
    emit dialog.cmbLK->activated(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialog.Update(), 2);
    EXPECT_EQ(dialog.cmbLK->currentIndex(), 2);
    EXPECT_TRUE(dialog.OKButton->isEnabled());
}

TEST_F(SensorDialog, OnlyASensorGasTheOperatorChoseIsWritten)
{
    // The instrument's entry selected as read, or nothing when it lies beyond
    // the library read (a read cut short); OK writes neither back.
    const struct {
        // Wider than the quint8 stored, so that SCOPED_TRACE prints a number and not a character.
        qint16 lk;
        int selected;
    } cases[] = {{1, 1}, {2, 2}, {3, -1}, {200, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lk);
        in.setLK(6, quint8(c.lk));
        // Reset in each round, so that a flag found after OK can only come from this round.
        in.setChange_LK(6, kFlagFalse);
        dialog.Load();
        EXPECT_EQ(dialog.cmbLK->currentIndex(), c.selected);
        dialog.PressOK();
        // OK goes through even when no gas is selected.
        EXPECT_EQ(dialog.Update(), -1);
        EXPECT_EQ(in.LK(6), c.lk);
        EXPECT_EQ(in.Change_LK(6), 0);
    }

    // A choice the operator answers Cancel to leaves no entry chosen either.
    in.setLK(6, 3);
    in.setChange_LK(6, kFlagFalse);
    dialog.Load();
    answer = QMessageBox::Cancel;
    dialog.cmbLK->setCurrentIndex(0);
    emit dialog.cmbLK->activated(0);
    // Cancel restores the state before the choice, which here was no selection at all.
    EXPECT_EQ(dialog.cmbLK->currentIndex(), -1);
    dialog.PressOK();
    EXPECT_EQ(in.LK(6), 3);
    EXPECT_EQ(in.Change_LK(6), 0);
}

TEST_F(SensorDialog, CombustibleSpanSwitchUsesTheRangeStepAsItsCheckDoes)
{
    // Span Hi of the ppm range: its limits lie in both ranges, the low range
    // ends at 100 ppm. A low-range value switched to HI becomes the smallest
    // high-range value: 100 plus the range's step there (5), not plus the
    // gas's resolution (1); the focus-out check draws the same line.
    in.setGasFullScale_l(6, 100);
    in.setS4_HILower_Rng(6, QStringLiteral("L"));
    in.setS4_HILower_Data(6, QStringLiteral("       0"));
    in.setS4_HIUpper_Rng(6, QStringLiteral("H"));
    in.setS4_HIUpper_Data(6, QStringLiteral("    5000"));
    in.setSA_HI_Rng(6, QStringLiteral("L"));
    in.setSA_HI_Data(6, QStringLiteral("      50"));
    dialog.Load();
    const frmSensor::SpanFrame &span = dialog.grpHi[0];
    // The letter L stored with the span value selects the low-range button.
    ASSERT_TRUE(span.lo->isChecked());
    EXPECT_EQ(span.box->text(), QStringLiteral("50"));
    span.hi->click();
    EXPECT_EQ(span.box->text(), QStringLiteral("105"));
    // Above the low range's end at 100 but below 105, the first high-range value, so it belongs to
    // neither range and is refused.
    span.box->setText(QStringLiteral("104"));
    EXPECT_FALSE(dialog.LeaveBox(span.box));
    QCoreApplication::processEvents();
    // The trailing blank is tolerated and dropped from the box.
    span.box->setText(QStringLiteral("105 "));
    EXPECT_TRUE(dialog.LeaveBox(span.box));
    EXPECT_EQ(span.box->text(), QStringLiteral("105"));
}

TEST_F(SensorDialog, ARangeWithoutAStepKeepsTheEnteredValue)
{
    // With a step of 0 there is nothing to round to, so the entry has to stay as typed.
    setRange(in, 8, 5, 0, 2, "vol%");
    dialog.Load();
    QLineEdit *span = dialog.grpHi[2].box;
    span->setText(QStringLiteral("2.34"));
    EXPECT_TRUE(dialog.LeaveBox(span));
    EXPECT_EQ(span->text(), QStringLiteral("2.34"));
    dialog.PressOK();
    // The count follows from the two decimals, since the step is 0: 2.34 becomes 234.
    EXPECT_EQ(in.SA_HI_Data(8), QStringLiteral("     234"));
}

} // namespace

namespace {

// The tab bar holds exactly the tabs of the channel opened, in their order,
// whichever channel the dialog showed before.
TEST_F(SensorDialog, TheBarHoldsOnlyTheTabsOfTheChannel)
{
    in.setSensorType(2, 3); // a CP sensor
    const QString alarm = modMain::LoadResText(10001), calibration = modMain::LoadResText(10002),
                  cp = modMain::LoadResText(10010);
    const struct {
        int channel;
        QStringList tabs;
    } cases[] = {
        {2, {alarm, calibration, cp}},
        {1, {alarm, calibration}},
        {6,
         {alarm + " ppm", alarm + " %LEL", alarm + " vol%", calibration + " ppm", calibration + " %LEL",
          calibration + " vol%"}},
        {2, {alarm, calibration, cp}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channel);
        dialog.setGasIndex(c.channel);
        dialog.Load();
        QStringList shown;
        for (int t = 0; t < dialog.tabControl1->count(); ++t) {
            // A tab that was merely hidden would still be counted, so this fails if one is left
            // over from another channel.
            EXPECT_TRUE(dialog.tabControl1->isTabVisible(t)) << t;
            shown << dialog.tabControl1->tabText(t);
        }
        EXPECT_EQ(shown, c.tabs);
        // Each opening starts on the first tab.
        EXPECT_EQ(dialog.tabControl1->currentIndex(), 0);
    }
    // The CP page is the one the CP box lies on.
    EXPECT_EQ(dialog.tabControl1->widget(2), dialog.grpHi[3].frame->parentWidget());
}

} // namespace
