#pragma once
// A host for a data panel built without the main window, for tests and
// benchmarks that fill and look at it: it asks nothing (no password, every
// question answered No), so nothing is ever deleted, and it holds its own
// operation record and records an end asked of it.

#include "support/RecordedEnd.h"
#include "ui/panels/navigator/LogNavigatorHost.h"
#include "ui/shell/LinkHold.h"

#include <QMessageBox>
#include <QString>

class QuietNavigatorHost : public LogNavigatorHost {
public:
    bool AskPassword() override { return false; }
    QMessageBox::StandardButton Ask(const QString &, const QString &, QMessageBox::StandardButtons,
                                    QMessageBox::Icon) override
    {
        return QMessageBox::No;
    }
    LinkHold &OperationHold() override { return hold; }
    CheckWaitHost &WaitHost() override { return end; }
    LinkHold hold;
    RecordedEnd end;
};
