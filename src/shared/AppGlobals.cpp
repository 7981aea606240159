/*
 * Builds file and folder paths from the global settings, with fallbacks while those are unset.
 */
#include "shared/AppGlobals.h"

#include <QDir>

QString AppGlobals::appFile(const QString &name)
{
    QString folder = AppFolder.isEmpty() ? QDir::currentPath() : AppFolder;
    // The root folder "/" already ends in a slash and gets no second one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}

QString AppGlobals::dataFolder()
{
    if (!DataFolder.isEmpty())
        return DataFolder;
    if (DataLocation.isEmpty())
        return QString();
    return DataLocation + QStringLiteral("/Data");
}
