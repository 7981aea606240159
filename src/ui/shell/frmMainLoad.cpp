// The main window's life: built-in defaults, the load steps in their order,
// saving the settings and letting go of the database at the end.
#include "ui/shell/frmMain.h"

#include "download/SettingsApply.h"
#include "link/LinkGlobals.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/CommLog.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/LogDatabase.h"
#include "shared/LogDatabaseCheck.h"
#include "shared/ShellStartup.h"
#include "shared/SystemWords.h"
#include "shared/modMain.h"
#include "shared/modMainTexts.h"
#include "shared/modPassword.h"
#include "shared/modSettings.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/history/HistoryPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/StatusLamp.h"
#include "ui/shell/ViewState.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace {
// Texts shown when the data root or its Data folder cannot be made: a file
// of that name in its place; the system's cause; no cause known.
constexpr int DataFolderInTheWayText = 5800;
constexpr int DataFolderNotMadeText = 5801;
constexpr int DataFolderFailedText = 5790;
constexpr int LockHeldText = 300;
// The database lock held by a copy whose lock file names nobody; the lock
// file that cannot be opened for writing, or cannot be locked.
constexpr int LockHeldUnnamedText = 5791;
constexpr int LockOpenFailedText = 5792;
constexpr int LockFailedText = 5793;
// A lock file left behind that this user can neither write nor replace: by
// the copy it names, or naming nobody.
constexpr int LockLeftByText = 5794;
constexpr int LockLeftUnnamedText = 5795;
// The database damaged; held by another program (Retry, Cancel).
constexpr int DatabaseDamagedText = 5796;
constexpr int DatabaseBusyText = 5797;
// The database that the check after the start could not open or read, for
// another reason than another program's hold.
constexpr int DatabaseUnreadableText = 20267;
// The database that cannot be made at the first start: the disk full; any
// other cause.
constexpr int DatabaseNoRoomText = 5798;
constexpr int DatabaseNotMadeText = 5799;
// The one icon of every box that tells the program goes on without its
// database (the data folder or the database could not be made, opened or
// read, or the file has a problem): a warning, as the program does not stop
// and nothing stored is lost or changed; it runs on, and the box says what
// to do before its database can be used again.
constexpr QMessageBox::Icon WithoutDatabaseIcon = QMessageBox::Warning;
// How often a holder whose names did not fit into the lock file tries again.
constexpr int LockNamesRetryMs = 1000;
// The longest the load waits for the previous communication log to go.
constexpr int SerialLogDeleteWaitMs = 2000;

// The check of the whole database file after the start, for a file too
// large to be checked at the opening: on a thread of its own, its answer
// handed to the window's thread. A check that could not read the file
// because another program held it has not answered: it says so (the
// communication log, and the waits for it) and runs again after a pause,
// the writes held, until it has answered. A file it cannot open or read for
// any other reason (moved away, a disk error) is its answer, as at the
// opening. Going with the window, it stops the check and waits for the
// thread.
class StartWholeFileCheck : public QObject {
public:
    using Answer = LogDatabaseCheck::Answer;
    StartWholeFileCheck(QObject *parent, const QString &databasePath,
                        std::function<void(const Answer &)> answered)
        : QObject(parent), m_path(databasePath), m_answered(std::move(answered))
    {
        start();
    }
    ~StartWholeFileCheck() override
    {
        m_run.Interrupt();
        if (m_thread.joinable())
            m_thread.join();
        DatabaseCheckWait::SetHeldElsewhere(false);
        LogDatabase::ReleaseWrites();
    }
    StartWholeFileCheck(const StartWholeFileCheck &) = delete;
    StartWholeFileCheck &operator=(const StartWholeFileCheck &) = delete;

private:
    void start()
    {
        if (m_thread.joinable())
            m_thread.join();
        m_thread = std::thread([this] {
            const Answer answer = m_run.Run(m_path);
            QMetaObject::invokeMethod(
                this, [this, answer] { ended(answer); }, Qt::QueuedConnection);
        });
    }
    void ended(const Answer &answer)
    {
        if (answer.busy) {
            // Said once for each new reason, not at every try.
            if (answer.why != m_lastWhy)
                CommLog::Write(QStringLiteral("Database check: not checked, another program holds the file "
                                              "(%1); checked again until it has answered, nothing is stored "
                                              "or deleted meanwhile")
                                   .arg(answer.why));
            m_lastWhy = answer.why;
            ++m_tries;
            DatabaseCheckWait::SetHeldElsewhere(true);
            QTimer::singleShot(RecheckPauseMs, this, [this] { start(); });
            return;
        }
        DatabaseCheckWait::SetHeldElsewhere(false);
        if (answer.stopped)
            return;
        if (m_tries > 0)
            CommLog::Write(QStringLiteral("Database check: checked after %1 tries").arg(m_tries + 1));
        m_answered(answer);
        deleteLater();
    }

