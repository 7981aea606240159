// The detail settings dialog on an instrument in memory: ports copied back
// with their flag only when changed, the station and user lists typed,
// marked, exported and imported. Message boxes and file dialogs are answered
// here.

#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/TmpfsDisk.h"

#include "model/clsInstrument.h"
#include "shared/CauseTexts.h"
#include "shared/modSettings.h"
#include "ui/dialogs/FsDialogLayout.h"
#include "shared/modMainTexts.h"
#include "ui/dialogs/frmFsDialog.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/PanelKit.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

struct DetailDialog : ::testing::Test {
    LanguageScope english{modMain::TextLanguage::English};
    LocaleScope locale{QLocale::c()}; // "," separates the list file's fields
    clsInstrument in;
    std::unique_ptr<frmFsDialog> dialog;
    QStringList boxes;
    QTemporaryDir dir;
    QString chosen;

    void SetUp() override
    {
        for (int k = 0; k < 128; ++k) {
            in.setStationList(k, QStringLiteral("ST%1").arg(k));
            in.setUserList(k, QStringLiteral("U%1").arg(k));
        }
        for (int p = 0; p < 7; ++p)
            in.setgasName3(p, QStringLiteral("G%1").arg(p));
        in.setAlarmMode(2); // a code the option list has no item for
        in.setFlowLevel(300);
        in.ClearChangeFlags();
        in.setChange_FlowLevel(kFlagFalse);
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r.text;
            return QMessageBox::Ok;
        });
        const auto file = [this](const FileDialog::SaveRequest &) { return chosen; };
        FileDialog::SetSaveHandler(file);
        FileDialog::SetOpenHandler(file);
        dialog = std::make_unique<frmFsDialog>(in);
    }
    void TearDown() override
    {
        MsgBox::SetHandler({});
        FileDialog::SetSaveHandler({});
        FileDialog::SetOpenHandler({});
    }

    // An edit as the grid's editor commits it.
    static void edit(VsGrid *grid, int row, const QString &text)
    {
        grid->gridModel()->setData(grid->gridModel()->index(row, 1), text, Qt::EditRole);
    }
    static void type(QWidget *editor, const QString &keys)
    {
        for (QChar ch : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(editor, &press);
        }
    }
    bool anyListFlag() const
    {
        for (int k = 0; k < 128; ++k)
            if (in.Change_StationList(k) || in.Change_UserList(k))
                return true;
        return false;
    }
};

TEST_F(DetailDialog, OkWithoutChangesSendsNothing)
{
    EXPECT_EQ(dialog->SSTab1->currentIndex(), 1);
    EXPECT_EQ(dialog->lblPort[2][6]->text(), QStringLiteral("G6"));
    EXPECT_TRUE(dialog->optPort[4][4]->isChecked());
    EXPECT_EQ(dialog->vfgDatas->TextMatrix(1, 1), QString()) << "alarm pattern 2 has no item";
    dialog->PressOK();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(in.Change_ChPort(), 0);
    EXPECT_EQ(in.Change_FlowLevel(), 0);
    EXPECT_EQ(in.Change_AlarmMode(), 0);
    EXPECT_EQ(in.AlarmMode(), 2);
    EXPECT_FALSE(anyListFlag());
}

TEST_F(DetailDialog, PortsGoBackWithTheirFlagWhenChanged)
{
    in.setChPort(5, 9);
    in.setChange_ChPort(kFlagFalse);
    dialog = std::make_unique<frmFsDialog>(in);
    for (QRadioButton *o : dialog->optPort[5])
        EXPECT_FALSE(o->isChecked()) << "a port outside the list selects nothing";
    dialog->optPort[1][6]->setChecked(true);
    dialog->optPort[3][1]->setChecked(true); // two channels on one port
    dialog->PressOK();
    EXPECT_NE(in.Change_ChPort(), 0);
    EXPECT_EQ(in.ChPort(1), 6);
    EXPECT_EQ(in.ChPort(3), 1);
    EXPECT_EQ(in.ChPort(0), 0);
    EXPECT_EQ(in.ChPort(5), 9);
}

