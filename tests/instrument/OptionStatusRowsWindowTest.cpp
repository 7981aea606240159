// The settings panel's status rows in the running main window, in both
// languages at 9 and 12 pt, at the first start's size, at the window's least
// width and at 1024 x 600, in every face a desktop of the language gives
// (DejaVu Sans, Noto Sans CJK JP, Droid Sans Fallback) and in the bitmap
// family Terminus where it is installed: every caption and
// every value of the rows lies inside the status frame, the frame inside the
// panel, and each caption and clock shows its text whole (its advance in the
// widget's font within the widget's room). And the font button, naming a
// font too long for it, cuts its caption at the end: what it draws starts
// as the font's name starts. Measured from the widgets' places and the
// texts' font metrics. With MORVEX_SHOTS set to a folder the panel is saved
// there as a picture.

#include "shared/modSettings.h"
#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Language = modMain::TextLanguage;
enum class Width { FirstStart, Least, Screen1024 };
// Language, points and the window's width.
using StatusRowsCase = std::tuple<Language, int, Width>;

class OptionStatusRows : public ::testing::TestWithParam<StatusRowsCase> {
protected:
    Language language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    Width size() const { return std::get<2>(GetParam()); }

    void checkInsideTheirFrameAndWhole(const QString &face);

    mainwindowtest::WindowScope scope{language()};
    mainwindowtest::AnsweredBoxes boxes;
};

MORVEX_LOCALE_RUNS(OptionStatusRows, JapaneseAndSecondFont);

// The widget's place in the frame's coordinates.
QRect inFrame(const QWidget *w, const QWidget *frame)
{
    return QRect(w->mapTo(frame, QPoint(0, 0)), w->size());
}

// The room a combo box gives its text: its edit field as the style draws it.
int comboTextRoom(const QComboBox *box)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.currentText = box->currentText();
    return box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box).width();
}

void shoot(QWidget &window, const std::string &what)
{
    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QString name = QString::fromStdString(what);
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    window.grab().save(QDir(folder).filePath(QStringLiteral("option-%1.png").arg(name)));
}

// The rows in the face named by the settings file: inside their frame and whole.
void OptionStatusRows::checkInsideTheirFrameAndWhole(const QString &face)
{
    ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points(), true, face));
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_EQ(m.cmdInst[0]->font().pointSize(), points());
    ASSERT_EQ(QFontInfo(m.cmdInst[0]->font()).family(), face);
    m.show();
    QApplication::processEvents();
    if (size() == Width::Least) {
        m.resize(m.minimumWidth(), m.height());
        QApplication::processEvents();
    } else if (size() == Width::Screen1024) {
        m.resize(1024, 600);
        QApplication::processEvents();
    }
    m.SelectMenuPanel(mainwindowtest::kMenuSet);
    OptionPanel &option = *m.optionPanel();
    // A wide date on both clocks.
    const QDateTime wide(QDate(2026, 12, 28), QTime(20, 58, 58));
    option.ShowClocks(wide, 0);
    option.lblOption[6]->setText(option.lblOption[5]->text());
    QApplication::processEvents();
    const std::string what = std::string(language() == Language::Japanese ? "jp " : "en ") +
                             std::to_string(points()) + " pt " + face.toStdString() + " " +
                             std::to_string(m.width()) + "x" + std::to_string(m.height());
    shoot(m, what);

    const QGroupBox *frame = option.fraOption[1];
    ASSERT_TRUE(frame->isVisible());
    // Inside the frame's border line (a pixel at each side).
    const int innerRight = frame->width() - 1;
    EXPECT_LE(inFrame(frame, &option).right(), option.width() - 1) << what << ": the frame past the panel";
    const OptionPanelControls &c = *option.controls;
    const std::vector<QWidget *> values = {
        c.cmbStation,        c.cmbUser,           c.cmbInterval,    c.cmbDateFormat,  option.txtOption[0],
        option.lblOption[5], option.lblOption[6], option.Check1[0], option.Check1[1], option.chkBleShutoff};
    const std::vector<QLabel *> captions = {option.lblOption[0],  option.lblOption[1],  option.lblOption[2],
                                            option.lblOption[3],  option.lblOption[4],  option.lblOption[7],
                                            option.lblOption[10], option.lblOption[13], option.lblOption[14],
                                            option.lblO4};
    int shown = 0;
    for (QWidget *w : values) {
        if (!w->isVisible())
            continue;
        ++shown;
        const QRect r = inFrame(w, frame);
        EXPECT_LT(r.right(), innerRight) << what << ": " << w->objectName().toStdString() << " ends at "
                                         << r.right() << ", the frame's border at " << innerRight;
        EXPECT_GT(r.left(), 0) << what << ": " << w->objectName().toStdString();
    }
    EXPECT_GE(shown, 9) << what;
    for (QLabel *l : captions) {
        if (!l->isVisible())
            continue;
        const QRect r = inFrame(l, frame);
        EXPECT_LT(r.right(), innerRight) << what << ": " << l->text().toStdString();
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
            << what << ": caption \"" << l->text().toStdString() << "\" cut";
    }
    // The clocks and the fixed lists show their texts whole.
    for (QLabel *clock : {option.lblOption[5], option.lblOption[6]})
        EXPECT_LE(clock->fontMetrics().horizontalAdvance(clock->text()), clock->contentsRect().width())
            << what << ": clock \"" << clock->text().toStdString() << "\" cut";
    for (QComboBox *list : {c.cmbInterval, c.cmbDateFormat})
        for (int i = 0; i < list->count(); ++i)
            EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), comboTextRoom(list))
                << what << ": " << list->itemText(i).toStdString();
    m.Unload();
}

