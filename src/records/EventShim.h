#pragma once
// Stand-ins for shared helpers that are being written elsewhere right now.
// Each is replaced by the shared one as soon as it lands; keep them tiny.

#include "shared/OaDate.h"

#include <QByteArray>
#include <QString>

struct LogGasRecord {
    QString Name;
    float Full = 0;
    float Desit = 0;
    qint16 Point = 0;
    QString Unit;
    float Avr = 0;
    float Max = 0;
    float Min = 0;
    OaDate MaxDate;
    OaDate MinDate;
    bool Enable = false;
    float Warning = 0;
    float Alarm = 0;
    float AlarmH = 0;
    float STEL = 0;
    float TWA = 0;
    qint16 LoFlag = 0;
    float Ratio = 0;
    float Full_l = 0;
    float Desit_l = 0;
    qint16 Point_l = 0;
    QString Unit_l;
    qint16 Port = 0;
    qint16 Pos = 0;
    float LowerLimit = 0;
};

namespace eventshim {
QString BlankToDashes(const QString &text, int kind);
bool ParseDotDecimal(const QVariant &value, float *out);
float DecodeExtendedValue(qint32 raw);
QString BytesToText(const QByteArray &bytes, int index, int count);
OaDate BytesToDate(const QByteArray &bytes, int index);
QString GasHeaderText(const QString &name, const QString &unit, float full, int decimals);
} // namespace eventshim