    // The pause before a check that could not read the file runs again.
    static constexpr int RecheckPauseMs = 2000;
    QString m_path;
    std::function<void(const Answer &)> m_answered;
    ShellStartup::WholeFileCheck m_run;
    std::thread m_thread;
    QString m_lastWhy;
    int m_tries = 0;
};

// Why a folder of the data root could not be made, and what to do, as the
// system answered.
QString folderFailureText(const QString &folder, int error)
{
    if (error == EEXIST)
        return modMain::LoadResText(DataFolderInTheWayText, folder);
    const QString words = SystemWords::Of(error);
    return words.isEmpty() ? modMain::LoadResText(DataFolderFailedText, folder)
                           : modMain::LoadResText(DataFolderNotMadeText, folder, words);
}

struct SampleGas {
    const char *name;
    qint16 point;
    const char *unit;
    float warning, alarm, stel, twa, desit, fullScale, autoCal;
};
const SampleGas kSampleGases[4] = {
    {"CH4", 0, "%LEL", 10, 50, -1, -1, 1, 100, 50},
    {"O2", 1, "%", 19.5f, 23.5f, -1, -1, 0.1f, 40, 12},
    {"H2S", 1, "ppm", 10, 30, 15, 10, 0.5f, 100, 10},
    {"CO ", 0, "ppm", 25, 50, 200, 25, 1, 500, 100},
};
} // namespace

clsInstrument &frmMain::CurrentInstrument()
{
    if (!m_currentInstrument)
        m_currentInstrument = std::make_unique<clsInstrument>();
    return *m_currentInstrument;
}

void frmMain::SetDefaults()
{
    AppGlobals::DataLocation = AppGlobals::AppFolder;
    AppGlobals::DataFolder.clear();
    const qint32 colours[6] = {VbRgb(0, 0, 255), VbRgb(255, 128, 0), VbRgb(255, 0, 0),
                               VbRgb(0, 255, 0), VbRgb(255, 0, 255), VbRgb(247, 247, 0)};
    for (int i = 0; i < 6; ++i)
        modSettings::GraphColors[i] = colours[i];
    if (modSettings::AppFont.Name.isEmpty())
        modSettings::AppFont.Name = QGuiApplication::font().family();
    modSettings::AppFont.Size = 9;
    m_option->ApplyFontButton();
    tmrInter->setInterval(100);
    tmrInter->start();
    m_download->SetDefaults();
    rtbLog->clear();
    m_hold->SetEnabled(m_option->cmdOption[0], false);
    LogTreeStale = true;
    m_history->SetDefaults();

    const float ranges[4] = {50, 12, 25, 50};
    for (int i = 0; i < 4; ++i)
        if (modSettings::CalibRange[i] == 0)
            modSettings::CalibRange[i] = ranges[i];
    clsInstrument &s = InstrumentDefaults();
    for (int slot = 0; slot < 4; ++slot) {
        if (s.GasFullScale(slot) != 0)
            continue; // the no-value -10000 of a new object included
        const SampleGas &g = kSampleGases[slot];
        s.setgasName(slot, QString::fromLatin1(g.name));
        s.setGasEnabled(slot, -1);
        s.setGasPoint(slot, g.point);
        s.setGasUnit(slot, QString::fromLatin1(g.unit));
        s.setWarning(slot, g.warning);
        s.setAlarm(slot, g.alarm);
        s.setStel(slot, g.stel);
        s.setTwa(slot, g.twa);
        s.setGasDesit(slot, g.desit);
        s.setGasFullScale(slot, g.fullScale);
        s.setAutoCalib(slot, g.autoCal);
        modSettings::GasLocked[slot] = false;
        modSettings::FactAutoCal[slot] = g.autoCal;
    }
    if (s.GasFullScale(4) == 0)
        s.setGasDesit(4, 1);
    modPassword::ApplyDefaultPassword();
    for (float &w : modSettings::PrintLineWidth)
        if (w < 1 || w > 100)
            w = 1;
    if (modSettings::CalSpanOffWait == 0)
        modSettings::CalSpanOffWait = 45;
    if (modSettings::CalSpanOnWait == 0)
        modSettings::CalSpanOnWait = 90;
    if (modSettings::CalUnitOnWait == 0)
        modSettings::CalUnitOnWait = 45;
    ShowingStoredInstrument = false;
    modSettings::CompletelyView = true;
    modSettings::CompletelyRead = false;
    m_data->chkRawData->setVisible(AppGlobals::DebugMode);
    cmdInst[6]->setVisible(AppGlobals::DebugMode);
}

