// The settings upload through the running main window, against the simulator
// on a pseudo-terminal that the port finder takes for the converter: an
// instrument with oxygen (L-H) in slot 0 and methane (H-HH) in slot 1 is read,
// edited on the settings panel and in the sensor dialog, and uploaded, and
// the simulator then holds exactly the edits; edits pending for one
// instrument never reach the next one connected, not even one that comes to
// answer while "Update Ready?" is open, and that one, until it is read, gets
// nothing but the link's polls from the settings side; the line that edits
// were dropped names only values that may differ from the ones the
// instrument holds (read, sent by a committed Update, or sent by one that
// failed); a sensor gas change that failed says whether the gas may have
// changed, and one of unknown outcome keeps every setting from the instrument
// until it is read again; a command refused for want of a read says to
// download first; the line that drops edits an Update sent before it failed
// says the instrument may hold other values; a busy link's refusal says that
// nothing was sent; the progress window is modeless and the Update locks the
// commands that could start a second operation. Under both text tables; with MORVEX_SHOTS set to a folder
// the instrument and settings panels and the order message and the sensor
// gas, download-first and nothing-to-send boxes are saved there as pictures.
#include "downloadpanel/PanelWindowSupport.h"

#include "InstrumentSimulator.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "link/LinkClock.h"
#include "link/SerialTransport.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "support/DownloadCommandPress.h"
#include "support/LinkTestSupport.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "support/QStringPrinter.h"
#include "support/SimLinkSupport.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

using panelwindow::line;

namespace {

// Oxygen 0 to 25.0 vol% with L-H 19.5 / 23.5, methane 0 to 100 %LEL with
// H-HH 10 / 50; every point in the count form the instrument writes.
void oxygenAndMethane(SimInstrument &in)
{
    // Numbers right-aligned in their fields: the decimals are counted from the dot.
    in.gasInfo[0] = SimInstrument::GasRecord("O2", "OXYGEN", "    25.0", "     0.1", "vol%", 0, 1);
    in.gasInfo[1] = SimInstrument::GasRecord("CH4", "METHANE", "     100", "       1", "%LEL", 0, 4);
    for (int s = 2; s < SimInstrument::Slots; ++s)
        in.gasInfo[size_t(s)] = SimInstrument::NoGasRecord();
    in.gasEnabled = "1100000";
    // Alarm type, first and second point, their limits and the span gas.
    const auto gas = [](SimGasSlot &g, int type, const char *first, const char *second, const char *lower,
                        const char *upper, const char *span) {
        g.a7Type = type;
        g.a7First = first;
        g.a7Second = second;
        g.a7Stel = "H********";
        g.a7Twa = "H********";
        g.b9Lower = lower;
        g.b9Upper = upper;
        g.s4HiLower = g.s4LoLower = "H       0";
        g.s4HiUpper = g.s4LoUpper = "H     250";
        g.saHi = span;
        g.saLo = "H       0";
    };
    gas(in.gasSlots[0], 2, "H     195", "H     235", "H       0", "H     250", "H     209");
    gas(in.gasSlots[1], 0, "H      10", "H      50", "H       1", "H     100", "H      50");
}

// Every setting the upload can write, one "name=value" line each.
QStringList settingsOf(const SimInstrument &in)
{
    QStringList out{"serial=" + in.serialNo,
                    "user=" + in.userId,
                    "station=" + in.stationId,
                    "interval=" + QString::number(in.intervals),
                    "date=" + QString::number(in.dateDispType),
                    "ble=" + QString::number(in.bleSuspendOn),
                    "initial=" + QString::number(in.bumpInitialGo) + QString::number(in.calInitialGo),
                    "i2=" + in.i2,
                    "oj=" + in.oj};
    for (int c = 0; c < SimInstrument::Channels; ++c)
        out << QStringLiteral("lk%1=%2").arg(c).arg(in.lk[size_t(c)]);
    for (int p = 0; p < int(in.chPorts.size()); ++p)
        out << QStringLiteral("port%1=%2").arg(p).arg(in.chPorts[size_t(p)]);
    for (int s = 0; s < SimInstrument::Slots; ++s) {
        const SimGasSlot &g = in.gasSlots[size_t(s)];
        out << QStringLiteral("slot%1=%2|%3|%4|%5|%6|%7|%8")
                   .arg(s)
                   .arg(g.a7Type)
                   .arg(QString::fromLatin1(g.a7First), QString::fromLatin1(g.a7Second),
                        QString::fromLatin1(g.a7Stel), QString::fromLatin1(g.a7Twa),
                        QString::fromLatin1(g.saHi), QString::fromLatin1(g.saLo));
    }
    for (int n = 0; n < SimInstrument::ListSize; ++n)
        out << QStringLiteral("list%1=%2|%3")
                   .arg(n)
                   .arg(QString::fromLatin1(in.stations[size_t(n)]),
                        QString::fromLatin1(in.users[size_t(n)]));
    return out;
}

void pressCell(VsGrid *grid, int row, int col)
{
    const QRect cell = grid->visualRect(grid->gridModel()->index(grid->gridModel()->toViewRow(row), col));
    mainwindowtest::click(grid->viewport(), cell.center());
}

// The window's serial line, which refuses the first frame that carries
// `refuse` as a line refusing the bytes would: the frame never leaves.
class RefusingSerialLine : public SerialTransport {
public:
    using SerialTransport::SerialTransport;
    QByteArray refuse;
    bool write(const QByteArray &data) override
    {
        if (!refuse.isEmpty() && data.contains(refuse)) {
            refuse.clear();
            return false;
        }
        return SerialTransport::write(data);
    }
};

struct UploadWindow : ::testing::TestWithParam<modMain::TextLanguage> {
    panelwindow::GlobalsScope globals;
    std::unique_ptr<mainwindowtest::WindowScope> scope;
    InstrumentSimulator sim;
    SimOperations ops;
    std::unique_ptr<SimPty> pty;
    std::unique_ptr<frmMain> m;
    QList<MsgBox::Request> boxes;
    RefusingSerialLine *serial = nullptr; // owned by the window's link
    QString shots = qEnvironmentVariable("MORVEX_SHOTS");

