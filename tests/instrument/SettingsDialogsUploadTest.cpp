// The settings dialogs against the simulated instrument on a pseudo-terminal:
// a station name edited in the detail settings and an alarm point edited in
// the sensor dialog opened from the alarm grid, uploaded by the settings
// panel's Update and read back. Dialogs and message boxes are answered here.

#include "support/LocaleRuns.h"
#include "support/FontDialogParts.h"
#include "support/LanguageScope.h"
#include "support/RoadTestSupport.h"

#include "SimOperations.h"

#include "shared/modSettings.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/frmFsDialog.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/panels/option/OptionPanelHost.h"
#include "ui/shell/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringListModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

struct UploadHost : OptionPanelHost {
    uclZnif &link;
    clsInstrument &instrument;
    frmUpload upload{nullptr, &link, {}};
    QList<QPair<int, qint32>> lineColours;
    UploadHost(uclZnif &l, clsInstrument &i) : link(l), instrument(i) {}
    clsInstrument &CurrentInstrument() override { return instrument; }
    ViewState &State() override { std::abort(); }
    uclZnif &Link() override { return link; }
    void AddInfo(const QString &, qint32) override {}
    frmUpload &UploadWindow() override { return upload; }
    void SetGraphLineColour(int series, qint32 colour) override { lineColours.append({series, colour}); }
};

struct SettingsDialogs : roadtest::LinkedInstrument {
    LanguageScope english{modMain::TextLanguage::English};
    std::unique_ptr<UploadHost> host;
    std::unique_ptr<OptionPanel> panel;
    QStringList boxes;
    SimOperations operations;

    void SetUp() override
    {
        roadtest::LinkedInstrument::SetUp();
        operations.attach(sim);
        // The CO channel (0 to 500 ppm in steps of 1): H-HH at 10 and 20 ppm,
        // its points allowed from 1 to 400 ppm.
        SimGasSlot &co = sim.instrument().gasSlots[1];
        co.a7Type = 0;
        co.a7First = "H      10";
        co.a7Second = "H      20";
        co.b9Lower = "H       1";
        co.b9Upper = "H     400";
        ASSERT_TRUE(link.GetInstrument(&instrument));
        instrument.setCommFlags(kFlagTrue);
        instrument.setAlarmO2(0);
        instrument.ClearChangeFlags();
        host = std::make_unique<UploadHost>(link, instrument);
        panel = std::make_unique<OptionPanel>(*host, nullptr);
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r.text;
            return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        panel->ShowOptions();
        sim.instrument().writes.clear();
    }
    void TearDown() override
    {
        MsgBox::SetHandler({});
        DialogRunner::SetHandler({});
        OptionPanelControls::ColourChooser = {};
        OptionPanelControls::FontChooser = {};
    }
    QStringList writes() const
    {
        QStringList out;
        for (const QByteArray &w : sim.instrument().writes)
            out << QString::fromLatin1(w);
        return out;
    }
};

MORVEX_NO_LOCALE_RUNS(SettingsDialogs, "walks the font dialog through every installed family, the "
                                       "Japanese ones too: the fonts it loads are those it picks, "
                                       "and what it checks (the sizes offered, the face kept) no "
                                       "locale changes");