static void setChangedGasDefaults()
{
    for (auto &channel : modSettings::ChangedGasLists)
        for (auto &e : channel)
            e = modSettings::GasListEntry{};
    struct Row {
        int gas, no;
        const char *name;
        qint16 points;
        const char *unit;
        float warning, alarm, stel, twa, digit, fullScale, autoCal;
    } rows[] = {
        {1, 1, "CH4", 0, "%LEL", 10, 50, -1, -1, 1, 100, 50},
        {1, 2, "HC ", 0, "%LEL", 10, 50, -1, -1, 1, 100, 50},
        {2, 1, "O2", 1, "%", 19.5f, 23.5f, -1, -1, 0.1f, 40, 12},
        {3, 1, "H2S", 1, "ppm", 10, 30, 15, 10, 0.5f, 100, 25},
        {4, 1, "CO ", 0, "ppm", 25, 50, 200, 25, 1, 500, 50},
    };
    for (const Row &r : rows) {
        auto &e = modSettings::ChangedGasLists[size_t(r.gas - 1)][size_t(r.no - 1)];
        e.Name = QString::fromLatin1(r.name);
        e.Enabled = true;
        e.Locked = false;
        e.Points = r.points;
        e.Unit = QString::fromLatin1(r.unit);
        e.Warning = r.warning;
        e.Alarm = r.alarm;
        e.STEL = r.stel;
        e.TWA = r.twa;
        e.Digit = r.digit;
        e.FullScale = r.fullScale;
        e.AutoCal = r.autoCal;
    }
}

