// The Font command of the settings panel in the running main window, with the
// toolkit's own font dialog: the dialog opens on the face the program draws
// in, OK with nothing changed or only the size changed leaves that face
// (upright, of regular weight) on the button, in the application font and in
// the settings file, and the next start draws every control in it again.
// Bold, italic and underline chosen there come back the same way. The
// families include ones whose style list begins with a slanted face (DejaVu
// lists "Oblique" or "Condensed Italic" first, its upright face is "Book"),
// where a dialog preset by the family alone opens on that first face.
// With MORVEX_SHOTS set to a folder, the dialog is saved there as a picture
// as it opens.

#include "shared/modSettings.h"
#include "support/FontDialogParts.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "support/QStringPrinter.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/frmMain.h"

#include "SettingsPanelStart.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace {

struct FaceCase {
    modMain::TextLanguage language;
    // The family the settings file names; none: the platform's own, as a
    // first start leaves it.
    const char *family;
    // The style of the family's upright regular face (none: not checked).
    const char *style;
    // The family's style list begins with a slanted face.
    bool slantedFirst;
    int points;
};

void PrintTo(const FaceCase &c, std::ostream *os)
{
    *os << (c.language == modMain::TextLanguage::Japanese ? "Japanese, " : "English, ")
        << (c.family ? c.family : "the platform's family") << ", " << c.points << " pt";
}

// An italic or an oblique face of the family.
bool slanted(const QString &family, const QString &style)
{
    return QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
}

QString namedFamily(const FaceCase &c)
{
    return c.family ? QString::fromLatin1(c.family) : QApplication::font().family();
}

// The fields of the settings file's FONT line after its key.
QStringList fontFields(const QTemporaryDir &dir)
{
    return fontdialogtest::fontLineFields(dir.filePath(QStringLiteral("MORVEX.ini")));
}

QStringList expectedFontFields(const QString &family, int points, bool bold, bool italic, bool underline)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    return {QStringLiteral("'%1'").arg(family), QString::number(points), flag(bold), flag(italic),
            flag(underline)};
}

// Every control of the window drawn in the face at the size, but for the
// captions of the panel frames, which are bold.
void expectControlsDrawnIn(frmMain &m, const fontdialogtest::Face &face, int points)
{
    int controls = 0;
    QStringList others;
    for (QWidget *w : m.findChildren<QWidget *>()) {
        // A drop-down list is a window of its own.
        if (w->window() != &m || std::find(m.fraMenu.begin(), m.fraMenu.end(), w) != m.fraMenu.end())
            continue;
        ++controls;
        const fontdialogtest::Face drawn = fontdialogtest::drawnFace(w->font());
        if (!(drawn == face) || w->font().pointSizeF() != points)
            others << QStringLiteral("%1 %2: %3 %4 pt")
                          .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                               QString::fromStdString(fontdialogtest::describe(drawn)))
                          .arg(w->font().pointSizeF());
    }
    EXPECT_GT(controls, 100);
    EXPECT_TRUE(others.isEmpty()) << "not in " << fontdialogtest::describe(face) << " " << points
                                  << " pt: " << others.mid(0, 12).join(QStringLiteral("; ")).toStdString()
                                  << (others.size() > 12 ? " ..." : "");
}

void saveShot(QWidget &dialog, const QString &name)
{
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        dialog.grab().save(QDir(shots).filePath(name));
}

// What the dialog showed as it opened, before the user's changes.
struct Opened {
    bool shown = false;
    QStringList styles;
    QString style;
    QString size;
    fontdialogtest::Face font;
    fontdialogtest::Face sample;
    bool underlineTicked = false;
};

// The user's work in the dialog before OK; false when a part was missing.
using Choice = std::function<bool(QFontDialog &, const fontdialogtest::Parts &)>;

// Picks the style in the dialog's style list and turns its underline over.
bool pickStyleTurningUnderline(QFontDialog &dialog, const fontdialogtest::Parts &parts, const QString &style)
{
    QCheckBox *underline = fontdialogtest::underlineBox(dialog);
    if (!fontdialogtest::pick(parts.styleList, style) || !underline)
        return false;
    underline->click();
    return true;
}