TEST_F(SettingsDialogs, StationNameAndAlarmPointEditedUploadedAndReadBack)
{
    int shown = 0;
    DialogRunner::SetHandler([&shown](QDialog &d) {
        ++shown;
        if (auto *detail = qobject_cast<frmFsDialog *>(&d)) {
            VsGrid *grid = detail->vfgStation;
            grid->gridModel()->setData(grid->gridModel()->index(3, 1), QStringLiteral("DOCK 9"),
                                       Qt::EditRole);
            detail->PressOK();
        } else if (auto *sensor = qobject_cast<frmSensor *>(&d)) {
            EXPECT_EQ(sensor->GasIndex(), 1);
            QLineEdit *alarm = sensor->points[0][frmSensor::Second].box;
            EXPECT_EQ(alarm->text(), QStringLiteral("20"));
            alarm->setText(QStringLiteral("47.4"));
            sensor->PressOK();
        }
        return d.result();
    });

    panel->cmdOptionDisp[7]->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(instrument.StationList(3), QStringLiteral("DOCK 9"));
    EXPECT_NE(instrument.Change_StationList(3), 0);
    EXPECT_EQ(instrument.Change_StationList(4), 0);

    // Header rows and the gas column open nothing; a gas row opens its channel.
    panel->controls->AlarmGridPressed(1, 2);
    panel->controls->AlarmGridPressed(2, 0);
    EXPECT_EQ(shown, 1);
    panel->controls->AlarmGridPressed(3, 2);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(instrument.A7_2nd_Data(1), QStringLiteral("      47"));
    EXPECT_EQ(panel->vfgOption->TextMatrix(3, 2), QStringLiteral("47 ppm")) << "the grid is refilled";
    // A channel the instrument reports off opens nothing.
    panel->controls->AlarmGridPressed(6, 1);
    EXPECT_EQ(shown, 2);

    panel->controls->Update();
    EXPECT_EQ(boxes.value(1), roadtest::text(5311)) << boxes.join(QLatin1Char('|')).toStdString();
    const QStringList sent = writes();
    EXPECT_TRUE(sent.contains(QStringLiteral("XS,W,03,DOCK 9          ")))
        << sent.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sent.filter(QStringLiteral("XS,W,")).size(), 1);
    EXPECT_EQ(sent.filter(QStringLiteral("A7,W,")).size(), 1);
    EXPECT_TRUE(sent.filter(QStringLiteral("A7,W,")).value(0).startsWith(QStringLiteral("A7,W,01,00,")));

    clsInstrument reread;
    ASSERT_TRUE(link.GetInstrument(&reread));
    EXPECT_EQ(reread.StationList(3).trimmed(), QStringLiteral("DOCK 9"));
    EXPECT_EQ(reread.A7_2nd_Data(1).trimmed(), QStringLiteral("47"));
}

TEST_F(SettingsDialogs, ColourAndFontCommands)
{
    panel->ApplyFontButton();
    OptionPanelControls::ColourChooser = [](QWidget *, const QColor &) { return QColor(10, 20, 30); };
    panel->cmdOptionDisp[6]->click();
    EXPECT_EQ(modSettings::GraphColors[5], 10 | (20 << 8) | (30 << 16));
    ASSERT_EQ(host->lineColours.size(), 1);
    EXPECT_EQ(host->lineColours[0].first, 5) << "never the temperature's series 6";

    // Cancel gives back the preset: nothing changes.
    const qint32 before = modSettings::GraphColors[0];
    OptionPanelControls::ColourChooser = [](QWidget *, const QColor &preset) { return preset; };
    panel->cmdOptionDisp[1]->click();
    EXPECT_EQ(modSettings::GraphColors[0], before);

    OptionPanelControls::FontChooser = [](QWidget *, const QFont &) {
        QFont f(QStringLiteral("Sans"), 11);
        f.setBold(true);
        return f;
    };
    panel->cmdOptionDisp[0]->click();
    EXPECT_EQ(panel->cmdOptionDisp[0]->text(), QStringLiteral("Sans(11)"));
    EXPECT_EQ(modSettings::AppFont.Name, QStringLiteral("Sans"));
    EXPECT_TRUE(modSettings::AppFont.Bold);

    // A size beyond the largest offered is taken as the largest.
    for (const auto &[asked, taken] : {std::pair{72.0, 12.0}, std::pair{16.0, 12.0}, std::pair{12.0, 12.0}}) {
        OptionPanelControls::FontChooser = [asked = asked](QWidget *, const QFont &) {
            QFont f(QStringLiteral("Sans"));
            f.setPointSizeF(asked);
            return f;
        };
        panel->cmdOptionDisp[0]->click();
        EXPECT_EQ(modSettings::AppFont.Size, float(taken)) << asked;
        EXPECT_EQ(panel->cmdOptionDisp[0]->font().pointSizeF(), taken) << asked;
        EXPECT_EQ(panel->cmdOptionDisp[0]->text(), QStringLiteral("Sans(%1)").arg(taken)) << asked;
    }
}