TEST_P(OptionStatusRows, InsideTheirFrameAndWhole)
{
    // The face named as the font dialog names it (the font button shows the
    // name, "Droid Sans Fallback(12)" is wider than "Sans Serif(12)").
    checkInsideTheirFrameAndWhole(QFontInfo(QApplication::font()).family());
}

// In a bitmap family, which draws every size at its own (Terminus: 9 pt, a
// wide cell for each character): a desktop with a window manager such as
// fluxbox has it. Checked where it is installed (the "@desktop-fonts" runs
// have it).
TEST_P(OptionStatusRows, InsideTheirFrameAndWholeInABitmapFamily)
{
    const QString terminus = QStringLiteral("Terminus");
    if (!QFontDatabase::families().contains(terminus))
        GTEST_SKIP() << "Terminus is not installed";
    checkInsideTheirFrameAndWhole(terminus);
}

// The font button names a font whose caption is wider than the button: what
// it draws is the caption's start, cut at its end, whole inside the button.
TEST_P(OptionStatusRows, FontButtonCutsItsCaptionAtTheEnd)
{
    if (size() != Width::FirstStart || points() != 12)
        GTEST_SKIP() << "the button at its narrowest: the first start's size at 12 pt";
    ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points(), true));
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    m.show();
    QApplication::processEvents();
    m.SelectMenuPanel(mainwindowtest::kMenuSet);
    OptionPanel &option = *m.optionPanel();
    QPushButton &button = *option.cmdOptionDisp[0];
    // The face as the settings file names a bold one.
    modSettings::AppFont = {QStringLiteral("Noto Sans CJK JP Bold"), 12, false, false, false};
    option.ApplyFontButton();
    QApplication::processEvents();
    const QString caption = button.text();
    ASSERT_EQ(caption, QStringLiteral("Noto Sans CJK JP Bold(12)"));
    ASSERT_GT(button.fontMetrics().horizontalAdvance(caption), button.width())
        << "the caption fits the button: nothing to cut";
    drawntexts::Recorder recorder(button);
    button.render(&recorder);
    const QList<drawntexts::Drawn> texts = recorder.texts();
    ASSERT_EQ(texts.size(), 1);
    const drawntexts::Drawn &drawn = texts.front();
    EXPECT_TRUE(drawn.text.endsWith(QChar(0x2026))) << drawn.text.toStdString();
    EXPECT_GE(drawn.text.size(), 6) << drawn.text.toStdString();
    EXPECT_TRUE(caption.startsWith(drawn.text.chopped(1))) << drawn.text.toStdString();
    EXPECT_GE(drawn.box.left(), 0);
    EXPECT_LE(drawn.box.right(), button.width());
    EXPECT_EQ(drawn.shown.left(), drawn.box.left());
    EXPECT_EQ(drawn.shown.right(), drawn.box.right());
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesFontsAndSizes, OptionStatusRows,
    ::testing::Combine(::testing::Values(Language::English, Language::Japanese), ::testing::Values(9, 12),
                       ::testing::Values(Width::FirstStart, Width::Least, Width::Screen1024)));

} // namespace