// Presses the Font button of the loaded window; the dialog is worked by the
// choice, then OK is pressed.
Opened chooseFont(frmMain &m, const Choice &choice, const QString &shot = {})
{
    Opened opened;
    fontdialogtest::answerFontDialog([&](QFontDialog &dialog, const fontdialogtest::Parts &parts) {
        QCheckBox *underline = fontdialogtest::underlineBox(dialog);
        if (!parts.styleList || !parts.sizeList || !parts.ok || !parts.sample || !underline) {
            dialog.reject();
            return dialog.result();
        }
        opened.shown = true;
        opened.styles = fontdialogtest::entries(parts.styleList);
        opened.style = fontdialogtest::selected(parts.styleList);
        opened.size = fontdialogtest::selected(parts.sizeList);
        opened.font = fontdialogtest::drawnFace(dialog.currentFont());
        opened.sample = fontdialogtest::drawnFace(parts.sample->font());
        opened.underlineTicked = underline->isChecked();
        if (!shot.isEmpty())
            saveShot(dialog, shot);
        if (!choice(dialog, parts)) {
            dialog.reject();
            return dialog.result();
        }
        fontdialogtest::press(parts.ok);
        return dialog.result();
    });
    m.optionPanel()->cmdOptionDisp[0]->click();
    DialogRunner::SetHandler({});
    return opened;
}

class FontDialogFace : public ::testing::TestWithParam<FaceCase> {
protected:
    void SetUp() override
    {
        const FaceCase &c = GetParam();
        if (c.family) {
            ASSERT_TRUE(QFontDatabase::hasFamily(namedFamily(c))) << c.family << " is not installed";
        }
        ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, c.points, false, namedFamily(c)));
    }
    // A start of the program, the settings panel shown.
    static void start(frmMain &m) { settingspaneltest::Start(m); }
    // The face the first start draws in: the upright regular face of the
    // family named.
    fontdialogtest::Face firstFace()
    {
        const FaceCase &c = GetParam();
        frmMain m;
        start(m);
        const fontdialogtest::Face face =
            fontdialogtest::drawnFace(m.optionPanel()->cmdOptionDisp[0]->font());
        m.Unload();
        if (c.family) {
            EXPECT_EQ(face.family, namedFamily(c));
        }
        if (c.style) {
            EXPECT_EQ(face.style, QString::fromLatin1(c.style));
        }
        EXPECT_FALSE(face.italic) << fontdialogtest::describe(face);
        EXPECT_EQ(face.weight, QFont::Normal) << fontdialogtest::describe(face);
        EXPECT_FALSE(face.underline);
        const QStringList styles = QFontDatabase::styles(face.family);
        if (c.slantedFirst) {
            EXPECT_TRUE(!styles.isEmpty() && slanted(face.family, styles.first()))
                << styles.join(QStringLiteral(", ")).toStdString();
        }
        return face;
    }
    std::string shotName(const char *what) const
    {
        const FaceCase &c = GetParam();
        QString family = namedFamily(c);
        family.replace(QLatin1Char(' '), QLatin1Char('-'));
        return QStringLiteral("font-dialog-opens-%1-%2-%3pt-%4.png")
            .arg(c.language == modMain::TextLanguage::Japanese ? QStringLiteral("ja") : QStringLiteral("en"),
                 family)
            .arg(c.points)
            .arg(QString::fromLatin1(what))
            .toStdString();
    }
    mainwindowtest::WindowScope scope{GetParam().language};
    mainwindowtest::AnsweredBoxes boxes;
};

// Started, the dialog opened and OK pressed with nothing changed, then with
// only the other size chosen in its list, then with nothing changed again;
// every start after each draws the same upright face.
TEST_P(FontDialogFace, OkWithTheStyleUntouchedKeepsTheFaceTheProgramDrawsIn)
{
    const FaceCase &c = GetParam();
    const fontdialogtest::Face face = firstFace();
    ASSERT_FALSE(HasFailure());
    int points = c.points;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("start " + std::to_string(round + 2) + " at " + std::to_string(points) + " pt");
        frmMain m;
        start(m);
        QPushButton *button = m.optionPanel()->cmdOptionDisp[0];
        expectControlsDrawnIn(m, face, points);
        if (round == 3) {
            m.Unload();
            break;
        }
        const int asked = round == 1 ? (points == 9 ? 12 : 9) : points;
        const Opened opened = chooseFont(
            m,
            [&](QFontDialog &, const fontdialogtest::Parts &parts) {
                return asked == points || fontdialogtest::pick(parts.sizeList, QString::number(asked));
            },
            round == 0 ? QString::fromStdString(shotName("untouched")) : QString());
        ASSERT_TRUE(opened.shown) << "a part of the font dialog was not found";
        if (c.style) {
            EXPECT_EQ(opened.style, QString::fromLatin1(c.style))
                << "of " << opened.styles.join(QStringLiteral(", ")).toStdString();
        }
        EXPECT_EQ(opened.size, QString::number(points));
        EXPECT_EQ(opened.font, face) << fontdialogtest::describe(opened.font);
        EXPECT_EQ(opened.sample, face) << "the sample: " << fontdialogtest::describe(opened.sample);
        EXPECT_FALSE(opened.underlineTicked);

        EXPECT_EQ(fontdialogtest::drawnFace(button->font()), face)
            << fontdialogtest::describe(fontdialogtest::drawnFace(button->font()));
        EXPECT_EQ(button->font().pointSizeF(), asked);
        // The name the settings had stays.
        EXPECT_EQ(button->text(), QStringLiteral("%1(%2)").arg(namedFamily(c)).arg(asked));
        EXPECT_EQ(modSettings::AppFont.Name, namedFamily(c));
        EXPECT_EQ(modSettings::AppFont.Size, float(asked));
        EXPECT_FALSE(modSettings::AppFont.Bold);
        EXPECT_FALSE(modSettings::AppFont.Italic);
        EXPECT_FALSE(modSettings::AppFont.Underline);
        m.Unload();
        EXPECT_EQ(fontFields(scope.dir), expectedFontFields(namedFamily(c), asked, false, false, false));
        points = asked;
    }
}

