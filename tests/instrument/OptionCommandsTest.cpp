// The settings panel's commands against the simulated instrument on a
// pseudo-terminal, read as the window's Instrument Information reads it: what
// the first Update after a read sends, the upload of what the operator changed
// and what the operator is told of it (a refused write, a time-out, a refused
// commit, a busy link, nothing edited), the order check by each slot's alarm
// type and never of a slot that is off, a sensor gas beyond the library read,
// a range without a resolution step, the clock and the sensor-gas switch.
// Dialogs and message boxes are answered here.

#include "support/LanguageScope.h"
#include "support/QStringPrinter.h"
#include "support/RoadTestSupport.h"

#include "SimFrame.h"
#include "SimOperations.h"

#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/panels/option/OptionPanelHost.h"
#include "ui/shell/MsgBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

namespace {

struct OptionHost : OptionPanelHost {
    uclZnif &link;
    clsInstrument &instrument;
    frmUpload upload{nullptr, &link, {}};
    QStringList info;
    OptionHost(uclZnif &l, clsInstrument &i) : link(l), instrument(i) {}
    clsInstrument &CurrentInstrument() override { return instrument; }
    ViewState &State() override { std::abort(); }
    uclZnif &Link() override { return link; }
    void AddInfo(const QString &text, qint32) override { info << text; }
    frmUpload &UploadWindow() override { return upload; }
};

struct OptionCommands : roadtest::LinkedInstrument {
    LanguageScope english{modMain::TextLanguage::English};
    std::unique_ptr<OptionHost> host;
    std::unique_ptr<OptionPanel> panel;
    QStringList boxes, titles;
    SimOperations operations; // the instrument takes settings writes

    void SetUp() override
    {
        roadtest::LinkedInstrument::SetUp();
        operations.attach(sim);
        // The commit's first completion poll comes after 20 ms, not 5 s.
        link.setPausePollMs(20);
        // The simulator's alarm points stand in the order of their alarm
        // types. Channel 6's library long enough for entry 10.
        QList<SimLibraryEntry> &library = sim.instrument().libraries[6];
        while (library.size() <= 10)
            library.append(
                SimLibraryEntry{"G" + QByteArray::number(library.size()), "GAS", 50000, 50000, 50000});
        readAsTheWindowDoes();
        instrument.setAlarmO2(0);
        host = std::make_unique<OptionHost>(link, instrument);
        panel = std::make_unique<OptionPanel>(*host, nullptr);
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r.text;
            titles << r.title;
            if (r.buttons.testFlag(QMessageBox::Yes))
                return confirm ? QMessageBox::Yes : QMessageBox::No;
            return QMessageBox::Ok;
        });
        panel->ShowOptions();
        sim.clearLog();
        sim.instrument().writes.clear();
    }
    void TearDown() override
    {
        MsgBox::SetHandler({});
        DialogRunner::SetHandler({});
    }
    // The window's Instrument Information: the settings and the latest
    // results. The flags the read itself leaves raised stay raised.
    void readAsTheWindowDoes()
    {
        DownloadRoad::Hooks hooks;
        hooks.databasePath = AppGlobals::DatabasePath;
        ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(link, instrument, hooks));
        ASSERT_NE(instrument.CommFlags(), 0);
    }
    // The instrument read again from the simulator, as the panel has it after
    // an instrument read.
    void reread()
    {
        readAsTheWindowDoes();
        panel->ShowOptions();
        sim.instrument().writes.clear();
        sim.clearLog();
    }
    bool confirm = true; // the answer to "Update Ready?"

    QStringList writes() const
    {
        QStringList out;
        for (const QByteArray &w : sim.instrument().writes)
            out << QString::fromLatin1(w);
        return out;
    }
    QStringList writeCommands() const { return simlink::writeCommands(sim); }
};

