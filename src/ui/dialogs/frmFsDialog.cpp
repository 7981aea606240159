/*
 * Runs a modal dialog that edits an instrument's settings on a private copy and writes them back
 * on OK. The constructor copies the instrument, builds a tab of two name lists and a tab that maps
 * six channels to sensor ports, fills both, and lays the window out once the font is known. Name
 * edits and imports pass through markName, whose cell colour is what checkList reads before an
 * export or OK. PressOK collects the widgets into the copy, then hands the flagged changes to the
 * instrument; Cancel and Escape leave the instrument as it was.
 */
#include "ui/dialogs/frmFsDialog.h"

#include "shared/AtomicFile.h"
#include "shared/SystemWords.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "ui/dialogs/DetailSettingsRules.h"
#include "ui/dialogs/FsDialogLayout.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/export/ExportFailure.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/PanelKit.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/WrapButton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QValidator>

#include <algorithm>

using NameListRules::List;
using PanelKit::Indexed;

namespace {
constexpr int kTitle = 5001;        // "MORVEX  - Data Logger Management Program"
constexpr int kImproperData = 8056; // "Improper data found  ( ~1 )"
constexpr int kStationList = 8038;  // "Station List"
constexpr int kUserList = 8045;     // "User List"
constexpr int kFileUnread = 8094;   // "The file could not be read.~c~1"
// kInvalid is more than a display colour: checkList compares a cell's background with it to decide
// whether a list may be exported or confirmed. Marking and checking must go on using the same
// constant.
const QColor kValid(255, 255, 255), kInvalid(255, 0, 0);
const QString kListFilter = QStringLiteral("All files (*.*);;Comma separated (*.csv)");

QString text(int n)
{
    return modMain::LoadResText(n);
}

// The regional list separator is used when it is exactly one character long; a longer or empty
// one, or a failed read, falls back to the first character of CsvSeparator, which therefore must
// not be empty. Export and import both ask here, so a file written under one regional setting is
// read back with the same separator while that setting stands.
QChar listSeparator()
{
    QString decimal, list;
    if (modMain::ReadRegionalSeparators(decimal, list) && list.size() == 1)
        return list.at(0);
    return modMain::CsvSeparator().at(0);
}

// Typed and pasted names pass the list's own rule, user names in capitals.
class NameValidator : public QValidator {
public:
    NameValidator(List list, QObject *parent) : QValidator(parent), m_list(list) {}
    // The normalized text is written back into input, so the line edit shows the corrected form as
    // the operator types. The result is never Intermediate: a text that breaks the rule is refused
    // at once, and the box keeps what it held before.
    State validate(QString &input, int &) const override
    {
        input = NameListRules::Normalized(m_list, input);
        return NameListRules::IsValidName(m_list, input) ? Acceptable : Invalid;
    }

private:
    List m_list;
};

// Supplies the cell editor of the name column. The callback receives the text at each change,
// before the edit is committed to the grid, which lets the space counter follow the typing.
class NameDelegate : public VsGridDelegate {
public:
    NameDelegate(List list, std::function<void(const QString &)> edited, QObject *parent)
        : VsGridDelegate(parent), m_list(list), m_edited(std::move(edited))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QLineEdit(parent);
        box->setValidator(new NameValidator(m_list, box));
        // Without the beep a refused key would simply seem to do nothing.
        QObject::connect(box, &QLineEdit::inputRejected, box, [] { QApplication::beep(); });
        // The callback is captured by value, so the editor does not depend on the delegate's
        // member while it lives.
        QObject::connect(box, &QLineEdit::textChanged, box, [f = m_edited](const QString &t) { f(t); });
        return box;
    }

private:
    List m_list;
    std::function<void(const QString &)> m_edited;
};
} // namespace

