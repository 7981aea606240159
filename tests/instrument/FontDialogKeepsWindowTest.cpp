// The Font command of the settings panel in the running main window, with the
// toolkit's own font dialog, on what the settings file gives: OK with nothing
// touched keeps the Font line (name, size, bold, italic, underline) whatever
// the dialog can show of it, for every installed family with every
// combination of the three flags; a size between the listed ones stays; a
// family picked in the dialog under one of its foundries is drawn in that
// face at the next start. A family picked there takes the style picked, and
// opens on the style nearest the one shown. A bitmap family (Terminus, which
// draws only 9 pt and lists a bold or an oblique face first) is named on the
// Font button at the size it draws. Beside the installed fonts, a family
// installed under two foundries and one with a bold face only are made here
// from DejaVu Sans, so both cases are met on any machine the tests run on.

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
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A font file of DejaVu Sans under another family name (of the same length)
// and another vendor, which fontconfig takes as the font's foundry.
QByteArray madeFont(const QString &dejaVuFile, const QByteArray &family, const QByteArray &vendor)
{
    QString path;
    for (QDirIterator it(QStringLiteral("/usr/share/fonts"), {dejaVuFile}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        path = it.next();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    const QByteArray from = "DejaVu Sans";
    if (family.size() != from.size() || vendor.size() != 4)
        return {};
    const auto wide = [](const QByteArray &latin) {
        QByteArray utf16;
        for (const char c : latin)
            utf16.append('\0').append(c);
        return utf16;
    };
    data.replace(wide(from), wide(family));
    data.replace(from, family);
    // The table directory: the OS/2 table holds the vendor at byte 58.
    const int tables = qFromBigEndian<quint16>(data.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        const char *record = data.constData() + 12 + 16 * i;
        if (QByteArray(record, 4) == "OS/2")
            data.replace(qsizetype(qFromBigEndian<quint32>(record + 8)) + 58, 4, vendor);
    }
    return data;
}

// "Morvex Twin" installed under the foundries MVXa and MVXb (its Book and
// Bold faces), "Morvex Bold" with its bold face alone; removed again at the
// end.
class MadeFonts {
public:
    MadeFonts()
    {
        for (const char *vendor : {"MVXa", "MVXb"})
            for (const char *file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
                add(madeFont(QString::fromLatin1(file), "Morvex Twin", vendor));
        add(madeFont(QStringLiteral("DejaVuSans-Bold.ttf"), "Morvex Bold", "MVXc"));
    }
    ~MadeFonts()
    {
        for (const int id : m_ids)
            QFontDatabase::removeApplicationFont(id);
    }
    MadeFonts(const MadeFonts &) = delete;
    MadeFonts &operator=(const MadeFonts &) = delete;
    bool complete() const { return m_ids.size() == 5 && !m_ids.contains(-1); }

private:
    void add(const QByteArray &data) { m_ids << QFontDatabase::addApplicationFontFromData(data); }
    QList<int> m_ids;
};

// A family listed with its foundry ("URW Gothic [UKWN]"): the name without it.
QString withoutFoundry(const QString &family)
{
    const QRegularExpression foundry(QStringLiteral(R"( \[[^\]]*\]$)"));
    return QString(family).remove(foundry);
}

// Every name of an installed family the settings file may hold: each the
// font dialog lists, and the bare name of each it lists only with a foundry
// (the name a user or an older program writes, the one fontconfig gives).
QStringList namedFamilies()
{
    QStringList names = QFontDatabase::families();
    for (const QString &family : QFontDatabase::families()) {
        const QString bare = withoutFoundry(family);
        if (bare != family && !names.contains(bare))
            names << bare;
    }
    return names;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The Font line's fields the setting is written as.
QStringList lineFields(const modSettings::FontSetting &f)
{
    return {QStringLiteral("'%1'").arg(f.Name), QString::number(double(f.Size)), flagText(f.Bold),
            flagText(f.Italic), flagText(f.Underline)};
}

std::string describeSetting(const modSettings::FontSetting &f)
{
    return QStringLiteral("'%1' %2 pt%3%4%5")
        .arg(f.Name)
        .arg(double(f.Size))
        .arg(f.Bold ? QStringLiteral(" bold") : QString(), f.Italic ? QStringLiteral(" italic") : QString(),
             f.Underline ? QStringLiteral(" underlined") : QString())
        .toStdString();
}

void expectSetting(const modSettings::FontSetting &got, const modSettings::FontSetting &want,
                   const std::string &what)
{
    EXPECT_EQ(got.Name, want.Name) << what;
    EXPECT_EQ(got.Size, want.Size) << what;
    EXPECT_EQ(got.Bold, want.Bold) << what;
    EXPECT_EQ(got.Italic, want.Italic) << what;
    EXPECT_EQ(got.Underline, want.Underline) << what;
}

// What the dialog showed as it opened.
struct DialogOpened {
    bool shown = false;
    QString family;
    QString style;
    QString sampleFamily;
    QStringList sizes; // the size list's entries
    QString size;      // what the size box showed
};

// Whether the family lists a style of that slant.
bool listsSlant(const QString &family, bool italic)
{
    for (const QString &style : QFontDatabase::styles(family))
        if (QFontDatabase::font(family, style, 9).italic() == italic)
            return true;
    return false;
}

// The user's work in the dialog before OK; false when a part was missing.
using DialogWork = std::function<bool(QFontDialog &, const fontdialogtest::Parts &)>;

bool touchNothing(QFontDialog &, const fontdialogtest::Parts &)
{
    return true;
}

class FontDialogKeeps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(made.complete()) << "DejaVu Sans's files were not found or not taken as fonts";
        ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, 9, false, QStringLiteral("DejaVu Sans")));
    }
    QString settingsFile() const { return scope.dir.filePath(QStringLiteral("MORVEX.ini")); }
    // Writes the Font line a start then reads.
    bool writeSetting(const modSettings::FontSetting &f) const
    {
        QFile ini(settingsFile());
        return ini.open(QIODevice::WriteOnly) &&
               ini.write(
                   (QStringLiteral("Font\t") + lineFields(f).join(QLatin1Char('\t')) + QStringLiteral("\r\n"))
                       .toUtf8()) > 0;
    }
    // A start of the program, the settings panel shown.
    static void start(frmMain &m) { settingspaneltest::Start(m); }
    static QPushButton *fontButton(frmMain &m) { return m.optionPanel()->cmdOptionDisp[0]; }
    // A control that takes the application font at the start (the Detail
    // Settings button beside the Font button).
    static QPushButton *otherControl(frmMain &m) { return m.optionPanel()->cmdOptionDisp[7]; }
    // Presses the Font button; the dialog is worked by `work`, then OK is
    // pressed.
    // With MORVEX_SHOTS set to a folder, the dialog is saved there as a
    // picture as it opens, under the name given.
    static DialogOpened choose(frmMain &m, const DialogWork &work, const QString &shot = {})
    {
        DialogOpened shown;
        fontdialogtest::answerFontDialog([&](QFontDialog &dialog, const fontdialogtest::Parts &parts) {
            if (!parts.familyList || !parts.styleList || !parts.sizeList || !parts.ok || !parts.sample) {
                dialog.reject();
                return dialog.result();
            }
            shown.shown = true;
            shown.family = fontdialogtest::selected(parts.familyList);
            shown.style = fontdialogtest::selected(parts.styleList);
            shown.sampleFamily = QFontInfo(parts.sample->font()).family();
            shown.sizes = fontdialogtest::entries(parts.sizeList);
            shown.size = parts.box ? parts.box->text() : QString();
            const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
            if (!shot.isEmpty() && !shots.isEmpty() && QDir().mkpath(shots))
                dialog.grab().save(QDir(shots).filePath(shot));
            if (!work(dialog, parts)) {
                dialog.reject();
                return dialog.result();
            }
            fontdialogtest::press(parts.ok);
            if (dialog.isVisible()) {
                dialog.reject(); // OK refused
                shown.shown = false;
            }
            return dialog.result();
        });
        fontButton(m)->click();
        DialogRunner::SetHandler({});
        return shown;
    }

    MadeFonts made;
    mainwindowtest::WindowScope scope{modMain::TextLanguage::English};
    mainwindowtest::AnsweredBoxes boxes;
};

