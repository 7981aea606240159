#pragma once
// The pictures of the navigator's image list, by key ("MORVEX", "CloseFolder",
// "OpenFolder", "Interval0", "Alarm0", "Leak", ...). They are drawn here, so
// the program needs no picture files.

#include <QIcon>
#include <QString>

namespace NavigatorIcons {
// An empty icon for a key the list does not know.
QIcon icon(const QString &key);
} // namespace NavigatorIcons
