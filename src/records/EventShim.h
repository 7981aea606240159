#pragma once
// Stand-ins for shared helpers that are being written elsewhere right now.
// Each is replaced by the shared one as soon as it lands; keep them tiny.

#include "shared/OaDate.h"

#include <QByteArray>
#include <QString>

namespace eventshim {
float DecodeExtendedValue(qint32 raw);
QString BytesToText(const QByteArray &bytes, int index, int count);
OaDate BytesToDate(const QByteArray &bytes, int index);
QString GasHeaderText(const QString &name, const QString &unit, float full, int decimals);
} // namespace eventshim