MORVEX_NO_LOCALE_RUNS(FontDialogKeeps, "walks the font dialog through every installed family, the Japanese "
                                       "ones too: the fonts it loads are those the settings name, and what "
                                       "it checks (the Font line kept, the face drawn) no locale changes");

// Every installed family (and the bare name of one listed only with its
// foundries), given with each of the eight combinations of bold, italic and
// underline at 9 or 12 pt: OK with nothing touched keeps the Font line and
// the face the button is drawn in; the dialog opens on the family named or
// the one drawn for it, never on another, and on a style of the slant given
// where the family lists one (a bitmap family such as Terminus may list its
// oblique or bold face first). The button names the size drawn: the one
// given, or for a family that does not scale (Terminus draws only 9 pt) the
// size the dialog offers and shows in its size box. Each family's last
// setting is drawn in the same face at the next start.
TEST_F(FontDialogKeeps, OkWithNothingTouchedKeepsTheFontLineOfEveryFamilyAndFlags)
{
    const QStringList families = namedFamilies();
    ASSERT_TRUE(families.contains(QStringLiteral("Morvex Twin")));
    ASSERT_TRUE(families.contains(QStringLiteral("Morvex Twin [MVXa]")));
    ASSERT_TRUE(families.contains(QStringLiteral("Morvex Bold")));
    modSettings::FontSetting last{QStringLiteral("DejaVu Sans"), 9, false, false, false};
    fontdialogtest::Face lastFace;
    for (qsizetype n = 0; n <= families.size(); ++n) {
        frmMain m;
        start(m);
        if (n > 0) {
            SCOPED_TRACE("the start after " + describeSetting(last));
            expectSetting(modSettings::AppFont, last, "read back");
            EXPECT_EQ(fontdialogtest::drawnFace(fontButton(m)->font()), lastFace);
            EXPECT_EQ(fontdialogtest::drawnFace(otherControl(m)->font()), lastFace) << "another control";
        }
        if (n == families.size()) {
            m.Unload();
            break;
        }
        const QString family = families[n];
        for (int flags = 0; flags < 8; ++flags) {
            const modSettings::FontSetting given{family, (n + flags) % 2 ? 12.0f : 9.0f, (flags & 1) != 0,
                                                 (flags & 2) != 0, (flags & 4) != 0};
            const std::string what = "given " + describeSetting(given);
            modSettings::AppFont = given;
            m.optionPanel()->ApplyFontButton();
            const fontdialogtest::Face before = fontdialogtest::drawnFace(fontButton(m)->font());
            QString shot;
            if (flags == 3)
                shot = QStringLiteral("font-dialog-keeps-%1-%2pt-bold-italic.png")
                           .arg(QString(family).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                                        QStringLiteral("-")))
                           .arg(double(given.Size));
            const DialogOpened shown = choose(m, touchNothing, shot);
            ASSERT_TRUE(shown.shown) << what << ": a part of the font dialog was not found, or OK refused";
            EXPECT_TRUE(shown.family == family || shown.family == before.family)
                << what << ": the dialog opened on " << shown.family.toStdString() << " \""
                << shown.style.toStdString() << "\", drawn " << fontdialogtest::describe(before);
            EXPECT_EQ(shown.sampleFamily, before.family) << what;
            if (listsSlant(family, given.Italic)) {
                EXPECT_EQ(QFontDatabase::font(shown.family, shown.style, 9).italic(), given.Italic)
                    << what << ": the dialog opened on \"" << shown.style.toStdString() << "\"";
            }
            expectSetting(modSettings::AppFont, given, what);
            // A family that does not scale offers only the sizes it holds,
            // and its size box shows the one drawn.
            const bool scales = QFontDatabase::isScalable(before.family, before.style);
            if (!scales) {
                EXPECT_TRUE(shown.sizes.contains(shown.size))
                    << what << ": the size box shows \"" << shown.size.toStdString() << "\"";
            }
            const QString drawnSize = scales ? QString::number(double(given.Size)) : shown.size;
            EXPECT_EQ(fontButton(m)->text(), QStringLiteral("%1(%2)").arg(family, drawnSize)) << what;
            EXPECT_EQ(fontdialogtest::drawnFace(fontButton(m)->font()), before) << what;
            ASSERT_TRUE(m.SaveSettings());
            EXPECT_EQ(fontdialogtest::fontLineFields(settingsFile()), lineFields(given)) << what;
            last = given;
            lastFace = before;
        }
        m.Unload();
    }
}