TEST_F(DetailDialog, TypingIsFilteredCappedAndCounted)
{
    dialog->show();
    dialog->SSTab1->setCurrentIndex(0);
    VsGrid *users = dialog->vfgUser;
    const QModelIndex cell = users->gridModel()->index(4, 1);
    users->setCurrentIndex(cell);
    users->edit(cell);
    auto *editor = users->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    type(editor, QStringLiteral("  ab#'-cdefghijklmnopqrs"));
    EXPECT_EQ(editor->text(), QStringLiteral("  AB-CDEFGHIJKLM")) << "capitals, no symbols, 16 characters";
    EXPECT_EQ(dialog->lblSpaceCount->text(), QStringLiteral("(Left space 2)"));
    emit users->itemDelegateForColumn(1)->commitData(editor);
    emit users->itemDelegateForColumn(1)->closeEditor(editor);
    EXPECT_EQ(users->TextMatrix(4, 1), QStringLiteral("  AB-CDEFGHIJKLM"));
    EXPECT_TRUE(dialog->CheckUserList());

    VsGrid *stations = dialog->vfgStation;
    stations->setCurrentIndex(stations->gridModel()->index(2, 1));
    EXPECT_EQ(dialog->lblSpaceCount->text(), QStringLiteral("(Left space 0)"));
    stations->setCurrentIndex(stations->gridModel()->index(2, 0));
    EXPECT_EQ(dialog->lblSpaceCount->text(), QString());

    dialog->PressOK();
    EXPECT_EQ(in.UserList(4), QStringLiteral("  AB-CDEFGHIJKLM"));
    EXPECT_NE(in.Change_UserList(4), 0);
    EXPECT_EQ(in.Change_UserList(3), 0);
}

TEST_F(DetailDialog, ARedNameBlocksExportAndOk)
{
    edit(dialog->vfgStation, 7, QStringLiteral("SEVENTEEN-LETTERS"));
    EXPECT_EQ(dialog->vfgStation->gridModel()->Style(7, 1).back, QColor(255, 0, 0));
    EXPECT_FALSE(dialog->CheckStationList());
    chosen = dir.filePath(QStringLiteral("Station.csv"));
    dialog->ExportList(NameListRules::List::Station);
    EXPECT_FALSE(QFile::exists(chosen));
    dialog->PressOK();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], QStringLiteral("Improper data found  ( Station List )"));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(anyListFlag());

    edit(dialog->vfgStation, 7, QStringLiteral("SEVEN"));
    EXPECT_TRUE(dialog->CheckStationList());
    dialog->PressOK();
    EXPECT_EQ(in.StationList(7), QStringLiteral("SEVEN"));
}

TEST_F(DetailDialog, ExportedListComesBackUnchanged)
{
    edit(dialog->vfgStation, 5, QStringLiteral("NORTH,GATE"));
    chosen = dir.filePath(QStringLiteral("Station.csv"));
    dialog->ExportList(NameListRules::List::Station);
    EXPECT_EQ(boxes.value(0), QStringLiteral("Export Complete"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 128);
    file.close();

    QStringList before;
    for (int k = 0; k < 128; ++k) {
        before << dialog->vfgStation->TextMatrix(k, 1);
        edit(dialog->vfgStation, k, QStringLiteral("X"));
    }
    dialog->ImportList(NameListRules::List::Station);
    QStringList after;
    for (int k = 0; k < 128; ++k)
        after << dialog->vfgStation->TextMatrix(k, 1);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after[5], QStringLiteral("NORTH,GATE"));
    EXPECT_TRUE(dialog->CheckStationList());
}