TEST_F(OptionCommands, UpdateSendsWhatWasEditedAndAReReadShowsIt)
{
    EXPECT_TRUE(writeCommands().isEmpty());
    QLineEdit *station = panel->txtOption[1];
    station->clear();
    for (QChar ch : QStringLiteral("st7")) {
        const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : ch.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(station, &press);
    }
    QComboBox *interval = panel->controls->cmbInterval;
    const int index = interval->findText(QStringLiteral("180"));
    interval->setCurrentIndex(index);
    emit interval->activated(index);
    // The sensor dialog's OK writes an alarm point like this.
    const QString alarmBefore = instrument.A7_2nd_Data(0);
    instrument.setA7_1st_Rng(0, instrument.A7_2nd_Rng(0));
    instrument.setA7_1st_Data(0, instrument.A7_2nd_Data(0));

    panel->controls->Update();
    EXPECT_EQ(boxes.value(0), roadtest::text(5309)) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.value(1), roadtest::text(5311));
    QStringList sent = writeCommands();
    sent.removeDuplicates();
    sent.sort();
    // The alarm points, the interval and the station ID, the alternative gas
    // setting the read left to send, then the instrument's store.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("A7,W,"), QStringLiteral("DW,W,"), QStringLiteral("I2,W,"),
                                 QStringLiteral("XP,W,"), QStringLiteral("XS,W,")}));

    clsInstrument reread;
    ASSERT_TRUE(link.GetInstrument(&reread));
    EXPECT_EQ(reread.StationID(), QStringLiteral("ST7"));
    EXPECT_EQ(reread.Intervals(), 180);
    EXPECT_EQ(reread.A7_1st_Data(0).trimmed(), alarmBefore.trimmed());
}

// A read leaves the alternative gas setting's flag raised: right after a read,
// with nothing edited, Update sends that setting as read and commits it.
TEST_F(OptionCommands, TheFirstUpdateAfterAReadSendsTheAlternativeGasSettingAsRead)
{
    const QByteArray i2 = sim.instrument().i2;
    panel->controls->Update();
    EXPECT_EQ(boxes, (QStringList{roadtest::text(5309), roadtest::text(5311)}));
    EXPECT_EQ(writeCommands(), (QStringList{QStringLiteral("I2,W,"), QStringLiteral("DW,W,")}));
    EXPECT_EQ(writes().value(0), QStringLiteral("I2,W,") + QString::fromLatin1(i2));
    EXPECT_TRUE(operations.committed());
    EXPECT_EQ(sim.instrument().i2, i2);

    boxes.clear();
    panel->controls->Update();
    EXPECT_EQ(boxes, QStringList{roadtest::text(20017)});
}

// The order check judges only the slots the upload sends. Slot 5 is off: its
// points at 0 in its range without a scale make no comparable values, so
// judging it would refuse the upload.
TEST_F(OptionCommands, AnOffSlotsPointsAreNeverJudged)
{
    ASSERT_NE(instrument.GasEnabled(5), kFlagTrue);
    instrument.setA7_Type(5, 0);
    instrument.setA7_1st_Rng(5, QStringLiteral("H"));
    instrument.setA7_1st_Data(5, QStringLiteral("       0"));
    instrument.setA7_2nd_Rng(5, QStringLiteral("H"));
    instrument.setA7_2nd_Data(5, QStringLiteral("       0"));
    panel->controls->Update();
    EXPECT_EQ(boxes, (QStringList{roadtest::text(5309), roadtest::text(5311)}));
    EXPECT_EQ(writeCommands(), (QStringList{QStringLiteral("I2,W,"), QStringLiteral("DW,W,")}))
        << "nothing of the slot that is off";
    EXPECT_TRUE(operations.committed());
}