// A size between those the dialog lists, given by the settings file, stays
// through OK with nothing touched, with the style or the underline changed,
// and at the next start; a size picked in the list takes its place.
TEST_F(FontDialogKeeps, ASizeBetweenTheListedOnesStays)
{
    struct Case {
        float size;
        const char *change; // "", "bold", "underline" or a size to pick
        float kept;
    } const cases[] = {
        {10.5f, "", 10.5f},          {6.5f, "", 6.5f},   {11.25f, "", 11.25f}, {10.5f, "bold", 10.5f},
        {9.75f, "underline", 9.75f}, {10.5f, "9", 9.0f}, {7.5f, "12", 12.0f}};
    for (const Case &c : cases) {
        const std::string what =
            std::to_string(c.size) + " pt, " + (*c.change ? c.change : "nothing") + " changed";
        SCOPED_TRACE(what);
        const QString family = QStringLiteral("DejaVu Sans");
        ASSERT_TRUE(writeSetting({family, c.size, false, false, false}));
        modSettings::FontSetting want{family, c.kept, false, false, false};
        {
            frmMain m;
            start(m);
            EXPECT_EQ(fontButton(m)->font().pointSizeF(), c.size);
            const QString change = QString::fromLatin1(c.change);
            const DialogOpened shown =
                choose(m, [&](QFontDialog &dialog, const fontdialogtest::Parts &parts) {
                    if (change == QLatin1String("bold"))
                        return fontdialogtest::pick(parts.styleList, QStringLiteral("Bold"));
                    if (change == QLatin1String("underline")) {
                        QCheckBox *underline = fontdialogtest::underlineBox(dialog);
                        if (underline)
                            underline->click();
                        return underline != nullptr;
                    }
                    return change.isEmpty() || fontdialogtest::pick(parts.sizeList, change);
                });
            ASSERT_TRUE(shown.shown);
            want.Bold = QString::fromLatin1(c.change) == QLatin1String("bold");
            want.Underline = QString::fromLatin1(c.change) == QLatin1String("underline");
            expectSetting(modSettings::AppFont, want, what);
            EXPECT_EQ(fontButton(m)->text(), QStringLiteral("DejaVu Sans(%1)").arg(double(c.kept)));
            EXPECT_EQ(fontButton(m)->font().pointSizeF(), c.kept);
            m.Unload();
        }
        EXPECT_EQ(fontdialogtest::fontLineFields(settingsFile()), lineFields(want));
        frmMain next;
        start(next);
        expectSetting(modSettings::AppFont, want, what + ", the next start");
        EXPECT_EQ(otherControl(next)->font().pointSizeF(), c.kept);
        EXPECT_EQ(fontButton(next)->font().pointSizeF(), c.kept);
        next.Unload();
    }
}

