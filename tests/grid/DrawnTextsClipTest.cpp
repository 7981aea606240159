// The text recorder the window checks read keeps to the clip: a text the
// painter's clip hides wholly is not drawn, one it cuts is kept with the part
// that shows (a text of several scripts, drawn as one run per script, stays
// one text however the clip cuts it), and a render of part of a widget keeps
// only what that part shows.

#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

namespace {

// Draws its texts each on its own line, under a clip that ends at kClipRight.
class ClippedTextsWidget : public QWidget {
public:
    static constexpr int kClipRight = 120;
    struct Line {
        QString text;
        int x;
    };
    explicit ClippedTextsWidget(QList<Line> lines) : m_lines(std::move(lines)) { resize(400, 30 * 6); }
    int baseline(int line) const { return 20 + 30 * line; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.translate(5, 0); // the clip and the texts in the painter's own coordinates
        painter.setClipRect(QRect(-5, 0, kClipRight, height()));
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            painter.drawText(QPointF(m_lines[i].x - 5, baseline(int(i))), m_lines[i].text);
    }

private:
    QList<Line> m_lines;
};

std::optional<drawntexts::Drawn> keptText(const QList<drawntexts::Drawn> &texts, const QString &text)
{
    for (const drawntexts::Drawn &d : texts)
        if (d.text == text)
            return d;
    return std::nullopt;
}

MORVEX_LOCALE_RUNS(DrawnTextsClip, Japanese);

TEST(DrawnTextsClip, ATextIsKeptToTheClipItIsDrawnIn)
{
    const QString inside = QStringLiteral("Alarm"), outside = QStringLiteral("Warning"),
                  cut = QStringLiteral("Calibration History");
    // Kanji then katakana, one run each: the first hidden by the clip.
    const QString scripts = QStringLiteral("日付バンプテスト");
    const int cutAt = ClippedTextsWidget::kClipRight - 40;
    const int hidden = int(std::ceil(QFontMetricsF(QApplication::font()).horizontalAdvance(scripts.left(2))));
    ClippedTextsWidget w(
        {{inside, 10}, {outside, ClippedTextsWidget::kClipRight + 10}, {cut, cutAt}, {scripts, -hidden - 1}});
    const double width = QFontMetricsF(w.font()).horizontalAdvance(cut);
    ASSERT_GT(cutAt + width, ClippedTextsWidget::kClipRight + 10);

    drawntexts::Recorder recorder(w);
    w.render(&recorder);
    const QList<drawntexts::Drawn> &texts = recorder.texts();
    EXPECT_FALSE(keptText(texts, outside)) << "drawn wholly outside the clip";

    const auto whole = keptText(texts, inside);
    ASSERT_TRUE(whole);
    EXPECT_NEAR(whole->at.x(), 10, 0.5);
    EXPECT_NEAR(whole->at.y(), w.baseline(0), 0.5);
    EXPECT_EQ(whole->shown, whole->box);

    const auto part = keptText(texts, cut);
    ASSERT_TRUE(part);
    EXPECT_NEAR(part->box.left(), cutAt, 0.5);
    EXPECT_NEAR(part->box.width(), width, 1);
    EXPECT_NEAR(part->shown.left(), cutAt, 0.5);
    EXPECT_NEAR(part->shown.right(), ClippedTextsWidget::kClipRight, 0.5) << "cut where the clip ends";

    const auto runs = keptText(texts, scripts);
    ASSERT_TRUE(runs) << "the runs of one text kept as one";
    EXPECT_NEAR(runs->box.left(), -hidden - 1, 0.5);
    EXPECT_NEAR(runs->shown.left(), 0, 0.5) << "shown from where the clip starts";

    // A render of the widget's left part: what the rest shows is not drawn.
    drawntexts::Recorder leftPart(w);
    w.render(&leftPart, QPoint(), QRegion(0, 0, cutAt - 10, w.height()));
    EXPECT_TRUE(keptText(leftPart.texts(), inside));
    EXPECT_FALSE(keptText(leftPart.texts(), cut));
    EXPECT_TRUE(keptText(leftPart.texts(), scripts));
}

} // namespace