// The font dialog the command runs offers only the sizes the windows hold,
// for every family chosen in it, and its size box takes none beyond; what
// is chosen there becomes the application font.
TEST_F(SettingsDialogs, FontDialogOffersOnlyTheSizesTheWindowsHold)
{
    const int largest = int(modSettings::kLargestFontSize);
    const auto sizesOffered = [](QFontDialog &dialog) {
        QList<int> sizes;
        for (const QString &size : fontdialogtest::entries(fontdialogtest::partsOf(dialog).sizeList))
            sizes << size.toInt();
        return sizes;
    };
    const QFont preset(QApplication::font().family(), 9);
    const std::unique_ptr<QFontDialog> dialog = OptionPanelControls::MakeFontDialog(preset, nullptr);
    QList<int> sizes = sizesOffered(*dialog);
    ASSERT_FALSE(sizes.isEmpty()) << "no size list";
    EXPECT_TRUE(sizes.contains(9));
    EXPECT_TRUE(sizes.contains(largest));
    EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), largest);
    // Another family fills the list afresh.
    for (const QString &family : QFontDatabase::families().mid(0, 6)) {
        dialog->setCurrentFont(QFont(family, 10));
        sizes = sizesOffered(*dialog);
        ASSERT_FALSE(sizes.isEmpty()) << family.toStdString();
        EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), largest) << family.toStdString();
    }
    int boxes = 0;
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
        if (!edit->validator())
            continue;
        ++boxes;
        QString typed = QStringLiteral("16");
        int at = 0;
        EXPECT_NE(edit->validator()->validate(typed, at), QValidator::Acceptable);
        typed = QString::number(largest);
        EXPECT_EQ(edit->validator()->validate(typed, at), QValidator::Acceptable);
    }
    EXPECT_EQ(boxes, 1) << "the size box";

    // The command runs it: the largest size the list offers, picked there,
    // is taken, and the face stays the one the button was drawn in, for
    // every installed family (DejaVu's style lists begin with an oblique or
    // a narrow face, some CJK ones with a bold face; a family's faces of
    // another width come as a family of their own). A family that scales
    // offers every size up to the largest the windows hold; a bitmap family
    // (one that does not scale: Terminus) only those it holds (Terminus: 9),
    // of which the largest is taken.
    int slantedFirst = 0;
    for (const QString &family : QFontDatabase::families()) {
        modSettings::AppFont = {family, 9, false, false, false};
        panel->ApplyFontButton();
        const fontdialogtest::Face before = fontdialogtest::drawnFace(panel->cmdOptionDisp[0]->font());
        const bool scales = QFontDatabase::isScalable(before.family, before.style);
        QStringList styles;
        QStringList offered;
        bool picked = false;
        fontdialogtest::answerFontDialog([&](QFontDialog &fonts, const fontdialogtest::Parts &parts) {
            offered = fontdialogtest::entries(parts.sizeList);
            styles = fontdialogtest::entries(parts.styleList);
            picked = !offered.isEmpty() && parts.ok && fontdialogtest::pick(parts.sizeList, offered.last());
            if (picked)
                fontdialogtest::press(parts.ok);
            if (fonts.isVisible())
                fonts.reject();
            return fonts.result();
        });
        panel->cmdOptionDisp[0]->click();
        DialogRunner::SetHandler({});
        const fontdialogtest::Face after = fontdialogtest::drawnFace(panel->cmdOptionDisp[0]->font());
        const std::string what =
            family.toStdString() + " (styles " + styles.join(QStringLiteral(", ")).toStdString() +
            "): " + fontdialogtest::describe(before) + " became " + fontdialogtest::describe(after);
        if (!styles.isEmpty() && QFontDatabase::font(family, styles.first(), 9).style() != QFont::StyleNormal)
            ++slantedFirst;
        EXPECT_TRUE(picked) << what;
        const int taken = offered.isEmpty() ? 0 : offered.last().toInt();
        if (scales) {
            EXPECT_EQ(taken, largest) << what << ": offered " << offered.join(QLatin1Char(' ')).toStdString();
        }
        EXPECT_EQ(modSettings::AppFont.Size, float(taken)) << what;
        EXPECT_EQ(panel->cmdOptionDisp[0]->font().pointSizeF(), taken) << what;
        // The face drawn stays, and the flags left alone stay as given, also
        // for a family with no upright face (URW's Z003 has only "Medium
        // Italic"), which the dialog can show only slanted.
        EXPECT_TRUE(after == before) << what;
        EXPECT_FALSE(modSettings::AppFont.Italic) << what;
        EXPECT_FALSE(modSettings::AppFont.Bold) << what;
        EXPECT_FALSE(modSettings::AppFont.Underline) << what;
        EXPECT_EQ(modSettings::AppFont.Name, family) << what;
    }
    EXPECT_GE(slantedFirst, 2) << "no family whose style list begins with a slanted face";
}

