// The history panel's boards at work: filling in the chosen layout, the
// print buttons, the right-click Delete with the program password.

#include "ui/panels/history/HistoryPanel.h"

#include "shared/AppGlobals.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "ui/dialogs/frmPassword.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/history/HistoryPanelHost.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/modLayout.h"

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using HistoryBoard::Kind;

bool HistoryPanelHost::AskPassword()
{
    return frmPassword::Ask(nullptr);
}

namespace {
// "The calibration history of serial number ~1 could not be deleted:~c~2",
// and the bump test's.
constexpr int kCalibrationDeleteFailed = 22502;
constexpr int kBumpDeleteFailed = 23502;
// A row's deletion asked for while the check of the database after the start
// has not answered: "The log database is being checked for damage (~1%
// done): the deletion follows once the check has answered."; "Nothing was
// deleted: the check found a problem in the log database ~1, and the program
// goes on without it."
constexpr int kRowDeletionWaitsText = 20241;
constexpr int kRowNotDeletedLetGoText = 20249;
// "Nothing was deleted: another operation is under way. Delete again when it
// has finished."
constexpr int kRowNotDeletedBusyText = 20260;

int boardIndex(Kind kind)
{
    return kind == Kind::Calibration ? 0 : 1;
}
} // namespace

void HistoryPanel::connectBoards()
{
    mnuHistDels = new QMenu(QStringLiteral("HistoryDeletes"), this);
    mnuHistDel = mnuHistDels->addAction(QStringLiteral("Delete"));
    mnuBumpHistDels = new QMenu(QStringLiteral("BumpHistoryDeletes"), this);
    mnuBumpHistDel = mnuBumpHistDels->addAction(QStringLiteral("Delete"));
    for (int k = 0; k < 3; ++k) {
        // A click, never a selection from code, chooses a layout: the
        // window's defaults at start-up fill nothing.
        connect(optHistory[k], &QRadioButton::clicked, this,
                [this, k] { chooseLayout(Kind::Calibration, k); });
        connect(optBumpHistory[k], &QRadioButton::clicked, this, [this, k] { chooseLayout(Kind::Bump, k); });
    }
    connect(cmdLastCal, &QPushButton::clicked, this, [this] {
        if (vfgHistory->Rows() > 0)
            m_host.PrintBoard(4, *vfgHistory);
    });
    connect(cmdLastBump, &QPushButton::clicked, this, [this] {
        if (vfgBumpHistory->Rows() > 0)
            m_host.PrintBoard(12, *vfgBumpHistory);
    });
    for (VsGrid *grid : {vfgHistory, vfgBumpHistory}) {
        const Kind kind = grid == vfgHistory ? Kind::Calibration : Kind::Bump;
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, kind](const QPoint &pos) { offerDelete(kind, pos); });
    }
    connect(mnuHistDel, &QAction::triggered, this, [this] { deleteCurrentRow(Kind::Calibration); });
    connect(mnuBumpHistDel, &QAction::triggered, this, [this] { deleteCurrentRow(Kind::Bump); });
}

void HistoryPanel::ShowCalHistory()
{
    fillBoard(Kind::Calibration);
}
void HistoryPanel::ShowBumpHistory()
{
    fillBoard(Kind::Bump);
}

void HistoryPanel::fillBoard(Kind kind)
{
    const bool cal = kind == Kind::Calibration;
    const auto &options = cal ? optHistory : optBumpHistory;
    VsGrid *grid = cal ? vfgHistory : vfgBumpHistory;
    int layout = -1;
    for (int k = 0; k < 3 && layout < 0; ++k)
        if (options[k]->isChecked())
            layout = k;
    if (layout >= 0) {
        HistoryBoard::Table table =
            HistoryBoard::Load(AppGlobals::DatabasePath, kind, HistoryBoard::Layout(layout), OaDate::now(),
                               modSettings::DueLimitDays);
        m_rowKeys[size_t(boardIndex(kind))] = table.rowKeys;
        const QString message = table.message, title = table.messageTitle;
        HistoryBoard::Apply(std::move(table), *grid);
        if (!message.isEmpty())
            MsgBox::Show(this, message, title, QMessageBox::Ok, QMessageBox::Critical);
    }
    grid->viewport()->update();
    const TwipScale s(this);
    PanelKit::SetColumnWidths(grid, modLayout::HistoryColumnWidths(grid->Cols(), s.twips(grid->width())));
}

