#pragma once
// Stand-ins for shared helpers that are being written elsewhere right now.
// Each is replaced by the shared one as soon as it lands; keep them tiny.

#include "shared/OaDate.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace historyshim {
float DecodeExtendedValue(qint32 raw);
QString BytesToText(const QByteArray &bytes, int index, int count);
OaDate BytesToDate(const QByteArray &bytes, int index);
bool FindRecordMark(const QByteArray &bytes, int &position);
// The period of use of one instrument that contains date (power events or
// interval-trend logs as bounds); false when the database cannot be read.
bool FindPowerPeriod(const QString &model, const QString &serialNo, OaDate date, OaDate &start, OaDate &end,
                     bool usePowerEvents);
} // namespace historyshim
