// The sensor dialog of the combustible channel over the running main window,
// at the size of a first start and at 1600 x 1000, under both text tables:
// the dialog opens wide enough for all its tabs, every tab is opened with the
// mouse alone and every tab caption is whole; with captions wider than the
// screen the dialog stays on the screen and the bar's arrows reach every tab. With MORVEX_SHOTS set to a
// folder, each tab of the sensor dialog and the detail settings dialog's tabs are saved there.

#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"

#include "model/clsInstrument.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modSettings.h"
#include "ui/dialogs/frmFsDialog.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Language = modMain::TextLanguage;

struct Param {
    Language language;
    QSize size; // empty: the size of a first start
};

std::string name(const Param &p)
{
    return std::string(p.language == Language::Japanese ? "JP" : "EN") +
           (p.size.isEmpty() ? "_default" : "_1600x1000");
}

// The combustible channel in its three ranges, each with alarm points and a
// span gas, as the instrument reports them.
void combustibleChannel(clsInstrument &in)
{
    const struct {
        float full, step;
        qint16 decimals;
        const char *unit;
    } ranges[3] = {{5000, 5, 0, "ppm"}, {100, 1, 0, "%LEL"}, {5, 0.01f, 2, "vol%"}};
    for (int i = 0; i < 3; ++i) {
        const int slot = 6 + i;
        in.setGasEnabled(slot, kFlagTrue);
        in.setGasFullScale(slot, ranges[i].full);
        in.setGasDesit(slot, ranges[i].step);
        in.setGasPoint(slot, ranges[i].decimals);
        in.setGasUnit(slot, QString::fromLatin1(ranges[i].unit));
        in.setGasFullScale_l(slot, ranges[i].full);
        in.setGasDigit_l(slot, ranges[i].step);
        in.setGasPoint_l(slot, ranges[i].decimals);
        in.setGasUnit_l(slot, QString::fromLatin1(ranges[i].unit));
        in.setA7_Type(slot, 0);
        for (const auto set :
             {&clsInstrument::setA7_1st_Rng, &clsInstrument::setA7_2nd_Rng, &clsInstrument::setA7_Stel_Rng,
              &clsInstrument::setA7_Twa_Rng, &clsInstrument::setSA_HI_Rng, &clsInstrument::setSA_LO_Rng})
            (in.*set)(slot, QStringLiteral("H"));
        in.setA7_1st_Data(slot, QStringLiteral("      10"));
        in.setA7_2nd_Data(slot, QStringLiteral("      20"));
        in.setA7_Stel_Data(slot, QStringLiteral("********"));
        in.setA7_Twa_Data(slot, QStringLiteral("********"));
        in.setSA_HI_Data(slot, QStringLiteral("      50"));
        in.setSA_LO_Data(slot, QStringLiteral("********"));
        in.setS4_W_Range(slot, 1);
    }
    in.setgasName(6, QStringLiteral("METHANE"));
    in.setgasName3(6, QStringLiteral("CH4"));
    in.setL9GasSize(6, 1);
    in.setL9GasName(6, 0, QStringLiteral("METHANE"));
    in.setL9GasName(6, 1, QStringLiteral("PROPANE"));
    in.setLK(6, 0);
}

// The part of the tab bar that shows tabs: the bar less its scroll arrows.
QRect tabArea(QTabBar *bar)
{
    QRect area = bar->rect();
    for (QToolButton *arrow : bar->findChildren<QToolButton *>()) {
        if (!arrow->isVisible())
            continue;
        if (arrow->geometry().center().x() < bar->rect().center().x())
            area.setLeft(std::max(area.left(), arrow->geometry().right() + 1));
        else
            area.setRight(std::min(area.right(), arrow->geometry().left() - 1));
    }
    return area;
}

// Brings tab `index` into view with the scroll arrows where needed and clicks
// it, all with the mouse; false when the arrows could not bring it in.
bool clickTab(QTabBar *bar, int index)
{
    for (int attempt = 0; attempt < 2 * bar->count() + 2; ++attempt) {
        const QRect tab = bar->tabRect(index);
        const QRect area = tabArea(bar);
        if (area.contains(tab)) {
            mainwindowtest::click(bar, tab.center());
            return true;
        }
        // The style places the arrows (both at the right end, or one at
        // each end); the arrow each shows says which way it scrolls.
        const Qt::ArrowType way = tab.left() < area.left() ? Qt::LeftArrow : Qt::RightArrow;
        QToolButton *towards = nullptr;
        for (QToolButton *arrow : bar->findChildren<QToolButton *>())
            if (arrow->isVisible() && arrow->isEnabled() && arrow->arrowType() == way)
                towards = arrow;
        if (!towards)
            return false;
        mainwindowtest::click(towards, towards->rect().center());
        QApplication::processEvents();
    }
    return false;
}