// A list export onto a disk mounted read-only: the box names the file and
// the system's cause, and says that the earlier file of that name is left as
// it was only where there was one (and it is); where none was, nothing is
// said of one and none is made. In English and Japanese.
TEST_F(DetailDialog, AListExportThatCannotBeWrittenNamesTheEarlierFileOnlyWhereThereWasOne)
{
    const QByteArray earlier = "1,OLD\r\n";
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese})
        for (const bool hadFile : {true, false}) {
            SCOPED_TRACE(std::string(language == modMain::TextLanguage::Japanese ? "Japanese" : "English") +
                         (hadFile ? ", an earlier file" : ", no earlier file"));
            TmpfsDisk disk(64 * 1024);
            if (!disk.Mounted())
                GTEST_SKIP() << disk.SkipReason();
            chosen = disk.Root() + QStringLiteral("/Station.csv");
            if (hadFile) {
                QFile f(chosen);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_EQ(f.write(earlier), earlier.size());
            }
            ASSERT_TRUE(disk.RemountReadOnly()) << std::strerror(errno);
            LanguageScope shown(language);
            boxes.clear();
            dialog->ExportList(NameListRules::List::Station);
            const QString failure =
                modMain::LoadResText(19774, chosen, modMain::LoadResText(CauseTexts::kReadOnlyFileSystem));
            EXPECT_EQ(boxes, QStringList{hadFile ? modMain::LoadResText(19772, failure) : failure});
            if (hadFile) {
                QFile f(chosen);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), earlier);
            } else {
                EXPECT_FALSE(QFileInfo::exists(chosen));
            }
        }
}

// A list file holding a name of 17 characters or one with a character
// outside blank to "~": every line takes its row and the rows after the file
// keep theirs; the name the list refuses is painted red, and the list can be
// neither exported nor confirmed with OK until it is corrected.
TEST_F(DetailDialog, AnImportedNameTheListRefusesIsPaintedRedAndBlocksExportAndOk)
{
    using NameListRules::List;
    const QColor red(255, 0, 0), white(255, 255, 255);
    const struct {
        List list;
        QByteArray bad;
    } cases[] = {
        {List::Station, "ABCDEFGHIJKLMNOPQ"}, {List::Station, "CAF\xC3\xA9"}, {List::Station, "BELL\x07"},
        {List::User, "ABCDEFGHIJKLMNOPQ"},    {List::User, "CAF\xC3\xA9"},    {List::User, "BELL\x07"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.list == List::Station ? "station " : "user ") + c.bad.toStdString());
        in.ClearChangeFlags();
        dialog = std::make_unique<frmFsDialog>(in);
        boxes.clear();
        VsGrid *grid = c.list == List::Station ? dialog->vfgStation : dialog->vfgUser;
        const QString kept = grid->TextMatrix(3, 1);
        chosen = dir.filePath(QStringLiteral("List.csv"));
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("1,ALPHA\r\n2," + c.bad + "\r\n3,GAMMA\r\n");
        file.close();
        dialog->ImportList(c.list);
        EXPECT_EQ(boxes, QStringList{}) << "the import itself says nothing";
        EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("ALPHA"));
        EXPECT_EQ(grid->TextMatrix(1, 1), QString::fromUtf8(c.bad));
        EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("GAMMA"));
        EXPECT_EQ(grid->TextMatrix(3, 1), kept);
        const auto painted = [grid](int row) {
            return grid->model()->data(grid->model()->index(row, 1), Qt::BackgroundRole).value<QColor>();
        };
        EXPECT_EQ(painted(1), red);
        for (int row : {0, 2, 3})
            EXPECT_EQ(painted(row), white) << row;
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots) && c.bad.size() == 17) {
            dialog->show();
            dialog->SSTab1->setCurrentIndex(0);
            QCoreApplication::processEvents();
            dialog->grab().save(QDir(shots).filePath(
                QStringLiteral("import-%1.png").arg(c.list == List::Station ? "station" : "user")));
            dialog->hide();
        }

        const QString refusal =
            QStringLiteral("Improper data found  ( %1 )")
                .arg(c.list == List::Station ? QStringLiteral("Station List") : QStringLiteral("User List"));
        QFile::remove(chosen);
        dialog->ExportList(c.list);
        EXPECT_FALSE(QFile::exists(chosen)) << "no file written";
        dialog->PressOK();
        EXPECT_EQ(boxes, (QStringList{refusal, refusal}));
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(anyListFlag()) << "nothing reaches the instrument";

        // Corrected, the list goes to the instrument with the lines read.
        edit(grid, 1, QStringLiteral("BETA"));
        EXPECT_EQ(painted(1), white);
        dialog->PressOK();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        const auto entry = [&](int k) {
            return c.list == List::Station ? in.StationList(k) : in.UserList(k);
        };
        const auto flag = [&](int k) {
            return c.list == List::Station ? in.Change_StationList(k) : in.Change_UserList(k);
        };
        EXPECT_EQ(
            (QStringList{entry(0), entry(1), entry(2), entry(3)}),
            (QStringList{QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("GAMMA"), kept}));
        EXPECT_NE(flag(0), 0);
        EXPECT_NE(flag(2), 0);
        EXPECT_EQ(flag(3), 0);
    }
}

