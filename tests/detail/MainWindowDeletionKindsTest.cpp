// Deletions of every kind in the running main window's data panel, each
// through its right-click, the program password typed into its window and
// the question answered, under both text tables, on logs stored from a
// builder image:
// - the question before a single log's deletion names the log by the date
//   its preview shows (a bump test's or a calibration's own test, an event
//   log's newest event, not the day of the download the list shows) and its
//   user, a snapshot's too;
// - after a single, a folder, a month or the root deletion no view shows a
//   log that is gone: the preview holds none, nothing stands chosen and View
//   Data waits for a pick;
// - a sensor change history entry deleted while the preview shows it, in the
//   place of a calibration still chosen, leaves neither preview nor choice.
// With MORVEX_SHOTS set to a folder, the question and the window after the
// deletion are saved there as pictures; MORVEX_SHOT_POINTS gives the
// application font's size for them (the program's own when unset).
#include "HistoryEncoder.h"
#include "ImageBuilder.h"
#include "SampleImages.h"
#include "SnapshotEncoder.h"
#include "records/LogHead.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/OaDate.h"
#include "shared/modMain.h"
#include "shared/modMainLocale.h"
#include "shared/modPassword.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "support/RecordSamples.h"
#include "support/StoreImageSupport.h"
#include "ui/dialogs/frmPassword.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

constexpr const char *kKindsPassword = "PW-KINDS";

// Where the image builder places the tests and the snapshot: two bump tests
// of two users, two calibrations of one user (one log, the newer one shown
// first), one snapshot of an instrument without interval trends (an entry of
// its own).
const QDateTime kBumpA(QDate(2024, 3, 12), QTime(8, 2, 33));
const QDateTime kBumpB(QDate(2024, 3, 14), QTime(16, 45, 9));
const QDateTime kCalOlder(QDate(2024, 2, 1), QTime(7, 0, 0));
const QDateTime kCalNewer(QDate(2024, 2, 20), QTime(13, 14, 15));
const QDateTime kSnap(QDate(2024, 4, 2), QTime(10, 11, 12));
// The sample interval trend's start (its header 0).
const QDateTime kTrendStart(QDate(2024, 1, 1), QTime(0, 0, 5));

QByteArray deletionKindsImage()
{
    storeimage::Counts c;
    c.intervals = 1;
    c.alarms = 0;
    c.alarmEvents = 2;
    c.troubleEvents = 1;
    c.powerEvents = 3;
    c.settingEvents = 2;
    c.historys = 0;
    imagebuilder::ImageBuilder image;
    image.bytes() = storeimage::image(c);
    const QList<HistoryEncoder::BlockDef> tests{
        recordsample::historyTest("OP-A", "SN-BUMP", true, kBumpA, 1, {{0xB0, 40, 50}}),
        recordsample::historyTest("OP-B", "SN-BUMP", true, kBumpB, 2, {{0xB0, 41, 51}}),
        recordsample::historyTest("CAL-U", "SN-CAL", false, kCalOlder, 3, {{0xA0, 12, 99}}),
        recordsample::historyTest("CAL-U", "SN-CAL", false, kCalNewer, 4, {{0xA0, 13, 98}}),
    };
    for (int k = 0; k < tests.size(); ++k)
        EXPECT_TRUE(HistoryEncoder::putBlock(image, k, HistoryEncoder::encodeBlock(tests[k])));
    SnapshotEncoder::BlockDef snap = recordsample::snapshot("SN-SNAP", 0, kSnap);
    snap.userId = "SNAP-U";
    EXPECT_TRUE(SnapshotEncoder::putBlock(image, 0, SnapshotEncoder::encodeBlock(snap)));
    return image.bytes();
}

QString generalDate(const QDateTime &when)
{
    return modMain::FormatDateTimeText(OaDate::fromDateTime(when), QStringLiteral("General Date"));
}

// Every cell of a grid, one line.
std::string gridCells(const VsGrid &grid)
{
    std::string out;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            out += grid.TextMatrix(r, c).toStdString() + "|";
    return out;
}

