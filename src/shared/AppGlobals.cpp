#include "shared/AppGlobals.h"

#include <QDir>

QString AppGlobals::appFile(const QString &name)
{
    QString folder = AppFolder.isEmpty() ? QDir::currentPath() : AppFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}