// An imported line gives its row the name the file holds, whichever list it
// is read into: no capitals forced on it, a name split at the separator and
// at TAB with empty fields dropped, a name quoted as the export writes it
// taken whole. Then every name of the grid, those the file did not reach
// too, is painted by one judgement: at most 16 printable ASCII characters,
// symbols and apostrophe included.
TEST_F(DetailDialog, AnImportGivesEachNameAsTheFileHoldsItAndPaintsEveryNameByOneRule)
{
    using NameListRules::List;
    const QColor red(255, 0, 0), white(255, 255, 255);
    const struct {
        int row;
        const char *line; // nullptr: a row the file does not reach
        const char *name;
        bool valid;
    } cases[] = {
        {0, "1,J.DOE", "J.DOE", true},
        {1, "2,O'BRIEN", "O'BRIEN", true},
        {2, "3,A#B", "A#B", true},
        {3, "4,lower-case", "lower-case", true},
        {4, "5,A,,B", "A,B", true},
        {5, "6,,NAME", "NAME", true},
        {6, "7\tA\tB", "A,B", true},
        {7, "8,\"NORTH,,GATE\"", "NORTH,,GATE", true},
        {8, "9,ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ", false},
        {9, "10,CAF\xC3\xA9", "CAF\xC3\xA9", false},
        {10, "11", "", true},
        {20, nullptr, "M.GARCIA", true},  // read from the instrument
        {21, nullptr, "BELL\x07", false}, // read from the instrument
        {30, nullptr, nullptr, true},     // as filled: ST30 / U30
    };
    QByteArray file;
    for (const auto &c : cases)
        if (c.line)
            file += QByteArray(c.line) + "\r\n";
    chosen = dir.filePath(QStringLiteral("List.csv"));
    QFile out(chosen);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file);
    out.close();
    for (List list : {List::Station, List::User}) {
        SCOPED_TRACE(list == List::Station ? "station list" : "user list");
        for (const auto &c : cases) {
            if (c.line || !c.name)
                continue;
            if (list == List::Station)
                in.setStationList(c.row, QString::fromUtf8(c.name));
            else
                in.setUserList(c.row, QString::fromUtf8(c.name));
        }
        in.ClearChangeFlags();
        dialog = std::make_unique<frmFsDialog>(in);
        boxes.clear();
        VsGrid *grid = list == List::Station ? dialog->vfgStation : dialog->vfgUser;
        const QString untouched = grid->TextMatrix(30, 1);
        dialog->ImportList(list);
        EXPECT_EQ(boxes, QStringList{});
        for (const auto &c : cases) {
            SCOPED_TRACE(c.line ? c.line : "not in the file");
            EXPECT_EQ(grid->TextMatrix(c.row, 1), c.name ? QString::fromUtf8(c.name) : untouched);
            EXPECT_EQ(grid->model()->data(grid->model()->index(c.row, 1), Qt::BackgroundRole).value<QColor>(),
                      c.valid ? white : red);
        }
        EXPECT_FALSE(list == List::Station ? dialog->CheckStationList() : dialog->CheckUserList());
    }

    // The imported user list as the operator sees it, in both languages.
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots)) {
        for (auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
            LanguageScope texts(language);
            dialog = std::make_unique<frmFsDialog>(in);
            dialog->ImportList(List::User);
            dialog->show();
            dialog->SSTab1->setCurrentIndex(0);
            QCoreApplication::processEvents();
            dialog->grab().save(QDir(shots).filePath(QStringLiteral("%1-import-user-list.png")
                                                         .arg(language == modMain::TextLanguage::Japanese
                                                                  ? QStringLiteral("jp")
                                                                  : QStringLiteral("en"))));
            dialog->hide();
        }
    }
}