// The style of the family the dialog shows that is bold and slanted, or
// bold where the family has no slanted face; none where it has no bold one.
QString boldStyleListed(QFontDialog &dialog, const fontdialogtest::Parts &parts)
{
    const QString family = dialog.currentFont().family();
    QString found;
    for (const QString &style : fontdialogtest::entries(parts.styleList)) {
        const bool bold = QFontDatabase::font(family, style, 12).weight() == QFont::Bold;
        const bool narrow = style.contains(QStringLiteral("Condensed"));
        if (bold && !narrow && (found.isEmpty() || slanted(family, style)))
            found = style;
    }
    return found;
}

// Bold and slanted chosen in the style list (the face of the family that is
// both, or its bold one where it has no slanted face; a family without a
// bold face in the list, a generic name, is first changed for the family
// drawn) and the underline ticked come back at the next start, the dialog
// opens on them, OK keeps them; the upright face picked again with the
// underline cleared is saved so.
TEST_P(FontDialogFace, BoldItalicAndUnderlineChosenComeBack)
{
    const FaceCase &c = GetParam();
    const fontdialogtest::Face upright = firstFace();
    ASSERT_FALSE(HasFailure());
    QString family, boldStyle;
    bool italic = false;
    fontdialogtest::Face chosen;
    {
        frmMain m;
        start(m);
        const Opened opened = chooseFont(m, [&](QFontDialog &dialog, const fontdialogtest::Parts &shown) {
            fontdialogtest::Parts parts = shown;
            if (boldStyleListed(dialog, parts).isEmpty()) {
                if (!fontdialogtest::pick(parts.familyList, upright.family))
                    return false;
                parts = fontdialogtest::partsOf(dialog);
            }
            family = fontdialogtest::selected(parts.familyList);
            boldStyle = boldStyleListed(dialog, parts);
            italic = slanted(family, boldStyle);
            return pickStyleTurningUnderline(dialog, parts, boldStyle);
        });
        ASSERT_TRUE(opened.shown);
        ASSERT_FALSE(boldStyle.isEmpty()) << "no bold face listed";
        chosen = fontdialogtest::drawnFace(m.optionPanel()->cmdOptionDisp[0]->font());
        EXPECT_EQ(chosen.family, upright.family) << fontdialogtest::describe(chosen);
        EXPECT_EQ(chosen.weight, QFont::Bold) << fontdialogtest::describe(chosen);
        EXPECT_EQ(chosen.italic, italic) << fontdialogtest::describe(chosen);
        EXPECT_TRUE(chosen.underline);
        EXPECT_EQ(modSettings::AppFont.Name, family);
        EXPECT_TRUE(modSettings::AppFont.Bold);
        EXPECT_EQ(modSettings::AppFont.Italic, italic);
        EXPECT_TRUE(modSettings::AppFont.Underline);
        m.Unload();
        EXPECT_EQ(fontFields(scope.dir), expectedFontFields(family, c.points, true, italic, true));
    }
    // Twice started with it, the dialog opened on it and OK pressed as it is.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("start with the bold face " + std::to_string(round + 1));
        frmMain m;
        start(m);
        expectControlsDrawnIn(m, chosen, c.points);
        const Opened opened = chooseFont(
            m, [](QFontDialog &, const fontdialogtest::Parts &) { return true; },
            round == 0 ? QString::fromStdString(shotName("bold")) : QString());
        ASSERT_TRUE(opened.shown);
        EXPECT_EQ(opened.style, boldStyle);
        EXPECT_EQ(opened.font, chosen) << fontdialogtest::describe(opened.font);
        EXPECT_EQ(opened.sample, chosen) << "the sample: " << fontdialogtest::describe(opened.sample);
        EXPECT_TRUE(opened.underlineTicked);
        EXPECT_EQ(fontdialogtest::drawnFace(m.optionPanel()->cmdOptionDisp[0]->font()), chosen);
        m.Unload();
        EXPECT_EQ(fontFields(scope.dir), expectedFontFields(family, c.points, true, italic, true));
    }
    // Back to the upright face without the underline.
    {
        frmMain m;
        start(m);
        const Opened opened = chooseFont(m, [&](QFontDialog &dialog, const fontdialogtest::Parts &parts) {
            return pickStyleTurningUnderline(dialog, parts, upright.style);
        });
        ASSERT_TRUE(opened.shown);
        EXPECT_EQ(fontdialogtest::drawnFace(m.optionPanel()->cmdOptionDisp[0]->font()), upright);
        m.Unload();
        EXPECT_EQ(fontFields(scope.dir), expectedFontFields(family, c.points, false, false, false));
    }
    frmMain m;
    start(m);
    expectControlsDrawnIn(m, upright, c.points);
    m.Unload();
}

