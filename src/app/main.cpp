#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("MORVEX"));
    window.resize(800, 560);
    window.show();
    return app.exec();
}
