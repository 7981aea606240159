#pragma once
// Modal dialogs that a command opens (the settings dialogs) are run through
// here, so tests work the dialog's controls and close it instead of a person
// and no test ever waits on a modal window.

#include <functional>

class QDialog;

namespace DialogRunner {

using Handler = std::function<int(QDialog &)>;
// Runs the dialog modally (or hands it to the installed handler) and returns
// its result code.
int Exec(QDialog &dialog);
// Installs a handler in place of the modal run; an empty one restores it.
void SetHandler(Handler handler);

} // namespace DialogRunner