// Every style the dialog lists for the family, picked there: the button
// shows the face that every control takes when the settings are saved and
// read back (the reset after the instrument's power-off), the slant and the
// boldness of the style chosen kept; a style beyond them (a light or a
// narrow one) is drawn as the family's regular face of that slant and weight.
TEST_P(FontDialogFace, EveryListedStyleLooksOnTheButtonAsAfterTheSettingsAreReadBack)
{
    const FaceCase &c = GetParam();
    const fontdialogtest::Face upright = firstFace();
    ASSERT_FALSE(HasFailure());
    frmMain m;
    start(m);
    QStringList styles;
    QString family;
    const Opened first = chooseFont(m, [&](QFontDialog &dialog, const fontdialogtest::Parts &parts) {
        styles = fontdialogtest::entries(parts.styleList);
        family = dialog.currentFont().family();
        return true;
    });
    ASSERT_TRUE(first.shown);
    ASSERT_FALSE(styles.isEmpty());
    for (const QString &style : styles) {
        SCOPED_TRACE(style.toStdString());
        bool picked = false;
        const Opened opened = chooseFont(m, [&](QFontDialog &, const fontdialogtest::Parts &parts) {
            picked = fontdialogtest::pick(parts.styleList, style);
            return picked;
        });
        ASSERT_TRUE(opened.shown && picked);
        const fontdialogtest::Face shown =
            fontdialogtest::drawnFace(m.optionPanel()->cmdOptionDisp[0]->font());
        const QFont listed = QFontDatabase::font(family, style, c.points);
        EXPECT_EQ(shown.family, upright.family) << fontdialogtest::describe(shown);
        EXPECT_EQ(shown.italic, listed.style() != QFont::StyleNormal) << fontdialogtest::describe(shown);
        EXPECT_EQ(shown.weight, listed.weight() > QFont::Medium ? QFont::Bold : QFont::Normal)
            << fontdialogtest::describe(shown);
        m.ResetAfterPowerOff();
        QApplication::processEvents();
        expectControlsDrawnIn(m, shown, c.points);
    }
    m.Unload();
}

std::string faceCaseName(const ::testing::TestParamInfo<FaceCase> &info)
{
    const FaceCase &c = info.param;
    std::string family = c.family ? c.family : "PlatformFont";
    family.erase(std::remove(family.begin(), family.end(), ' '), family.end());
    return std::string(c.language == modMain::TextLanguage::Japanese ? "Japanese_" : "English_") + family +
           "_" + std::to_string(c.points);
}

constexpr auto kEnglish = modMain::TextLanguage::English;
constexpr auto kJapanese = modMain::TextLanguage::Japanese;

MORVEX_LOCALE_RUNS(FontDialogFace, Japanese);

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndSizes, FontDialogFace,
                         ::testing::Values(FaceCase{kEnglish, nullptr, nullptr, false, 9},
                                           FaceCase{kEnglish, nullptr, nullptr, false, 12},
                                           FaceCase{kEnglish, "DejaVu Sans", "Book", true, 9},
                                           FaceCase{kEnglish, "DejaVu Sans", "Book", true, 12},
                                           FaceCase{kEnglish, "DejaVu Serif", "Book", true, 9},
                                           FaceCase{kEnglish, "DejaVu Serif", "Book", true, 12},
                                           FaceCase{kJapanese, nullptr, nullptr, false, 9},
                                           FaceCase{kJapanese, nullptr, nullptr, false, 12},
                                           FaceCase{kJapanese, "Noto Sans CJK JP", "Regular", false, 9},
                                           FaceCase{kJapanese, "Noto Sans CJK JP", "Regular", false, 12}),
                         faceCaseName);

} // namespace