// The order matters. The copy comes first because the grids are filled from it, the widgets must
// exist before they are filled, and the port labels need their texts and the application font
// before layoutWindow measures them.
frmFsDialog::frmFsDialog(clsInstrument &instrument, QWidget *parent)
    : QDialog(parent), m_instrument(instrument)
{
    CopySettings(m_copy, m_instrument, false);
    setObjectName(QStringLiteral("frmFsDialog"));
    // With the title as the sole hint, the window has no close button, which leaves OK, Cancel and
    // Escape as the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    const TwipScale s(this);
    setWindowTitle(text(8025));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *lists = new QWidget;
    auto *mapping = new QWidget;
    // The doubled ampersand shows as a single one; a lone ampersand would be taken as a keyboard
    // shortcut mark.
    SSTab1->addTab(lists, QStringLiteral("Station ID && User ID"));
    SSTab1->addTab(mapping, QStringLiteral("Display sensor mapping"));
    buildMapping(mapping);
    buildLists(lists);

    // The settings grid only carries the options; the operator never sees it.
    vfgDatas = new VsGrid(this);
    vfgDatas->setObjectName(QStringLiteral("vfgDatas"));
    vfgDatas->hide();

    lblSpaceCount = new QLabel(QStringLiteral("(Left space 0)"), this);
    lblSpaceCount->setObjectName(QStringLiteral("lblSpaceCount"));
    cmdOK = new QPushButton(text(7010), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(text(7011), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmFsDialog::PressOK);
    // Escape rejects the dialog, as Cancel does.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The labels and options show the instrument; the copy starts with no
    // change raised, so OK sends only what is changed here.
    for (int ch = 0; ch < 6; ++ch) {
        for (int p = 0; p < kPorts; ++p)
            lblPort[ch][p]->setText(m_instrument.gasName3(p));
        // A port outside 0 to kPorts - 1 checks no option. The group's checkedId is then -1, and
        // ReadSettingsGrid leaves that channel's port as it is unless the operator picks one.
        const int port = m_instrument.ChPort(ch);
        if (port >= 0 && port < kPorts)
            optPort[ch][port]->setChecked(true);
    }
    m_copy.ClearChangeFlags();
    m_copy.setChange_FlowLevel(kFlagFalse);
    m_copy.setChange_pressOffset(kFlagFalse);
    FillSettingsGrid();
    FillNameLists();
    modMain::ApplyAppFont(this);
    layoutWindow();
    // Opens on the sensor mapping, the second of the two tabs.
    SSTab1->setCurrentIndex(1);
}

frmFsDialog::~frmFsDialog()
{
    // Focus can still move while the base class deletes the child widgets. The handler uses the
    // grids and the label, so it has to be cut off before they go.
    disconnect(m_focusWatch);
}

// Places the widgets for the font in force. The positions given while building are provisional,
// since text sizes are not known until the application font has been applied.
void frmFsDialog::layoutWindow()
{
    const TwipScale s(this);
    // The page starts below the tab strip and the tab frame's border.
    const int frame = SSTab1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, SSTab1);
    // The short gas names over the port options are the only way to tell
    // which option picks which sensor: the ports stand apart as far as the
    // widest name in force needs.
    const double growth = PanelKit::CaptionGrowth(this, s);
    FsDialogLayout::Mapping mapping;
    mapping.lineGrowth = growth;
    // One label stands for the height of them all, as they share a font; the width has to be
    // searched, as the gas names differ in length.
    mapping.labelHeightNeed = s.twips(lblPort[0][0]->fontMetrics().height());
    for (const auto &labels : lblPort)
        for (const QLabel *label : labels)
            mapping.labelNeed =
                std::max(mapping.labelNeed, s.twips(label->fontMetrics().horizontalAdvance(label->text())));
    const FsDialogLayout::Window w =
        FsDialogLayout::Layout(s.twips(SSTab1->tabBar()->sizeHint().height() + 2 * frame), mapping);
    setFixedSize(s.px(w.width), s.px(w.height));
    s.place(SSTab1, w.tabs);
    for (int ch = 0; ch < 6; ++ch) {
        s.place(fraCH[size_t(ch)], FsDialogLayout::ChannelFrame(ch, mapping));
        for (int p = 0; p < kPorts; ++p) {
            s.place(lblPort[size_t(ch)][size_t(p)], FsDialogLayout::PortLabel(p, mapping));
            s.place(optPort[size_t(ch)][size_t(p)], FsDialogLayout::PortOption(p, mapping));
        }
    }
    s.place(vfgDatas, w.settingsGrid);
    // The count shows up to two digits; in a larger font it widens to the
    // left, keeping its distance to OK.
    modLayout::TwipRect count = w.spaceCount;
    const double need =
        s.twips(lblSpaceCount->fontMetrics().horizontalAdvance(QStringLiteral("(Left space 00)")) +
                2 * lblSpaceCount->frameWidth() + 2);
    // Moving the left edge by the same amount as the width grows keeps the right edge fixed. With
    // a width of 1200 and a need of 1500 twips, left drops by 300 and the label still ends where
    // it did.
    if (need > count.width) {
        count.left -= need - count.width;
        count.width = need;
    }
    s.place(lblSpaceCount, count);
    // The list buttons' two lines in the application font.
    const FsDialogLayout::ListColumn stations = FsDialogLayout::Lists(true, growth),
                                     users = FsDialogLayout::Lists(false, growth);
    // Of the lists' widgets, the four buttons are the ones placed again with the font's growth;
    // the captions and grids keep the places buildLists gave them.
    s.place(cmdStationExport, stations.exportButton);
    s.place(cmdStationImport, stations.importButton);
    s.place(cmdUserExport, users.exportButton);
    s.place(cmdUserImport, users.importButton);
    s.place(cmdOK, w.ok);
    s.place(cmdCancel, w.cancel);
}

