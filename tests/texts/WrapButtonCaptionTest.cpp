// Wrapped button captions break where a reader expects a break: at a blank or
// at a line break of the text. The text engine may wrap between any two kana
// or kanji, so a Japanese caption too long for its button is cut inside a
// word unless the text says where its lines end, and a word wider than its
// button is drawn smaller rather than cut. Every wrapped button of the main
// window's panels (at the first-start size, the window's smallest) and of the
// detail settings dialog is checked in both languages, at the default font
// and at the larger application fonts the settings file may name.

#include "model/clsInstrument.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "ui/dialogs/frmFsDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/WrapButton.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using Language = modMain::TextLanguage;

// The places where a caption's lines end inside a word, as "before|after".
QStringList breaksInsideWords(const QStringList &lines)
{
    QStringList problems;
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].isEmpty() || !lines[i].back().isSpace())
            problems << lines[i] + QLatin1Char('|') + lines[i + 1];
    return problems;
}

// Every shown wrapped button of the widget: where its caption breaks inside a
// word, and its name in `checked`.
QStringList captionProblems(QWidget &top, QSet<QString> &checked)
{
    QStringList problems;
    for (WrapButton *b : top.findChildren<WrapButton *>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        checked << b->objectName();
        for (const QString &cut : breaksInsideWords(b->CaptionLines()))
            problems << b->objectName() + QStringLiteral(": \"") + cut + QLatin1Char('"');
    }
    return problems;
}

} // namespace

MORVEX_LOCALE_RUNS(WrapButtonCaptions, Japanese);

// The check itself: a Japanese caption laid out narrower than its text is cut
// between two kana and seen; with a line break at its blank it is not, and a
// caption wrapped at its blanks passes.
TEST(WrapButtonCaptions, ACutInsideAWordIsSeen)
{
    const QFont font = QApplication::font();
    const QString caption = QString::fromUtf8("CSV 書き出し");
    const QFontMetrics metrics(font);
    // Room for "CSV 書き" but not for the whole caption.
    const int width = metrics.horizontalAdvance(QString::fromUtf8("CSV 書き")) + 1;
    ASSERT_LT(width, metrics.horizontalAdvance(caption));
    const QStringList cut = WrapButton::CaptionLines(caption, font, width);
    ASSERT_EQ(cut.size(), 2) << cut.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(cut[0].back().isSpace()) << cut.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(breaksInsideWords(cut).size(), 1);

    const QStringList broken = WrapButton::CaptionLines(QString::fromUtf8("CSV\r\n書き出し"), font, width);
    EXPECT_EQ(broken.size(), 2);
    EXPECT_EQ(breaksInsideWords(broken), QStringList{});
    EXPECT_EQ(broken.value(1), QString::fromUtf8("書き出し"));

    const QString english = QStringLiteral("Export      csv file");
    const QStringList words =
        WrapButton::CaptionLines(english, font, metrics.horizontalAdvance(QStringLiteral("Export")) + 1);
    EXPECT_GE(words.size(), 2);
    EXPECT_EQ(breaksInsideWords(words), QStringList{});
}

// A word wider than its button is drawn in a smaller font, whole; a caption
// whose words fit keeps the button's font.
TEST(WrapButtonCaptions, AWordWiderThanTheButtonIsDrawnSmaller)
{
    WrapButton button;
    QFont font = button.font();
    font.setPointSizeF(12);
    button.setFont(font);
    const QString word = QString::fromUtf8("ダウンロード");
    button.setText(word);
    button.resize(QFontMetrics(font).horizontalAdvance(word) * 3 / 4, 60);
    EXPECT_LT(button.CaptionFont().pointSizeF(), 12);
    EXPECT_EQ(button.CaptionLines(), QStringList{word});
    button.setText(QString::fromUtf8("ダウン ロード"));
    EXPECT_EQ(button.CaptionFont().pointSizeF(), 12);
    EXPECT_EQ(button.CaptionLines().size(), 2);
}

struct WindowCase {
    Language language;
    int pointSize; // 9: the first start's own font, no settings file
};

class WrapButtonCaptionsWindow : public ::testing::TestWithParam<WindowCase> {};

MORVEX_LOCALE_RUNS(WrapButtonCaptionsWindow, Japanese);

TEST_P(WrapButtonCaptionsWindow, BreakOnlyAtABlankOrALineBreak)
{
    mainwindowtest::WindowScope scope{GetParam().language};
    if (GetParam().pointSize != 9) {
        // The first start's window with the application font a settings file names.
        ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, GetParam().pointSize, true));
    }
    // The empty boards say that they found nothing: answered here.
    const mainwindowtest::AnsweredBoxes boxes;

    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready); // a first start: the smallest window
    ASSERT_EQ(m.cmdInst[0]->font().pointSize(), GetParam().pointSize);
    m.show();
    QSet<QString> checked;
    QStringList problems;
    for (int panel : {mainwindowtest::kMenuInstrument, mainwindowtest::kMenuData,
                      mainwindowtest::kMenuHistory, mainwindowtest::kMenuSet}) {
        m.SelectMenuPanel(panel);
        QApplication::processEvents();
        problems << captionProblems(m, checked);
    }
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    const QString tag = QStringLiteral("%1-%2pt")
                            .arg(GetParam().language == Language::Japanese ? "jp" : "en")
                            .arg(GetParam().pointSize);
    if (!shots.isEmpty() && QDir().mkpath(shots))
        m.grab().save(QDir(shots).filePath(QStringLiteral("wrap-%1-set.png").arg(tag)));
    {
        frmFsDialog dialog(m.CurrentInstrument(), &m);
        dialog.show();
        dialog.SSTab1->setCurrentIndex(0); // the station and user lists
        QApplication::processEvents();
        // The list buttons are too narrow for their captions on one line.
        for (QPushButton *button : {dialog.cmdStationExport, dialog.cmdStationImport}) {
            auto *b = qobject_cast<WrapButton *>(button);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
            EXPECT_GE(b->CaptionLines().size(), 2) << b->objectName().toStdString();
        }
        problems << captionProblems(dialog, checked);
        if (!shots.isEmpty() && QDir().mkpath(shots))
            dialog.grab().save(QDir(shots).filePath(QStringLiteral("wrap-%1-detail-lists.png").arg(tag)));
        dialog.close();
    }
    problems.removeDuplicates();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    for (const char *name : {"cmdInst(0)", "cmdOption(0)", "cmdStationExport", "cmdStationImport",
                             "cmdUserExport", "cmdUserImport"})
        EXPECT_TRUE(checked.contains(QLatin1String(name))) << name;
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndFonts, WrapButtonCaptionsWindow,
    ::testing::Values(WindowCase{Language::English, 9}, WindowCase{Language::Japanese, 9},
                      WindowCase{Language::English, 12}, WindowCase{Language::Japanese, 10},
                      WindowCase{Language::Japanese, 11}, WindowCase{Language::Japanese, 12}),
    [](const ::testing::TestParamInfo<WindowCase> &info) {
        return std::string(info.param.language == Language::Japanese ? "JP" : "EN") +
               std::to_string(info.param.pointSize) + "pt";
    });