void savePicture(QWidget &w, const QString &name)
{
    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        w.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The main window loaded with the image's logs stored and the data panel shown.
class KindsWindow {
public:
    explicit KindsWindow(mainwindowtest::WindowScope &scope)
    {
        // The power-event and setting-change folders are the service mode's.
        AppGlobals::HiddenMode = true;
        if (const int points = qEnvironmentVariableIntValue("MORVEX_SHOT_POINTS"); points > 0) {
            EXPECT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points));
        }
        loaded = m.Load() == frmMain::LoadResult::Ready;
        modPassword::SetProgramPassword(QString::fromLatin1(kKindsPassword));
        stored =
            storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), deletionKindsImage());
        m.show();
        m.resize(m.px(13000), m.px(9500));
        m.SelectMenuPanel(mainwindowtest::kMenuData);
        nav().setStale(true);
        m.MakeLogTree();
    }
    ~KindsWindow()
    {
        MsgBox::SetHandler({});
        m.Unload();
    }
    KindsWindow(const KindsWindow &) = delete;
    KindsWindow &operator=(const KindsWindow &) = delete;

    DataPanel &panel() { return *m.dataPanel(); }
    LogNavigator &nav() { return panel().navigator(); }
    QString nodeKey(QChar letter)
    {
        for (int i = 0; i < nav().tree().count(); ++i)
            if (LogNodeKey::Letter(nav().tree().node(i).key) == letter)
                return nav().tree().node(i).key;
        return {};
    }
    // The month node above a node.
    QString monthOf(const QString &key)
    {
        int index = nav().tree().indexOf(key);
        while (index >= 0 && LogNodeKey::Letter(nav().tree().node(index).key) != u'M')
            index = nav().tree().node(index).parent;
        return index >= 0 ? nav().tree().node(index).key : QString();
    }
    static void clickItem(QTreeWidget *view, QTreeWidgetItem *item)
    {
        view->scrollToItem(item);
        mainwindowtest::click(view->viewport(), view->visualItemRect(item).center());
    }
    static void rightClickItem(QTreeWidget *view, QTreeWidgetItem *item)
    {
        view->scrollToItem(item);
        const QPoint at = view->visualItemRect(item).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::RightButton,
                          t == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &e);
        }
    }
    void openFolder(QChar letter) { clickItem(panel().tvwLog, nav().treeItem(nodeKey(letter))); }

    // The menu's Delete on what was right-clicked: the password typed into
    // its window once it shows, the question answered with `answer`. The
    // questions asked, "title|text".
    QStringList deleteWith(QMessageBox::StandardButton answer, const QString &picture = {})
    {
        nav().deleteMenu()->hide();
        QStringList asked;
        MsgBox::SetHandler([&](const MsgBox::Request &r) {
            asked << r.title + QLatin1Char('|') + r.text;
            if (!picture.isEmpty() && !qEnvironmentVariableIsEmpty("MORVEX_SHOTS")) {
                // The box as the program shows it, to look at.
                QMessageBox box(r.icon, r.title, r.text, r.buttons, &m);
                box.show();
                QApplication::processEvents();
                savePicture(box, picture);
            }
            return r.buttons.testFlag(answer) ? answer : QMessageBox::Ok;
        });
        int typed = 0;
        QTimer typer;
        typer.setInterval(10);
        QObject::connect(&typer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<frmPassword *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            typer.stop();
            ++typed;
            dialog->txtPass->setText(QString::fromLatin1(kKindsPassword));
            dialog->cmdPass[0]->click();
        });
        typer.start();
        nav().deleteMenu()->actions().first()->trigger();
        typer.stop();
        EXPECT_EQ(typed, 1);
        return asked;
    }
    qint64 count(const QString &where)
    {
        LogDatabase db;
        EXPECT_TRUE(db.open(AppGlobals::DatabasePath));
        QVariant v;
        EXPECT_TRUE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE ") + where, {}, v));
        return v.toLongLong();
    }

    frmMain m;
    bool loaded = false;
    bool stored = false;
};

// The question of a single deletion in the language of the run.
std::string singleQuestion(bool japanese, const QString &kind, const QString &date, const QString &user)
{
    if (japanese)
        return ("データ削除|次のデータを削除します：" + kind + "（" + date +
                (user.isEmpty() ? QString() : "、ユーザーID " + user) +
                "）\r\n削除したデータは元に戻せません。よろしいですか？")
            .toStdString();
    return ("Delete Sample|Delete sample " + kind + " of " + date +
            (user.isEmpty() ? QString() : ", User ID " + user) + ".\r\nReady?")
        .toStdString();
}

class DeletionQuestion : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    mainwindowtest::WindowScope scope{GetParam()};
};

MORVEX_LOCALE_RUNS(DeletionQuestion, Japanese);