class SensorTabsWindow : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        MsgBox::SetHandler([](const MsgBox::Request &) { return QMessageBox::Ok; });
    }
    void TearDown() override { MsgBox::SetHandler({}); }
    void shot(QWidget &w, const QString &what)
    {
        if (!shots.isEmpty() && QDir().mkpath(shots))
            w.grab().save(QDir(shots).filePath(QString::fromStdString(name(GetParam())) + QLatin1Char('-') +
                                               what + QStringLiteral(".png")));
    }

    mainwindowtest::WindowScope scope{GetParam().language};
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
};

MORVEX_LOCALE_RUNS(SensorTabsWindow, Japanese);

TEST_P(SensorTabsWindow, EveryTabOfTheCombustibleChannelOpensByMouse)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    m.show();
    if (!GetParam().size.isEmpty())
        m.resize(GetParam().size);
    QApplication::processEvents();

    clsInstrument in;
    combustibleChannel(in);
    frmSensor dialog(&m);
    dialog.setInstrument(&in);
    dialog.setGasIndex(6);
    dialog.Load();
    dialog.show();
    QApplication::processEvents();

    QTabBar *bar = dialog.tabControl1->tabBar();
    // The dialog widens to its tabs: all six lie inside the bar as it opens,
    // and no scroll arrow shows.
    ASSERT_EQ(bar->count(), 6);
    for (int t = 0; t < bar->count(); ++t)
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(t))) << bar->tabText(t).toStdString();
    for (QToolButton *arrow : bar->findChildren<QToolButton *>())
        EXPECT_FALSE(arrow->isVisible());
    int shown = 0;
    for (int t = bar->count() - 1; t >= 0; --t) {
        if (!bar->isTabVisible(t))
            continue;
        ++shown;
        SCOPED_TRACE(t);
        ASSERT_TRUE(clickTab(bar, t)) << bar->tabText(t).toStdString();
        QApplication::processEvents();
        EXPECT_EQ(dialog.tabControl1->currentIndex(), t) << bar->tabText(t).toStdString();
        // The caption is whole: the tab holds its text.
        EXPECT_GT(bar->tabRect(t).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(t)))
            << bar->tabText(t).toStdString();
        shot(dialog, QStringLiteral("sensor-ch6-tab%1").arg(t));
    }
    EXPECT_EQ(shown, 6);

    frmFsDialog detail(m.CurrentInstrument(), &m);
    detail.show();
    for (int tab : {detail.SSTab1->currentIndex(), 0}) {
        detail.SSTab1->setCurrentIndex(tab);
        QApplication::processEvents();
        shot(detail, QStringLiteral("detail-settings-tab%1").arg(tab));
    }
    detail.close();
    dialog.close();
    m.Unload();
}

// Captions wider than the screen before the dialog loads (the program's font
// at four times its size): the dialog stops growing at the screen's width,
// OK and Cancel stay on it, and the bar's arrows bring every tab into reach,
// the first as well as the last.
TEST(SensorTabsBeyondTheScreen, TheDialogStaysOnTheScreenAndTheArrowsBringEveryTabIntoReach)
{
    const mainwindowtest::WindowScope scope(Language::English);
    const float savedSize = modSettings::AppFont.Size;
    modSettings::AppFont.Size = 36;
    clsInstrument in;
    combustibleChannel(in);
    frmSensor dialog;
    dialog.setInstrument(&in);
    dialog.setGasIndex(6);
    dialog.Load();
    modSettings::AppFont.Size = savedSize;
    dialog.show();
    QApplication::processEvents();

    const QRect screen = dialog.screen()->availableGeometry();
    QTabBar *bar = dialog.tabControl1->tabBar();
    ASSERT_GT(bar->sizeHint().width(), screen.width()) << "the captions must be wider than the screen";
    EXPECT_LE(dialog.width(), screen.width());
    for (QWidget *button :
         {static_cast<QWidget *>(dialog.OKButton), static_cast<QWidget *>(dialog.CancelButton)})
        EXPECT_TRUE(dialog.rect().contains(button->geometry())) << button->objectName().toStdString();
    EXPECT_TRUE(dialog.rect().contains(dialog.tabControl1->geometry()));
    for (int t : {5, 0, 4, 1, 3, 2}) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(clickTab(bar, t));
        QApplication::processEvents();
        EXPECT_EQ(dialog.tabControl1->currentIndex(), t);
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, SensorTabsWindow,
                         ::testing::Values(Param{Language::English, {}}, Param{Language::Japanese, {}},
                                           Param{Language::English, {1600, 1000}},
                                           Param{Language::Japanese, {1600, 1000}}),
                         [](const ::testing::TestParamInfo<Param> &i) { return name(i.param); });

} // namespace
