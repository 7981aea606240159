// At the design font (9 pt) the running main window at its first-start size
// keeps the layout's figures wherever the captions in force fit them: the
// instruments frame a quarter of its panel wide around the design's centre
// frame, and the data view's commands in the top row at 240 with the table
// from 612, H - 1317 high. In English every caption fits; in Japanese the
// frame and the commands may give way only to a caption that does not fit.
// With MORVEX_SHOTS set to a folder the panels are saved there as pictures.

#include "support/LocaleRuns.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/StoreImageSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/PanelKit.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/navigator/LogNavigator.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Language = modMain::TextLanguage;

void shootNinePoints(QWidget &window, Language language, const QString &name)
{
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (shots.isEmpty() || !QDir().mkpath(shots))
        return;
    window.grab().save(QDir(shots).filePath(
        QStringLiteral("ninepoint-%1-%2.png").arg(language == Language::Japanese ? "jp" : "en", name)));
}

class NinePointFigures : public ::testing::TestWithParam<Language> {};

MORVEX_LOCALE_RUNS(NinePointFigures, Japanese);

TEST_P(NinePointFigures, InstrumentsFrameAndBrowseCommandsAtTheLayoutsFigures)
{
    const Language language = GetParam();
    mainwindowtest::WindowScope scope{language};
    const mainwindowtest::AnsweredBoxes boxes;
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready); // a first start: the smallest window
    ASSERT_EQ(m.cmdInst[0]->font().pointSize(), 9);
    ASSERT_TRUE(
        storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), storeimage::image({})));
    m.show();
    QApplication::processEvents();

    // The instruments frame: its labels fit the design's centre frame.
    m.SelectMenuPanel(mainwindowtest::kMenuInstrument);
    QApplication::processEvents();
    InstrumentPanel &inst = *m.instrumentPanel();
    const TwipScale s(&inst);
    const double W = s.twips(inst.width());
    int widest = 0;
    for (const QLabel *label : inst.lblInst)
        if (!label->isHidden())
            widest = std::max(widest, label->sizeHint().width());
    if (language == Language::English) {
        ASSERT_LE(widest, s.px(2415)) << "an English label needs more than the design's centre";
    }
    if (widest <= s.px(2415)) {
        EXPECT_NEAR(inst.fraInst->width(), s.px(0.25 * W), 1);
        EXPECT_EQ(inst.fraInstCeneter->width(), s.px(2415));
    }
    shootNinePoints(m, language, QStringLiteral("instruments"));

    // The data view's table: the commands stay in the top row while the
    // row's last caption ends before Print.
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();
    mainwindowtest::openFirstLogOf(m, u'I');
    QApplication::processEvents();
    BrowsePanel &browse = *m.browsePanel();
    ASSERT_TRUE(browse.vfgBrowse->isVisible());
    const double H = s.twips(browse.height());
    const int captionEnd =
        browse.chkOutline->x() + TwipScale(&browse).px(PanelKit::BoxCaptionNeed(browse.chkOutline, s));
    if (language == Language::English) {
        ASSERT_LE(captionEnd, browse.cmdBrowse[0]->x()) << "\"Condensed\" reaches Print";
    }
    if (captionEnd <= browse.cmdBrowse[0]->x()) {
        EXPECT_EQ(browse.cmdBrowse[0]->y(), s.px(240));
        EXPECT_EQ(browse.cmdBrowse[4]->y(), s.px(240));
        EXPECT_EQ(browse.vfgBrowse->y(), s.px(612));
        EXPECT_NEAR(browse.vfgBrowse->height(), s.px(H - 1317), 1);
    }
    // Whatever the language, "Condensed" never runs under Print.
    EXPECT_TRUE(captionEnd <= browse.cmdBrowse[0]->x() ||
                browse.cmdBrowse[0]->y() >= browse.chkOutline->geometry().bottom());
    shootNinePoints(m, language, QStringLiteral("browse"));
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, NinePointFigures,
                         ::testing::Values(Language::English, Language::Japanese),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return std::string(info.param == Language::Japanese ? "JP" : "EN");
                         });

} // namespace