// Creates a frame for each of the six channels with a label and an option per port. The order of
// the two name tables is the port order, so an entry's position must match the port number used by
// the instrument.
void frmFsDialog::buildMapping(QWidget *tab)
{
    const TwipScale s(this);
    static const char *const optNames[kPorts] = {"optR1", "optR2", "optR3", "optF1",
                                                 "optF2", "optF3", "optCAT"};
    static const char *const lblNames[kPorts] = {"lblR1", "lblR2", "lblR3", "lblF1",
                                                 "lblF2", "lblF3", "lblCAT"};
    for (int ch = 0; ch < 6; ++ch) {
        auto *frame = new QGroupBox(QStringLiteral("CH%1").arg(ch + 1), tab);
        frame->setObjectName(Indexed("fraCH", ch));
        s.place(frame, FsDialogLayout::ChannelFrame(ch));
        fraCH[size_t(ch)] = frame;
        m_portGroups[size_t(ch)] = new QButtonGroup(frame);
        for (int p = 0; p < kPorts; ++p) {
            auto *label = new QLabel(frame);
            label->setObjectName(Indexed(lblNames[p], ch));
            label->setAlignment(Qt::AlignCenter);
            s.place(label, FsDialogLayout::PortLabel(p));
            auto *option = new QRadioButton(frame);
            option->setObjectName(Indexed(optNames[p], ch));
            s.place(option, FsDialogLayout::PortOption(p));
            // The port number is the button's id, so checkedId gives the port directly when the
            // dialog is read back.
            m_portGroups[size_t(ch)]->addButton(option, p);
            lblPort[size_t(ch)][size_t(p)] = label;
            optPort[size_t(ch)][size_t(p)] = option;
        }
    }
}

