#pragma once
// What the tests of a grid's place through the changes of its window share:
// where a grid stands, a column's width dragged by the mouse as the operator
// drags it, and the window's changes as a desktop makes them (under a window
// manager asked of the manager, and seen done in the state it declares).

#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SmallScreens.h"
#include "support/WindowManager.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace gridplace {

inline constexpr const char *kPlaceRun = "MORVEX_GRID_PLACE_RUN";

// Where a grid stands: the rows in view and both its bars.
struct Place {
    int top = -1, bottom = -1, down = -1, sideways = -1;
    bool operator==(const Place &) const = default;
};

inline Place placeOf(const VsGrid &g)
{
    return {g.TopRow(), g.BottomRow(), g.verticalScrollBar()->value(), g.horizontalScrollBar()->value()};
}

inline std::string told(const Place &p)
{
    return "rows " + std::to_string(p.top) + "-" + std::to_string(p.bottom) + ", down " +
           std::to_string(p.down) + ", sideways " + std::to_string(p.sideways);
}

// The events handled, and under a window manager all it was asked done.
inline void settle()
{
    QApplication::processEvents();
    windowmanager::settle();
    QApplication::processEvents();
}

// The first alarm trend stored opened in the main window's data view, its
// table shown with the summary over it.
inline BrowsePanel &openAlarmTableWithSummary(frmMain &m)
{
    mainwindowtest::openFirstStoredLogOf(m, u'A');
    BrowsePanel &browse = *m.browsePanel();
    if (!browse.optBrowse[0]->isChecked())
        browse.optBrowse[0]->click();
    if (browse.vfgSummary->isHidden())
        browse.cmdBrowse[3]->click(); // Summary
    settle();
    return browse;
}

// The fixed columns' own view of a grid that keeps them in view (null
// where it has none).
inline QTableView *fixedColsView(const VsGrid &g)
{
    return g.findChild<QTableView *>(QStringLiteral("fixedCols"), Qt::FindDirectChildrenOnly);
}

// The fixed columns drawn over the body stand at the body's rows: their
// view scrolled down as far as the body is.
inline void expectFixedColsAtBody(const VsGrid &g, const std::string &after)
{
    const QTableView *view = fixedColsView(g);
    if (!view || view->isHidden())
        return;
    EXPECT_EQ(view->verticalScrollBar()->value(), g.verticalScrollBar()->value())
        << after << ": the fixed columns' view stands at another row than the body";
    EXPECT_EQ(view->rowAt(0), g.rowAt(0)) << after << ": the fixed columns show other rows than the body";
}

// A grid scrolled sideways has a bar to scroll it back: its own, or, for
// a summary that follows a table (`lead`), the table's, the two at the
// same offset.
inline void expectScrolledWithABar(const VsGrid &g, const VsGrid *lead, const std::string &when)
{
    const QScrollBar &bar = *g.horizontalScrollBar();
    if (bar.value() <= bar.minimum() || bar.isVisible())
        return;
    ASSERT_NE(lead, nullptr) << when << ": scrolled sideways " << bar.value() << " px with no bar";
    EXPECT_TRUE(lead->horizontalScrollBar()->isVisible())
        << when << ": scrolled sideways " << bar.value() << " px, and neither it nor its table has a bar";
    EXPECT_EQ(g.horizontalHeader()->offset(), lead->horizontalHeader()->offset())
        << when << ": scrolled sideways with no bar, away from its table";
}

// A drag of the right edge of a column by `by` pixels (less: narrower), a
// press, a move and a release of the left button on the grid's header as
// the operator gives them. The column's width after it.
inline int dragColumnEdge(VsGrid &g, int col, int by)
{
    QHeaderView &header = *g.horizontalHeader();
    QWidget &over = *header.viewport();
    const int y = header.height() / 2;
    const int edge = header.sectionViewportPosition(col) + header.sectionSize(col) - 1;
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPointF at(x, y);
        QMouseEvent e(type, at, over.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(&over, &e);
    };
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(QEvent::MouseMove, edge + by / 2, Qt::LeftButton);
    send(QEvent::MouseMove, edge + by, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + by, Qt::NoButton);
    QApplication::processEvents();
    return g.columnWidth(col);
}

// Whether the window is maximised: as the window manager declares it where
// one keeps states, else as the toolkit has it.
inline bool maximised(const QWidget &w)
{
    const auto declared = windowmanager::declaredState(w);
    return declared ? declared->testFlag(Qt::WindowMaximized) : w.isMaximized();
}

inline bool minimised(const QWidget &w)
{
    const auto declared = windowmanager::declaredState(w);
    return declared ? declared->testFlag(Qt::WindowMinimized) : w.isMinimized();
}

// The window maximised (or restored) as a desktop's pager or title bar
// asks it: of the window manager where one keeps states, else by the
// program. False (and a failure) where it did not come to that state.
inline bool maximise(QWidget &w, bool on)
{
    if (!windowmanager::askState(w, on, true, true)) {
        if (on)
            w.showMaximized();
        else
            w.showNormal();
    }
    settle();
    EXPECT_EQ(maximised(w), on) << (on ? "not maximised" : "not restored from the maximised state");
    return maximised(w) == on;
}

// The window minimised, then restored and active again. False where it
// was not minimised: a failure, but for a window that stands over another
// (a modal dialog), which a manager may keep with it (fluxbox does).
inline bool minimiseAndRestore(QWidget &w)
{
    w.showMinimized();
    settle();
    if (!minimised(w)) {
        EXPECT_TRUE(w.isModal() && windowmanager::Present()) << "not minimised";
        w.showNormal();
        settle();
        return false;
    }
    w.showNormal();
    w.activateWindow();
    settle();
    EXPECT_FALSE(minimised(w)) << "not restored from the minimised state";
    return !minimised(w);
}

} // namespace gridplace

// The tests run in the processes GridPlaceScreens starts, one a screen and
// locale, with the main window in the language of the locale.
class GridPlaceKept : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!smallscreens::inRun(gridplace::kPlaceRun))
            GTEST_SKIP() << "run in a process of its own by GridPlaceScreens.OnSmallScreens";
    }
    static modMain::TextLanguage language()
    {
        return QLocale::system().language() == QLocale::Japanese ? modMain::TextLanguage::Japanese
                                                                 : modMain::TextLanguage::English;
    }
    mainwindowtest::WindowScope scope{language()};
    mainwindowtest::AnsweredBoxes boxes;
};
