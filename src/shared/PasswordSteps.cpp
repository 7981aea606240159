/*
 * Turns the presses of the window's two buttons into state changes and an Outcome for the window
 * to carry out. pressChange moves m_state through the four steps and sets m_prompt along with it,
 * so that prompt() and changeCaption() describe the same step; pressContinue changes neither. The
 * first entry of a new password waits in m_newPassword, and modPassword is given the new one only
 * when the second entry matches.
 */
#include "shared/PasswordSteps.h"

#include "shared/modMainTexts.h"
#include "shared/modPassword.h"
#include "shared/modSettings.h"

namespace {
// Numbered texts of the password window.
constexpr int kContinue = 7001;
constexpr int kChangePassword = 7002;
constexpr int kNewPassword = 7003;
constexpr int kConfirmNewPassword = 7004;
constexpr int kPleaseInput = 7005;
constexpr int kInputCurrent = 7006;
constexpr int kCurrentPassword = 7007;
constexpr int kInputNew = 7008;
constexpr int kInputNewAgain = 7009;
constexpr int kIncorrectPassword = 7101;
constexpr int kPasswordTitle = 7102;
constexpr int kChanged = 7103;
constexpr int kChangeTitle = 7104;
constexpr int kNotChanged = 7105;
} // namespace

QString PasswordSteps::prompt() const
{
    return modMain::LoadResText(m_prompt);
}

QString PasswordSteps::continueCaption() const
{
    return modMain::LoadResText(kContinue);
}

QString PasswordSteps::changeCaption() const
{
    switch (m_state) {
    case State::Start:
        return modMain::LoadResText(kChangePassword);
    case State::CurrentPassword:
        return modMain::LoadResText(kCurrentPassword);
    case State::NewPassword:
        return modMain::LoadResText(kNewPassword);
    case State::ConfirmPassword:
        return modMain::LoadResText(kConfirmNewPassword);
    }
    return QString();
}

PasswordSteps::Outcome PasswordSteps::pressContinue(const QString &entry)
{
    Outcome out;
    if (entry.isEmpty()) {
        // PasswordAccepted is not touched here, so an earlier acceptance stands.
        out.close = true;
    } else if (modPassword::IsProgramPassword(entry)) {
        modSettings::PasswordAccepted = true;
        out.close = true;
    } else {
        // A nonzero text number is what tells the window that there is a message to show.
        out.message = {kIncorrectPassword, kPasswordTitle, true};
    }
    return out;
}

PasswordSteps::Outcome PasswordSteps::pressChange(const QString &entry)
{
    Outcome out;
    switch (m_state) {
    case State::Start:
        m_prompt = kInputCurrent;
        out.clearBox = out.focusBox = true;
        m_state = State::CurrentPassword;
        break;
    case State::CurrentPassword:
        // A wrong or empty current password does nothing and says nothing.
        if (!entry.isEmpty() && modPassword::IsProgramPassword(entry)) {
            m_prompt = kInputNew;
            out.clearBox = out.focusBox = true;
            m_state = State::NewPassword;
        }
        break;
    case State::NewPassword:
        if (!entry.isEmpty()) {
            m_prompt = kInputNewAgain;
            m_newPassword = entry;
            out.clearBox = out.focusBox = true;
            m_state = State::ConfirmPassword;
        }
        break;
    case State::ConfirmPassword:
        // Letter case is ignored: "Abc1" and then "aBC1" match, and the second spelling is the one
        // passed on.
        if (!m_newPassword.isEmpty() && m_newPassword.toUpper() == entry.toUpper()) {
            out.message = {kChanged, kChangeTitle, false};
            modPassword::SetProgramPassword(entry); // the box keeps the entry
        } else {
            out.message = {kNotChanged, kChangeTitle, true};
            out.clearBox = true;
        }
        // Changed or not, the round ends here: after a mismatch the current password has to be
        // entered again before another try.
        m_prompt = kPleaseInput;
        out.focusBox = true;
        m_state = State::Start;
        break;
    }
    return out;
}
