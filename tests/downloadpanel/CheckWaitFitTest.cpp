// The wait for the check of the log database, over the main window:
// - the wait's window shows each text it is given whole, at every change:
//   opened on the check's progress, then told that another program holds
//   the file (a long path, with a name wider than the window), then the
//   progress again, for each text of a wait, at 9 and 12 pt, on a 1024 x 600
//   screen, in English under C.UTF-8 and in Japanese under ja_JP.UTF-8. What
//   the label draws is recorded as it paints (every text, and what its own
//   rectangle lets through of it) and the window is looked for inside the
//   work area;
// - the information box keeps one line for the wait, in its place, while
//   other lines (port errors) come between its changes.
// With MORVEX_SHOTS set to a folder the window is saved there at each step.
#include "StoreWaitSetup.h"
#include "download/DownloadRoad.h"
#include "shared/AppGlobals.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/LineSink.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/CheckWaitShown.h"
#include "support/DrawnTexts.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/SimLinkSupport.h"
#include "support/SmallScreens.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char *kFitScreenRun = "MORVEX_CHECK_WAIT_FIT_RUN";

// One state of the stood-in check: pages done of kFitSteps, or another
// program holding the file.
struct FitStep {
    int done;
    bool heldElsewhere;
};
constexpr int kFitSteps = 4;

void applyFitStep(const FitStep &step)
{
    DatabaseCheckWait::SetHeldElsewhere(step.heldElsewhere);
    if (!step.heldElsewhere)
        LogDatabase::ReportHoldProgress(step.done, kFitSteps);
}

// Steps the stood-in check through `steps` while a wait runs in `run`,
// calling `seen` with the window once it shows each step's words (`words`);
// the writes are let go after the last. False when the window stopped
// following (the wait then let go after a long while, to fail rather than
// hang).
bool followSteps(const QString &db, const std::vector<FitStep> &steps,
                 const std::function<QString(const FitStep &)> &words,
                 const std::function<void(QWidget *, size_t)> &seen, const std::function<void()> &run)
{
    LogDatabase::HoldWrites(db, QStringLiteral("held"));
    applyFitStep(steps.front());
    size_t shown = 0;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        QWidget *w = CheckWaitShown();
        if (!w || shown == steps.size())
            return;
        const auto *label = w->findChild<QLabel *>(QStringLiteral("lblCheckWait"));
        if (!label) {
            ADD_FAILURE() << "the wait's window has no label";
            LogDatabase::ReleaseWrites();
            return;
        }
        if (label->text() != words(steps[shown]))
            return;
        seen(w, shown);
        if (++shown == steps.size()) {
            LogDatabase::ReleaseWrites();
            return;
        }
        applyFitStep(steps[shown]);
    });
    look.start();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { LogDatabase::ReleaseWrites(); });
    guard.start(60000);
    run();
    guard.stop();
    look.stop();
    LogDatabase::ReleaseWrites();
    DatabaseCheckWait::SetHeldElsewhere(false);
    return shown == steps.size();
}

// What is wrong with the label's text as the label paints it: a text its
// rectangle cuts or hides, or text missing from what it draws.
QStringList labelTextProblems(QLabel &label)
{
    drawntexts::Recorder recorder(label);
    label.render(&recorder);
    const QRectF room = label.contentsRect();
    QStringList problems;
    QString drawn;
    for (const drawntexts::Drawn &d : recorder.texts()) {
        drawn += d.text;
        if (d.shown != d.box || !room.contains(d.box))
            problems << QStringLiteral("\"%1\" drawn at %2,%3 %4x%5, the label's room %6x%7")
                            .arg(d.text)
                            .arg(d.box.x())
                            .arg(d.box.y())
                            .arg(d.box.width())
                            .arg(d.box.height())
                            .arg(room.width())
                            .arg(room.height());
    }
    const auto bare = [](QString s) {
        s.remove(QRegularExpression(QStringLiteral("\\s")));
        return s;
    };
    if (bare(drawn) != bare(label.text()))
        problems << QStringLiteral("drew \"%1\" of \"%2\"").arg(drawn, label.text());
    return problems;
}

class CheckWaitFitOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!smallscreens::inRun(kFitScreenRun))
            GTEST_SKIP() << "run in a process of its own by CheckWaitFitScreens.OnSmallScreens";
    }
};

} // namespace

