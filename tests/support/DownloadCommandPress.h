#pragma once
// The download panel's commands pressed on the running main window, for the
// window tests that need their work done (the instrument on the cradle read,
// its logs downloaded) before what they check.

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "support/LinkTestSupport.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/frmMain.h"

#include <QLatin1Char>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace mainwindowtest {

// Presses the download panel's command `index` (0 Complete Download, 1
// Instrument Information, 2 Log Data, ...) and waits for what the caller
// relies on: the command's end, the link free again, with `done` true. A
// press runs the command in the window's event loop and returns once it has
// ended, but it may start nothing (the command says it sent nothing while
// the link is still busy with the connection's handling or held by another
// operation) or end without its result, and a loaded machine makes that
// likelier. The command is pressed again once the link is free, until `done`
// holds or `ms` have passed; the information box then tells what each press
// came to.
inline ::testing::AssertionResult PressUntil(frmMain &m, int index, const std::function<bool()> &done,
                                             int ms = 20000)
{
    QPushButton *const command = m.downloadPanel()->cmdDown[size_t(index)];
    int presses = 1;
    command->click();
    const bool ended = linktest::waitUntil(
        [&] {
            if (LinkHold::Held(m.Hold()) || m.uclZN5840->Busy())
                return false;
            if (done())
                return true;
            if (command->isEnabled()) {
                ++presses;
                command->click();
            }
            return false;
        },
        ms);
    if (ended)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the download panel's command " << index << " had not done its work after " << presses
           << " presses; the information box:\n"
           << m.rtbLog->Lines().join(QLatin1Char('\n')).toStdString();
}

// Instrument Information, until the instrument is read.
inline ::testing::AssertionResult ReadInstrument(frmMain &m, int ms = 20000)
{
    return PressUntil(
        m, 1, [&m] { return m.CurrentInstrument().CommFlags() != 0; }, ms);
}

} // namespace mainwindowtest