TEST_F(OptionCommands, OrderCheckRefusesAWarningAboveItsAlarm)
{
    int slot = 0;
    while (slot < 9 && instrument.GasEnabled(slot) == 0)
        ++slot;
    instrument.setA7_1st_Rng(slot, QStringLiteral("H"));
    instrument.setA7_1st_Data(slot, QStringLiteral("     900"));
    instrument.setA7_2nd_Rng(slot, QStringLiteral("H"));
    instrument.setA7_2nd_Data(slot, QStringLiteral("     100"));
    instrument.setAlarmO2(0);
    panel->controls->Update();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], roadtest::text(5361, {OptionPanelFill::AlarmOrderLine(instrument, slot)}));
    EXPECT_TRUE(boxes[0].contains(instrument.gasName(slot).trimmed()));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(OptionCommands, EveryFailedUploadSaysSoAndARetrySendsAndCommitsTheEditsAgain)
{
    struct Case {
        const char *what;
        std::function<void(OptionCommands &)> fail; // arranges the failure and runs Update
        bool anythingTaken;                         // a write reached the instrument first
        int told = 5313;                            // "Upload Fail."
    };
    const Case cases[] = {
        {"refused first write",
         [](OptionCommands &t) {
             t.sim.injectFault(InstrumentSimulator::Fault::Nak, -1, "XS,W");
             t.panel->controls->Update();
         },
         false},
        {"time-out",
         [](OptionCommands &t) {
             t.sim.injectFault(InstrumentSimulator::Fault::Silence, -1, "XS,W");
             t.panel->controls->Update();
         },
         false},
        {"refused commit",
         [](OptionCommands &t) {
             t.sim.injectFault(InstrumentSimulator::Fault::Nak, -1, "DW,W");
             t.panel->controls->Update();
         },
         true, 20096}, // written, their store not confirmed
        {"link busy with another operation",
         [](OptionCommands &t) {
             // Update pressed while the instrument's interval is being read.
             auto once = std::make_shared<bool>(false);
             QObject::connect(&t.sim, &InstrumentSimulator::commandReceived, t.panel.get(),
                              [&t, once](const QByteArray &c) {
                                  if (c.startsWith("XP,R") && !*once) {
                                      *once = true;
                                      t.panel->controls->Update();
                                  }
                              });
             clsInstrument scratch;
             t.link.setInstrument(&scratch);
             t.link.GetInstPart("XP,R,", &scratch);
             t.link.setInstrument(&t.instrument);
         },
         false, 20028}, // nothing sent: try again when that operation has finished
    };
    const int intervals[] = {180, 300, 600, 30};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reread();
        boxes.clear();
        // Values the instrument does not hold yet.
        const QString station = QStringLiteral("GATE %1").arg(n);
        const int interval = intervals[n++];
        instrument.setStationID(station);
        instrument.setIntervals(qint16(interval));
        c.fail(*this);
        EXPECT_EQ(boxes, (QStringList{roadtest::text(5309), roadtest::text(c.told)}));
        if (c.told == 20028) {
            EXPECT_TRUE(link.ReadOnThisLink(instrument)) << "a busy link sent nothing";
        }
        EXPECT_NE(instrument.Change_StationID(), 0);
        EXPECT_NE(instrument.Change_Interval(), 0);
        EXPECT_EQ(sim.instrument().stationId.trimmed() == station.toLatin1(), c.anythingTaken);
        EXPECT_FALSE(writeCommands().contains(QStringLiteral("DW,C,"))) << "nothing was committed";

        sim.clearFaults();
        sim.clearLog();
        boxes.clear();
        panel->controls->Update();
        EXPECT_EQ(boxes, (QStringList{roadtest::text(5309), roadtest::text(5311)}));
        EXPECT_EQ(writeCommands(), (QStringList{QStringLiteral("XS,W,"), QStringLiteral("XP,W,"),
                                                QStringLiteral("I2,W,"), QStringLiteral("DW,W,")}));
        EXPECT_TRUE(operations.committed());
        EXPECT_EQ(sim.instrument().stationId.trimmed(), station.toLatin1());
        EXPECT_EQ(sim.instrument().intervals, interval);
        EXPECT_EQ(instrument.Change_StationID(), 0);
        EXPECT_EQ(instrument.Change_Interval(), 0);

        // Sent and committed: a second Update has nothing left to send.
        boxes.clear();
        panel->controls->Update();
        EXPECT_EQ(boxes, QStringList{roadtest::text(20017)});
    }
}

