#include "shared/AppGlobals.h"
#include "shared/QtTranslation.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"
#include "ui/shell/frmOpen.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Before the first box, so even the single-copy message has its buttons
    // in the language of the texts.
    QtTranslation::Apply();

    // One copy per user on this computer; a lock left by a crashed copy is
    // recognised as stale and taken over.
    QLockFile instance(QDir::temp().filePath(
        QStringLiteral("morvex-%1.instance").arg(ShellStartup::DatabaseLock::UserName())));
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0)) {
        MsgBox::Show(nullptr, modMain::LoadResText(99), modMain::LoadResText(5001), QMessageBox::Ok,
                     QMessageBox::Critical);
        return 0;
    }

    const ShellStartup::Switches s = ShellStartup::ParseCommandLine(app.arguments().mid(1));
    AppGlobals::DebugMode = s.DebugMode;
    AppGlobals::HiddenMode = s.HiddenMode;
    AppGlobals::CommandLineDataPath = s.CommandLineDataPath;

    frmOpen splash;
    splash.ShowAndWait();
    frmMain window;
    if (window.Load() == frmMain::LoadResult::EndProgram)
        return 0;
    window.show();
    splash.close();
    QGuiApplication::restoreOverrideCursor();
    return app.exec();
}