// Builds both name lists from the same code and wires them. Each handler captures its own grid, so
// later steps need not ask which list raised the signal.
void frmFsDialog::buildLists(QWidget *tab)
{
    const TwipScale s(this);
    const auto caption = [&](const char *name, int number, const modLayout::TwipRect &r) {
        auto *l = new QLabel(text(number), tab);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        s.place(l, r);
        return l;
    };
    const FsDialogLayout::ListColumn stations = FsDialogLayout::Lists(true),
                                     users = FsDialogLayout::Lists(false);
    LblStation = caption("LblStation", kStationList, stations.caption);
    lblUser = caption("lblUser", kUserList, users.caption);
    const auto button = [&](const char *name, int number, const modLayout::TwipRect &r) {
        auto *b = new WrapButton(tab);
        b->setText(text(number));
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        s.place(b, r);
        return b;
    };
    cmdStationExport = button("cmdStationExport", 8039, stations.exportButton);
    cmdStationImport = button("cmdStationImport", 8040, stations.importButton);
    cmdUserExport = button("cmdUserExport", 8039, users.exportButton);
    cmdUserImport = button("cmdUserImport", 8040, users.importButton);
    connect(cmdStationExport, &QPushButton::clicked, this, [this] { ExportList(List::Station); });
    connect(cmdStationImport, &QPushButton::clicked, this, [this] { ImportList(List::Station); });
    connect(cmdUserExport, &QPushButton::clicked, this, [this] { ExportList(List::User); });
    connect(cmdUserImport, &QPushButton::clicked, this, [this] { ImportList(List::User); });

    for (List list : {List::Station, List::User}) {
        auto *grid = new VsGrid(tab);
        grid->setObjectName(list == List::Station ? QStringLiteral("vfgStation") : QStringLiteral("vfgUser"));
        s.place(grid, (list == List::Station ? stations : users).grid);
        // The delegate serves column 1 alone, so the counter is called with that fixed column. The
        // grid is its parent and deletes it.
        grid->setItemDelegateForColumn(1, new NameDelegate(
                                              list, [this](const QString &t) { spaceCountOf(t, 1); }, grid));
        // Recolours the row after each finished edit, so that a corrected name loses its red mark
        // and no longer blocks export or OK.
        connect(grid, &VsGrid::AfterEdit, this, [this, grid](int row, int) { markName(grid, row); });
        connect(grid, &VsGrid::RowColChange, this,
                [this, grid](int row, int col) { spaceCountOf(grid->TextMatrix(row, col), col); });
        (list == List::Station ? vfgStation : vfgUser) = grid;
    }
    // The counter speaks of the grid that has the focus (its cell editor
    // included): empty once neither has it.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const auto within = [](const VsGrid *grid, const QWidget *w) {
            return w && (w == grid || grid->isAncestorOf(w));
        };
        // Clearing comes before showing. When the focus goes straight from one list to the other,
        // both loops act, and in the reverse order the new count would be wiped at once. A move
        // between a grid and its own cell editor counts as staying inside and changes nothing.
        for (VsGrid *grid : {vfgStation, vfgUser})
            if (within(grid, old) && !within(grid, now))
                lblSpaceCount->clear();
        for (VsGrid *grid : {vfgStation, vfgUser})
            if (within(grid, now) && !within(grid, old))
                ShowLeftSpace(grid);
    });
}

// Writes one row per detail setting at the row number the setting itself carries, taking the
// values from the copy. ReadSettingsGrid later turns the same cells back into codes.
void frmFsDialog::FillSettingsGrid()
{
    vfgDatas->Clear();
    vfgDatas->setCols(3);
    vfgDatas->setRows(24);
    for (const auto &row : DetailSettingsRules::Rows())
        SetSettingsRow(row.row, text(row.captionText), row.get(m_copy), row.choices);
}

// Column 0 holds the caption, column 1 the value as text, and column 2 the choices joined by a
// bar, so choices A and B become "A|B". Row 0 is kept for the header and a row past the end is
// skipped; with 24 rows that leaves 1 to 23.
void frmFsDialog::SetSettingsRow(int row, const QString &caption, qint32 value, const QStringList &choices)
{
    if (row < 1 || row >= vfgDatas->Rows())
        return;
    vfgDatas->setTextMatrix(row, 0, caption);
    vfgDatas->setTextMatrix(row, 1, DetailSettingsRules::CellText(choices, value));
    vfgDatas->setTextMatrix(row, 2, choices.join(QLatin1Char('|')));
}

// An empty result means the cell's text matches no code, and the caller then keeps the setting's
// present value.
std::optional<qint32> frmFsDialog::GridTextToCode(const DetailSettingsRules::SettingRow &row) const
{
    return DetailSettingsRules::CodeOf(row, vfgDatas->TextMatrix(row.row, 1));
}

