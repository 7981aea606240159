// The caption of the alarm mark in the trend search window's graph, whose
// CH4 line zigzags along the plot's bottom where the caption stands, at the
// window's first-start size and at 1600 x 1000, at the 9 and the 12 pt
// program font, in English and in Japanese: it is shown; its letters are
// drawn near black and at least 7 pixels tall, measured on the window's own
// picture; and no curve crosses it. With MORVEX_SHOTS set to a folder, the
// window is saved there as a picture.
#include "graph/CaptionInkJudge.h"
#include "graph/RedrawnGraph.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modSettings.h"
#include "FirstIntervalTrend.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

using Language = modMain::TextLanguage;

class AlarmMarkCaption : public ::testing::TestWithParam<std::tuple<Language, int, bool>> {
protected:
    void SetUp() override
    {
        user.emplace(language());
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        // CH4 (slot 0) zigzags between 0 and 12 %LEL from sample to sample:
        // its line fills the plot's bottom, where the alarm's caption stands.
        const QByteArray image = sixgas::image(true, [](int k) {
            return std::array<quint16, 6>{quint16(k % 2 ? 12 : 0), 209, quint16(5 + k % 11), 20, 3, 40};
        });
        ASSERT_TRUE(storeimage::storeImage(scope.file(QStringLiteral("MORVEX.DAT")), image));
        ASSERT_NO_FATAL_FAILURE(trendsearchtest::requestFirstIntervalTrend(request));
        request.summaryShown = false;
        request.tableChosen = false;
        request.graphChosen = true;
    }
    void TearDown() override { user.reset(); }

    Language language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    bool firstStart() const { return std::get<2>(GetParam()); }
    std::string tag() const
    {
        return std::string(language() == Language::Japanese ? "ja" : "en") + "-" + std::to_string(points()) +
               "pt-" + (firstStart() ? "first-start" : "1600x1000");
    }

    TrendDataScope scope;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::optional<UserScope> user;
    TrendSearchRequest request;
    TrendSearchKeep keep;
};

MORVEX_LOCALE_RUNS(AlarmMarkCaption, JapaneseAndSecondFont);

TEST_P(AlarmMarkCaption, ReadableAndClearOfTheCurves)
{
    const modSettings::FontSetting saved = modSettings::AppFont;
    modSettings::AppFont = {QApplication::font().family(), float(points()), false, false, false};
    frmIntermittence w(keep);
    w.setModelName(request.modelName);
    w.setUnitIR(-10131);
    w.setUnitCAT(-10132);
    w.Form_Load(request, firstStart() ? QSize(1, 1) : QSize(1600, 1000));
    w.show();
    QApplication::processEvents();
    modSettings::AppFont = saved;
    ASSERT_TRUE(w.LoadFailure().isEmpty()) << w.LoadFailure().toStdString();
    ASSERT_TRUE(w.qtzGraph->isVisible());
    ASSERT_TRUE(w.chkBrowse[7]->isChecked()); // events shown

    uclQtzGraph &graph = *w.qtzGraph;
    graph.Refresh();
    QApplication::processEvents();
    const QImage shown = graph.Picture().convertToFormat(QImage::Format_RGB32);
    // The graph drawn again from its data at its picture's size, recording
    // where the mark's caption went.
    captionink::RedrawnGraph redrawn =
        captionink::redrawGraph(graph, shown, QImage::Format_ARGB32_Premultiplied);
    ASSERT_TRUE(redrawn.drawn) << tag();
    const qtzgraph::GraphData &d = redrawn.data;
    const QImage &again = redrawn.picture;
    const std::vector<RecordedMark> &marks = redrawn.marks;
    const double unit = redrawn.unit;
    ASSERT_TRUE(again.convertToFormat(QImage::Format_RGB32) == shown) << tag() << ": not the picture shown";
    ASSERT_EQ(marks.size(), 1u) << tag();
    const RecordedMark &alarm = marks.front();
    // The mark's text, which the event search tells from the event words.
    ASSERT_EQ(alarm.text, QStringLiteral("Alarm")) << tag() << ": caption left out";

    // The caption's ink on the picture, from the font's own pixels, with the
    // pixel around it.
    captionink::InkOfTexts inks(again.logicalDpiX());
    const QPoint at = QPointF(alarm.textTopLeft.x() / unit, alarm.textTopLeft.y() / unit).toPoint();
    const captionink::PixelBox ink = inks.of(alarm.text, alarm.font).moved(at.x(), at.y());
    ASSERT_FALSE(ink.empty());
    const QRect box = QRect(QPoint(ink.left, ink.top), QPoint(ink.right, ink.bottom)).adjusted(-1, -1, 1, 1);
    ASSERT_TRUE(shown.rect().contains(box)) << tag();
    const QRgb back = qtzgraph::ToQColor(graph.BackColor()).rgb();
    // The caption alone where it was drawn: a pixel of the picture that the
    // caption leaves in the back colour and that is not is another's ink.
    QImage alone(shown.size(), QImage::Format_RGB32);
    alone.setDotsPerMeterX(shown.dotsPerMeterX());
    alone.setDotsPerMeterY(shown.dotsPerMeterY());
    alone.fill(back);
    {
        QPainter p(&alone);
        p.setFont(alarm.font);
        p.setPen(qtzgraph::ToQColor(alarm.color));
        p.drawText(QPointF(at) + QPointF(0, QFontMetricsF(alarm.font, &alone).ascent()), alarm.text);
    }
    int top = box.bottom(), bottom = box.top(), dark = 0, coloured = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = shown.pixel(x, y);
            if (c == back)
                continue;
            if (alone.pixel(x, y) == back)
                ++coloured;
            if (qGray(c) < 96) {
                ++dark;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_EQ(coloured, 0) << tag() << ": a curve crosses the alarm's caption at " << box.left() << ","
                           << box.top();
    EXPECT_GE(bottom - top + 1, 7) << tag() << ": letters " << bottom - top + 1 << " pixels tall";
    EXPECT_GE(dark, 20) << tag() << ": too few dark pixels";
    // The line does run there: beside the caption, the columns under it hold
    // the CH4 colour.
    int curve = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = std::max(0, box.left() - 30); x < box.left() - 1; ++x)
            if (qtzgraph::FromQColor(QColor(shown.pixel(x, y))) == d.series(0).color)
                ++curve;
    EXPECT_GT(curve, 0) << tag() << ": no CH4 line beside the caption";

    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        w.grab().save(QDir(folder).filePath(QStringLiteral("alarm-mark-%1.png").arg(QString::fromStdString(tag()))));
        shown.copy(box.adjusted(-60, -40, 60, 6))
            .scaled(box.width() * 4 + 480, box.height() * 4 + 184)
            .save(QDir(folder).filePath(QStringLiteral("alarm-mark-crop-%1.png").arg(QString::fromStdString(tag()))));
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, AlarmMarkCaption,
                         ::testing::Combine(::testing::Values(Language::English, Language::Japanese),
                                            ::testing::Values(9, 12), ::testing::Bool()));

} // namespace
