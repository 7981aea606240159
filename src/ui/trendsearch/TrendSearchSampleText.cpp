/*
 * Builds the sample text in three stages: Lines turns the log into rows of fields, Text joins them
 * with the separator of the file type, and FileBytes encodes the result for the file. Text is the
 * guarded way in, as it answers a null log with an empty string, while Lines takes a reference and
 * reads it at once. Nothing is kept between calls.
 */
#include "ui/trendsearch/TrendSearchSampleText.h"

#include "records/GasValueFormat.h"
#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "shared/CsvText.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"

#include <array>

namespace TrendSearchSampleText {

namespace {

using modMain::LoadResText;
namespace RV = RecordVariant;

constexpr int kAlarmTrend = 2;
constexpr int kGasSlots = 6;
constexpr int kChannels = 7; // the gases and the temperature

// Alarm levels of the per-gas block: GasListInfo kind and its bit in the
// level range mask (kind 17).
struct Level {
    int kind, bit;
};
constexpr std::array<Level, 4> kLevels{{{11, 1}, {12, 2}, {14, 8}, {15, 16}}};

QString dateText(OaDate d)
{
    return d.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

} // namespace

QChar SeparatorOf(int fileType)
{
    return fileType == kTypeTab ? QLatin1Char('\t') : QLatin1Char(',');
}

QList<QStringList> Lines(const clsAlarm &log, bool unitFields, int catUnit)
{
    QList<QStringList> lines;
    lines << QStringList{QStringLiteral("MORVEX Data Sample (Alarm Trend)")};
    lines << QStringList{LoadResText(5604), LoadResText(5605)};
    lines << QStringList{LoadResText(5606), RV::toText(log.GasBaseInfo(0))};
    // A value that is no date falls back on a default OaDate, so the line keeps its two fields.
    lines << QStringList{LoadResText(5616), dateText(RV::toDate(log.GasBaseInfo(2)).value_or(OaDate()))};
    lines << QStringList{LoadResText(5608), RV::toText(log.GasBaseInfo(8))};
    lines << QStringList{LoadResText(5609), RV::toText(log.GasBaseInfo(7))};
    lines << QStringList{LoadResText(5610), RV::toText(log.GasBaseInfo(6))};
    lines << QStringList{LoadResText(5611), QString::number(log.DataCount())};
    lines << QStringList{LoadResText(5612), RV::toText(log.GasBaseInfo(10))};
    lines << QStringList{LoadResText(5750), LoadResText(5642), LoadResText(5643), LoadResText(5644),
                         LoadResText(5645)};

    // Made once for the whole text, since the level block and every sample line use the same
    // channels.
    std::array<GasValueFormat::Channel, kChannels> channel;
    for (int g = 0; g < kChannels; ++g)
        channel[size_t(g)] = GasValueFormat::channelOf(log, g);

    for (int g = 0; g < kGasSlots; ++g) {
        QStringList line{modGasCommon::LogGasHeader(&log, g)};
        // With a mask of 9 (1 + 8) the calls for kinds 11 and 14 get true, those for 12 and 15
        // false.
        const int mask = log.GasListInfo(g, 17).toInt();
        for (const Level &l : kLevels)
            line << GasValueFormat::RangeText(channel[size_t(g)], log.GasListInfo(g, l.kind).toFloat(),
                                              (mask & l.bit) != 0);
        lines << line;
    }
    lines << QStringList{};

    // The header has 2 + 7 = 9 fields, or 2 + 14 = 16 with unit fields, the same as each sample
    // line below.
    QStringList header{LoadResText(5620), LoadResText(5621)};
    for (int g = 0; g < kGasSlots; ++g) {
        header << modGasCommon::LogGasHeader(&log, g);
        if (unitFields)
            header << QString();
    }
    header << QStringLiteral("Temperature");
    if (unitFields)
        header << QString();
    lines << header;

    const qint64 n = log.DataCount();
    for (qint64 i = 0; i < n; ++i) {
        QStringList line{QString::number(i + 1), dateText(log.DateTimes(i))};
        // Bit g belongs to channel g: flags of 5 mark channels 0 and 2.
        const qint16 flags = log.LoFlag(i);
        for (int g = 0; g < kChannels; ++g) {
            const GasValueFormat::ValueParts p =
                GasValueFormat::SampleParts(channel[size_t(g)], log.Value(g, i), (flags >> g) & 1, catUnit);
            // The blank before the unit stays in both forms, so a unit in its own field starts
            // with it.
            const QString unit = QLatin1Char(' ') + p.unit;
            if (unitFields)
                line << p.number << unit;
            else
                line << p.number + unit;
        }
        lines << line;
    }
    return lines;
}

QString Text(const clsAlarm *log, int types, int fileType, int catUnit)
{
    if (!log || types != kAlarmTrend)
        return QString();
    const QChar separator = SeparatorOf(fileType);
    QString text;
    // Of the four file types, just type 4 is above kTypeText and gets unit fields.
    for (const QStringList &line : Lines(*log, fileType > kTypeText, catUnit))
        text += CsvText::JoinRow(line, separator);
    return text;
}

QByteArray FileBytes(const QString &text)
{
    return CsvText::Utf8WithBom(text + QStringLiteral("\r\n"));
}

} // namespace TrendSearchSampleText