void frmFsDialog::fillNameList(VsGrid *grid, List list)
{
    grid->Clear();
    grid->setCols(2);
    grid->setRows(NameListRules::kEntries);
    // With no header row, grid row k is list entry k. Filling, import, export and reading back all
    // rely on this, while the fixed first column shows the number as k + 1.
    grid->setFixedRows(0);
    grid->setFixedCols(1);
    grid->setColWidth(0, 400);
    for (int k = 0; k < NameListRules::kEntries; ++k) {
        grid->setTextMatrix(k, 0, QString::number(k + 1));
        grid->setTextMatrix(k, 1, list == List::Station ? m_copy.StationList(k) : m_copy.UserList(k));
    }
    grid->setEditable(true);
    // The name column takes the rest of the grid, wider where a name needs it.
    grid->FitColumnsToTexts();
}

void frmFsDialog::FillNameLists()
{
    fillNameList(vfgStation, List::Station);
    fillNameList(vfgUser, List::User);
}

VsGrid *frmFsDialog::gridOf(List list) const
{
    return list == List::Station ? vfgStation : vfgUser;
}

QString frmFsDialog::listCaption(List list) const
{
    return text(list == List::Station ? kStationList : kUserList);
}

void frmFsDialog::markName(VsGrid *grid, int row)
{
    // One judgement for both lists, whole names: a name longer than 16
    // characters is red however it got there.
    grid->setCellBackColor(row, 1, NameListRules::IsValidEntry(grid->TextMatrix(row, 1)) ? kValid : kInvalid);
}

// Judges by the colours markName left, not by the names themselves. A cell without a background
// colour passes, so code that changes a name must call markName for its row afterwards.
bool frmFsDialog::checkList(const VsGrid *grid) const
{
    for (int k = 0; k < NameListRules::kEntries; ++k) {
        const auto back = grid->gridModel()->Style(k, 1).back;
        if (back && *back == kInvalid)
            return false;
    }
    return true;
}

void frmFsDialog::ShowLeftSpace(const VsGrid *grid)
{
    spaceCountOf(grid->TextMatrix(grid->Row(), grid->Col()), grid->Col());
}

// Column 1 holds the names; for another column, such as the row numbers, the counter is emptied.
void frmFsDialog::spaceCountOf(const QString &name, int col)
{
    lblSpaceCount->setText(col == 1 ? NameListRules::LeftSpaceText(name) : QString());
}