TEST_P(DeletionQuestion, NamesTheDateThePreviewShowsAndTheUser)
{
    const bool japanese = GetParam() == modMain::TextLanguage::Japanese;
    KindsWindow w(scope);
    ASSERT_TRUE(w.loaded);
    ASSERT_TRUE(w.stored);
    const qint64 logs = w.count(QStringLiteral("1 = 1"));

    // The builder's dates of the logs whose own date it places; the event
    // logs are named by the newest event their preview shows on its first row.
    const QMap<QString, QDateTime> builderDates{{QStringLiteral("OP-A"), kBumpA},
                                                {QStringLiteral("OP-B"), kBumpB},
                                                {QStringLiteral("CAL-U"), kCalNewer},
                                                {QStringLiteral("SNAP-U"), kSnap}};
    struct Folder {
        char16_t letter;
        int kindText;
        bool ownDate; // the builder's date by user, else the preview's first event
    };
    const Folder folders[] = {
        {u'N', 5678, true},  {u'D', 5673, true},  {u'O', 5679, true},  {u'E', 5627, false},
        {u'B', 5628, false}, {u'R', 5629, false}, {u'Z', 5688, false}, {u'I', 5624, true},
    };
    int asked = 0;
    for (const Folder &f : folders) {
        SCOPED_TRACE(QString(QChar(f.letter)).toStdString());
        ASSERT_FALSE(w.nodeKey(QChar(f.letter)).isEmpty());
        w.openFolder(QChar(f.letter));
        QTreeWidget *list = w.panel().lvwLog;
        ASSERT_GT(list->topLevelItemCount(), 0);
        const bool period = list->columnCount() == 4;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            KindsWindow::clickItem(list, item);
            const VsGrid &preview = *w.panel().vfgLog;
            QString user = period ? QStringLiteral("SNAP-U") : item->text(3).trimmed();
            // A blank ID, which the list shows as dashes, names no user.
            if (user == QString(16, u'-'))
                user.clear();
            QString date;
            if (f.letter == u'I') {
                date = generalDate(kTrendStart);
            } else if (f.ownDate) {
                ASSERT_TRUE(builderDates.contains(user)) << user.toStdString();
                date = generalDate(builderDates.value(user));
            } else {
                date = preview.TextMatrix(1, 0);
            }
            ASSERT_FALSE(date.isEmpty()) << gridCells(preview);
            // What the preview shows holds the date named.
            EXPECT_NE(gridCells(preview).find(date.toStdString()), std::string::npos)
                << date.toStdString() << " in " << gridCells(preview);
            QString kind = modMain::LoadResText(f.kindText);
            if (f.letter == u'I')
                kind += QLatin1Char(' ') + item->text(0).trimmed();

            KindsWindow::rightClickItem(list, item);
            const QStringList questions = w.deleteWith(QMessageBox::No);
            ASSERT_EQ(questions.size(), 1);
            EXPECT_EQ(questions[0].toStdString(), singleQuestion(japanese, kind, date, user));
            ++asked;
        }
    }
    // A question for each bump test, the calibration log, the snapshot, the
    // trend and the event logs; No kept every log.
    EXPECT_GE(asked, 8);
    EXPECT_EQ(w.count(QStringLiteral("1 = 1")), logs);
}

// What is deleted, and which log the preview shows before.
enum class Deletion { Single, Folder, Month, Root };
enum class Shown { BumpTest, Snapshot };

class ViewsAfterDeletion
    : public ::testing::TestWithParam<std::tuple<modMain::TextLanguage, Deletion, Shown>> {
protected:
    mainwindowtest::WindowScope scope{std::get<0>(GetParam())};
};

MORVEX_LOCALE_RUNS(ViewsAfterDeletion, Japanese);