void pressKey(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

// Empties the box with the keys, then types the text key by key or pastes
// it from the clipboard (Ctrl+V), as a user does.
void enterSize(QLineEdit *box, const QString &text, bool paste)
{
    box->setFocus();
    pressKey(box, Qt::Key_A, Qt::ControlModifier);
    pressKey(box, Qt::Key_Backspace);
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        pressKey(box, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (const QChar c : text)
        pressKey(box, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, Qt::NoModifier, QString(c));
}

// Sizes typed and pasted into the dialog's size box, every whole number up
// to 120 and texts drawn at random from digits, signs, blanks and letters:
// the box holds only a size its list offers or the start of one; OK stands
// enabled exactly when it holds a listed size, and the font the dialog then
// holds is of the size the box shows.
TEST_F(SettingsDialogs, FontSizeBoxTakesOnlyTheListedSizesTypedOrPasted)
{
    const QString clipboardBefore = QGuiApplication::clipboard()->text();
    const std::unique_ptr<QFontDialog> dialog =
        OptionPanelControls::MakeFontDialog(QFont(QApplication::font().family(), 9), nullptr);
    dialog->show();
    QApplication::processEvents();
    const fontdialogtest::Parts parts = fontdialogtest::partsOf(*dialog);
    ASSERT_TRUE(parts.box && parts.sizes && parts.ok);
    const QStringList listed = parts.sizes->stringList();
    ASSERT_FALSE(listed.isEmpty());

    QStringList inputs;
    for (int n = 0; n <= 120; ++n)
        inputs << QString::number(n);
    inputs << QStringLiteral("abc") << QStringLiteral("-5") << QStringLiteral("+9") << QStringLiteral(" 9")
           << QStringLiteral("9.5") << QStringLiteral("09") << QStringLiteral("1 2")
           << QStringLiteral("12pt");
    std::mt19937 random(78);
    const QString alphabet = QStringLiteral("0123456789012345 +-.,aZ");
    for (int k = 0; k < 150; ++k) {
        QString text;
        for (int n = int(random() % 4) + 1; n > 0; --n)
            text += alphabet[int(random() % unsigned(alphabet.size()))];
        inputs << text;
    }
    for (const bool paste : {false, true}) {
        for (const QString &input : inputs) {
            enterSize(parts.box, input, paste);
            const QString shown = parts.box->text();
            const std::string what = std::string(paste ? "pasted \"" : "typed \"") + input.toStdString() +
                                     "\" shows \"" + shown.toStdString() + "\"";
            const bool isListed = listed.contains(shown);
            const bool starts = std::any_of(listed.begin(), listed.end(),
                                            [&](const QString &size) { return size.startsWith(shown); });
            EXPECT_TRUE(isListed || starts) << what;
            EXPECT_EQ(parts.ok->isEnabled(), isListed) << what;
            if (isListed) {
                EXPECT_EQ(dialog->currentFont().pointSize(), shown.toInt()) << what;
            }
            if (listed.contains(input)) {
                EXPECT_EQ(shown, input) << what;
            }
            const bool inputStarts = std::any_of(listed.begin(), listed.end(),
                                                 [&](const QString &size) { return size.startsWith(input); });
            if (!inputStarts) {
                EXPECT_NE(shown, input) << what; // refused
            }
        }
    }
    dialog->reject();
    QGuiApplication::clipboard()->setText(clipboardBefore);
}

// Through the Font button: a size the list offers, typed or pasted, is what
// the button then reads; one it does not offer leaves OK (the button and the
// Enter key) refused and the font as it was. With MORVEX_SHOTS set to a
// folder the dialog is saved there as a picture before OK.
TEST_F(SettingsDialogs, FontButtonReadsTheSizeTheBoxShowed)
{
    const QString clipboardBefore = QGuiApplication::clipboard()->text();
    modSettings::AppFont.Name = QApplication::font().family();
    modSettings::AppFont.Size = 9;
    panel->ApplyFontButton();
    QPushButton *fontButton = panel->cmdOptionDisp[0];
    struct Case {
        const char *entered;
        bool paste;
    } const cases[] = {{"16", false}, {"13", false}, {"99", false}, {"0", false}, {"abc", false},
                       {"10", false}, {"16", true},  {"13", true},  {"0", true},  {"abc", true},
                       {"12", true},  {"7", true},   {"", false}};
    for (const Case &c : cases) {
        const QString before = fontButton->text();
        const float sizeBefore = modSettings::AppFont.Size;
        QString shown;
        QStringList listed;
        bool refused = false;
        fontdialogtest::answerFontDialog([&](QFontDialog &fonts, const fontdialogtest::Parts &parts) {
            if (!parts.box || !parts.sizes || !parts.ok)
                return int(QDialog::Rejected);
            listed = parts.sizes->stringList();
            enterSize(parts.box, QString::fromLatin1(c.entered), c.paste);
            shown = parts.box->text();
            const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
            if (!shots.isEmpty() && QDir().mkpath(shots))
                fonts.grab().save(QDir(shots).filePath(QStringLiteral("font-dialog-%1-%2.png")
                                                           .arg(c.paste ? "pasted" : "typed")
                                                           .arg(QString::fromLatin1(c.entered))));
            // OK, then the Enter key in the size box and in the lists (the
            // family and style lists take it as OK).
            fontdialogtest::press(parts.ok);
            if (fonts.isVisible())
                pressKey(parts.box, Qt::Key_Return);
            for (QListView *list : fonts.findChildren<QListView *>())
                if (fonts.isVisible())
                    pressKey(list, Qt::Key_Return);
            if (fonts.isVisible()) {
                refused = true;
                fonts.reject();
            }
            return fonts.result();
        });
        fontButton->click();
        DialogRunner::SetHandler({});
        const std::string what = std::string(c.paste ? "pasted \"" : "typed \"") + c.entered + "\" shows \"" +
                                 shown.toStdString() + "\": the button reads \"" +
                                 fontButton->text().toStdString() + "\"";
        ASSERT_FALSE(listed.isEmpty()) << what;
        const QString text = fontButton->text();
        const QString read = text.mid(text.lastIndexOf(QLatin1Char('(')) + 1).chopped(1);
        if (listed.contains(shown)) {
            EXPECT_FALSE(refused) << what;
            EXPECT_EQ(read, shown) << what;
            EXPECT_EQ(fontButton->font().pointSizeF(), shown.toDouble()) << what;
            EXPECT_EQ(modSettings::AppFont.Size, shown.toFloat()) << what;
        } else {
            EXPECT_TRUE(refused) << what;
            EXPECT_EQ(text.toStdString(), before.toStdString()) << what;
            EXPECT_EQ(modSettings::AppFont.Size, sizeBefore) << what;
        }
        if (QString::fromLatin1(c.entered).toInt() > int(modSettings::kLargestFontSize)) {
            EXPECT_NE(read, QString::fromLatin1(c.entered)) << what;
        }
    }
    QGuiApplication::clipboard()->setText(clipboardBefore);
}

} // namespace