// Writes all entries of the list as shown in the grid, edits not yet confirmed with OK included. A
// list with a red name is refused before a file is asked for.
void frmFsDialog::ExportList(List list)
{
    if (!checkList(gridOf(list))) {
        MsgBox::Show(this, modMain::LoadResText(kImproperData, {listCaption(list)}), text(kTitle),
                     QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    FileDialog::SaveRequest request;
    request.filter = kListFilter;
    request.filterIndex = 2;
    const QString fileName =
        list == List::Station ? QStringLiteral("Station.csv") : QStringLiteral("User.csv");
    // The first proposal is the bare file name; after that the folder of the last file chosen is
    // kept. Following an import from C:/data/User.csv, a station export proposes
    // C:/data/Station.csv. Both lists, and import as well as export, share this memory.
    request.proposedPath =
        m_lastFile.isEmpty() ? fileName : QFileInfo(m_lastFile).absolutePath() + QLatin1Char('/') + fileName;
    const QString path = FileDialog::GetSaveFileName(this, request);
    if (path.isEmpty())
        return;
    m_lastFile = path;
    QStringList names;
    for (int k = 0; k < NameListRules::kEntries; ++k)
        names << gridOf(list)->TextMatrix(k, 1);
    QString error;
    // Must be asked before the write, since afterwards a file at the path no longer tells whether
    // one stood there earlier. The failure text takes it into account.
    const bool earlierFile = QFileInfo::exists(path);
    if (!AtomicFile::Write(path, NameListRules::ExportBytes(names, listSeparator()), &error)) {
        MsgBox::Show(this, ExportFailure::Text(path, error, earlierFile), text(kTitle), QMessageBox::Ok,
                     QMessageBox::Critical);
        return;
    }
    MsgBox::Show(this, QStringLiteral("Export Complete"), QApplication::applicationName());
}

// Replaces names from the top of the list with those read from a file. With three names read, rows
// 0 to 2 change and the rest keep their text.
void frmFsDialog::ImportList(List list)
{
    FileDialog::SaveRequest request;
    request.filter = kListFilter;
    request.filterIndex = 2;
    request.proposedPath = m_lastFile;
    const QString path = FileDialog::GetOpenFileName(this, request);
    if (path.isEmpty())
        return;
    m_lastFile = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox::Show(this, modMain::LoadResText(kFileUnread, {SystemWords::OfFile(file)}), text(kTitle),
                     QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    // Every line read takes its row as the file gives it (the keyboard's
    // capitals are not forced on it); a name either list refuses is marked
    // red, and the list can be neither exported nor confirmed until the
    // operator corrects it. Every name of the grid is judged again, the ones
    // the file left alone too.
    const NameListRules::Import result = NameListRules::ReadImport(file, listSeparator());
    VsGrid *grid = gridOf(list);
    for (int k = 0; k < result.names.size(); ++k) {
        grid->setTextMatrix(k, 1, result.names[k]);
        // The copy is updated together with the grid, so ReadSettingsGrid finds the two equal for
        // these rows unless the operator edits them further. The instrument itself is not touched
        // before OK.
        if (list == List::Station)
            m_copy.setStationList(k, result.names[k]);
        else
            m_copy.setUserList(k, result.names[k]);
    }
    for (int k = 0; k < NameListRules::kEntries; ++k)
        markName(grid, k);
    grid->FitColumnsToTexts();
    // A read that failed part way keeps the lines read before it, and says so.
    if (!result.error.isEmpty())
        MsgBox::Show(this, modMain::LoadResText(kFileUnread, {result.error}), text(kTitle), QMessageBox::Ok,
                     QMessageBox::Critical);
}

// Carries the widgets' state into the copy. Each setter is called for a value that really differs,
// so untouched settings raise no change and are not handed on by OK.
void frmFsDialog::ReadSettingsGrid()
{
    for (const auto &row : DetailSettingsRules::Rows()) {
        const auto code = GridTextToCode(row);
        if (code && *code != row.get(m_copy))
            row.set(m_copy, *code);
    }
    for (int ch = 0; ch < 6; ++ch) {
        // Is -1 when no option of the channel is checked, which the test below turns into no
        // change.
        const int port = m_portGroups[size_t(ch)]->checkedId();
        if (port >= 0 && port != m_copy.ChPort(ch))
            m_copy.setChPort(ch, qint16(port));
    }
    for (int k = 0; k < NameListRules::kEntries; ++k) {
        if (m_copy.StationList(k) != vfgStation->TextMatrix(k, 1))
            m_copy.setStationList(k, vfgStation->TextMatrix(k, 1));
        if (m_copy.UserList(k) != vfgUser->TextMatrix(k, 1))
            m_copy.setUserList(k, vfgUser->TextMatrix(k, 1));
    }
}

// Both lists are checked before anything is read, station names first. A refusal names the list at
// fault and returns with the dialog still open and the edits in place.
void frmFsDialog::PressOK()
{
    for (List list : {List::Station, List::User}) {
        if (!checkList(gridOf(list))) {
            MsgBox::Show(this, modMain::LoadResText(kImproperData, {listCaption(list)}), text(kTitle),
                         QMessageBox::Ok, QMessageBox::Critical);
            return;
        }
    }
    ReadSettingsGrid();
    // The flagged copy writes just the changed settings, so it must follow ReadSettingsGrid, which
    // raises the changes, and precede accept, after which the caller may use the instrument.
    CopySettings(m_instrument, m_copy, true);
    accept();
}

// Serves both directions: the whole instrument is assigned when the dialog opens, and the changed
// settings alone go back on OK.
void frmFsDialog::CopySettings(clsInstrument &destination, const clsInstrument &source, bool onlyFlagged)
{
    if (onlyFlagged)
        DetailSettingsRules::CopyChanged(destination, source);
    else
        destination = source;
}