// Each family the dialog lists with its foundry (the one made here, and the
// installed ones), picked in the dialog's family list from the settings'
// bare name of that family: the Font line names a family the next start
// draws in the face the dialog's sample showed, and the button shows it.
TEST_F(FontDialogKeeps, AFamilyPickedUnderOneOfItsFoundriesIsDrawnSoAtTheNextStart)
{
    QStringList picked;
    for (const QString &family : QFontDatabase::families())
        if (withoutFoundry(family) != family)
            picked << family;
    ASSERT_TRUE(picked.contains(QStringLiteral("Morvex Twin [MVXa]")) &&
                picked.contains(QStringLiteral("Morvex Twin [MVXb]")));
    for (const QString &family : picked) {
        SCOPED_TRACE(family.toStdString());
        ASSERT_TRUE(writeSetting({withoutFoundry(family), 9, false, false, true}));
        fontdialogtest::Face sample;
        {
            frmMain m;
            start(m);
            const DialogOpened shown =
                choose(m, [&](QFontDialog &dialog, const fontdialogtest::Parts &parts) {
                    if (!fontdialogtest::pick(parts.familyList, family))
                        return false;
                    sample = fontdialogtest::drawnFace(dialog.currentFont());
                    return true;
                });
            ASSERT_TRUE(shown.shown) << "not listed";
            EXPECT_EQ(sample.family.toStdString(), family.toStdString());
            EXPECT_TRUE(modSettings::AppFont.Underline) << "the underline left alone";
            EXPECT_EQ(modSettings::AppFont.Size, 9.0f);
            const fontdialogtest::Face onButton = fontdialogtest::drawnFace(fontButton(m)->font());
            EXPECT_TRUE(onButton.family == sample.family && onButton.style == sample.style)
                << fontdialogtest::describe(onButton);
            m.Unload();
        }
        const QStringList line = fontdialogtest::fontLineFields(settingsFile());
        frmMain next;
        start(next);
        const fontdialogtest::Face drawn = fontdialogtest::drawnFace(fontButton(next)->font());
        EXPECT_TRUE(drawn.family == sample.family && drawn.style == sample.style)
            << "the Font line " << line.join(QLatin1Char(' ')).toStdString() << " draws "
            << fontdialogtest::describe(drawn) << ", the dialog showed " << fontdialogtest::describe(sample);
        EXPECT_EQ(fontdialogtest::drawnFace(otherControl(next)->font()).family.toStdString(),
                  sample.family.toStdString());
        next.Unload();
    }
}

