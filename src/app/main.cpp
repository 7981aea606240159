#include "ui/shell/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    frmMain window;
    window.ApplyLanguageTexts();
    window.show();
    return app.exec();
}