// Each sensor gas change is told by what became of its own frame: the same
// change asked again after a refusal goes out as a fresh frame and its NAK
// is a refusal again; a change after a refusal that gets no reply at all may
// have been taken.
TEST_F(OptionCommands, EachGasChangeIsToldByWhatBecameOfItsOwnFrame)
{
    using Fault = InstrumentSimulator::Fault;
    struct Case {
        const char *what;
        Fault second; // what the instrument does with the second change
        int told;
        bool stillRead;
    };
    const Case cases[] = {
        {"the same change refused again", Fault::Nak, 20026, true},
        {"refused, then a change without any reply", Fault::Silence, 20019, false},
    };
    fastClock.start(); // the time-outs of an unanswered change
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reread();
        const int gas = sim.instrument().lk[6];
        boxes.clear();
        sim.injectFault(InstrumentSimulator::Fault::Nak, 1, "LK,W,");
        EXPECT_FALSE(panel->controls->ChangeSensorGas(6, 10));
        ASSERT_EQ(boxes, QStringList{roadtest::text(20026)});
        ASSERT_TRUE(link.ReadOnThisLink(instrument));

        boxes.clear();
        sim.injectFault(c.second, c.second == Fault::Nak ? 1 : -1, "LK,W,");
        EXPECT_FALSE(panel->controls->ChangeSensorGas(6, 10));
        sim.clearFaults();
        EXPECT_EQ(boxes, QStringList{roadtest::text(c.told)});
        EXPECT_EQ(link.ReadOnThisLink(instrument), c.stillRead);
        EXPECT_EQ(sim.instrument().lk[6], gas);
    }
}

// Update, Date/Time Set and a sensor gas change asked while the link is
// busy send nothing and say so: another operation runs, the link waits for
// the last live reading (switched off with a poll unanswered), or the
// instrument's information is being read (the settings then count as no
// read yet, and the busy link is still what the operator is told, not to
// download first). Each command goes through once the link is free.
TEST_F(OptionCommands, ACommandTheBusyLinkRefusesSaysNothingWasSent)
{
    enum class Holder { AnotherOperation, LiveReadingAwaited, InformationRead };
    struct Case {
        const char *what;
        Holder holder;
    };
    const Case cases[] = {{"another operation runs", Holder::AnotherOperation},
                          {"the last live reading is awaited", Holder::LiveReadingAwaited},
                          {"the instrument information is being read", Holder::InformationRead}};
    fastClock.start(); // the time-outs of the unanswered live reading
    link.DenstyClock()->setManual(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reread();
        instrument.setIntervals(instrument.Intervals() == 600 ? 300 : 600);
        const OaDate offset(0.25);
        instrument.setSysDateOffset(offset);
        boxes.clear();
        titles.clear();
        host->info.clear();
        bool changed = true;
        int asked = 0;
        const auto askAll = [&] {
            ++asked;
            panel->controls->Update();
            panel->controls->SetClock();
            changed = panel->controls->ChangeSensorGas(6, 10);
        };
        if (c.holder == Holder::LiveReadingAwaited) {
            link.setRunDensty(true);
            sim.injectFault(InstrumentSimulator::Fault::Silence, -1, "DN,R,");
            link.DenstyClock()->fire();
            ASSERT_EQ(link.Status(), uclZnif::StatusAwaitRead);
            QTimer::singleShot(0, panel.get(), askAll);
            link.setRunDensty(false);
            sim.clearFaults();
        } else {
            const QByteArray trigger = c.holder == Holder::InformationRead ? "XP,R" : "VP,R";
            QObject scope;
            QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &t) {
                if (t.startsWith(trigger) && asked == 0)
                    askAll();
            });
            if (c.holder == Holder::InformationRead) {
                readAsTheWindowDoes();
            } else {
                clsInstrument scratch;
                link.setInstrument(&scratch);
                link.GetRomNo(&scratch);
                link.setInstrument(&instrument);
            }
        }
        ASSERT_EQ(asked, 1);
        // Refused while the instrument counts as read, Update and Date/Time
        // Set have asked their question first; during the read they refuse
        // before it.
        if (c.holder == Holder::InformationRead) {
            const QStringList told{roadtest::text(20028), roadtest::text(20028), roadtest::text(20027)};
            EXPECT_EQ(boxes, told);
            EXPECT_EQ(titles.value(0), roadtest::text(5312));
            EXPECT_EQ(titles.value(2), roadtest::text(20024));
            EXPECT_EQ(host->info, told);
        } else {
            const QStringList told{roadtest::text(5309), roadtest::text(20028), roadtest::text(5309),
                                   roadtest::text(20028), roadtest::text(20027)};
            EXPECT_EQ(boxes, told);
            EXPECT_EQ(titles.value(1), roadtest::text(5312));
            EXPECT_EQ(titles.value(4), roadtest::text(20024));
            // Refused once the question is answered, before the upload's
            // start line: the information box tells of no upload that never
            // began.
            EXPECT_EQ(host->info,
                      (QStringList{roadtest::text(20028), roadtest::text(20028), roadtest::text(20027)}));
            EXPECT_EQ(instrument.SysDateOffset(), offset);
        }
        EXPECT_FALSE(changed);
        EXPECT_TRUE(link.ReadOnThisLink(instrument)) << "nothing was sent";
        const QStringList written = writeCommands();
        for (const char *head : {"XP,W,", "HC,W,", "LK,W,", "DW,W,"})
            EXPECT_FALSE(written.contains(QString::fromLatin1(head))) << head;

        // The link free again, each command goes.
        boxes.clear();
        panel->controls->Update();
        panel->controls->SetClock();
        EXPECT_TRUE(panel->controls->ChangeSensorGas(6, 10));
        EXPECT_EQ(boxes, (QStringList{roadtest::text(5309), roadtest::text(5311), roadtest::text(5309),
                                      roadtest::text(5311)}));
    }
}

