#pragma once
// Opening a stored log in the running main window the way the operator does:
// the data panel, the log folder, the first log of its list, Detail.

#include "records/LogNodeKey.h"
#include "support/MainWindowSupport.h"
#include "support/StoreImageSupport.h"
#include "support/WindowManager.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/navigator/LogNavigator.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QString>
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

// The main window loaded at its first-start size in the language of the
// test's scope, its font at the points given, the image stored and the
// first log of the folder with the letter open in the graph view, the
// summary hidden; unloaded at the end.
class TrendGraphWindow {
public:
    // savedSize: the outer size in twips the settings file holds (the window
    // opens there, as on a later start), else the first-start size.
    TrendGraphWindow(WindowScope &scope, int points, QChar letter, const QByteArray &image,
                     QSize savedSize = QSize())
    {
        EXPECT_TRUE(WriteFontSetting(scope.dir, points, !savedSize.isValid()));
        if (savedSize.isValid()) {
            QFile ini(scope.dir.filePath(QStringLiteral("MORVEX.ini")));
            EXPECT_TRUE(ini.open(QIODevice::Append));
            ini.write(QStringLiteral("Execute Count\t5\r\nSize Values\t0\t%1\t%2\r\n")
                          .arg(savedSize.width())
                          .arg(savedSize.height())
                          .toUtf8());
        }
        EXPECT_EQ(m.Load(), frmMain::LoadResult::Ready);
        EXPECT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), image));
        m.show();
        // Framed, placed and activated (under a window manager, later).
        windowmanager::settle();
        openFirstStoredLogOf(m, letter);
        EXPECT_EQ(m.VisiblePanel(), frmMain::PanelBrowse);
        browse().optBrowse[1]->click();
        windowmanager::settle();
        EXPECT_TRUE(browse().vfgSummary->isHidden());
    }
    ~TrendGraphWindow() { m.Unload(); }
    TrendGraphWindow(const TrendGraphWindow &) = delete;
    TrendGraphWindow &operator=(const TrendGraphWindow &) = delete;
    BrowsePanel &browse() { return *m.browsePanel(); }
    // The Summary command: the summary shown or hidden.
    void summary()
    {
        browse().cmdBrowse[3]->click();
        windowmanager::settle();
    }
    frmMain m;
};

} // namespace mainwindowtest