// A file that opens and then fails to read says why; the names stay.
TEST_F(DetailDialog, AFileThatOpensAndFailsToReadSaysWhy)
{
    chosen = QStringLiteral("/proc/self/mem"); // opens, and every read of it fails
    QFile probe(chosen);
    if (!probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no such file here";
    probe.close();
    dialog->ImportList(NameListRules::List::User);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The file could not be read."))) << boxes[0].toStdString();
    EXPECT_EQ(dialog->vfgUser->TextMatrix(0, 1), QStringLiteral("U0"));
    EXPECT_TRUE(dialog->CheckUserList());
    dialog->PressOK();
    EXPECT_FALSE(anyListFlag());

    // The box as the operator sees it, in both languages.
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots)) {
        for (auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
            LanguageScope texts(language);
            boxes.clear();
            dialog = std::make_unique<frmFsDialog>(in);
            dialog->ImportList(NameListRules::List::Station);
            ASSERT_EQ(boxes.size(), 1);
            QMessageBox box(QMessageBox::Critical, modMain::LoadResText(5001), boxes[0], QMessageBox::Ok);
            box.show();
            QCoreApplication::processEvents();
            box.grab().save(QDir(shots).filePath(QStringLiteral("%1-box-import-unreadable.png")
                                                     .arg(language == modMain::TextLanguage::Japanese
                                                              ? QStringLiteral("jp")
                                                              : QStringLiteral("en"))));
        }
    }
}

TEST_F(DetailDialog, AFileThatCannotBeReadChangesNothing)
{
    chosen = dir.filePath(QStringLiteral("Missing.csv"));
    dialog->ImportList(NameListRules::List::Station);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The file could not be read.")));
    EXPECT_EQ(dialog->vfgStation->TextMatrix(0, 1), QStringLiteral("ST0"));
    dialog->PressOK();
    EXPECT_FALSE(anyListFlag());

    // Cancelling the file dialog changes nothing and says nothing.
    chosen.clear();
    dialog->ImportList(NameListRules::List::User);
    EXPECT_EQ(boxes.size(), 1);
}

} // namespace