TEST_F(CheckWaitFitOnScreen, EachTextWholeAfterEachChange)
{
    const bool japanese = QLocale::system().language() == QLocale::Japanese;
    const LanguageScope texts(japanese ? modMain::TextLanguage::Japanese : modMain::TextLanguage::English);
    // A data folder as an operator names one, the file's name wider than
    // the window with no blank where a line could break.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("MORVEX Data/North Site Instruments/2026"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString db =
        QDir(folder).filePath(QStringLiteral("MORVEX_logger_database_of_the_north_site_instruments_kept_"
                                             "since_the_first_calibration_round_of_the_year.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(db));
    const QString savedPath = AppGlobals::DatabasePath;
    AppGlobals::DatabasePath = db;
    const QRect area = smallscreens::workArea();
    const std::vector<FitStep> steps = {{1, false}, {0, true}, {2, false}, {0, true}, {3, false}};
    for (const int points : {9, 12}) {
        modSettings::AppFont.Size = float(points);
        frmMain m;
        m.show();
        for (const DatabaseCheckWait::TextTwin &text : DatabaseCheckWait::kWaitTexts) {
            const std::string what = smallscreens::runName() + ", " + std::to_string(points) + " pt, text " +
                                     std::to_string(text.text);
            const auto words = [&](const FitStep &s) {
                return s.heldElsewhere
                           ? modMain::LoadResText(text.twin, {db})
                           : modMain::LoadResText(text.text, {QString::number(s.done * 100 / kFitSteps)});
            };
            const bool followed = followSteps(
                db, steps, words,
                [&](QWidget *w, size_t step) {
                    const std::string at = what + ", step " + std::to_string(step);
                    auto *label = w->findChild<QLabel *>(QStringLiteral("lblCheckWait"));
                    const QStringList problems = labelTextProblems(*label);
                    EXPECT_TRUE(problems.isEmpty())
                        << at << ": " << problems.join(QLatin1Char('\n')).toStdString();
                    EXPECT_TRUE(QRect(QPoint(), w->size()).contains(label->geometry()))
                        << at << ": the label passes the window";
                    const QRect outer = w->frameGeometry();
                    EXPECT_TRUE(area.contains(outer))
                        << at << ": window " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                        << outer.height() << " outside the work area";
                    smallscreens::shot(*w, QStringLiteral("checkwait-fit-%1-%2pt-%3-%4")
                                               .arg(japanese ? QStringLiteral("JP") : QStringLiteral("EN"))
                                               .arg(points)
                                               .arg(text.text)
                                               .arg(step));
                },
                [&] { CheckWaitWindow::Wait(&m, m.WaitHost(), db, text.text); });
            EXPECT_TRUE(followed) << what << ": the window stopped following the check";
        }
    }
    AppGlobals::DatabasePath = savedPath;
}

MORVEX_ON_SCREENS(CheckWaitFitScreens, kFitScreenRun, "CheckWaitFitOnScreen.*", 1,
                  (std::vector<smallscreens::Screen>{{QSize(1024, 600), QPoint(0, 0)}}))

MORVEX_NO_LOCALE_RUNS(CheckWaitOneLine, "reads the information box's lines in each language, not how a text "
                                        "is drawn");

// Port errors said while a store waits for the check: the wait keeps its
// one line, where it was first said, in the words of the latest state.
TEST(CheckWaitOneLine, LinesBetweenTheChangesLeaveOneWaitLine)
{
    InEachLanguageWithStoreWait([&](StoreWaitSetup &setup) {
        const QString &db = setup.db, &image = setup.image;
        frmMain &m = setup.m;
        DownloadRoad::Hooks &hooks = setup.hooks;
        // 0 %, then a port error after each change but the last, the file
        // held by another program between.
        const std::vector<FitStep> steps = {{0, false}, {1, false}, {2, false}, {0, true}, {3, false}};
        const auto words = [&db](const FitStep &s) {
            return s.heldElsewhere ? modMain::LoadResText(20261, {db})
                                   : modMain::LoadResText(DownloadRoad::kStoreWaitsForCheckText,
                                                          {QString::number(s.done * 100 / kFitSteps)});
        };
        QStringList between;
        DownloadRoad::ImportResult r;
        const bool followed = followSteps(
            db, steps, words,
            [&](QWidget *, size_t step) {
                if (step + 1 == steps.size())
                    return;
                between << QStringLiteral("Port error %1").arg(step);
                hooks.Info(between.back(), Severity::Failure);
            },
            [&] { r = DownloadRoad::ImportImage(image, image, nullptr, hooks); });
        ASSERT_TRUE(followed) << "the window stopped following the check";
        EXPECT_TRUE(r.ok()) << r.store.databaseError.toStdString();

        const QStringList lines = m.rtbLog->Lines();
        const std::string all = lines.join(QLatin1Char('\n')).toStdString();
        QStringList waitLines;
        for (const QString &line : lines)
            for (const FitStep &s : steps)
                if (line == words(s))
                    waitLines << line;
        waitLines.removeDuplicates();
        ASSERT_EQ(waitLines.join(QLatin1Char('\n')).toStdString(), words(steps.back()).toStdString()) << all;
        // Where it was first said: before the lines that came after it.
        const qsizetype wait = lines.indexOf(waitLines.front());
        qsizetype last = wait;
        for (const QString &b : std::as_const(between)) {
            const qsizetype at = lines.indexOf(b);
            EXPECT_GT(at, last) << b.toStdString() << "\n" << all;
            last = at;
        }
        EXPECT_EQ(lines.count(waitLines.front()), 1) << all;
        EXPECT_TRUE(lines.contains(modMain::LoadResText(DownloadRoad::kCheckAnsweredText))) << all;
    });
}