TEST_F(OptionCommands, NothingToSendOnlyWhenNothingWasEdited)
{
    struct Case {
        const char *what;
        std::function<void(clsInstrument &)> edit;
        QStringList boxes;
    };
    const Case cases[] = {
        {"nothing edited", [](clsInstrument &) {}, {roadtest::text(20017)}},
        // A gas the instrument reports off is never uploaded.
        {"only a slot that is off",
         [](clsInstrument &in) { in.setSA_HI_Data(5, QStringLiteral("      10")); },
         {roadtest::text(20017)}},
        {"the interval",
         [](clsInstrument &in) { in.setIntervals(600); },
         {roadtest::text(5309), roadtest::text(5311)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reread();
        boxes.clear();
        // What the read itself left to send goes first.
        panel->controls->Update();
        ASSERT_EQ(boxes, (QStringList{roadtest::text(5309), roadtest::text(5311)}));
        boxes.clear();
        c.edit(instrument);
        panel->controls->Update();
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(OptionCommands, OrderCheckJudgesEachSlotByItsAlarmType)
{
    // Oxygen's slot 0 (one decimal) under the types the operator can choose
    // in the sensor dialog; slot 5 is off and never judged.
    struct Case {
        const char *what;
        int slot;
        qint16 type;
        const char *first, *second;
        bool refused;
    };
    const Case cases[] = {
        {"L-LL", 0, 1, "     195", "     180", false},
        {"L-LL reversed", 0, 1, "     180", "     195", true},
        {"L-H", 0, 2, "     195", "     235", false},
        {"L-H reversed", 0, 2, "     235", "     195", true},
        {"H-HH reversed", 0, 0, "     235", "     195", true},
        {"a slot that is off", 5, 0, "     900", "     100", false},
    };
    confirm = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reread();
        boxes.clear();
        instrument.setA7_Type(c.slot, c.type);
        instrument.setA7_1st_Rng(c.slot, QStringLiteral("H"));
        instrument.setA7_1st_Data(c.slot, QString::fromLatin1(c.first));
        instrument.setA7_2nd_Rng(c.slot, QStringLiteral("H"));
        instrument.setA7_2nd_Data(c.slot, QString::fromLatin1(c.second));
        // The hidden oxygen alarm type is no reason either way.
        instrument.setAlarmO2(1);
        panel->controls->Update();
        ASSERT_EQ(boxes.size(), 1);
        if (c.refused) {
            EXPECT_EQ(boxes[0], roadtest::text(5361, {OptionPanelFill::AlarmOrderLine(instrument, c.slot)}));
            EXPECT_TRUE(boxes[0].contains(instrument.gasName(c.slot).trimmed()));
            EXPECT_TRUE(boxes[0].contains(OptionPanelFill::AlarmTypeText(c.type)));
        } else {
            EXPECT_EQ(boxes[0], roadtest::text(5309)) << "the upload goes on";
        }
        EXPECT_TRUE(writeCommands().isEmpty());
    }
}

TEST_F(OptionCommands, OrderMessageNamesEveryGasOutOfOrder)
{
    for (int slot : {0, 2}) {
        instrument.setA7_Type(slot, 0);
        instrument.setA7_1st_Rng(slot, QStringLiteral("H"));
        instrument.setA7_1st_Data(slot, QStringLiteral("     200"));
        instrument.setA7_2nd_Rng(slot, QStringLiteral("H"));
        instrument.setA7_2nd_Data(slot, QStringLiteral("     100"));
    }
    panel->controls->Update();
    ASSERT_EQ(boxes.size(), 1);
    // Each line names the gas, its alarm type and the two points as the alarm
    // grid shows them, each value joined to its unit by a no-break space.
    panel->ShowOptions();
    const VsGrid &grid = *panel->vfgOption;
    const auto joined = [&grid](int row, int col) {
        return grid.TextMatrix(row, col).replace(QLatin1Char(' '), QChar::Nbsp);
    };
    QStringList lines;
    for (int row : {2, 4})
        lines << roadtest::text(
            5363, {grid.TextMatrix(row, 0), grid.TextMatrix(row, 5), joined(row, 1), joined(row, 2)});
    EXPECT_EQ(boxes[0], roadtest::text(5361, {lines.join(QLatin1Char('\n'))}));
    EXPECT_EQ(grid.TextMatrix(2, 5), QStringLiteral("H-HH"));
    EXPECT_TRUE(lines[0].startsWith(grid.TextMatrix(2, 0) + QLatin1Char(':'))) << "the gas heads the line";
    EXPECT_TRUE(grid.TextMatrix(2, 1).contains(QLatin1Char(' '))) << "a value with its unit";
    EXPECT_FALSE(boxes[0].contains(grid.TextMatrix(2, 1)));
    // Each label is joined to its value the same way, so a wrap never leaves
    // "warning" at the end of one line and its value on the next.
    for (const QString &value : {grid.TextMatrix(2, 5), joined(2, 1), joined(2, 2)}) {
        EXPECT_TRUE(lines[0].contains(QChar(QChar::Nbsp) + value)) << value.toStdString();
        EXPECT_FALSE(lines[0].contains(QLatin1Char(' ') + value)) << value.toStdString();
    }
}

TEST_F(OptionCommands, SensorGasBeyondTheLibraryIsNeitherChosenNorSent)
{
    // Channel 1's library holds two gases; the instrument names entry 9.
    sim.instrument().lk[1] = 9;
    reread();
    ASSERT_EQ(instrument.LK(1), 9);
    int selected = -2;
    DialogRunner::SetHandler([&selected](QDialog &d) {
        auto *sensor = qobject_cast<frmSensor *>(&d);
        selected = sensor->cmbLK->currentIndex();
        sensor->points[0][frmSensor::Second].box->setText(QStringLiteral("80"));
        sensor->PressOK();
        return d.result();
    });
    panel->controls->AlarmGridPressed(3, 1);
    EXPECT_EQ(selected, -1) << "no entry stands selected";
    EXPECT_EQ(instrument.LK(1), 9);
    EXPECT_EQ(instrument.Change_LK(1), 0);
    panel->controls->Update();
    EXPECT_EQ(boxes.value(1), roadtest::text(5311));
    EXPECT_FALSE(writeCommands().contains(QStringLiteral("LK,W,")));
    EXPECT_EQ(sim.instrument().lk[1], 9);
    EXPECT_EQ(sim.instrument().gasSlots[1].a7Second, QByteArray("H      80"));
}

TEST_F(OptionCommands, ARangeWithoutAStepKeepsTheEnteredSpanGas)
{
    // H2S read with a resolution of 0 and two decimals, spans 0 to 30 ppm.
    SimInstrument &si = sim.instrument();
    // (Numbers right-aligned in their fields: the decimals are counted from the dot.)
    si.gasInfo[2] = SimInstrument::GasRecord("H2S", "H2S", "   30.00", "    0.00", "ppm", 0, 2);
    si.gasSlots[2].s4HiLower = "H       0";
    si.gasSlots[2].s4HiUpper = "H    3000";
    si.gasSlots[2].saHi = "H    1000";
    reread();
    ASSERT_EQ(instrument.GasDesit(2), 0.0f);
    ASSERT_EQ(instrument.GasPoint(2), 2);
    QString shown;
    DialogRunner::SetHandler([&shown](QDialog &d) {
        auto *sensor = qobject_cast<frmSensor *>(&d);
        QLineEdit *span = sensor->grpHi[0].box;
        span->setText(QStringLiteral("12.34"));
        sensor->LeaveBox(span);
        shown = span->text();
        sensor->PressOK();
        return d.result();
    });
    panel->controls->AlarmGridPressed(4, 1);
    EXPECT_EQ(shown, QStringLiteral("12.34"));
    EXPECT_EQ(instrument.SA_HI_Data(2), QStringLiteral("    1234"));
    panel->controls->Update();
    EXPECT_EQ(boxes.value(1), roadtest::text(5311));
    EXPECT_EQ(si.gasSlots[2].saHi, QByteArray("H    1234"));
}

namespace {

// What the instrument answered to each frame of a command, as the simulator
// sent it: every reply that followed the frame, until the next frame came.
struct AnswerLog : QObject {
    QList<std::pair<QByteArray, QByteArray>> frames; // command text, bytes sent back

    explicit AnswerLog(InstrumentSimulator &sim)
    {
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, this, [this](const QByteArray &t) {
            frames.append({t, QByteArray()});
        });
        QObject::connect(&sim, &InstrumentSimulator::transmit, this, [this](const QByteArray &bytes) {
            if (!frames.isEmpty())
                frames.last().second += bytes;
        });
    }
    // Whether a frame of the command was answered with a whole ACK.
    bool acknowledged(const QByteArray &head) const
    {
        const QByteArray ack = SimFrame::Reply(head, SimFrame::ACK, {});
        return std::any_of(frames.begin(), frames.end(),
                           [&](const auto &f) { return f.first.startsWith(head) && f.second == ack; });
    }
    // Whether the command's first frame was answered with a whole NAK: refused.
    bool refusedAtOnce(const QByteArray &head) const
    {
        for (const auto &f : frames)
            if (f.first.startsWith(head))
                return f.second == SimFrame::Reply(head, SimFrame::NAK, {});
        return false;
    }
    // Whether any frame of the command got bytes back at all.
    bool answered(const QByteArray &head) const
    {
        return std::any_of(frames.begin(), frames.end(),
                           [&](const auto &f) { return f.first.startsWith(head) && !f.second.isEmpty(); });
    }
};

} // namespace

// A clock set or an Update cut after its write went out: the line shown
// says what the instrument's answers allow, and never that no answer came
// when one did. The new time acknowledged: written, its setting not
// confirmed; the settings' store command acknowledged and only its
// completion polls unanswered: written, their store not confirmed. The new
// time or the store command answered with a damaged reply, or its answer
// lost and the frame sent again refused (as a busy instrument answers), or
// not answered at all: not confirmed.
TEST_F(OptionCommands, ACutClockSetOrUpdateSaysWhatTheInstrumentAnswered)
{
    using Fault = InstrumentSimulator::Fault;
    struct Case {
        const char *what;
        bool clock; // Date/Time Set, else Update
        Fault fault;
        QByteArray command;
    };
    const Case cases[] = {
        {"time acknowledged, its setting's polls silent", true, Fault::Silence, "HC,C"},
        {"time's answer lost, the frame sent again refused", true, Fault::LostThenBusy, "HC,W"},
        {"time answered with a damaged reply", true, Fault::BadChecksum, "HC,W"},
        {"time not answered", true, Fault::Silence, "HC,W"},
        {"store acknowledged, its polls silent", false, Fault::Silence, "DW,C"},
        {"store's answer lost, the frame sent again refused", false, Fault::LostThenBusy, "DW,W"},
        {"store answered with a damaged reply", false, Fault::BadChecksum, "DW,W"},
        {"store refused", false, Fault::Nak, "DW,W"},
    };
    roadtest::StallClock stall(sim, link); // the time-outs of what is not coming
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reread();
        boxes.clear();
        host->info.clear();
        if (!c.clock)
            instrument.setStationID(QStringLiteral("CUT %1").arg(++n));
        sim.injectFault(c.fault, c.fault == Fault::LostThenBusy ? 1 : -1, c.command);
        AnswerLog log(sim);
        if (c.clock)
            panel->controls->SetClock();
        else
            panel->controls->Update();
        sim.clearFaults();

        // The text the instrument's answers call for.
        const QByteArray write = c.clock ? "HC,W" : "DW,W";
        ASSERT_TRUE(std::any_of(log.frames.begin(), log.frames.end(), [&](const auto &f) {
            return f.first.startsWith(write);
        })) << "the write went out";
        int expected = 0;
        if (c.clock)
            expected = log.acknowledged(write) ? 20093 : 20094;
        else
            expected = log.acknowledged(write) || log.refusedAtOnce(write) ? 20096 : 20095;
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes.last().toStdString(), roadtest::text(expected).toStdString());
        EXPECT_TRUE(host->info.contains(roadtest::text(expected))) << host->info.join('\n').toStdString();
        // "No answer" only of a command nothing came back to.
        if (boxes.last().contains(QStringLiteral("no answer"))) {
            EXPECT_FALSE(log.answered(write)) << boxes.last().toStdString();
        }
    }
}