    void SetUp() override
    {
        scope = std::make_unique<mainwindowtest::WindowScope>(GetParam());
        ops.attach(sim);
        sim.instrument().clock = QDateTime::currentDateTime();
        oxygenAndMethane(sim.instrument());
        QFile ini(scope->dir.filePath(QStringLiteral("MORVEX.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // A pseudo-terminal takes no parity; short time-outs keep failures quick.
        ini.write("COMM Settings\t921600,n,8,1\r\nTimeout\t1\r\nRetry\t1\r\nDelay\t1\r\n");
        // The pictures at another program font (MORVEX_SHOTS_POINTS, e.g. 12).
        const int points = qEnvironmentVariableIntValue("MORVEX_SHOTS_POINTS");
        if (!shots.isEmpty() && points > 0)
            ini.write(QStringLiteral("Font\t'%1'\t%2\tFalse\tFalse\tFalse\r\n")
                          .arg(QApplication::font().family())
                          .arg(points)
                          .toUtf8());
        ini.close();
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r;
            return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        pty = std::make_unique<SimPty>(&sim);
        ASSERT_TRUE(pty->isOpen());
        qputenv(modAddLib::ExtraPortsVariable, pty->slavePath().toUtf8());
        m = std::make_unique<frmMain>();
        m->TerminateProgram = [] {};
        serial = new RefusingSerialLine;
        m->uclZN5840->setSerialTransport(serial);
        ASSERT_EQ(m->Load(), frmMain::LoadResult::Ready);
        // The commit's first completion poll comes after 20 ms, not 5 s.
        m->uclZN5840->setPausePollMs(20);
        m->show();
        m->ShowStartPanel();
        ASSERT_TRUE(linktest::waitUntil([&] { return m->downloadPanel()->cmdDown[0]->isEnabled(); }, 5000));
    }

    void TearDown() override
    {
        if (m) {
            m->Unload();
            m.reset();
        }
        MsgBox::SetHandler({});
        DialogRunner::SetHandler({});
        qunsetenv(modAddLib::ExtraPortsVariable);
        pty.reset();
        scope.reset();
    }

    QStringList boxTexts() const
    {
        QStringList out;
        for (const MsgBox::Request &r : boxes)
            out << r.text;
        return out;
    }
    QStringList writeCommands() const { return simlink::writeCommands(sim); }
    // Instrument Information, then the settings panel.
    void readInstrument()
    {
        ASSERT_TRUE(mainwindowtest::ReadInstrument(*m));
        m->cmdInst[4]->click();
        QCoreApplication::processEvents();
    }
    // The instrument taken off the cradle and another one (its serial number
    // given) answering the link; not read.
    void anotherInstrument(const QByteArray &serialNo)
    {
        sim.instrument().serialNo = serialNo;
        emit m->uclZN5840->Disconnected();
        m->uclZN5840->setConnectStatus(uclZnif::Connecting);
        ASSERT_TRUE(linktest::waitUntil([&] { return m->uclZN5840->Connected(); }, 5000));
        QCoreApplication::processEvents();
    }
    // The sensor dialog of the alarm grid's row, its alarm point set to each
    // text in turn, one opening and OK each.
    void setAlarmPoint(int row, const QStringList &texts)
    {
        OptionPanel &panel = *m->optionPanel();
        for (const QString &t : texts) {
            int opened = 0;
            DialogRunner::SetHandler([&opened, t](QDialog &d) {
                auto *sensor = qobject_cast<frmSensor *>(&d);
                ++opened;
                sensor->points[0][frmSensor::Second].box->setText(t);
                sensor->PressOK();
                return d.result();
            });
            pressCell(panel.vfgOption, row, 2);
            DialogRunner::SetHandler({});
            ASSERT_EQ(opened, 1);
        }
    }
    // The link connected again where it was lost.
    void connectAgain()
    {
        if (m->uclZN5840->Connected())
            return;
        m->uclZN5840->setConnectStatus(uclZnif::Connecting);
        ASSERT_TRUE(linktest::waitUntil([&] { return m->uclZN5840->Connected(); }, 5000));
        QCoreApplication::processEvents();
    }
    // How often the information box shows the line once the link is lost now.
    qsizetype timesShownOnLinkLost(const QString &text)
    {
        const qsizetype before = panelwindow::timesShown(*m->rtbLog, text);
        emit m->uclZN5840->Disconnected();
        QCoreApplication::processEvents();
        return panelwindow::timesShown(*m->rtbLog, text) - before;
    }
    // The sensor dialog of the alarm grid's row choosing the other of the
    // channel's first two library gases, then closed with Cancel.
    void chooseAnotherGas(int row)
    {
        int opened = 0;
        DialogRunner::SetHandler([&opened](QDialog &d) {
            auto *sensor = qobject_cast<frmSensor *>(&d);
            ++opened;
            EXPECT_GE(sensor->cmbLK->count(), 2);
            const int entry = sensor->cmbLK->currentIndex() == 0 ? 1 : 0;
            sensor->cmbLK->setCurrentIndex(entry);
            emit sensor->cmbLK->activated(entry);
            sensor->PressCancel();
            return d.result();
        });
        pressCell(m->optionPanel()->vfgOption, row, 2);
        DialogRunner::SetHandler({});
        ASSERT_EQ(opened, 1);
    }
    // A recorded message box as the operator sees it, saved as a picture.
    void shotBox(const MsgBox::Request &r, const QString &name)
    {
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        QMessageBox box(r.icon, r.title, r.text, r.buttons, m.get());
        box.show();
        QCoreApplication::processEvents();
        const QString lang =
            GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en");
        box.grab().save(QDir(shots).filePath(lang + "-box-" + name + ".png"));
    }
    void shot(const QString &name)
    {
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        const QString lang =
            GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en");
        m->grab().save(QDir(shots).filePath(lang + "-upload-" + name + ".png"));
    }
};

} // namespace

MORVEX_NO_LOCALE_RUNS(UploadWindow, "checks the frames the instrument takes and the texts the boxes and "
                                    "panels are given, not where a font puts them");

TEST_P(UploadWindow, EditedSettingsReachTheInstrumentExactly)
{
    readInstrument();
    OptionPanel &panel = *m->optionPanel();
    EXPECT_TRUE(panel.cmdOption[0]->isEnabled());
    EXPECT_TRUE(panel.cmdOption[1]->isEnabled());
    EXPECT_EQ(panel.vfgOption->TextMatrix(2, 5), QStringLiteral("L-H"));
    EXPECT_EQ(panel.vfgOption->TextMatrix(3, 5), QStringLiteral("H-HH"));
    shot(QStringLiteral("option-read"));

    // Methane's alarm point through the sensor dialog the alarm grid opens,
    // the logging interval from its list.
    int opened = -1;
    DialogRunner::SetHandler([&opened](QDialog &d) {
        auto *sensor = qobject_cast<frmSensor *>(&d);
        opened = sensor->GasIndex();
        QLineEdit *alarm = sensor->points[0][frmSensor::Second].box;
        EXPECT_EQ(alarm->text(), QStringLiteral("50"));
        alarm->setText(QStringLiteral("60"));
        sensor->PressOK();
        return d.result();
    });
    pressCell(panel.vfgOption, 3, 2);
    EXPECT_EQ(opened, 1);
    QComboBox *interval = panel.controls->cmbInterval;
    const int index = interval->findText(QStringLiteral("180"));
    interval->setCurrentIndex(index);
    emit interval->activated(index);

    QStringList expected = settingsOf(sim.instrument());
    expected.replace(3, QStringLiteral("interval=180"));
    for (QString &l : expected)
        if (l.startsWith(QLatin1String("slot1=")))
            l.replace(QLatin1String("|H      50|H********"), QLatin1String("|H      60|H********"));
    sim.clearLog();
    panel.cmdOption[0]->click();
    EXPECT_EQ(boxTexts(), (QStringList{line(5309), line(5311)}));
    EXPECT_EQ(settingsOf(sim.instrument()), expected);
    EXPECT_TRUE(ops.committed());
    EXPECT_FALSE(writeCommands().contains(QStringLiteral("LK,W,"))) << "the sensor gas was not chosen";
    EXPECT_TRUE(m->rtbLog->Lines().contains(line(5429)));
    EXPECT_FALSE(uclZnif::UploadPending(m->CurrentInstrument()));
    shot(QStringLiteral("option-uploaded"));
    m->cmdInst[1]->click();
    QCoreApplication::processEvents();
    shot(QStringLiteral("instruments"));

    // The order message as the operator sees it.
    if (!shots.isEmpty()) {
        clsInstrument &in = m->CurrentInstrument();
        in.setA7_Type(0, 1);
        in.setA7_2nd_Data(0, QStringLiteral("     200"));
        boxes.clear();
        panel.controls->Update();
        ASSERT_EQ(boxes.size(), 1);
        QMessageBox box(QMessageBox::Critical, boxes[0].title, boxes[0].text, QMessageBox::Ok, m.get());
        box.show();
        QCoreApplication::processEvents();
        box.grab().save(QDir(shots).filePath(
            (GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en")) +
            QStringLiteral("-upload-order-message.png")));
    }
}

TEST_P(UploadWindow, EditsPendingForOneInstrumentNeverReachTheNext)
{
    struct Case {
        const char *what;
        bool linkLost; // the link went away first; else the new instrument simply answered
    };
    for (const Case &c :
         {Case{"link lost, then another instrument", true}, Case{"another instrument", false}}) {
        SCOPED_TRACE(c.what);
        sim.instrument().serialNo = "SIM0000001";
        sim.instrument().stationId = "PLANT-A";
        readInstrument();
        OptionPanel &panel = *m->optionPanel();
        panel.txtOption[1]->setText(QStringLiteral("B7"));
        emit panel.txtOption[1]->textEdited(QStringLiteral("B7"));
        ASSERT_NE(m->CurrentInstrument().Change_StationID(), 0);
        const qsizetype droppedBefore =
            panelwindow::timesShown(*m->rtbLog, line(5367, {QStringLiteral("SIM0000001")}));

        // Another instrument on the cradle.
        sim.instrument().serialNo = "SIM0000002";
        if (c.linkLost)
            emit m->uclZN5840->Disconnected();
        m->uclZN5840->setConnectStatus(uclZnif::Connecting);
        ASSERT_TRUE(linktest::waitUntil([&] { return m->uclZN5840->Connected(); }, 5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(panelwindow::timesShown(*m->rtbLog, line(5367, {QStringLiteral("SIM0000001")})),
                  droppedBefore + 1);
        EXPECT_FALSE(panel.cmdOption[0]->isEnabled()) << "nothing read from this instrument yet";
        EXPECT_FALSE(panel.cmdOption[1]->isEnabled());
        EXPECT_FALSE(uclZnif::UploadPending(m->CurrentInstrument()));
        EXPECT_TRUE(m->downloadPanel()->lblStatus[5]->text().isEmpty());

        // Even asked directly, nothing goes to the unread instrument, and the
        // operator is told to download it first.
        sim.clearLog();
        boxes.clear();
        panel.controls->Update();
        panel.controls->SetClock();
        EXPECT_EQ(boxTexts(), QStringList(2, line(20025)));
        EXPECT_TRUE(writeCommands().isEmpty());

        // Once read, it has nothing of the first instrument's edits to take.
        readInstrument();
        EXPECT_EQ(m->downloadPanel()->lblStatus[5]->text(), QStringLiteral("SIM0000002"));
        EXPECT_TRUE(panel.cmdOption[0]->isEnabled());
        sim.clearLog();
        panel.cmdOption[0]->click();
        EXPECT_FALSE(writeCommands().contains(QStringLiteral("XS,W,")));
        EXPECT_EQ(sim.instrument().stationId, QByteArray("PLANT-A"));
        boxes.clear();
    }
}

// Instrument A read and edited, not uploaded; the link lost; instrument B
// answering and not read. Nothing on the settings side reaches B: the alarm
// grid's rows open nothing, the commands refuse, and even a sensor dialog
// still holding A's channel cannot switch B's sensor gas.
TEST_P(UploadWindow, AnInstrumentNotReadGetsNothingButThePollsFromTheSettingsSide)
{
    sim.instrument().serialNo = "SIM0000001";
    readInstrument();
    OptionPanel &panel = *m->optionPanel();
    setAlarmPoint(3, {QStringLiteral("60")});
    anotherInstrument("SIM0000002");
    ASSERT_EQ(panel.vfgOption->Rows(), 9) << "the empty layout";
    sim.clearLog();
    boxes.clear();

    int opened = 0;
    DialogRunner::SetHandler([&opened](QDialog &d) {
        // Another sensor gas chosen in the dialog, then OK; any other dialog
        // (the detail settings) is cancelled.
        if (auto *sensor = qobject_cast<frmSensor *>(&d)) {
            ++opened;
            const int entry = sensor->cmbLK->currentIndex() == 0 ? 1 : 0;
            sensor->cmbLK->setCurrentIndex(entry);
            emit sensor->cmbLK->activated(entry);
            sensor->PressOK();
        }
        return d.result();
    });
    // The font and colour dialogs give back what they were given.
    OptionPanelControls::FontChooser = [](QWidget *, const QFont &f) { return f; };
    OptionPanelControls::ColourChooser = [](QWidget *, const QColor &c) { return c; };
    for (int row = 0; row < panel.vfgOption->Rows(); ++row)
        for (int col = 0; col < panel.vfgOption->Cols(); ++col)
            pressCell(panel.vfgOption, row, col);
    for (QPushButton *b : panel.cmdOption)
        b->click();
    for (QPushButton *b : panel.cmdOptionDisp)
        b->click();
    OptionPanelControls::FontChooser = {};
    OptionPanelControls::ColourChooser = {};
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(boxes.isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
    // The commands themselves, whatever the buttons show: the operator is
    // told to download the instrument first.
    panel.controls->Update();
    panel.controls->SetClock();
    for (int row = 2; row <= 10; ++row)
        panel.controls->AlarmGridPressed(row, 1);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(boxTexts(), QStringList(2, line(20025)));
    boxes.clear();

    // A sensor dialog on A's methane channel choosing another gas: nothing
    // was written, and it says so, in the information box too.
    frmSensor &sensor = *panel.controls->sensor();
    sensor.setGasIndex(1);
    sensor.Load();
    ASSERT_GE(sensor.cmbLK->count(), 2);
    const int entry = sensor.cmbLK->currentIndex() == 0 ? 1 : 0;
    sensor.cmbLK->setCurrentIndex(entry);
    emit sensor.cmbLK->activated(entry);
    EXPECT_EQ(boxTexts(), (QStringList{line(20018), line(20025)}));
    EXPECT_EQ(boxes.value(1).title, line(20024));
    EXPECT_TRUE(m->rtbLog->Lines().contains(line(20025)));
    shotBox(boxes.value(1), QStringLiteral("gas-change-download-first"));
    EXPECT_FALSE(panel.controls->ChangeSensorGas(1, entry));
    DialogRunner::SetHandler({});

    QStringList frames;
    for (const QByteArray &c : sim.commands())
        if (!c.startsWith("RC,R,"))
            frames << QString::fromLatin1(c);
    EXPECT_TRUE(frames.isEmpty()) << frames.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.instrument().serialNo, QByteArray("SIM0000002"));
}

// The line that edits were dropped names a value that differs from the one
// read; the sensor dialog's OK writes its whole channel back and raises its
// flags, yet an OK without a change, or an edit set back, drops nothing.
TEST_P(UploadWindow, TheDroppedEditsLineOnlyForAValueOtherThanTheOneRead)
{
    struct Case {
        const char *what;
        QStringList alarmPoints; // methane's alarm point, one sensor dialog OK each
        qsizetype lines;
    };
    const Case cases[] = {
        {"an alarm point edited", {QStringLiteral("60")}, 1},
        {"the sensor dialog's OK without a change", {QStringLiteral("50")}, 0},
        {"an alarm point edited and set back", {QStringLiteral("60"), QStringLiteral("50")}, 0},
        {"an alarm point edited, set back and edited again",
         {QStringLiteral("60"), QStringLiteral("50"), QStringLiteral("55")},
         1},
    };
    const QString dropped = line(5367, {QStringLiteral("SIM0000001")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim.instrument().serialNo = "SIM0000001";
        connectAgain();
        readInstrument();
        setAlarmPoint(3, c.alarmPoints);
        ASSERT_NE(m->CurrentInstrument().Change_A7(1), 0) << "the OK raised the channel's flags";
        EXPECT_EQ(timesShownOnLinkLost(dropped), c.lines);
    }
}

// After a committed Update the instrument holds what was sent: methane's alarm
// point uploaded as 60 (read as 50) and set back to 50 is an edit the lost
// link drops, while the sensor dialog's OK without a change drops nothing.
TEST_P(UploadWindow, AfterACommittedUpdateTheDroppedEditsLineJudgesAgainstTheValuesSent)
{
    struct Case {
        const char *what;
        QString alarmPoint; // after the upload, one sensor dialog OK
        qsizetype lines;
    };
    const Case cases[] = {
        {"the value read first set back", QStringLiteral("50"), 1},
        {"the sensor dialog's OK without a change", QStringLiteral("60"), 0},
    };
    const QString dropped = line(5367, {QStringLiteral("SIM0000001")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim.instrument().serialNo = "SIM0000001";
        sim.instrument().gasSlots[1].a7Second = "H      50";
        connectAgain();
        readInstrument();
        setAlarmPoint(3, {QStringLiteral("60")});
        boxes.clear();
        m->optionPanel()->cmdOption[0]->click();
        ASSERT_EQ(boxTexts(), (QStringList{line(5309), line(5311)}));
        ASSERT_EQ(sim.instrument().gasSlots[1].a7Second, QByteArray("H      60"));
        ASSERT_FALSE(uclZnif::UploadPending(m->CurrentInstrument()));

        setAlarmPoint(3, {c.alarmPoint});
        ASSERT_NE(m->CurrentInstrument().Change_A7(1), 0) << "the OK raised the channel's flags";
        EXPECT_EQ(timesShownOnLinkLost(dropped), c.lines);
    }
}

// A sensor gas change the instrument refuses says so, in the box and in the
// information box: the instrument kept its gas.
TEST_P(UploadWindow, ASensorGasChangeTheInstrumentRefusesSaysTheGasStayed)
{
    readInstrument();
    const auto gas = sim.instrument().lk[1];
    sim.injectFault(InstrumentSimulator::Fault::Nak, 1, "LK,W,");
    boxes.clear();
    chooseAnotherGas(3);
    EXPECT_EQ(boxTexts(), (QStringList{line(20018), line(20026)}));
    EXPECT_EQ(boxes.value(1).title, line(20024));
    EXPECT_TRUE(m->rtbLog->Lines().contains(line(20026)));
    EXPECT_EQ(sim.instrument().lk[1], gas);
    shotBox(boxes.value(1), QStringLiteral("gas-change-refused"));
}

// A sensor gas change whose outcome is unknown: the write left unanswered or
// answered garbled (it may have been taken), or taken with the read after it
// failed. The operator is told the gas may have changed. The instrument
// object still carries its settings flag, an edit made afterwards raises an
// upload flag, and Update and Date/Time Set stay enabled; only the link's
// record that the settings are no longer the instrument's stands between
// them and the instrument. A press writes nothing and says to download first.
TEST_P(UploadWindow, AfterAGasChangeOfUnknownOutcomeUpdateAndClockSayToDownloadFirst)
{
    struct Case {
        const char *what;
        InstrumentSimulator::Fault fault;
        QByteArray command;
    };
    const Case cases[] = {
        {"no reply to the change", InstrumentSimulator::Fault::Silence, "LK,W,"},
        {"a garbled reply to the change", InstrumentSimulator::Fault::BadChecksum, "LK,W,"},
        {"the change taken, the read after it refused", InstrumentSimulator::Fault::Nak, "LK,R,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        connectAgain();
        readInstrument();
        OptionPanel &panel = *m->optionPanel();
        const auto gas = sim.instrument().lk;
        sim.injectFault(c.fault, -1, c.command);
        boxes.clear();
        chooseAnotherGas(3);
        sim.clearFaults();
        EXPECT_EQ(boxTexts(), (QStringList{line(20018), line(20019)}));
        EXPECT_TRUE(m->rtbLog->Lines().contains(line(20019)));

        // The operator goes on editing on the panel, which still shows the
        // settings from before the change.
        QComboBox *interval = panel.controls->cmbInterval;
        const int index = interval->findText(QStringLiteral("180"));
        interval->setCurrentIndex(index);
        emit interval->activated(index);
        const clsInstrument &in = m->CurrentInstrument();
        ASSERT_NE(in.CommFlags(), 0);
        ASSERT_TRUE(uclZnif::UploadPending(in)) << "an Update would send without the link's record";
        ASSERT_TRUE(m->uclZN5840->Connected());
        ASSERT_TRUE(panel.cmdOption[0]->isEnabled());
        ASSERT_TRUE(panel.cmdOption[1]->isEnabled());
        sim.clearLog();
        boxes.clear();
        const qsizetype before = panelwindow::timesShown(*m->rtbLog, line(20025));
        panel.cmdOption[0]->click();
        panel.cmdOption[1]->click();
        EXPECT_TRUE(writeCommands().isEmpty()) << writeCommands().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxTexts(), QStringList(2, line(20025)));
        EXPECT_EQ(boxes.value(0).title, line(5312));
        EXPECT_EQ(panelwindow::timesShown(*m->rtbLog, line(20025)), before + 2);
        if (c.command == "LK,R,")
            shotBox(boxes.value(0), QStringLiteral("update-download-first"));
        sim.instrument().lk = gas;
    }
}

// The operator says Yes to "Update Ready?" after another instrument, never
// read, has come to answer the link while the question was open: the link
// asks at the moment it sends, so neither Update nor Date/Time Set writes
// anything to it, and the operator is told to download first, never that the
// upload completed. The edits themselves dropped while the question was open,
// the instrument the same, the upload has nothing to send and says so.
TEST_P(UploadWindow, AnInstrumentAnsweringWhileTheQuestionIsOpenGetsNoWrite)
{
    struct Case {
        const char *what;
        int button; // cmdOption index
        bool swap;  // another instrument; else the edits dropped
        int outcome;
    };
    const Case cases[] = {
        {"Update, another instrument", 0, true, 20025},
        {"Date/Time Set, another instrument", 1, true, 20025},
        {"Update, the edits dropped", 0, false, 20017},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim.instrument().serialNo = "SIM0000001";
        connectAgain();
        readInstrument();
        setAlarmPoint(3, {QStringLiteral("60")});
        OptionPanel &panel = *m->optionPanel();
        ASSERT_TRUE(panel.cmdOption[c.button]->isEnabled());
        const QDateTime clock = sim.instrument().clock;
        sim.clearLog();
        boxes.clear();
        const qsizetype completeLines = panelwindow::timesShown(*m->rtbLog, line(5429));
        MsgBox::SetHandler([this, &c](const MsgBox::Request &r) {
            boxes << r;
            if (!r.buttons.testFlag(QMessageBox::Yes))
                return QMessageBox::Ok;
            if (c.swap)
                anotherInstrument("SIM0000002");
            else
                m->CurrentInstrument().ClearChangeFlags();
            return QMessageBox::Yes;
        });
        panel.cmdOption[c.button]->click();
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r;
            return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        EXPECT_TRUE(writeCommands().isEmpty()) << writeCommands().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sim.instrument().clock, clock);
        EXPECT_EQ(sim.instrument().gasSlots[1].a7Second, QByteArray("H      50"));
        EXPECT_EQ(boxTexts(), (QStringList{line(5309), line(c.outcome)}));
        EXPECT_EQ(boxes.value(1).title, line(5312));
        EXPECT_EQ(panelwindow::timesShown(*m->rtbLog, line(5429)), completeLines);
        shotBox(boxes.value(1), c.outcome == 20017 ? QStringLiteral("update-nothing-to-send")
                                                   : QStringLiteral("question-swapped-download-first"));
    }
}

// An upload that failed after the instrument acknowledged its write (the
// commit refused, or taken and its completion polls unanswered) leaves the
// instrument holding the value sent, uncommitted: the link counts that
// setting as unknown, so an edit set back to the value read is still an edit
// the lost link drops, and the line says so.
TEST_P(UploadWindow, AfterAFailedCommitAnEditSetBackGivesTheDroppedEditsLine)
{
    struct Case {
        const char *what;
        InstrumentSimulator::Fault fault;
        QByteArray command;
        int said; // written, not confirmed stored; or not known whether stored
    };
    const Case cases[] = {
        {"the commit refused", InstrumentSimulator::Fault::Nak, "DW,W", 20096},
        {"the commit's polls unanswered", InstrumentSimulator::Fault::Silence, "DW,C", 20096},
    };
    // The instrument acknowledged the write: it may hold the value sent.
    const QString dropped = line(5368, {QStringLiteral("SIM0000001")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim.instrument().serialNo = "SIM0000001";
        sim.instrument().gasSlots[1].a7Second = "H      50";
        connectAgain();
        readInstrument();
        setAlarmPoint(3, {QStringLiteral("60")});
        sim.injectFault(c.fault, -1, c.command);
        boxes.clear();
        m->optionPanel()->cmdOption[0]->click();
        sim.clearFaults();
        ASSERT_EQ(boxTexts(), (QStringList{line(5309), line(c.said)}));
        // What the instrument holds now: the value it acknowledged.
        ASSERT_EQ(sim.instrument().gasSlots[1].a7Second, QByteArray("H      60"));

        setAlarmPoint(3, {QStringLiteral("50")});
        connectAgain();
        EXPECT_EQ(timesShownOnLinkLost(dropped), 1);
    }
}

// A clock set or an Update that failed once the instrument had taken part of
// it says how far it got, in its box and in red in the information box: the
// clock set (the instrument confirmed it) with only its read-back
// unanswered; the new time written, its setting never confirmed; the new
// time perhaps taken (the answer lost); the settings written, their store
// refused or never confirmed; or not known to be stored (the answer to the
// store lost). Only what the instrument refused outright is "Upload Fail.".
// A box that leaves the instrument's clock or settings not known carries the
// warning icon; a known outcome (set, or refused) the information icon.
TEST_P(UploadWindow, AFailureAfterTheInstrumentTookPartSaysHowFarItGot)
{
    using Fault = InstrumentSimulator::Fault;
    struct Case {
        const char *what;
        bool clock; // Date/Time Set, else Update
        Fault fault;
        QByteArray command;
        int said;
        bool clockSet; // the instrument's clock was set to the PC's
        QMessageBox::Icon icon;
    };
    constexpr auto known = QMessageBox::Information;
    constexpr auto unknown = QMessageBox::Warning;
    const Case cases[] = {
        {"the clock set, its read-back unanswered", true, Fault::Silence, "HC,R", 20092, true, known},
        {"the new time written, the setting never confirmed", true, Fault::Silence, "HC,C", 20093, true,
         unknown},
        {"the new time taken, its answer lost", true, Fault::Lost, "HC,W", 20094, true, unknown},
        {"the new time refused", true, Fault::Nak, "HC,W", 5313, false, known},
        {"the settings stored, the answer to their store lost", false, Fault::Lost, "DW,W", 20095, false,
         unknown},
        {"the settings written, their store refused", false, Fault::Nak, "DW,W", 20096, false, unknown},
        {"the settings written, the store's polls unanswered", false, Fault::Silence, "DW,C", 20096, false,
         unknown},
        {"a setting refused", false, Fault::Nak, "A7,W,01,", 5313, false, known},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An instrument clock three days behind: the read shows it.
        sim.instrument().clock = QDateTime::currentDateTime().addDays(-3);
        connectAgain();
        readInstrument();
        ASSERT_GT(std::abs(m->CurrentInstrument().SysDateOffset().days()), 2.0);
        if (!c.clock)
            setAlarmPoint(3, {++round % 2 ? QStringLiteral("60") : QStringLiteral("50")});
        sim.injectFault(c.fault, -1, c.command);
        boxes.clear();
        m->rtbLog->clear();
        m->optionPanel()->cmdOption[c.clock ? 1 : 0]->click();
        sim.clearFaults();
        EXPECT_EQ(boxTexts(), (QStringList{line(5309), line(c.said)}));
        EXPECT_FALSE(m->rtbLog->Lines().contains(line(5429)));
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.last().icon, c.icon);
        if (c.said != 5313) {
            EXPECT_EQ(panelwindow::colourOf(*m->rtbLog, line(c.said)), QColor(255, 0, 0));
        }
        if (c.clock) {
            const qint64 apart = std::abs(sim.instrument().clock.secsTo(QDateTime::currentDateTime()));
            EXPECT_EQ(apart < 600, c.clockSet) << apart << " s apart";
            // The panel's clock follows only a clock the instrument confirmed set.
            EXPECT_EQ(m->CurrentInstrument().SysDateOffset().days() == 0.0, c.said == 20092);
        }
        if (c.said == 20092 && !shots.isEmpty())
            shotBox(boxes.last(), QStringLiteral("clock-set-read-back-failed"));
        if (c.said == 20095 && c.fault == Fault::Lost && !shots.isEmpty())
            shotBox(boxes.last(), QStringLiteral("update-store-answer-lost"));
    }
}

// A sensor gas change the instrument took on its first frame, the reply lost
// on the line, and the frame sent again answered NAK, as the instrument busy
// with the change answers: no refusal is told (the gas did change), the
// change's outcome is unknown, and Update, Date/Time Set and another gas
// change say to download first and write nothing.
TEST_P(UploadWindow, AGasChangeWhoseResendIsNakedIsToldAsUnknownNotRefused)
{
    readInstrument();
    OptionPanel &panel = *m->optionPanel();
    const auto gas = sim.instrument().lk;
    sim.injectFault(InstrumentSimulator::Fault::LostThenBusy, 1, "LK,W,");
    boxes.clear();
    chooseAnotherGas(3);
    sim.clearFaults();
    EXPECT_EQ(std::count_if(sim.commands().cbegin(), sim.commands().cend(),
                            [](const QByteArray &c) { return c.startsWith("LK,W,"); }),
              2)
        << "sent, then sent again";
    EXPECT_NE(sim.instrument().lk[1], gas[1]) << "the instrument took the first frame";
    EXPECT_EQ(boxTexts(), (QStringList{line(20018), line(20019)}));
    EXPECT_FALSE(m->rtbLog->Lines().contains(line(20026)));
    shotBox(boxes.value(1), QStringLiteral("gas-change-unknown"));

    QComboBox *interval = panel.controls->cmbInterval;
    const int index = interval->findText(QStringLiteral("180"));
    interval->setCurrentIndex(index);
    emit interval->activated(index);
    ASSERT_TRUE(uclZnif::UploadPending(m->CurrentInstrument()));
    sim.clearLog();
    boxes.clear();
    panel.cmdOption[0]->click();
    panel.cmdOption[1]->click();
    chooseAnotherGas(3);
    EXPECT_TRUE(writeCommands().isEmpty()) << writeCommands().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxTexts(), (QStringList{line(20025), line(20025), line(20018), line(20025)}));
    shotBox(boxes.value(0), QStringLiteral("update-download-first-after-resend"));
    shotBox(boxes.value(3), QStringLiteral("gas-change-download-first-after-resend"));
}

// A sensor gas change asked while the clock command holds the link sends
// nothing: the operator is told so, the gas stayed, and the settings still
// count as read.
TEST_P(UploadWindow, AGasChangeWhileTheLinkIsBusySaysNothingWasSent)
{
    readInstrument();
    OptionPanel &panel = *m->optionPanel();
    const auto gas = sim.instrument().lk;
    const int other = gas[1] == 0 ? 1 : 0;
    int tries = 0;
    bool changed = true;
    boxes.clear();
    {
        QObject scope;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &t) {
            if (t.startsWith("HC,W") && tries++ == 0)
                changed = panel.controls->ChangeSensorGas(1, other);
        });
        panel.cmdOption[1]->click();
    }
    ASSERT_EQ(tries, 1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(boxTexts(), (QStringList{line(5309), line(20027), line(5311)}));
    EXPECT_EQ(boxes.value(1).title, line(20024));
    EXPECT_EQ(sim.instrument().lk, gas);
    EXPECT_TRUE(m->uclZN5840->ReadOnThisLink(m->CurrentInstrument()));
    shotBox(boxes.value(1), QStringLiteral("gas-change-busy"));
}

// Update and Date/Time Set pressed while the link waits for the last live
// reading (the readings switched off with a poll unanswered) send nothing
// and say so; the settings still count as read.
TEST_P(UploadWindow, UpdateAndClockOnABusyLinkSayNothingWasSent)
{
    readInstrument();
    OptionPanel &panel = *m->optionPanel();
    setAlarmPoint(3, {QStringLiteral("60")});
    uclZnif &link = *m->uclZN5840;
    link.DenstyClock()->setManual(true);
    link.setRunDensty(true);
    sim.injectFault(InstrumentSimulator::Fault::Silence, -1, "DN,R,");
    link.DenstyClock()->fire();
    ASSERT_EQ(link.Status(), uclZnif::StatusAwaitRead);
    sim.clearLog();
    boxes.clear();
    QTimer::singleShot(0, m.get(), [&panel] {
        panel.cmdOption[0]->click();
        panel.cmdOption[1]->click();
    });
    link.setRunDensty(false);
    sim.clearFaults();
    EXPECT_EQ(boxTexts(), (QStringList{line(5309), line(20028), line(5309), line(20028)}));
    EXPECT_EQ(boxes.value(1).title, line(5312));
    EXPECT_TRUE(writeCommands().isEmpty()) << writeCommands().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.instrument().gasSlots[1].a7Second, QByteArray("H      50"));
    EXPECT_TRUE(link.ReadOnThisLink(m->CurrentInstrument()));
    EXPECT_TRUE(panel.cmdOption[0]->isEnabled());
    shotBox(boxes.value(1), QStringLiteral("update-busy"));
}

// The progress window holds no one back: while Update runs the operator can
// look at the other panels, and the commands that could start a second
// operation are locked by the command (the download commands, the image
// import, the automatic-mode boxes, Option, Exit, Update and Date/Time Set),
// and given back afterwards. The sensor gas stays open to a choice: the busy
// link refuses it with nothing sent, and says so.
TEST_P(UploadWindow, TheProgressWindowIsModelessAndTheUploadLocksTheCommands)
{
    readInstrument();
    OptionPanel &panel = *m->optionPanel();
    setAlarmPoint(3, {QStringLiteral("60")});
    DownloadPanel &download = *m->downloadPanel();
    const auto enabledStates = [&] {
        QList<bool> out;
        for (QPushButton *b : download.cmdDown)
            out << b->isEnabled();
        out << download.cmdInportDat->isEnabled() << download.chkAutoLoad[0]->isEnabled()
            << m->cmdInst[4]->isEnabled() << m->cmdInst[5]->isEnabled() << panel.cmdOption[0]->isEnabled()
            << panel.cmdOption[1]->isEnabled();
        return out;
    };
    const QList<bool> before = enabledStates();
    ASSERT_TRUE(before.contains(true));
    int seen = 0;
    const auto gas = sim.instrument().lk;
    boxes.clear();
    {
        QObject scope;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope, [&](const QByteArray &t) {
            if (!t.startsWith("A7,W,01") || seen++ != 0)
                return;
            frmUpload &progress = m->UploadWindow();
            EXPECT_TRUE(progress.isVisible());
            EXPECT_EQ(progress.windowModality(), Qt::NonModal);
            EXPECT_FALSE(QApplication::activeModalWidget());
            for (bool on : enabledStates())
                EXPECT_FALSE(on);
            if (!shots.isEmpty()) {
                const QString lang = GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp")
                                                                                   : QStringLiteral("en");
                progress.grab().save(QDir(shots).filePath(lang + "-upload-progress.png"));
            }
            EXPECT_FALSE(panel.cmdOption[0]->isEnabled());
            EXPECT_FALSE(panel.cmdOption[1]->isEnabled());
            // Another sensor gas chosen in the dialog the alarm grid opens.
            chooseAnotherGas(3);
            // Another panel: the menu is open to it, but Option, which uses
            // the link, is locked until the Update has ended.
            EXPECT_TRUE(m->cmdInst[1]->isEnabled());
            m->cmdInst[1]->click();
            EXPECT_EQ(m->VisiblePanel(), frmMain::PanelInstrument);
            EXPECT_FALSE(m->cmdInst[4]->isEnabled());
            m->cmdInst[4]->click();
            EXPECT_EQ(m->VisiblePanel(), frmMain::PanelInstrument);
        });
        panel.cmdOption[0]->click();
    }
    ASSERT_EQ(seen, 1);
    EXPECT_EQ(boxTexts(), (QStringList{line(5309), line(20018), line(20027), line(5311)}));
    EXPECT_EQ(sim.instrument().lk, gas);
    EXPECT_EQ(sim.instrument().gasSlots[1].a7Second, QByteArray("H      60"));
    EXPECT_FALSE(m->UploadWindow().isVisible());
    EXPECT_EQ(enabledStates(), before);
    shotBox(boxes.value(2), QStringLiteral("gas-change-busy-during-update"));
}

// An Update whose alarm write the instrument took on its first frame, the
// reply lost and the resend NAKed, fails and leaves the value in the
// instrument unknown: the edit set back to the value read is still dropped
// with the line. A write refused on its first frame kept the value read: set
// back, nothing is dropped.
TEST_P(UploadWindow, AnUploadWriteNakedOnlyWhenResentLeavesItsValueUnknown)
{
    struct Case {
        const char *what;
        InstrumentSimulator::Fault fault;
        QByteArray held; // methane's second alarm point in the instrument afterwards
        qsizetype lines;
    };
    const Case cases[] = {
        {"taken, its reply lost, the resend NAKed", InstrumentSimulator::Fault::LostThenBusy, "H      60", 1},
        {"refused on its first frame", InstrumentSimulator::Fault::Nak, "H      50", 0},
    };
    // The write perhaps taken: the instrument may hold the value sent.
    const QString dropped = line(5368, {QStringLiteral("SIM0000001")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim.instrument().serialNo = "SIM0000001";
        sim.instrument().gasSlots[1].a7Second = "H      50";
        connectAgain();
        readInstrument();
        setAlarmPoint(3, {QStringLiteral("60")});
        sim.injectFault(c.fault, 1, "A7,W,01,");
        boxes.clear();
        m->optionPanel()->cmdOption[0]->click();
        sim.clearFaults();
        EXPECT_EQ(boxTexts(), (QStringList{line(5309), line(5313)}));
        EXPECT_EQ(sim.instrument().gasSlots[1].a7Second, c.held);
        EXPECT_FALSE(ops.committed());

        setAlarmPoint(3, {QStringLiteral("50")});
        EXPECT_EQ(timesShownOnLinkLost(dropped), c.lines);
        if (c.lines != 0 && !shots.isEmpty()) {
            // The information box beside the download commands.
            m->cmdInst[0]->click();
            QCoreApplication::processEvents();
            shot(QStringLiteral("dropped-edits-after-resend"));
        }
    }
}

// The line that drops the edits says only what is known of the instrument.
// An Update that failed after the instrument acknowledged the write of an
// edited value, or may have taken it (its reply lost), leaves it holding a
// value other than the one read: the line says it may hold other values and
// to download it again, also when a later Update's same write was refused on
// its first frame (the instrument still holds what the first one sent).
// Where nothing of the edits went out the line says they were never written,
// and why: the instrument refused the write on its first frame, or the frame
// never left (the serial line refused it).
TEST_P(UploadWindow, TheDroppedEditsLineSaysWhatTheInstrumentMayHold)
{
    using Fault = InstrumentSimulator::Fault;
    struct Case {
        const char *what;
        bool swapAtCommitPoll; // another instrument answers once the commit was acknowledged
        Fault fault;
        QByteArray command; // empty: no fault
        int faults;
        QByteArray held;             // methane's alarm point in the instrument afterwards
        int told;                    // the line said once the link is lost
        QByteArray lineRefuses = {}; // the serial line refuses the first frame of this write
        bool retryRefused = false;   // a second Update, its same write refused on its first frame
    };
    const Case cases[] = {
        {"another instrument right after the commit was acknowledged",
         true,
         Fault::Nak,
         {},
         0,
         "H      60",
         5368},
        {"the line hung up after two acknowledged alarm writes", false, Fault::Silence, "SA,W,", -1,
         "H      60", 5368},
        {"the alarm write carried out, its reply lost", false, Fault::Lost, "A7,W,01,", -1, "H      60",
         5368},
        {"the alarm write refused on its first frame", false, Fault::Nak, "A7,W,01,", 1, "H      50", 5369},
        {"the alarm write never left: the serial line refused it",
         false,
         Fault::Nak,
         {},
         0,
         "H      50",
         5367,
         "A7,W,01,"},
        {"the alarm write carried out, its reply lost, then refused on its first frame by the next Update",
         false,
         Fault::Lost,
         "A7,W,01,",
         -1,
         "H      60",
         5368,
         {},
         true},
    };
    const int lines[] = {5367, 5368, 5369};
    const auto shown = [this, &lines] {
        QList<qsizetype> out;
        for (int n : lines)
            out << panelwindow::timesShown(*m->rtbLog, line(n, {QStringLiteral("SIM0000001")}));
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim.instrument().serialNo = "SIM0000001";
        sim.instrument().gasSlots[1].a7Second = "H      50";
        connectAgain();
        readInstrument();
        setAlarmPoint(3, {QStringLiteral("60")});
        const QList<qsizetype> before = shown();
        if (!c.command.isEmpty())
            sim.injectFault(c.fault, c.faults, c.command);
        serial->refuse = c.lineRefuses;
        boxes.clear();
        {
            QObject scope;
            bool swapped = false;
            if (c.swapAtCommitPoll)
                QObject::connect(&sim, &InstrumentSimulator::commandReceived, &scope,
                                 [&](const QByteArray &t) {
                                     if (!t.startsWith("DW,C") || swapped)
                                         return;
                                     swapped = true;
                                     sim.instrument().serialNo = "SIM0000002";
                                     emit m->uclZN5840->Disconnected();
                                 });
            m->optionPanel()->cmdOption[0]->click();
        }
        sim.clearFaults();
        EXPECT_TRUE(serial->refuse.isEmpty()) << "the line was asked to send the write";
        serial->refuse.clear();
        // The commit acknowledged, its poll went out and the link was lost
        // before an answer: the settings were written, their store was never
        // confirmed.
        EXPECT_EQ(boxTexts(), (QStringList{line(5309), line(c.swapAtCommitPoll ? 20096 : 5313)}));
        if (c.retryRefused) {
            sim.injectFault(Fault::Nak, 1, "A7,W,01,");
            boxes.clear();
            m->optionPanel()->cmdOption[0]->click();
            sim.clearFaults();
            EXPECT_EQ(boxTexts(), (QStringList{line(5309), line(5313)}));
        }
        EXPECT_EQ(sim.instrument().gasSlots[1].a7Second, c.held);
        if (!c.swapAtCommitPoll) {
            EXPECT_EQ(timesShownOnLinkLost(line(c.told, {QStringLiteral("SIM0000001")})), 1);
        }
        connectAgain();
        QList<qsizetype> expected = before;
        for (int i = 0; i < before.size(); ++i)
            expected[i] += lines[i] == c.told ? 1 : 0;
        EXPECT_EQ(shown(), expected);
        if (!shots.isEmpty() && (c.swapAtCommitPoll || c.told != 5368)) {
            m->cmdInst[0]->click();
            QCoreApplication::processEvents();
            shot(c.swapAtCommitPoll ? QStringLiteral("dropped-edits-may-hold")
                 : c.told == 5369   ? QStringLiteral("dropped-edits-refused")
                                    : QStringLiteral("dropped-edits-never-written"));
        }
    }
}

// A read leaves flags of its own raised (the I2 setting): losing the link to
// an instrument that was only read drops no edit and says none was dropped.
TEST_P(UploadWindow, ALinkLostAfterAReadAloneSaysNoEditWasDropped)
{
    sim.instrument().serialNo = "SIM0000001";
    readInstrument();
    ASSERT_NE(m->CurrentInstrument().CommFlags(), 0);
    EXPECT_EQ(timesShownOnLinkLost(line(5367, {QStringLiteral("SIM0000001")})), 0);
    EXPECT_EQ(m->CurrentInstrument().CommFlags(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, UploadWindow,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));