// A family picked in the dialog takes the style picked there, not the flags
// of the family left: a bold Droid Sans Fallback (a bold the platform makes,
// the dialog shows its Regular face), DejaVu Sans with its Book face picked,
// is neither bold nor italic; with its Bold Oblique face picked, both.
TEST_F(FontDialogKeeps, AFamilyPickedTakesTheStylePicked)
{
    struct Case {
        bool bold, italic; // given
        const char *style; // picked
        bool wantBold, wantItalic;
    } const cases[] = {{true, false, "Book", false, false},
                       {true, true, "Book", false, false},
                       {false, false, "Bold Oblique", true, true},
                       {false, true, "Bold", true, false}};
    const QString from = QStringLiteral("Droid Sans Fallback");
    const QString to = QStringLiteral("DejaVu Sans");
    ASSERT_TRUE(QFontDatabase::families().contains(from) && QFontDatabase::families().contains(to));
    for (const Case &c : cases) {
        const modSettings::FontSetting given{from, 9, c.bold, c.italic, false};
        const std::string what = "given " + describeSetting(given) + ", " + c.style + " picked";
        ASSERT_TRUE(writeSetting(given));
        frmMain m;
        start(m);
        expectSetting(modSettings::AppFont, given, what + ", read");
        fontdialogtest::Face sample;
        const DialogOpened shown = choose(m, [&](QFontDialog &dialog, const fontdialogtest::Parts &parts) {
            if (!fontdialogtest::pick(parts.familyList, to) ||
                !fontdialogtest::pick(parts.styleList, QString::fromLatin1(c.style)))
                return false;
            sample = fontdialogtest::drawnFace(dialog.currentFont());
            return true;
        });
        ASSERT_TRUE(shown.shown) << what;
        EXPECT_EQ(sample.style, QString::fromLatin1(c.style)) << what;
        expectSetting(modSettings::AppFont, {to, 9, c.wantBold, c.wantItalic, false}, what);
        EXPECT_EQ(fontdialogtest::drawnFace(fontButton(m)->font()), sample) << what;
        m.Unload();
    }
}

