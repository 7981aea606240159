// The trend search window laid out at its least size (its minimum, frame
// included) and at 1600 x 1000 pixels, under both text tables, on an alarm
// trend of six gases with long captions, a combustible and a dual-range gas
// among them: in the graph view (with and without the summary) and the table
// view no two controls shown cover each other, every series box is at least
// as wide as its caption and everything stays inside the window. With
// MORVEX_SHOTS set to a folder each view is saved there as a picture.
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "FirstIntervalTrend.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/MainWindowSupport.h"
#include "support/RangeFrameCheck.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/PanelKit.h"
#include "ui/trendsearch/TrendSearchLayout.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

#include <optional>

#include <tuple>

namespace {

using Language = modMain::TextLanguage;

struct Shown {
    std::string name;
    QWidget *w;
};

class TrendSearchWindowLayout : public ::testing::TestWithParam<std::tuple<Language, bool>> {
protected:
    void SetUp() override
    {
        user.emplace(language());
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(storeimage::storeImage(scope.file(QStringLiteral("MORVEX.DAT")), sixgas::image()));
        ASSERT_NO_FATAL_FAILURE(trendsearchtest::requestFirstIntervalTrend(request));
        request.summaryShown = false;
        request.tableChosen = false;
        request.graphChosen = true;
    }
    void TearDown() override { user.reset(); }

    Language language() const { return std::get<0>(GetParam()); }
    bool minimum() const { return std::get<1>(GetParam()); }
    QString tag() const
    {
        return QString::fromLatin1(language() == Language::Japanese ? "jp" : "en") +
               (minimum() ? QStringLiteral("-min") : QStringLiteral("-1600x1000"));
    }

    void shot(QWidget &w, const QString &name)
    {
        const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        w.grab().save(QDir(folder).filePath(QStringLiteral("trendsearch-") + tag() + QLatin1Char('-') + name +
                                            QStringLiteral(".png")));
    }

    // Every control of the window that shows, by its name.
    static std::vector<Shown> shownControls(frmIntermittence &w)
    {
        std::vector<Shown> out;
        auto add = [&](QWidget *c) {
            if (c->isVisible())
                out.push_back({c->objectName().toStdString(), c});
        };
        for (QWidget *c : w.optBrowse)
            add(c);
        add(w.vfgSummary);
        add(w.vfgBrowse);
        add(w.qtzGraph);
        for (QWidget *c : w.chkBrowse)
            add(c);
        add(w.lblTitle);
        add(w.cmbBrowse);
        for (QWidget *c : w.cmdBrowse)
            add(c);
        add(w.fraUnit);
        add(w.fraIr);
        add(w.fraAlarmCAT);
        return out;
    }

    void checkView(frmIntermittence &w, const std::string &view)
    {
        const std::string what = tag().toStdString() + " " + view;
        QApplication::processEvents();
        ASSERT_TRUE(w.fraMenu->isVisible()) << what;
        // The frame stands wholly inside the window, its left edge included.
        const QRect menu = w.fraMenu->geometry();
        EXPECT_GE(menu.left(), 0) << what;
        EXPECT_LE(menu.right(), w.width() - 1) << what;
        EXPECT_LE(menu.bottom(), w.height() - 1) << what;
        // Its caption stands in from the left edge, where the border shows,
        // as the main window's frames do.
        QStyleOptionGroupBox frame;
        frame.initFrom(w.fraMenu);
        frame.text = w.fraMenu->title();
        frame.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        frame.lineWidth = 1;
        const QRect caption = w.fraMenu->style()->subControlRect(QStyle::CC_GroupBox, &frame,
                                                                 QStyle::SC_GroupBoxLabel, w.fraMenu);
        EXPECT_GE(caption.left(), 4) << what;

        const std::vector<Shown> shown = shownControls(w);
        const QRect inside = w.fraMenu->rect();
        for (size_t i = 0; i < shown.size(); ++i) {
            const QRect a = shown[i].w->geometry();
            EXPECT_TRUE(inside.contains(a)) << what << ": " << shown[i].name << " leaves the frame";
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(a.intersects(shown[j].w->geometry()))
                    << what << ": " << shown[i].name << " covers " << shown[j].name;
        }
        for (QCheckBox *b : w.chkBrowse) {
            if (b->isVisible()) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << what << ": " << b->objectName().toStdString()
                                                             << " cuts \"" << b->text().toStdString() << "\"";
            }
        }
        for (QRadioButton *o : w.optBrowse)
            EXPECT_GE(o->width(), o->sizeHint().width()) << what << ": " << o->objectName().toStdString();
        for (QGroupBox *f : {w.fraUnit, w.fraIr, w.fraAlarmCAT}) {
            if (f->isVisible()) {
                EXPECT_GE(f->width(), f->fontMetrics().horizontalAdvance(f->title()))
                    << what << ": " << f->objectName().toStdString();
            }
        }
    }

    TrendDataScope scope;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::optional<UserScope> user; // the Japanese cases under a Japanese locale
    // Loaded at the window size of the test and shown: the least (its
    // outer size, asked of a main window smaller still), or 1600 x 1000 as
    // the user drags it to (the screen is smaller: the window opened inside
    // it).
    void open(frmIntermittence &w)
    {
        w.setModelName(request.modelName);
        w.setUnitIR(-10131);
        w.setUnitCAT(-10132);
        w.Form_Load(request, QSize(1, 1));
        w.show();
        QApplication::processEvents();
        if (!minimum()) {
            w.resize(1600, 1000);
            QApplication::processEvents();
        }
    }