namespace {

QRect px(const QWidget *w, const modLayout::TwipRect &r)
{
    const TwipScale s(w);
    return {s.px(r.left), s.px(r.top), s.px(r.width), s.px(r.height)};
}

// Frames, options, labels, captions, grids and buttons lie where the design
// puts them on their tab page, and every one of them lies wholly on its page;
// the buttons below the tabs stay in the window.
TEST_F(DetailDialog, ControlsLieOnTheirTabPagesAsDesigned)
{
    dialog->show();
    for (int tab : {0, 1}) {
        dialog->SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }
    QWidget *lists = dialog->SSTab1->widget(0), *mapping = dialog->SSTab1->widget(1);
    // The short names fit the design's places; a family whose line is
    // taller than the design's labels (the Japanese locale's) makes them
    // taller and moves the options down by as much.
    FsDialogLayout::Mapping fit;
    const double line = TwipScale(mapping).twips(dialog->lblPort[0][0]->fontMetrics().height());
    if (line > FsDialogLayout::PortLabel(0).height)
        fit.labelHeightNeed = line;
    for (int ch = 0; ch < 6; ++ch) {
        EXPECT_EQ(dialog->fraCH[size_t(ch)]->parentWidget(), mapping);
        EXPECT_EQ(dialog->fraCH[size_t(ch)]->geometry(), px(mapping, FsDialogLayout::ChannelFrame(ch, fit)))
            << ch;
        for (int p = 0; p < frmFsDialog::kPorts; ++p) {
            EXPECT_EQ(dialog->optPort[size_t(ch)][size_t(p)]->geometry(),
                      px(mapping, FsDialogLayout::PortOption(p, fit)));
            EXPECT_EQ(dialog->lblPort[size_t(ch)][size_t(p)]->geometry(),
                      px(mapping, FsDialogLayout::PortLabel(p, fit)));
        }
        EXPECT_TRUE(mapping->rect().contains(dialog->fraCH[size_t(ch)]->geometry())) << ch;
    }
    EXPECT_EQ(dialog->fraCH[3]->geometry().topLeft(), px(mapping, {5190, 1260, 0, 0}).topLeft());
    const FsDialogLayout::ListColumn station = FsDialogLayout::Lists(true),
                                     user = FsDialogLayout::Lists(false);
    EXPECT_EQ(dialog->vfgStation->geometry(), px(lists, station.grid));
    EXPECT_EQ(dialog->vfgUser->geometry(), px(lists, user.grid));
    EXPECT_EQ(dialog->cmdUserImport->geometry(), px(lists, user.importButton));
    EXPECT_EQ(dialog->LblStation->geometry(), px(lists, station.caption));
    for (QWidget *w :
         {static_cast<QWidget *>(dialog->vfgStation), static_cast<QWidget *>(dialog->vfgUser),
          static_cast<QWidget *>(dialog->cmdStationImport), static_cast<QWidget *>(dialog->cmdUserImport)})
        EXPECT_TRUE(lists->rect().contains(w->geometry())) << w->objectName().toStdString();
    const QRect tabs = dialog->SSTab1->geometry();
    for (QWidget *w : {static_cast<QWidget *>(dialog->cmdOK), static_cast<QWidget *>(dialog->cmdCancel),
                       static_cast<QWidget *>(dialog->lblSpaceCount)}) {
        EXPECT_GE(w->geometry().top(), tabs.bottom()) << w->objectName().toStdString();
        EXPECT_TRUE(dialog->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
}

TEST(FsDialogLayout, TheTabsGrowByWhatTheirStripTakes)
{
    // No strip: the design's window.
    const FsDialogLayout::Window design = FsDialogLayout::Layout(0);
    EXPECT_DOUBLE_EQ(design.height, 7110);
    EXPECT_EQ(design.tabs, (modLayout::TwipRect{180, 90, 9615, 6210}));
    EXPECT_EQ(design.ok, (modLayout::TwipRect{6360, 6360, 1572, 492}));
    // A strip of 420 twips: the page needs 6075 + 120 below it.
    const FsDialogLayout::Window w = FsDialogLayout::Layout(420);
    const double grow = 420 + 6075 + 120 - 6210;
    EXPECT_DOUBLE_EQ(w.tabs.height, 6210 + grow);
    EXPECT_DOUBLE_EQ(w.height, 7110 + grow);
    EXPECT_DOUBLE_EQ(w.ok.top, 6360 + grow);
    EXPECT_DOUBLE_EQ(w.spaceCount.top, 6480 + grow);
    EXPECT_GE(w.ok.top, w.tabs.bottom());
}

// The counter is emptied when the grid loses the focus and shows the current
// cell again when the grid gets it back.
TEST_F(DetailDialog, LeadingSpaceCounterFollowsTheFocus)
{
    dialog->show();
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog.get());
    dialog->SSTab1->setCurrentIndex(0);
    VsGrid *stations = dialog->vfgStation;
    edit(stations, 3, QStringLiteral("   AB"));
    stations->setFocus();
    stations->setCurrentIndex(stations->gridModel()->index(3, 1));
    QCoreApplication::processEvents();
    ASSERT_TRUE(stations->hasFocus());
    EXPECT_EQ(dialog->lblSpaceCount->text(), QStringLiteral("(Left space 3)"));
    dialog->cmdCancel->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->lblSpaceCount->text(), QString());
    stations->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->lblSpaceCount->text(), QStringLiteral("(Left space 3)"));
}

