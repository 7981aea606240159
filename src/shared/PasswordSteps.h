#pragma once
// What the password window does, without the window: the entry check of
// "Continue" and the four steps of a password change, driven by the state the
// change button's caption shows. The window only mirrors prompt and captions,
// shows the messages and closes when told; tests drive this directly.

#include <QString>

class PasswordSteps {
public:
    enum class State { Start, CurrentPassword, NewPassword, ConfirmPassword };

    // A message box to show: numbered text and title, error or information icon.
    struct Message {
        int text = 0;
        int title = 0;
        bool error = false;
    };
    // What the window does after a button.
    struct Outcome {
        bool close = false;    // close the window
        bool clearBox = false; // empty the entry box
        bool focusBox = false; // put the focus into the entry box
        Message message;       // message.text 0: none
    };

    // Every showing starts in the Start state with an empty box.
    PasswordSteps() = default;

    State state() const { return m_state; }
    // Texts of the prompt and of the two buttons in the current state.
    QString prompt() const;
    QString continueCaption() const;
    QString changeCaption() const;

    // "Continue" (also Enter): an empty box closes the window; the program
    // password (letter case aside) sets PasswordAccepted and closes; anything
    // else shows "Incorrect Password Entered" and keeps the entry.
    Outcome pressContinue(const QString &entry);
    // The change button: one step of the change, see the .cpp.
    Outcome pressChange(const QString &entry);

private:
    State m_state = State::Start;
    int m_prompt = 7005;
    QString m_newPassword;
};