    TrendSearchRequest request;
    TrendSearchKeep keep;
};

MORVEX_LOCALE_RUNS(TrendSearchWindowLayout, Japanese);

TEST_P(TrendSearchWindowLayout, NothingShownCoversAnotherControl)
{
    frmIntermittence w(keep);
    open(w);
    ASSERT_TRUE(w.LoadFailure().isEmpty()) << w.LoadFailure().toStdString();
    const TwipScale s(&w);
    if (minimum()) {
        EXPECT_NEAR(s.twips(w.frameGeometry().width()), TrendSearchLayout::kMinWidth, 15);
        EXPECT_NEAR(s.twips(w.frameGeometry().height()), TrendSearchLayout::kMinHeight, 15);
    } else {
        EXPECT_EQ(w.size(), QSize(1600, 1000));
    }
    ASSERT_TRUE(w.qtzGraph->isVisible());
    // Every box and both kinds of range frame show: the narrow window must
    // find room for them.
    for (QCheckBox *b : w.chkBrowse)
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_TRUE(w.fraUnit->isVisible());
    EXPECT_TRUE(w.fraIr->isVisible());
    w.qtzGraph->Refresh();
    checkView(w, "graph");
    shot(w, QStringLiteral("graph"));
    // The bottom title gives the first sample's date in the reader's medium
    // form, whose year no reader takes for the day.
    const QString first = modMain::MediumDateText(w.qtzGraph->valueX(0)) +
                          w.qtzGraph->valueX(0).toDateTime().toString(QStringLiteral(" hh:mm:ss"));
    EXPECT_TRUE(w.qtzGraph->TitleBottom().contains(first)) << w.qtzGraph->TitleBottom().toStdString();

    w.cmdBrowse[3]->click(); // Summary
    ASSERT_TRUE(w.vfgSummary->isVisible());
    w.qtzGraph->Refresh();
    checkView(w, "graph with summary");
    shot(w, QStringLiteral("graph-summary"));

    w.optBrowse[0]->click(); // Table
    ASSERT_TRUE(w.vfgBrowse->isVisible());
    checkView(w, "table with summary");
    shot(w, QStringLiteral("table-summary"));
    w.cmdBrowse[3]->click();
    checkView(w, "table");
}

// A click on the option already chosen changes nothing: the graph stays
// with its boxes, zoom list and range frames, and the table's range frame
// stays hidden (the range options, which share the window's frame, never
// clear Graph).
TEST_P(TrendSearchWindowLayout, ASecondClickOnGraphKeepsTheGraph)
{
    frmIntermittence w(keep);
    open(w);
    ASSERT_TRUE(w.optBrowse[1]->isChecked());
    w.optHC[2]->click(); // vol%: a redraw from scratch would go back to ppm
    ASSERT_EQ(w.UnitCAT(), -10133);
    for (int i = 0; i < 2; ++i) {
        mainwindowtest::click(w.optBrowse[1], QPoint(6, w.optBrowse[1]->height() / 2)); // on its mark
        QApplication::processEvents();
        EXPECT_TRUE(w.optBrowse[1]->isChecked()) << i;
        EXPECT_FALSE(w.optBrowse[0]->isChecked()) << i;
    }
    EXPECT_EQ(w.UnitCAT(), -10133);
    EXPECT_TRUE(w.optHC[2]->isChecked());
    EXPECT_TRUE(w.qtzGraph->isVisible());
    EXPECT_TRUE(w.cmbBrowse->isVisible());
    EXPECT_TRUE(w.fraUnit->isVisible());
    EXPECT_TRUE(w.fraIr->isVisible());
    EXPECT_FALSE(w.fraAlarmCAT->isVisible());
    for (QCheckBox *b : w.chkBrowse)
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    w.qtzGraph->Refresh();
    checkView(w, "graph after a second click on Graph");
    shot(w, QStringLiteral("graph-second-click"));
}

// At a 12 pt application font the range frames and their options grow with
// their captions; nothing shown covers anything else.
TEST_P(TrendSearchWindowLayout, RangeFramesHoldTheirCaptionsAtTwelvePoints)
{
    const modSettings::FontSetting saved = modSettings::AppFont;
    modSettings::AppFont = {QApplication::font().family(), 12, false, false, false};
    frmIntermittence w(keep);
    open(w);
    modSettings::AppFont = saved;
    ASSERT_TRUE(w.fraUnit->isVisible());
    ASSERT_TRUE(w.fraIr->isVisible());
    w.qtzGraph->Refresh();
    checkView(w, "graph at 12 pt");
    for (QGroupBox *f : {w.fraUnit, w.fraIr})
        rangeframe::ExpectWhole(*f, tag().toStdString() + " 12 pt");
    shot(w, QStringLiteral("graph-12pt"));
    w.optBrowse[0]->click(); // Table
    ASSERT_TRUE(w.fraAlarmCAT->isVisible());
    checkView(w, "table at 12 pt");
    rangeframe::ExpectWhole(*w.fraAlarmCAT, tag().toStdString() + " 12 pt");
    shot(w, QStringLiteral("table-12pt"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, TrendSearchWindowLayout,
                         ::testing::Combine(::testing::Values(Language::English, Language::Japanese),
                                            ::testing::Bool()));

} // namespace