// A family picked in the dialog's list opens on the style nearest the one
// shown: from DejaVu Sans Book (upright, of regular weight), every family
// that lists an upright style shows an upright one, of the weight nearest
// regular among them, though its list may begin with a slanted or a bold
// face (Terminus lists Bold, MediumOblique, BoldOblique and Medium).
TEST_F(FontDialogKeeps, AFamilyPickedOpensOnTheStyleNearestTheOneShown)
{
    frmMain m;
    start(m);
    modSettings::AppFont = {QStringLiteral("DejaVu Sans"), 9, false, false, false};
    m.optionPanel()->ApplyFontButton();
    QStringList wrong;
    int checked = 0;
    choose(m, [&](QFontDialog &, const fontdialogtest::Parts &parts) {
        for (const QString &family : fontdialogtest::entries(parts.familyList)) {
            // The weights of the family's upright styles.
            QList<int> upright;
            for (const QString &style : QFontDatabase::styles(family)) {
                const QFont f = QFontDatabase::font(family, style, 9);
                if (!f.italic())
                    upright << f.weight();
            }
            if (upright.isEmpty() || family == QLatin1String("DejaVu Sans"))
                continue;
            // From the regular face shown each time.
            if (!fontdialogtest::pick(parts.familyList, QStringLiteral("DejaVu Sans")) ||
                !fontdialogtest::pick(parts.styleList, QStringLiteral("Book")) ||
                !fontdialogtest::pick(parts.familyList, family))
                return false;
            ++checked;
            const QString style = fontdialogtest::selected(parts.styleList);
            const QFont opened = QFontDatabase::font(family, style, 9);
            int nearest = upright.first();
            for (const int w : upright)
                if (std::abs(w - QFont::Normal) < std::abs(nearest - QFont::Normal))
                    nearest = w;
            if (opened.italic() || std::abs(opened.weight() - QFont::Normal) != std::abs(nearest - QFont::Normal))
                wrong << family + QStringLiteral(": ") + style;
        }
        return false;
    });
    EXPECT_GE(checked, 3);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    m.Unload();
}

// A bitmap family (one that does not scale: Terminus) given by the settings
// file at a size it does not hold is drawn at one it holds, pixel for pixel:
// the Font button names that size, one the dialog offers, not the size of
// the Font line, which the program keeps as it was given. Without such a
// family installed there is nothing to check (the "@desktop-fonts" runs
// have Terminus).
TEST_F(FontDialogKeeps, ABitmapFamilyIsNamedAtTheSizeItDraws)
{
    QStringList bitmaps;
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isScalable(family) && withoutFoundry(family) == family)
            bitmaps << family;
    if (bitmaps.isEmpty())
        GTEST_SKIP() << "no bitmap family installed";
    // The pixels of a line of text in the font.
    const auto pixels = [](const QFont &font) {
        QImage image(400, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(4, 40), QStringLiteral("Font 0123 ABC xyz"));
        painter.end();
        return image;
    };
    for (const QString &family : bitmaps) {
        SCOPED_TRACE(family.toStdString());
        // The sizes the dialog offers for the family.
        modSettings::AppFont = {family, 9, false, false, false};
        QStringList offered;
        {
            frmMain m;
            start(m);
            modSettings::AppFont = {family, 9, false, false, false};
            m.optionPanel()->ApplyFontButton();
            const DialogOpened shown =
                choose(m, touchNothing, QStringLiteral("font-dialog-bitmap-%1-opened.png").arg(family));
            ASSERT_TRUE(shown.shown);
            offered = shown.sizes;
            m.Unload();
        }
        ASSERT_FALSE(offered.isEmpty());
        // A size the family does not hold.
        float given = 12;
        while (offered.contains(QString::number(double(given))))
            given += 1;
        ASSERT_TRUE(writeSetting({family, given, false, false, false}));
        frmMain m;
        start(m);
        QPushButton *button = fontButton(m);
        const QRegularExpression caption(QStringLiteral(R"(^(.*)\(([0-9.]+)\)$)"));
        const QRegularExpressionMatch named = caption.match(button->text());
        ASSERT_TRUE(named.hasMatch()) << button->text().toStdString();
        EXPECT_EQ(named.captured(1), family);
        const QString size = named.captured(2);
        EXPECT_TRUE(offered.contains(size)) << "named " << size.toStdString() << ", offered "
                                            << offered.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(size, QString::number(double(given)));
        QFont atNamed = button->font();
        atNamed.setPointSizeF(size.toDouble());
        EXPECT_EQ(button->font().pointSizeF(), given) << "the setting's size asked for";
        EXPECT_TRUE(pixels(button->font()) == pixels(atNamed)) << "drawn at another size than named";
        // Kept as given through OK with nothing touched.
        const DialogOpened shown = choose(
            m, touchNothing,
            QStringLiteral("font-dialog-bitmap-%1-%2pt-given-opened.png").arg(family).arg(double(given)));
        ASSERT_TRUE(shown.shown);
        EXPECT_EQ(shown.size, size);
        EXPECT_EQ(modSettings::AppFont.Size, given);
        EXPECT_EQ(button->text(), named.captured(0));
        m.Unload();
    }
}

} // namespace
