#pragma once
// Opening a stored log in the running main window the way the operator does:
// the data panel, the log folder, the first log of its list, Detail.

#include "records/LogNodeKey.h"
#include "support/MainWindowSupport.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/navigator/LogNavigator.h"
#include "ui/shell/frmMain.h"

#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace mainwindowtest {

// Picks the first log of the folder with the letter and presses Detail.
inline void openFirstLogOf(frmMain &m, QChar letter)
{
    m.SelectMenuPanel(kMenuData);
    DataPanel &panel = *m.dataPanel();
    LogNavigator &nav = panel.navigator();
    QTreeWidgetItem *node = nullptr;
    for (int i = 0; i < nav.tree().count() && !node; ++i)
        if (LogNodeKey::Letter(nav.tree().node(i).key) == letter)
            node = nav.treeItem(nav.tree().node(i).key);
    ASSERT_NE(node, nullptr) << QString(letter).toStdString();
    panel.tvwLog->scrollToItem(node);
    click(panel.tvwLog->viewport(), panel.tvwLog->visualItemRect(node).center());
    ASSERT_GT(panel.lvwLog->topLevelItemCount(), 0);
    QTreeWidgetItem *item = panel.lvwLog->topLevelItem(0);
    click(panel.lvwLog->viewport(), panel.lvwLog->visualItemRect(item).center());
    panel.cmdDetail->click();
}

// The data panel with its log tree built afresh from the database (logs
// stored since it was last shown), then the first log of the folder with
// the letter opened with Detail.
inline void openFirstStoredLogOf(frmMain &m, QChar letter)
{
    m.SelectMenuPanel(kMenuData);
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();
    openFirstLogOf(m, letter);
}

} // namespace mainwindowtest
