/*
 * Checks password handling from the stored text up to the dialog's logic. Settings text is
 * scrambled reversibly, while passwords are kept as salted hashes that can only be compared.
 * PasswordSteps decides what each button press does and returns an Outcome for the window to act
 * on, so the dialog can be tested without a window. The language, ProgramPassword and
 * PasswordAccepted are shared by the whole process, so tests that change them put them back.
 */
#include "shared/PasswordSteps.h"
#include "shared/modMainTexts.h"
#include "shared/modPassword.h"
#include "shared/modSettings.h"

#include <gtest/gtest.h>

TEST(Password, ScrambleRoundTripAndLengths)
{
    EXPECT_EQ(modMain::EncodeSettingText(QString()), QString());
    EXPECT_EQ(modMain::EncodeSettingText(QStringLiteral("z")).size(), 2);
    QString all;
    for (int c = 0; c < 256; ++c)
        all += QChar(char16_t(c));
    for (const QString &text : {QStringLiteral("z"), QStringLiteral("zeb"), QStringLiteral("Dunoq"), all}) {
        // Each pass turns one character into two, so two passes give four times the length and
        // need two decodings.
        const QString twice = modMain::EncodeSettingText(modMain::EncodeSettingText(text));
        EXPECT_EQ(twice.size(), text.size() * 4);
        for (QChar c : twice) {
            // With nothing below 'A', the scrambled text holds no digits, blanks, quotes or
            // control characters.
            EXPECT_GE(c.unicode(), u'A');
        }
        bool ok = false;
        EXPECT_EQ(modMain::DecodeSettingText(modMain::DecodeSettingText(twice), &ok), text);
        EXPECT_TRUE(ok);
    }
    // A last character without a partner is ignored.
    const QString one = modMain::EncodeSettingText(QStringLiteral("a"));
    EXPECT_EQ(modMain::DecodeSettingText(one + QLatin1Char('Q')), QStringLiteral("a"));
    // Starts as true so that the false below must come from the call.
    bool ok = true;
    EXPECT_EQ(modMain::DecodeSettingText(QStringLiteral("!!"), &ok), QString());
    EXPECT_FALSE(ok);
}

TEST(Password, HashIsSaltedAndCaseBlind)
{
    const QString a = modPassword::HashPassword(QStringLiteral("Secret"));
    const QString b = modPassword::HashPassword(QStringLiteral("Secret"));
    EXPECT_NE(a, b); // a new salt every time
    EXPECT_TRUE(modPassword::IsPasswordHash(a));
    EXPECT_FALSE(a.contains(QStringLiteral("Secret"), Qt::CaseInsensitive));
    EXPECT_TRUE(modPassword::PasswordMatches(QStringLiteral("SECRET"), a));
    EXPECT_TRUE(modPassword::PasswordMatches(QStringLiteral("secret"), b));
    EXPECT_FALSE(modPassword::PasswordMatches(QStringLiteral("Secret!"), a));
    // A stored value that is not a hash matches nothing, not even the identical text.
    EXPECT_FALSE(modPassword::PasswordMatches(QStringLiteral("Secret"), QStringLiteral("Secret")));
    EXPECT_FALSE(modPassword::IsPasswordHash(QString()));
}

TEST(Password, DefaultFollowsTheTableInForce)
{
    // ApplyDefaultPassword acts only while no password is set, so the setting has to be emptied
    // before each language is tried.
    modSettings::ProgramPassword.clear();
    modMain::SetTextLanguage(modMain::TextLanguage::English);
    modPassword::ApplyDefaultPassword();
    EXPECT_TRUE(modPassword::IsProgramPassword(QStringLiteral("ZEB")));
    const QString kept = modSettings::ProgramPassword;
    modPassword::ApplyDefaultPassword(); // a password in force is kept
    // Comparing the stored text proves more than asking for a match: hashing the same default
    // again would use a new salt and give a different text.
    EXPECT_EQ(modSettings::ProgramPassword, kept);
    modSettings::ProgramPassword.clear();
    modMain::SetTextLanguage(modMain::TextLanguage::Japanese);
    modPassword::ApplyDefaultPassword();
    EXPECT_TRUE(modPassword::IsProgramPassword(QStringLiteral("dunoq")));
    modMain::SetTextLanguage(modMain::TextLanguage::System);
    modSettings::ProgramPassword.clear();
}

namespace {
// Gives each test English texts, a known password and no earlier acceptance. googletest builds a
// new fixture object for every test, so the steps start from their first state.
class PasswordStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        modPassword::SetProgramPassword(QStringLiteral("zeb"));
        modSettings::PasswordAccepted = false;
    }
    void TearDown() override
    {
        modMain::SetTextLanguage(modMain::TextLanguage::System);
        modSettings::ProgramPassword.clear();
        modSettings::PasswordAccepted = false;
    }
    PasswordSteps steps;
};
} // namespace

TEST_F(PasswordStepsTest, ContinueChecksTheEntry)
{
    EXPECT_EQ(steps.prompt(), QStringLiteral("Please input password."));
    EXPECT_EQ(steps.continueCaption(), QStringLiteral("Continue"));
    EXPECT_EQ(steps.changeCaption(), QStringLiteral("Change Password"));

    // An empty entry closes the window without accepting anything, so a caller must look at
    // PasswordAccepted and not at the closing alone. Message 0 means there is nothing to show.
    PasswordSteps::Outcome out = steps.pressContinue(QString());
    EXPECT_TRUE(out.close);
    EXPECT_EQ(out.message.text, 0);
    EXPECT_FALSE(modSettings::PasswordAccepted);

    // A wrong entry keeps the window open and the typed text in the box, and reports an error.
    out = steps.pressContinue(QStringLiteral("wrong"));
    EXPECT_FALSE(out.close);
    EXPECT_FALSE(out.clearBox);
    EXPECT_EQ(out.message.text, 7101);
    EXPECT_EQ(out.message.title, 7102);
    EXPECT_TRUE(out.message.error);
    EXPECT_FALSE(modSettings::PasswordAccepted);

    out = steps.pressContinue(QStringLiteral("ZeB"));
    EXPECT_TRUE(out.close);
    EXPECT_TRUE(modSettings::PasswordAccepted);
}