void HistoryPanel::chooseLayout(Kind kind, int index)
{
    fillBoard(kind);
    (kind == Kind::Calibration ? cmdLastCal : cmdLastBump)->setEnabled(index != 2);
}

// The row under the mouse becomes the current row first, so Delete acts on
// the instrument the operator pointed at; only a row that names an
// instrument offers it, and the record layout none.
void HistoryPanel::offerDelete(Kind kind, const QPoint &pos)
{
    const bool cal = kind == Kind::Calibration;
    VsGrid *grid = cal ? vfgHistory : vfgBumpHistory;
    if ((cal ? optHistory : optBumpHistory)[2]->isChecked())
        return;
    const QModelIndex at = grid->indexAt(pos);
    if (!at.isValid())
        return;
    const int row = grid->gridModel()->toGridRow(at.row());
    const QVector<qint64> &keys = m_rowKeys[size_t(boardIndex(kind))];
    if (row < 1 || row > keys.size() || keys[row - 1] == 0)
        return;
    grid->setCurrentCell(row, at.column());
    (cal ? mnuHistDels : mnuBumpHistDels)->popup(grid->viewport()->mapToGlobal(pos));
}

void HistoryPanel::deleteCurrentRow(Kind kind)
{
    const bool cal = kind == Kind::Calibration;
    VsGrid *grid = cal ? vfgHistory : vfgBumpHistory;
    const int row = grid->Row();
    const QVector<qint64> &keys = m_rowKeys[size_t(boardIndex(kind))];
    if (row < 1 || row > keys.size() || keys[row - 1] == 0)
        return;
    const qint64 key = keys[row - 1];
    // The deletion holds the program from its password to its end, as any
    // operation does: no automatic run (whose information read rewrites
    // these rows), store or other deletion starts inside it, and none that
    // holds it now is cut into. The row is the one named when asked.
    LinkHold::Scope hold(&m_host.OperationHold(), LinkHold::Use::Deletion);
    if (!hold.Taken()) {
        MsgBox::Show(this, modMain::LoadResText(kRowNotDeletedBusyText),
                     modMain::LoadResText(cal ? 5358 : 5383), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    if (!m_host.AskPassword())
        return;
    const QString serial = grid->TextMatrix(row, 1);
    const auto answer = MsgBox::Show(this, modMain::LoadResText(cal ? 5357 : 5382, serial),
                                     modMain::LoadResText(cal ? 5358 : 5383),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Information);
    if (answer != QMessageBox::Yes)
        return;
    // Asked while the check of the database after the start has not
    // answered: the deletion waits for it; a database the program let go of
    // meanwhile is not written to.
    const QString path = AppGlobals::DatabasePath;
    switch (CheckWaitWindow::Wait(this, m_host.WaitHost(), path, kRowDeletionWaitsText)) {
    case DatabaseCheckWait::Outcome::Free:
        break;
    case DatabaseCheckWait::Outcome::LetGo:
        MsgBox::Show(this, DatabaseCheckWait::LetGoWords(kRowNotDeletedLetGoText, path),
                     modMain::LoadResText(cal ? 5358 : 5383), QMessageBox::Ok, QMessageBox::Warning);
        return;
    case DatabaseCheckWait::Outcome::Ending:
        return;
    }
    QString error;
    if (!HistoryBoard::DeleteInstrument(AppGlobals::DatabasePath, kind, key, &error)) {
        MsgBox::Show(this,
                     modMain::LoadResText(cal ? kCalibrationDeleteFailed : kBumpDeleteFailed,
                                          QVariantList{serial, error}),
                     modMain::LoadResText(cal ? 5358 : 5383), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    fillBoard(kind);
}