TEST_P(ViewsAfterDeletion, NoViewShowsADeletedLogAndViewDataWaitsForAPick)
{
    const auto [language, deletion, shown] = GetParam();
    KindsWindow w(scope);
    ASSERT_TRUE(w.loaded);
    ASSERT_TRUE(w.stored);
    DataPanel &panel = w.panel();
    LogNavigator &nav = w.nav();

    // The log picked and previewed: the second bump test, or the snapshot.
    const bool bump = shown == Shown::BumpTest;
    const QChar folderLetter = bump ? u'N' : u'O';
    const QString folder = w.nodeKey(folderLetter);
    ASSERT_FALSE(folder.isEmpty());
    w.openFolder(folderLetter);
    QTreeWidgetItem *picked = nullptr;
    for (int i = 0; i < panel.lvwLog->topLevelItemCount() && !picked; ++i)
        if (!bump || panel.lvwLog->topLevelItem(i)->text(3).trimmed() == QLatin1String("OP-B"))
            picked = panel.lvwLog->topLevelItem(i);
    ASSERT_NE(picked, nullptr);
    const QString pickedKey = picked->data(0, LogNavigator::KeyRole).toString();
    const QString pickedDate = generalDate(bump ? kBumpB : kSnap);
    const QString pickedWhere =
        bump ? QStringLiteral("Types = 10 AND UserID = 'OP-B'") : QStringLiteral("Types = 11");
    KindsWindow::clickItem(panel.lvwLog, picked);
    ASSERT_NE(gridCells(*panel.vfgLog).find(pickedDate.toStdString()), std::string::npos)
        << gridCells(*panel.vfgLog);
    ASSERT_TRUE(panel.cmdDetail->isEnabled());
    ASSERT_NE(w.m.State().SelectedLog.Types, 0);

    QString target;
    switch (deletion) {
    case Deletion::Single:
        KindsWindow::rightClickItem(panel.lvwLog, picked);
        target = pickedKey;
        break;
    case Deletion::Folder:
        target = folder;
        break;
    case Deletion::Month:
        target = w.monthOf(folder);
        break;
    case Deletion::Root:
        target = LogNodeKey::RootKey(0);
        break;
    }
    ASSERT_FALSE(target.isEmpty());
    if (deletion != Deletion::Single)
        KindsWindow::rightClickItem(panel.tvwLog, nav.treeItem(target));
    ASSERT_EQ(nav.deleteTag(), target);
    const std::string tag = std::to_string(int(deletion)) + (bump ? "-bump" : "-snap") +
                            (language == modMain::TextLanguage::Japanese ? "-JP" : "-EN");
    const QStringList asked =
        w.deleteWith(QMessageBox::Yes, QString::fromStdString("deletion-question-" + tag));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(w.count(pickedWhere), 0) << "the picked log is deleted";

    // The preview holds no log: its headings alone, or the folder's two rows.
    const std::string preview = gridCells(*panel.vfgLog);
    EXPECT_LE(panel.vfgLog->Rows(), 2) << preview;
    EXPECT_EQ(preview.find(pickedDate.toStdString()), std::string::npos) << preview;
    EXPECT_EQ(preview.find("CO"), std::string::npos) << preview;
    // Nothing stands chosen, and View Data waits for a pick.
    EXPECT_FALSE(panel.cmdDetail->isEnabled());
    EXPECT_EQ(w.m.State().SelectedLog.Types, 0);
    EXPECT_EQ(w.m.State().SelectedLog.SeqNo, 0);
    EXPECT_EQ(nav.listItem(pickedKey), nullptr);
    QStringList told;
    MsgBox::SetHandler([&](const MsgBox::Request &r) {
        told << r.title;
        return QMessageBox::Ok;
    });
    nav.DetailCommand(); // as a double-click on the list would
    EXPECT_EQ(told, QStringList{modMain::LoadResText(5302)});
    EXPECT_TRUE(panel.isVisible());
    savePicture(w.m, QString::fromStdString("after-deletion-" + tag));
}

class ShownEntryDeletion : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    mainwindowtest::WindowScope scope{GetParam()};
};

MORVEX_LOCALE_RUNS(ShownEntryDeletion, Japanese);

