// A store that waits for the check of the log database after the start, in
// the main window: the wait window and the information line say the same
// thing at every step, from one state taken at one moment: the check's
// progress as it moves (the bar at the percent the texts say), and, while
// another program holds the file, that it does and which file (the bar then
// busy, since nothing is checked). The check is stood in for by the test,
// which steps its progress once the window shows the step before.
#include "StoreWaitSetup.h"
#include "download/DownloadRoad.h"
#include "shared/AppGlobals.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/CheckWaitShown.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/SimLinkSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of the stood-in check: pages done of kCheckSteps, or another
// program holding the file.
struct CheckStep {
    int done;
    bool heldElsewhere;
};
constexpr int kCheckSteps = 8;

// What the window and the line showed at one step.
struct Shown {
    QString label, line;
    int bar, barMaximum;
};

} // namespace

MORVEX_NO_LOCALE_RUNS(CheckWaitLine, "compares the wait window's text and bar with the information line in "
                                     "each language, not how a text is drawn");

TEST(CheckWaitLine, TheWindowAndTheLineFollowTheCheckTogether)
{
    const std::vector<CheckStep> steps = {{0, false}, {0, true},  {1, false}, {2, false}, {3, false},
                                          {0, true},  {5, false}, {7, false}, {8, false}};
    InEachLanguageWithStoreWait([&](StoreWaitSetup &setup) {
        const QString &db = setup.db, &image = setup.image;
        frmMain &m = setup.m;
        DownloadRoad::Hooks &hooks = setup.hooks;

        // What each step is said as, from the texts themselves.
        auto expected = [&db](const CheckStep &step) {
            return step.heldElsewhere
                       ? modMain::LoadResText(20261, {db})
                       : modMain::LoadResText(20240, {QString::number(step.done * 100 / kCheckSteps)});
        };
        auto apply = [](const CheckStep &step) {
            if (step.heldElsewhere) {
                DatabaseCheckWait::SetHeldElsewhere(true);
            } else {
                DatabaseCheckWait::SetHeldElsewhere(false);
                LogDatabase::ReportHoldProgress(step.done, kCheckSteps);
            }
        };
        LogDatabase::HoldWrites(db, QStringLiteral("held"));
        apply(steps.front());
        std::vector<Shown> shown;
        QTimer look;
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, &look, [&] {
            QWidget *w = CheckWaitShown();
            if (!w)
                return;
            const auto *label = w->findChild<QLabel *>(QStringLiteral("lblCheckWait"));
            const auto *bar = w->findChild<QProgressBar *>(QStringLiteral("barCheckWait"));
            ASSERT_NE(label, nullptr);
            ASSERT_NE(bar, nullptr);
            // The wait looks at the check's state from time to time: a step
            // counts once the window shows it.
            if (label->text() != expected(steps[shown.size()]))
                return;
            const QStringList lines = m.rtbLog->Lines();
            shown.push_back({label->text(), lines.size() >= 2 ? lines[lines.size() - 2] : QString(),
                             bar->value(), bar->maximum()});
            if (shown.size() == steps.size()) {
                look.stop();
                LogDatabase::ReleaseWrites();
                return;
            }
            apply(steps[shown.size()]);
        });
        look.start();
        // A wait that never showed a step would never end: let go after a
        // long while, so as to fail rather than hang.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { LogDatabase::ReleaseWrites(); });
        guard.start(60000);
        const DownloadRoad::ImportResult r = DownloadRoad::ImportImage(image, image, nullptr, hooks);
        guard.stop();
        look.stop();
        LogDatabase::ReleaseWrites();
        DatabaseCheckWait::SetHeldElsewhere(false);

        EXPECT_TRUE(r.ok()) << r.store.databaseError.toStdString();
        ASSERT_EQ(shown.size(), steps.size()) << "the window stopped following the check";
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Shown &s = shown[i];
            EXPECT_EQ(s.line, s.label) << "the line said " << s.line.toStdString();
            if (steps[i].heldElsewhere) {
                EXPECT_EQ(s.barMaximum, 0) << "a bar of progress while nothing is checked";
            } else {
                EXPECT_EQ(s.barMaximum, 100);
                EXPECT_EQ(s.bar, steps[i].done * 100 / kCheckSteps);
            }
        }
        // One line followed the wait: each step said in its place.
        const QStringList lines = m.rtbLog->Lines();
        int waitLines = 0;
        for (const CheckStep &step : steps)
            waitLines = std::max<int>(waitLines, int(lines.count(expected(step))));
        EXPECT_LE(waitLines, 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.contains(modMain::LoadResText(DownloadRoad::kCheckAnsweredText)))
            << lines.join(QLatin1Char('\n')).toStdString();
    });
}