TEST_F(OptionCommands, ClockSetClearsTheOffsetOnlyOnSuccess)
{
    const OaDate offset = OaDate(0.25);
    instrument.setSysDateOffset(offset);
    sim.injectFault(InstrumentSimulator::Fault::Silence, 10, "HC,W,");
    panel->controls->SetClock();
    // The new time went out unanswered: whether it was taken is not known.
    EXPECT_EQ(boxes.last(), roadtest::text(20094));
    EXPECT_EQ(instrument.SysDateOffset(), offset);

    sim.clearFaults();
    boxes.clear();
    panel->controls->SetClock();
    EXPECT_EQ(boxes.last(), roadtest::text(5311));
    EXPECT_EQ(instrument.SysDateOffset(), OaDate());
    EXPECT_TRUE(writeCommands().contains(QStringLiteral("HC,W,")));
}

TEST_F(OptionCommands, SensorGasSwitch)
{
    EXPECT_TRUE(panel->controls->ChangeSensorGas(6, 10));
    EXPECT_TRUE(writes().contains(QStringLiteral("LK,W,06,0A")));
    EXPECT_EQ(instrument.LK(6), 10);
    EXPECT_TRUE(boxes.isEmpty());

    sim.instrument().writes.clear();
    sim.clearLog();
    EXPECT_FALSE(panel->controls->ChangeSensorGas(6, 200)) << "not in the channel's library";
    EXPECT_TRUE(sim.commands().isEmpty());
    // Nothing was sent: nothing may have changed.
    EXPECT_EQ(boxes.value(0), roadtest::text(20025));
    EXPECT_EQ(host->info.value(0), roadtest::text(20025));
}

// The instrument takes the new gas but the read after it fails: the operator
// is told that the change did not complete and that MORVEX may already have
// the new gas, under the box's own title.
TEST_F(OptionCommands, SensorGasTakenButNotReadBack)
{
    sim.injectFault(InstrumentSimulator::Fault::Nak, -1, "LK,R");
    EXPECT_FALSE(panel->controls->ChangeSensorGas(6, 10));
    sim.clearFaults();
    EXPECT_TRUE(writes().contains(QStringLiteral("LK,W,06,0A")));
    EXPECT_EQ(sim.instrument().lk[6], 10);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], roadtest::text(20019));
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("may have been changed"))) << boxes[0].toStdString();
    EXPECT_EQ(titles.value(0), roadtest::text(20024));
    EXPECT_NE(titles.value(0), boxes[0]);
    EXPECT_EQ(host->info, QStringList{roadtest::text(20019)});
}

} // namespace
