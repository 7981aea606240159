#pragma once
// A start of the program as the font dialog's window tests make it: the
// settings as a new process has them, then the main window's load; the
// settings panel shown.

#include "shared/modSettings.h"
#include "support/MainWindowSupport.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace settingspaneltest {

inline void Start(frmMain &m)
{
    modSettings::AppFont = {};
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    m.show();
    QApplication::processEvents();
    m.SelectMenuPanel(mainwindowtest::kMenuSet);
    QApplication::processEvents();
}

} // namespace settingspaneltest
