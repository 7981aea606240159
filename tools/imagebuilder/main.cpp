// morvex-imagebuilder: writes a 4 MiB memory image from a description file
// (see ImageBuilder::apply for its lines).
//   morvex-imagebuilder <description> <image>
#include "imagebuilder/ImageBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: morvex-imagebuilder <description> <image>\n";
        return 2;
    }
    QFile desc(args[1]);
    if (!desc.open(QIODevice::ReadOnly)) {
        err << args[1] << ": " << desc.errorString() << "\n";
        return 1;
    }
    imagebuilder::ImageBuilder image;
    QString error;
    if (!image.apply(QString::fromUtf8(desc.readAll()), &error)) {
        err << args[1] << ": " << error << "\n";
        return 1;
    }
    if (!image.save(args[2], &error)) {
        err << args[2] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
