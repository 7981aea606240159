/*
 * Drives the password window through its text box and two buttons, then checks the captions, the
 * recorded message boxes and the accepted flag. The fixture sets the English texts and the program
 * password "zeb" before each of its tests, and puts the settings back afterwards because they are
 * shared by the whole process. Two tests at the end need no window: they check the layout
 * arithmetic and the font and twip helpers.
 */
#include "ui/dialogs/frmPassword.h"
#include "shared/modMainTexts.h"
#include "shared/modPassword.h"
#include "shared/modSettings.h"
#include "ui/dialogs/modMainWidgets.h"
#include "ui/shell/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Drives the window as the operator would, without exec(): message boxes are
// answered by a handler that records them.
class PasswordWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window member is already constructed when SetUp runs, so language, password and flag
        // must be in place before show() at the end.
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        modPassword::SetProgramPassword(QStringLiteral("zeb"));
        modSettings::PasswordAccepted = false;
        // Text and title are joined as "text|title", so one string comparison checks both.
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            messages << r.text + QLatin1Char('|') + r.title;
            return QMessageBox::Ok;
        });
        window.show();
    }
    void TearDown() override
    {
        // The handler captures the fixture, so it must be gone before the fixture is destroyed.
        MsgBox::SetHandler(nullptr);
        modMain::SetTextLanguage(modMain::TextLanguage::System);
        modSettings::ProgramPassword.clear();
        modSettings::PasswordAccepted = false;
    }
    void type(const char *text) { window.txtPass->setText(QString::fromLatin1(text)); }

    QStringList messages;
    frmPassword window;
};
} // namespace

TEST_F(PasswordWindowTest, StartsWithTheTextsOfTheStartState)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Password"));
    EXPECT_EQ(window.lblPass->text(), QStringLiteral("Please input password."));
    EXPECT_EQ(window.cmdPass[0]->text(), QStringLiteral("Continue"));
    EXPECT_EQ(window.cmdPass[1]->text(), QStringLiteral("Change Password"));
    EXPECT_TRUE(window.txtPass->text().isEmpty());
    EXPECT_EQ(window.txtPass->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window.cmdPass[0]->isDefault());
}

TEST_F(PasswordWindowTest, WrongThenRightPassword)
{
    type("wrong");
    window.cmdPass[0]->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Incorrect Password Entered|Password")});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.txtPass->text(), QStringLiteral("wrong"));
    // Accepted although the password was set as "zeb": the comparison ignores case.
    type("ZEB");
    window.cmdPass[0]->click();
    EXPECT_TRUE(modSettings::PasswordAccepted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(PasswordWindowTest, EmptyContinueClosesWithoutAccepting)
{
    // An empty box counts as leaving the window, not as a wrong password, so no message appears
    // and the flag stays false.
    window.cmdPass[0]->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(modSettings::PasswordAccepted);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PasswordWindowTest, ChangeWithMismatchThenSuccess)
{
    // The second button walks through the change, and its caption tells the step: Change Password,
    // Current password, New Password, then the repeat, and back to Change Password.
    window.cmdPass[1]->click();
    EXPECT_EQ(window.cmdPass[1]->text(), QStringLiteral("Current password"));
    EXPECT_EQ(window.lblPass->text(), QStringLiteral("Input current password."));
    type("bad");
    window.cmdPass[1]->click(); // a wrong current password does nothing
    EXPECT_EQ(window.cmdPass[1]->text(), QStringLiteral("Current password"));
    EXPECT_TRUE(messages.isEmpty());
    type("zeb");
    window.cmdPass[1]->click();
    EXPECT_EQ(window.cmdPass[1]->text(), QStringLiteral("New Password"));
    EXPECT_TRUE(window.txtPass->text().isEmpty());
    type("abc");
    window.cmdPass[1]->click();
    EXPECT_EQ(window.lblPass->text(), QStringLiteral("Input new password again."));
    type("abd");
    window.cmdPass[1]->click();
    // Comparing the whole list also proves that none of the earlier steps raised a box.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Not Changed password.|Change password")});
    EXPECT_EQ(window.cmdPass[1]->text(), QStringLiteral("Change Password"));
    EXPECT_TRUE(modPassword::IsProgramPassword(QStringLiteral("zeb")));

    window.cmdPass[1]->click();
    type("zeb");
    window.cmdPass[1]->click();
    // "Abc" and "aBC" differ only in case and still count as the same new password.
    type("Abc");
    window.cmdPass[1]->click();
    type("aBC");
    window.cmdPass[1]->click();
    EXPECT_EQ(messages.last(), QStringLiteral("Change new password.|Change password"));
    EXPECT_EQ(window.txtPass->text(), QStringLiteral("aBC")); // the box keeps the entry
    EXPECT_TRUE(window.isVisible());
    window.cmdPass[0]->click(); // the new password is in force at once
    EXPECT_TRUE(modSettings::PasswordAccepted);
}

TEST(PasswordWindowLayout, DesignArithmetic)
{
    const frmPassword::Layout l = frmPassword::LayoutFor(4332);
    EXPECT_EQ(l.label, QRect(0, 0, 4332, 252));
    EXPECT_EQ(l.box, QRect(0, 252, 4332, 372));
    // The box ends at 252 + 372 = 624 and the buttons start 60 lower, at 684. Half the width is
    // 2166; the left button gives up 60 of it as the gap, leaving 2106.
    EXPECT_EQ(l.continueButton, QRect(0, 684, 2106, 372));
    EXPECT_EQ(l.changeButton, QRect(2166, 684, 2166, 372));
    EXPECT_EQ(l.windowHeight, 1478); // (684 + 372) * 1.4
}

TEST(WindowHelpers, FontsAndTwips)
{
    QFont dst(QStringLiteral("Serif"), 8);
    QFont src(QStringLiteral("Sans"), 12);
    src.setBold(true);
    src.setWeight(QFont::Light); // weight is copied last and wins over bold
    src.setUnderline(true);
    modMain::CopyFont(dst, src);
    EXPECT_EQ(dst.family(), QStringLiteral("Sans"));
    EXPECT_EQ(dst.pointSizeF(), 12.0);
    EXPECT_EQ(dst.weight(), QFont::Light);
    EXPECT_TRUE(dst.underline());

    const QFont app = modMain::AppFontToQFont({QStringLiteral("Mono"), 10.5f, true, true, false}, QFont());
    EXPECT_EQ(app.family(), QStringLiteral("Mono"));
    EXPECT_EQ(app.pointSizeF(), 10.5);
    EXPECT_TRUE(app.bold());
    EXPECT_TRUE(app.italic());
    // An empty description takes the family from the fallback font, here the "Sans" that CopyFont
    // put into dst.
    const QFont keep = modMain::AppFontToQFont({}, dst);
    EXPECT_EQ(keep.family(), QStringLiteral("Sans"));

    // An inch has 1440 twips, so at 96 pixels per inch one pixel is 15 twips.
    EXPECT_EQ(modMain::TwipsToPixels(1440, nullptr), 96);
    EXPECT_EQ(modMain::TwipsToPixels(15, nullptr), 1);
    EXPECT_DOUBLE_EQ(modMain::PixelsToTwips(96, nullptr), 1440.0);
}
