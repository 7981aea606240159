// The settings panel's commands against the simulated instrument on a
// pseudo-terminal: the upload of what the operator changed, the order check,
// the clock and the sensor-gas switch. Message boxes are answered here.

#include "support/LanguageScope.h"
#include "support/RoadTestSupport.h"

#include "SimOperations.h"

#include "ui/dialogs/frmUpload.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/panels/option/OptionPanelHost.h"
#include "ui/shell/MsgBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct Host : OptionPanelHost {
    uclZnif &link;
    clsInstrument &instrument;
    frmUpload upload{nullptr, &link, {}};
    QStringList info;
    Host(uclZnif &l, clsInstrument &i) : link(l), instrument(i) {}
    clsInstrument &CurrentInstrument() override { return instrument; }
    ViewState &State() override { std::abort(); }
    uclZnif &Link() override { return link; }
    void AddInfo(const QString &text, qint32) override { info << text; }
    frmUpload &UploadWindow() override { return upload; }
};

struct OptionCommands : roadtest::LinkedInstrument {
    LanguageScope english{modMain::TextLanguage::English};
    std::unique_ptr<Host> host;
    std::unique_ptr<OptionPanel> panel;
    QStringList boxes;
    SimOperations operations; // the instrument takes settings writes

    void SetUp() override
    {
        roadtest::LinkedInstrument::SetUp();
        operations.attach(sim);
        // Channel 6's library long enough for entry 10.
        // Alarm points above their warnings in every slot.
        for (SimGasSlot &g : sim.instrument().gasSlots)
            g.a7Second = "H" + QByteArray::number(90) + ".0";
        QList<SimLibraryEntry> &library = sim.instrument().libraries[6];
        while (library.size() <= 10)
            library.append(
                SimLibraryEntry{"G" + QByteArray::number(library.size()), "GAS", 50000, 50000, 50000});
        ASSERT_TRUE(link.GetInstrument(&instrument));
        instrument.setCommFlags(kFlagTrue);
        instrument.setAlarmO2(0);
        instrument.ClearChangeFlags();
        host = std::make_unique<Host>(link, instrument);
        panel = std::make_unique<OptionPanel>(*host, nullptr);
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r.text;
            return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        panel->ShowOptions();
        sim.clearLog();
        sim.instrument().writes.clear();
    }
    void TearDown() override { MsgBox::SetHandler({}); }

    QStringList writes() const
    {
        QStringList out;
        for (const QByteArray &w : sim.instrument().writes)
            out << QString::fromLatin1(w);
        return out;
    }
    QStringList writeCommands() const
    {
        QStringList out;
        for (const QByteArray &c : sim.commands())
            if (c.mid(2, 3) == ",W,")
                out << QString::fromLatin1(c.left(5));
        return out;
    }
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
    // The alarm points, the interval and the station ID, then the instrument's store.
    EXPECT_EQ(sent, (QStringList{QStringLiteral("A7,W,"), QStringLiteral("DW,W,"), QStringLiteral("XP,W,"),
                                 QStringLiteral("XS,W,")}));

    clsInstrument reread;
    ASSERT_TRUE(link.GetInstrument(&reread));
    EXPECT_EQ(reread.StationID(), QStringLiteral("ST7"));
    EXPECT_EQ(reread.Intervals(), 180);
    EXPECT_EQ(reread.A7_1st_Data(0).trimmed(), alarmBefore.trimmed());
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
    EXPECT_TRUE(boxes[0].startsWith(roadtest::text(5361)));
    EXPECT_TRUE(boxes[0].contains(instrument.gasName(slot).trimmed()));
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(OptionCommands, ClockSetClearsTheOffsetOnlyOnSuccess)
{
    const OaDate offset = OaDate(0.25);
    instrument.setSysDateOffset(offset);
    sim.injectFault(InstrumentSimulator::Fault::Silence, 10, "HC,W,");
    panel->controls->SetClock();
    EXPECT_EQ(boxes.last(), roadtest::text(5313));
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
    EXPECT_FALSE(panel->controls->ChangeSensorGas(6, 200)) << "not in the channel's library";
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(boxes.value(0), roadtest::text(20019));
}

} // namespace