TEST_F(PasswordStepsTest, ChangeSequences)
{
    using S = PasswordSteps::State;
    // One press of the change button: whether it is that button, the text in the box, then the
    // expected state, message number (0 for none), clearing of the box and next prompt.
    struct Step {
        bool change;
        const char *entry;
        S after;
        int message;
        bool cleared;
        const char *prompt;
    };
    // A wrong current password and an empty new one do nothing; a mismatch
    // says so and starts over; then a change whose confirmation differs only
    // in case succeeds.
    const Step sequence[] = {
        {true, "", S::CurrentPassword, 0, true, "Input current password."},
        {true, "nope", S::CurrentPassword, 0, false, "Input current password."},
        {true, "", S::CurrentPassword, 0, false, "Input current password."},
        {true, "ZEB", S::NewPassword, 0, true, "Input new password."},
        {true, "", S::NewPassword, 0, false, "Input new password."},
        {true, "first", S::ConfirmPassword, 0, true, "Input new password again."},
        {true, "second", S::Start, 7105, true, "Please input password."},
        {true, "", S::CurrentPassword, 0, true, "Input current password."},
        {true, "zeb", S::NewPassword, 0, true, "Input new password."},
        {true, "NewPass", S::ConfirmPassword, 0, true, "Input new password again."},
        {true, "newpass", S::Start, 7103, false, "Please input password."},
    };
    int i = 0;
    // The rows share one object and must run in order, each starting from the state the last one
    // left. The first press merely opens the sequence. "first" against "second" gives message
    // 7105, clears the box and returns to the start, so the current password is asked for again.
    for (const Step &s : sequence) {
        const PasswordSteps::Outcome out = steps.pressChange(QString::fromLatin1(s.entry));
        EXPECT_EQ(steps.state(), s.after) << "step " << i;
        EXPECT_EQ(out.message.text, s.message) << "step " << i;
        if (s.message) {
            EXPECT_EQ(out.message.title, 7104) << "step " << i;
        }
        EXPECT_EQ(out.clearBox, s.cleared) << "step " << i;
        EXPECT_EQ(steps.prompt(), QLatin1String(s.prompt)) << "step " << i;
        ++i;
    }
    EXPECT_EQ(steps.changeCaption(), QStringLiteral("Change Password"));
    // The new password is in force at once; the old one no longer is.
    EXPECT_FALSE(modPassword::IsProgramPassword(QStringLiteral("zeb")));
    // The change itself did not set PasswordAccepted on the user's behalf; the new password still
    // goes through Continue.
    EXPECT_TRUE(steps.pressContinue(QStringLiteral("newpass")).close);
    EXPECT_TRUE(modSettings::PasswordAccepted);
}

TEST_F(PasswordStepsTest, CaptionsFollowTheState)
{
    steps.pressChange(QString());
    EXPECT_EQ(steps.changeCaption(), QStringLiteral("Current password"));
    steps.pressChange(QStringLiteral("zeb"));
    EXPECT_EQ(steps.changeCaption(), QStringLiteral("New Password"));
    // The new password has been typed only once at this point, so the old one is still in force
    // and is accepted below.
    steps.pressChange(QStringLiteral("x"));
    EXPECT_EQ(steps.changeCaption(), QStringLiteral("Confirm New Password"));
    // Continue works in every state: the current password closes the window.
    EXPECT_TRUE(steps.pressContinue(QStringLiteral("zeb")).close);
    EXPECT_TRUE(modSettings::PasswordAccepted);
}

TEST(Password, IterationCountOfAStoredHashIsBounded)
{
    // A sound hash with its iteration count replaced: only 1 to the bound is
    // a usable hash, so a hand-edited huge count never runs.
    const QStringList good = modPassword::HashPassword(QStringLiteral("zeb")).split(QLatin1Char('$'));
    // The parts are joined by '$' with the count in second place. The test must stop here if the
    // form differs, since parts[1] is written below.
    ASSERT_EQ(good.size(), 4);
    struct Case {
        const char *count;
        bool usable;
    };
    // 100000 is the last usable count and 100001 the first refused. The twenty-digit count does
    // not fit in 64 bits and must be refused instead of wrapping to a small number; "1e3" is
    // refused because the count must be plain digits.
    const Case cases[] = {
        {"1", true},       {"10000", true},       {"100000", true},
        {"100001", false}, {"2000000000", false}, {"99999999999999999999", false},
        {"0", false},      {"-5", false},         {"", false},
        {"1e3", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        QStringList parts = good;
        parts[1] = QString::fromLatin1(c.count);
        const QString stored = parts.join(QLatin1Char('$'));
        EXPECT_EQ(modPassword::IsPasswordHash(stored), c.usable);
        // The scheme is recognised whatever the count, so this being true while IsPasswordHash is
        // false points to a hash with a spoilt count.
        EXPECT_TRUE(modPassword::HasHashScheme(stored));
        // Only refused counts are tried for a match. The hash was computed with its original
        // count, so a usable replacement need not match the password either.
        if (!c.usable) {
            EXPECT_FALSE(modPassword::PasswordMatches(QStringLiteral("zeb"), stored));
        }
    }
}