// After an import the name column is as wide as its widest name needs.
TEST_F(DetailDialog, AnImportFitsTheNameColumn)
{
    const QString wide = QStringLiteral("WWWWWWWWWWWWWWWW");
    VsGrid *stations = dialog->vfgStation;
    const int need = QFontMetrics(stations->font()).horizontalAdvance(wide);
    ASSERT_LT(stations->columnWidth(1), need) << "the design width cuts such a name";
    chosen = dir.filePath(QStringLiteral("Station.csv"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((QStringLiteral("1,") + wide + QStringLiteral("\r\n")).toUtf8());
    file.close();
    dialog->ImportList(NameListRules::List::Station);
    ASSERT_EQ(stations->TextMatrix(0, 1), wide);
    EXPECT_GE(stations->columnWidth(1), need);
}

} // namespace

namespace {

// The mapping tab with the short gas names of a fitted instrument, in the
// application font at the design size and at the largest size offered, in
// both languages: each name is whole, centred over its option, apart from
// its neighbours' names and above the options; the frames stay apart and on
// their page. (Names that fit the design's places keep them: the test of
// the design's places above.)
struct MappingCase {
    modMain::TextLanguage language;
    float pointSize;
};

class DetailDialogMapping : public ::testing::TestWithParam<MappingCase> {};

MORVEX_LOCALE_RUNS(DetailDialogMapping, Japanese);

TEST_P(DetailDialogMapping, PortNamesStandApartOverTheirOptions)
{
    const UserScope user{GetParam().language};
    modSettings::AppFont.Name = QApplication::font().family();
    modSettings::AppFont.Size = GetParam().pointSize;
    clsInstrument in;
    const char *names[] = {"OXY", "CH4", "CO", "H2S", "CO2", "HCN", "NH3"};
    for (int p = 0; p < 7; ++p)
        in.setgasName3(p, QLatin1String(names[p]));
    frmFsDialog dialog(in);
    dialog.show();
    dialog.SSTab1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const QWidget *page = dialog.SSTab1->widget(1);

    for (int ch = 0; ch < 6; ++ch) {
        SCOPED_TRACE(ch);
        const QWidget *frame = dialog.fraCH[size_t(ch)];
        EXPECT_TRUE(page->rect().contains(frame->geometry()));
        for (int other = ch + 1; other < 6; ++other)
            EXPECT_FALSE(frame->geometry().intersects(dialog.fraCH[size_t(other)]->geometry())) << other;
        int previousRight = INT_MIN / 2;
        for (int p = 0; p < frmFsDialog::kPorts; ++p) {
            SCOPED_TRACE(names[p]);
            const QLabel *label = dialog.lblPort[size_t(ch)][size_t(p)];
            const QRadioButton *option = dialog.optPort[size_t(ch)][size_t(p)];
            ASSERT_EQ(label->text(), QLatin1String(names[p]));
            const QFontMetrics fm(label->font());
            const int advance = fm.horizontalAdvance(label->text());
            EXPECT_GE(label->width(), advance) << "the name is cut";
            EXPECT_GE(label->height(), fm.height()) << "the name is cut";
            // Where the centred name is drawn, in the frame.
            const int centre = label->geometry().center().x();
            const int left = centre - advance / 2, right = left + advance;
            EXPECT_GE(option->geometry().center().x(), centre - 2) << "over its option";
            EXPECT_LE(option->geometry().center().x(), centre + 2) << "over its option";
            // Two pixels at least between two names.
            EXPECT_GE(left, previousRight + 2) << "runs into the name before it";
            EXPECT_LE(label->geometry().bottom(), option->geometry().top()) << "above its option";
            EXPECT_TRUE(frame->rect().contains(option->geometry()));
            EXPECT_GE(left, 0);
            EXPECT_LE(right, frame->width());
            previousRight = right;
        }
    }
    EXPECT_TRUE(dialog.rect().contains(dialog.cmdOK->geometry()));
    EXPECT_TRUE(dialog.rect().contains(dialog.cmdCancel->geometry()));
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        dialog.grab().save(QDir(shots).filePath(
            QStringLiteral("mapping-%1-%2pt.png")
                .arg(GetParam().language == modMain::TextLanguage::Japanese ? "jp" : "en")
                .arg(GetParam().pointSize)));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFonts, DetailDialogMapping,
                         ::testing::Values(MappingCase{modMain::TextLanguage::English, 9},
                                           MappingCase{modMain::TextLanguage::Japanese, 9},
                                           MappingCase{modMain::TextLanguage::English, 12},
                                           MappingCase{modMain::TextLanguage::Japanese, 12}),
                         [](const ::testing::TestParamInfo<MappingCase> &info) {
                             return std::string(info.param.language == modMain::TextLanguage::Japanese
                                                    ? "JP"
                                                    : "EN") +
                                    std::to_string(int(info.param.pointSize)) + "pt";
                         });

// The spread is the arithmetic's: names that fit leave the design, a wider
// name spreads every port by as much and widens the window, a taller line
// moves the names and options down and the frames apart.
TEST(FsDialogLayout, PortsSpreadByWhatTheNamesNeed)
{
    const FsDialogLayout::Mapping fits{360, 0};
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(FsDialogLayout::PortOption(p, fits), FsDialogLayout::PortOption(p)) << p;
        EXPECT_EQ(FsDialogLayout::PortLabel(p, fits), FsDialogLayout::PortLabel(p)) << p;
    }
    EXPECT_EQ(FsDialogLayout::Layout(0, fits).width, FsDialogLayout::Layout(0).width);
    // 540 twips of name: the closest ports (390 apart) open to 570.
    const FsDialogLayout::Mapping wide{540, 60};
    const double spread = 540 + FsDialogLayout::kPortNameGap - 390;
    EXPECT_DOUBLE_EQ(FsDialogLayout::PortOption(6, wide).left, 2850 + 6 * spread);
    EXPECT_DOUBLE_EQ(FsDialogLayout::PortOption(0, wide).top, 540 + 120);
    EXPECT_DOUBLE_EQ(FsDialogLayout::PortLabel(2, wide).width, 540);
    EXPECT_DOUBLE_EQ(FsDialogLayout::PortLabel(2, wide).left, 1185 + 2 * spread - 60);
    EXPECT_DOUBLE_EQ(FsDialogLayout::PortLabel(2, wide).bottom(), 285 + 240 + 120);
    EXPECT_DOUBLE_EQ(FsDialogLayout::ChannelFrame(0, wide).width, 3525 + 6 * spread);
    EXPECT_DOUBLE_EQ(FsDialogLayout::ChannelFrame(3, wide).left, 1065 + 3525 + 6 * spread + 600);
    EXPECT_DOUBLE_EQ(FsDialogLayout::ChannelFrame(2, wide).top, 3900 + 2 * 120);
    EXPECT_GE(FsDialogLayout::ChannelFrame(1, wide).top, FsDialogLayout::ChannelFrame(0, wide).bottom());
    // A family whose line is taller than the design's label: the label
    // grows to it, the options and frames move down by as much.
    const FsDialogLayout::Mapping tall{0, 0, 255};
    EXPECT_DOUBLE_EQ(FsDialogLayout::PortLabel(0, tall).height, 255);
    EXPECT_DOUBLE_EQ(FsDialogLayout::PortOption(0, tall).top, 540 + 15);
    EXPECT_DOUBLE_EQ(FsDialogLayout::ChannelFrame(1, tall).top, 2580 + 15);
    EXPECT_DOUBLE_EQ(FsDialogLayout::ChannelFrame(1, tall).height, 1050 + 15);
    const FsDialogLayout::Window w = FsDialogLayout::Layout(0, wide);
    EXPECT_DOUBLE_EQ(w.tabs.right(), FsDialogLayout::ChannelFrame(5, wide).right() + 900);
    EXPECT_DOUBLE_EQ(w.width - w.tabs.right(), 10005 - 9795);
    EXPECT_DOUBLE_EQ(w.cancel.right() - w.tabs.right(), (8160 + 1572) - 9795);
}

} // namespace