// The calibration previewed and chosen; the sensor change history's folder
// right-clicked (its entry listed, the calibration's preview left as it was);
// then its entry right-clicked, which previews it in the calibration's place,
// and deleted while it is shown. The preview shows no log, nothing stands
// chosen, and View Data waits for a pick: the calibration's rows do not come
// back, nor does View Data open the calibration in place of what was shown.
TEST_P(ShownEntryDeletion, ASensorChangeEntryDeletedWhileShownLeavesNoPreviewNorChoice)
{
    KindsWindow w(scope);
    ASSERT_TRUE(w.loaded);
    ASSERT_TRUE(w.stored);
    qint64 sensorLog = 0;
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        QVariant model;
        ASSERT_TRUE(db.scalar(QStringLiteral("SELECT Model FROM Log_head WHERE Types = 3"), {}, model));
        sensorLog = LogHead::NextSeqNo(db);
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Types, Model, SerialNo, UserID, "
                                           "StationID, FolderID, Dates) VALUES (?, 8, ?, 'SN-CAL', 'CAL-U', "
                                           "'STATION', '02/24', '2024-02-21 10:00:00')"),
                            {sensorLog, model}));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER, Dates "
                                           "TEXT, SensorNo TEXT, gasName TEXT, FullScale REAL)")));
        ASSERT_TRUE(db.exec(
            QStringLiteral(
                "INSERT INTO SensorHistory VALUES (1, ?, '2024-02-21 09:00:00', 'S-0042', 'CO', 500)"),
            {sensorLog}));
    }
    w.nav().setStale(true);
    w.m.MakeLogTree();
    DataPanel &panel = w.panel();
    LogNavigator &nav = w.nav();

    w.openFolder(u'D');
    ASSERT_EQ(panel.lvwLog->topLevelItemCount(), 1);
    KindsWindow::clickItem(panel.lvwLog, panel.lvwLog->topLevelItem(0));
    const std::string calibrationDate = generalDate(kCalNewer).toStdString();
    ASSERT_NE(gridCells(*panel.vfgLog).find(calibrationDate), std::string::npos) << gridCells(*panel.vfgLog);
    ASSERT_EQ(w.m.State().SelectedLog.Types, LogTypes::Calibration);

    const QString sensorFolder = w.nodeKey(u'X');
    ASSERT_FALSE(sensorFolder.isEmpty());
    KindsWindow::rightClickItem(panel.tvwLog, nav.treeItem(sensorFolder));
    nav.deleteMenu()->hide();
    const QString sensorKey = LogNodeKey::ItemKey(sensorLog, u'Q');
    QTreeWidgetItem *entry = nav.listItem(sensorKey);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(gridCells(*panel.vfgLog).find(calibrationDate), std::string::npos)
        << "a right-click on a folder leaves the preview";
    KindsWindow::rightClickItem(panel.lvwLog, entry);
    ASSERT_EQ(nav.deleteTag(), sensorKey);
    EXPECT_EQ(gridCells(*panel.vfgLog).find(calibrationDate), std::string::npos)
        << "the entry is shown in the calibration's place";
    ASSERT_EQ(w.deleteWith(QMessageBox::Yes).size(), 1);

    EXPECT_EQ(w.count(QStringLiteral("Types = 8")), 0);
    EXPECT_EQ(w.count(QStringLiteral("Types = 3")), 1) << "the calibration stays";
    const std::string preview = gridCells(*panel.vfgLog);
    EXPECT_LE(panel.vfgLog->Rows(), 1) << preview;
    EXPECT_EQ(preview.find(calibrationDate), std::string::npos) << preview;
    EXPECT_EQ(preview.find("CO"), std::string::npos) << preview;
    EXPECT_FALSE(panel.cmdDetail->isEnabled());
    EXPECT_EQ(w.m.State().SelectedLog.Types, 0);
    EXPECT_TRUE(w.m.State().SelectedLog.Keys.isEmpty());
    EXPECT_EQ(panel.lvwLog->currentItem(), nullptr);
    EXPECT_EQ(panel.lvwLog->topLevelItemCount(), 0);
    QStringList told;
    MsgBox::SetHandler([&](const MsgBox::Request &r) {
        told << r.title;
        return QMessageBox::Ok;
    });
    nav.DetailCommand();
    EXPECT_EQ(told, QStringList{modMain::LoadResText(5302)});
    EXPECT_TRUE(panel.isVisible());
}

std::string deletionRunName(const ::testing::TestParamInfo<ViewsAfterDeletion::ParamType> &info)
{
    const char *const kDeletions[] = {"Single", "Folder", "Month", "Root"};
    return std::string(std::get<0>(info.param) == modMain::TextLanguage::Japanese ? "JP_" : "EN_") +
           kDeletions[int(std::get<1>(info.param))] +
           (std::get<2>(info.param) == Shown::BumpTest ? "_BumpTest" : "_Snapshot");
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndKinds, ViewsAfterDeletion,
    ::testing::Combine(::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese),
                       ::testing::Values(Deletion::Single, Deletion::Folder, Deletion::Month, Deletion::Root),
                       ::testing::Values(Shown::BumpTest, Shown::Snapshot)),
    deletionRunName);

INSTANTIATE_TEST_SUITE_P(Languages, DeletionQuestion,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));
INSTANTIATE_TEST_SUITE_P(Languages, ShownEntryDeletion,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

} // namespace
