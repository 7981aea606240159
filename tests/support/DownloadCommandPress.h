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

#include <QDeadlineTimer>
#include <QLatin1Char>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iostream>
#include <string>

namespace mainwindowtest {

// Presses the download panel's command `index` (0 Complete Download, 1
// Instrument Information, 2 Log Data, ...) and waits for what the caller
// relies on: the command's end, the link free again, with `done` true. A
// press waits for the instrument connected, the link free and the command
// enabled, as the user sees it; it runs the command in the window's event
// loop and returns once it has ended. A press may still end without its
// result for a reason the window gives in the information box (a read cut
// by a lost reply, the link taken by the connection's handling meanwhile):
// it is pressed again, and the count of presses is reported. A press that
// ended without its result and without a line saying why is what a user
// would see as a command that did nothing: it fails, naming the command.
inline ::testing::AssertionResult PressUntil(frmMain &m, int index, const std::function<bool()> &done,
                                             int ms = 20000)
{
    QPushButton *const command = m.downloadPanel()->cmdDown[size_t(index)];
    const auto named = [&] {
        return "the download panel's command " + std::to_string(index) + " (\"" +
               command->text().remove(QLatin1Char('&')).toStdString() + "\")";
    };
    const auto box = [&] { return m.rtbLog->Lines().join(QLatin1Char('\n')).toStdString(); };
    const auto linkFree = [&] { return !LinkHold::Held(m.Hold()) && !m.uclZN5840->Busy(); };
    QDeadlineTimer deadline(ms);
    const auto left = [&] { return int(std::max<qint64>(deadline.remainingTime(), 0)); };
    int presses = 0;
    QStringList why; // what the box said of each press that came to nothing
    for (;;) {
        if (!linktest::waitUntil(
                [&] { return m.uclZN5840->Connected() && linkFree() && command->isEnabled(); }, left()))
            return ::testing::AssertionFailure()
                   << named() << " was not ready to press (instrument connected, link free, command "
                   << "enabled) after " << presses << " presses; the information box:\n"
                   << box();
        const QStringList before = m.rtbLog->Lines();
        ++presses;
        command->click();
        const QStringList after = m.rtbLog->Lines();
        // The box's last line is the empty one after the last line break.
        const qsizetype from = after.size() >= before.size() ? before.size() - 1 : 0;
        QStringList lines = after.mid(std::max<qsizetype>(from, 0));
        lines.removeAll(QString());
        if (!linktest::waitUntil(linkFree, left()))
            return ::testing::AssertionFailure()
                   << named() << " had not ended after " << presses << " presses; the information box:\n"
                   << box();
        if (done()) {
            if (presses > 1)
                std::cout << named() << " needed " << presses << " presses:\n"
                          << why.join(QLatin1Char('\n')).toStdString() << std::endl;
            return ::testing::AssertionSuccess();
        }
        if (lines.isEmpty())
            return ::testing::AssertionFailure()
                   << named() << " ended without its result and without a line saying why (press " << presses
                   << "); the information box:\n"
                   << box();
        why << QStringLiteral("press %1: ").arg(presses) + lines.join(QStringLiteral(" / "));
    }
}

// Instrument Information, until the instrument is read.
inline ::testing::AssertionResult ReadInstrument(frmMain &m, int ms = 20000)
{
    return PressUntil(
        m, 1, [&m] { return m.CurrentInstrument().CommFlags() != 0; }, ms);
}

} // namespace mainwindowtest
