#pragma once
// The window of a wait for the check of the log database after the start
// (CheckWaitWindow), once it shows; null before.

#include "ui/shell/CheckWaitWindow.h"

#include <QApplication>
#include <QWidget>

inline QWidget *CheckWaitShown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(CheckWaitWindow::kObjectName) && w->isVisible())
            return w;
    return nullptr;
}