frmMain::LoadResult frmMain::Load()
{
    // Nothing goes to the instrument until the start has answered its boxes
    // and runs on; nothing of this run goes into the last run's log, which is
    // moved away or deleted once the settings say which.
    m_startUndecided = true;
    CommLog::HoldLines();
    AppGlobals::AppFolder = QDir::currentPath();
    m_download->ImageFilePath = ShellStartup::JoinPath(AppGlobals::AppFolder, QStringLiteral("MORVEX.DAT"));
    FirstActivation = true;
    for (int i = 0; i < 4; ++i)
        modSettings::FactAutoCal[i] = -10000;
    setChangedGasDefaults();
    SetDefaults();
    modSettings::TrendSearchBefore = -30;
    modSettings::TrendSearchAfter = 45;
    modSettings::LinkRetry = 3;
    modSettings::LinkTimeout = 3;
    // A settings file that could not be read is told, never taken for a
    // first start: the defaults run, and the user's file is kept aside when
    // the settings are saved, never written over.
    const QString unreadSettings = SettingsApply::UnreadNotice(SettingsApply::Read());
    StartCommLog();
    if (!unreadSettings.isEmpty())
        MsgBox::Show(this, unreadSettings, modMain::LoadResText(5001), QMessageBox::Ok, QMessageBox::Warning);

    QStringList lateLog;
    const LoadResult opened = OpenLogDatabase(lateLog);
    for (const QString &line : std::as_const(lateLog))
        CommLog::Write(line);
    if (opened == LoadResult::EndProgram) {
        // The program ends here: the link stays closed, and the watchdog
        // that would try to open it stops.
        tmrInter->stop();
        return LoadResult::EndProgram;
    }

    m_download->ShowAutoModeSettings();

    m_option->ApplyFontButton();
    const QFont f = modMain::AppFontToQFont(modSettings::AppFont, font());
    for (QWidget *w : findChildren<QWidget *>())
        if (w != m_option->cmdOptionDisp[0])
            w->setFont(f);
    QFont bold = f;
    bold.setBold(true);
    for (QGroupBox *fr : fraMenu)
        fr->setFont(bold); // its controls keep the plain font set above
    ApplyLanguageTexts();

    // The settings file keeps the window's outer size, its frame included:
    // the window opens at that size, inside the screen's work area (a size
    // saved on a larger screen gives way) and centred on it.
    const QRect area = m_sizing.WorkArea();
    double w = modSettings::WindowWidth, h = modSettings::WindowHeight;
    if (modSettings::ExecuteCount == 1 && area.isValid()) {
        const double sw = twips(area.width()), sh = twips(area.height());
        w = 0.8 * sw > modLayout::MinWindowWidth ? 0.8 * sw : modLayout::MinWindowWidth;
        h = 0.6 * sh > modLayout::MinWindowHeight ? 0.6 * sh : modLayout::MinWindowHeight;
    }
    m_sizing.OpenAt(w > 0 && h > 0 ? std::optional<QSize>(QSize(px(w), px(h))) : std::nullopt);

    m_option->ResetClock(QDateTime::currentDateTime());
    m_option->fraOption[1]->show();
    m_option->fraOption[2]->hide();
    m_download->txtSuffix->setText(modSettings::FactoryRecordSuffix);
    LinkGlobals::LastReceiveTick = LinkGlobals::TickCount();
    State().ResetAtLoad();

    // The start runs on: from here the link may open, and an instrument on
    // it is asked what the program asks (the automatic run among it).
    m_startUndecided = false;
    OpenLinkAtLoad();
    return LoadResult::Ready;
}

void frmMain::StartCommLog()
{
    if (modSettings::SerialLogOn)
        ShellStartup::RotateSerialLog(AppGlobals::AppFolder);
    // Bounded: a log that cannot be deleted must not hold the start for ever;
    // this run's lines then follow the last run's in it.
    QDeadlineTimer deadline(SerialLogDeleteWaitMs);
    while (!ShellStartup::DeleteSerialLog(AppGlobals::AppFolder) && !deadline.hasExpired())
        QThread::msleep(20);
    CommLog::ReleaseLines();
}

