// Wrapped button captions break where a reader expects a break: at a blank or
// at a line break of the text. The text engine may wrap between any two kana
// or kanji, so a Japanese caption too long for its button is cut inside a
// word unless the text says where its lines end. Every wrapped button of the
// main window's panels (at the first-start size, the window's smallest) and
// of the detail settings dialog is checked in both languages.

#include "model/clsInstrument.h"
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

class WrapButtonCaptionsWindow : public ::testing::TestWithParam<Language> {};

TEST_P(WrapButtonCaptionsWindow, BreakOnlyAtABlankOrALineBreak)
{
    mainwindowtest::WindowScope scope{GetParam()};
    // The empty boards say that they found nothing: answered here.
    MsgBox::SetHandler([](const MsgBox::Request &) { return QMessageBox::Ok; });
    struct HandlerScope {
        ~HandlerScope() { MsgBox::SetHandler({}); }
    } handler;

    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready); // a first start: the smallest window
    m.show();
    QSet<QString> checked;
    QStringList problems;
    for (int panel : {mainwindowtest::kMenuInstrument, mainwindowtest::kMenuData,
                      mainwindowtest::kMenuHistory, mainwindowtest::kMenuSet}) {
        m.SelectMenuPanel(panel);
        QApplication::processEvents();
        problems << captionProblems(m, checked);
    }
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
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            dialog.grab().save(
                QDir(shots).filePath(QStringLiteral("wrap-%1-detail-lists.png")
                                         .arg(GetParam() == Language::Japanese ? "jp" : "en")));
        dialog.close();
    }
    problems.removeDuplicates();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    for (const char *name : {"cmdInst(0)", "cmdOption(0)", "cmdStationExport", "cmdStationImport",
                             "cmdUserExport", "cmdUserImport"})
        EXPECT_TRUE(checked.contains(QLatin1String(name))) << name;
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, WrapButtonCaptionsWindow,
                         ::testing::Values(Language::English, Language::Japanese),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return std::string(info.param == Language::Japanese ? "JP" : "EN");
                         });