frmMain::LoadResult frmMain::OpenLogDatabase(QStringList &lateLog)
{
    const QString root = ShellStartup::DataRoot(AppGlobals::CommandLineDataPath, AppGlobals::DataLocation,
                                                AppGlobals::AppFolder);
    using State = ShellStartup::OpenOutcome::State;
    ShellStartup::OpenOutcome out = ShellStartup::OpenLogDatabase(root, *m_lock);
    // Held by another program: tried again for as long as the operator asks.
    while (out.state == State::Busy &&
           MsgBox::Show(this, modMain::LoadResText(DatabaseBusyText, out.databasePath),
                        modMain::LoadResText(5001), QMessageBox::Retry | QMessageBox::Cancel,
                        QMessageBox::Warning) == QMessageBox::Retry)
        out = ShellStartup::OpenLogDatabase(root, *m_lock);
    switch (out.state) {
    case State::LockedElsewhere:
        // The holder named: the plain box that names who holds it. Named by
        // nobody the program ends on a lock it cannot account for, told as
        // the other locks that end it are.
        if (out.holderComputer.isEmpty() && out.holderUser.isEmpty())
            MsgBox::Show(this, modMain::LoadResText(LockHeldUnnamedText, out.lockPath),
                         modMain::LoadResText(5001), QMessageBox::Ok, QMessageBox::Critical);
        else
            MsgBox::Show(this, modMain::LoadResText(LockHeldText, out.holderComputer, out.holderUser),
                         modMain::LoadResText(5001));
        return LoadResult::EndProgram;
    case State::LockOpenFailed:
    case State::LockFailed:
        // No copy runs without the lock: every other copy in this place
        // would run on too, each writing to the one database.
        MsgBox::Show(
            this,
            modMain::LoadResText(out.state == State::LockFailed ? LockFailedText : LockOpenFailedText,
                                 out.lockPath, out.message),
            modMain::LoadResText(5001), QMessageBox::Ok, QMessageBox::Critical);
        return LoadResult::EndProgram;
    case State::LockLeftBehind:
        MsgBox::Show(this,
                     out.holderComputer.isEmpty() && out.holderUser.isEmpty()
                         ? modMain::LoadResText(LockLeftUnnamedText, out.lockPath, out.message)
                         : modMain::LoadResText(LockLeftByText, out.lockPath, out.holderComputer,
                                                out.holderUser, out.message),
                     modMain::LoadResText(5001), QMessageBox::Ok, QMessageBox::Critical);
        return LoadResult::EndProgram;
    case State::Damaged:
    case State::Busy:
    case State::CreateFailed:
    case State::OpenFailed: {
        // Never shown as a database without logs: the program goes on
        // without one, so every use of the database says it has none (a
        // store says so, and refers to the box), and a file that is there
        // stays as it is. Without a database there is nothing to lock. It
        // lets go before the box stands, as the later check does.
        m_lock->Release();
        AppGlobals::DatabasePath.clear();
        AppGlobals::DataFolder.clear();
        AppGlobals::CertificateId.clear();
        if (out.state == State::Damaged) {
            // The engine's own words are for whoever looks into the file
            // afterwards, not for the operator.
            for (const QString &line : std::as_const(out.diagnostic))
                lateLog << QStringLiteral("Database damaged: ") + line;
            MsgBox::Show(this, modMain::LoadResText(DatabaseDamagedText, out.databasePath, out.message),
                         modMain::LoadResText(5001), QMessageBox::Ok, WithoutDatabaseIcon);
        } else if (out.state == State::CreateFailed) {
            // No file was left behind.
            lateLog << QStringLiteral("Database not created: ") + out.message;
            MsgBox::Show(this,
                         out.diskFull
                             ? modMain::LoadResText(DatabaseNoRoomText, out.databasePath)
                             : modMain::LoadResText(DatabaseNotMadeText, out.databasePath, out.message),
                         modMain::LoadResText(5001), QMessageBox::Ok, WithoutDatabaseIcon);
        } else if (out.state == State::OpenFailed) {
            // Told as the check after the start tells a file it cannot read.
            for (const QString &line : std::as_const(out.diagnostic))
                lateLog << QStringLiteral("Database not opened: ") + line;
            MsgBox::Show(this, modMain::LoadResText(DatabaseUnreadableText, out.databasePath, out.message),
                         modMain::LoadResText(5001), QMessageBox::Ok, WithoutDatabaseIcon);
        }
        return LoadResult::Ready;
    }
    case State::FolderFailed:
        // Never made: nothing was locked or opened.
        lateLog << QStringLiteral("Data folder not made: %1 (%2)")
                       .arg(out.message, SystemWords::InEnglish(out.error));
        MsgBox::Show(this, folderFailureText(out.message, out.error), modMain::LoadResText(5001),
                     QMessageBox::Ok, WithoutDatabaseIcon);
        return LoadResult::Ready; // runs on without a database
    case State::Ready:
        break;
    }
    AppGlobals::DatabasePath = out.databasePath;
    AppGlobals::DataFolder = out.dataFolder;
    AppGlobals::CertificateId = out.certificateId;
    if (!out.addedColumns.isEmpty())
        lateLog << QStringLiteral("Database upgraded: ") + out.addedColumns.join(QLatin1Char(','));
    if (out.fileLeftToCheck) {
        // A large file is checked while the program goes on; nothing is
        // stored into it or deleted from it until the check has answered.
        const QString path = out.databasePath;
        LogDatabase::HoldWrites(path, modMain::LoadResText(CauseTexts::kDatabaseBeingChecked));
        new StartWholeFileCheck(this, path, [this, path](const StartWholeFileCheck::Answer &answer) {
            // Only a check that has read the whole file, or could not read
            // it for another reason than another program's hold, answers
            // here.
            for (const QString &line : answer.diagnostic)
                CommLog::Write(QStringLiteral("Database check: ") + line);
            if (answer.Unreadable())
                CommLog::Write(QStringLiteral("Database check: the file could not be read: ") + answer.why);
            const bool damaged = !answer.damage.isEmpty() && !answer.unchecked;
            if ((!damaged && !answer.Unreadable()) || AppGlobals::DatabasePath != path) {
                LogDatabase::ReleaseWrites();
                return;
            }
            // Told as at the opening: the program goes on without its
            // database, and the file stays as it is. It lets go of the file
            // before the writes are released and the box waits for the
            // operator: a store or deletion that waited for the check, or
            // one that starts while the box stands, finds no database to
            // write to, and says why.
            m_lock->Release();
            AppGlobals::DatabasePath.clear();
            AppGlobals::DataFolder.clear();
            AppGlobals::CertificateId.clear();
            LogTreeStale = true;
            DatabaseCheckWait::SetLetGoCause(damaged ? QString() : answer.cause);
            LogDatabase::LetGo(path, modMain::LoadResText(CauseTexts::kDatabaseLetGo, path));
            LogDatabase::ReleaseWrites();
            MsgBox::Show(this,
                         damaged ? modMain::LoadResText(DatabaseDamagedText, path,
                                                        ShellStartup::DamageText(answer.damage))
                                 : modMain::LoadResText(DatabaseUnreadableText, path, answer.cause),
                         modMain::LoadResText(5001), QMessageBox::Ok, WithoutDatabaseIcon);
            MakeLogTree();
        });
    }
    // Names that did not fit into the lock file (a full disk) are written
    // once there is room, so that a copy kept out is told who holds the
    // database.
    if (m_lock->Held() && !m_lock->NamesWritten()) {
        auto *retry = new QTimer(this);
        connect(retry, &QTimer::timeout, this, [this, retry] {
            if (!m_lock->Held() || m_lock->WriteNames())
                retry->deleteLater();
        });
        retry->start(LockNamesRetryMs);
    }
    return LoadResult::Ready;
}

bool frmMain::SaveSettings()
{
    m_option->StoreFontAndColours();
    modSettings::WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    // The outer size of the window in its normal state: the height it grew
    // by for a panel is the program's, not the user's size.
    const QSize outer = m_sizing.SavedOuterSize();
    modSettings::WindowWidth = float(twips(outer.width()));
    modSettings::WindowHeight = float(twips(outer.height()));
    // A save that fails loses this run's settings: the user is told which
    // file, why and what to do, and the communication log notes it.
    const QString path = modMain::SettingsFilePath();
    modMain::SettingsSaveFailure failure;
    const bool ok = SettingsApply::Write(path, &failure);
    if (!ok) {
        CommLog::Write(QStringLiteral("Settings not saved in %1: %2").arg(path, failure.why));
        MsgBox::Show(this, SettingsApply::SaveFailureNotice(failure, path), modMain::LoadResText(5001),
                     QMessageBox::Ok, QMessageBox::Warning);
    }
    return ok;
}

void frmMain::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    tmrInter->stop();
    CloseLinkAtUnload();
    SaveSettings();
    m_lock->Release();
}
