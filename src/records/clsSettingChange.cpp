#include "records/clsSettingChange.h"

#include "records/SettingItems.h"
#include "shared/modBinaryDump.h"
#include "shared/modMainLocale.h"
#include "shared/modMainValues.h"

#include <bit>
#include <cmath>
#include <cstring>

using SettingItems::Form;
using SettingItems::Item;

QString SettingChange::shownValue(PasswordView view) const
{
    return secret && view == PasswordView::Masked ? QString::fromLatin1(clsSettingChange::kMaskedPassword)
                                                  : value;
}

QString SettingChange::text(PasswordView view) const
{
    return name + QLatin1Char('\t') + shownValue(view);
}

namespace {

// Settings bytes beyond this offset belong to no item of either layout.
constexpr int kImageBytes = SettingItems::kRecordSize - SettingItems::kImageOffset;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Bytes of the text up to its first pair that is not two hexadecimal digits
// (a lone last digit is half a byte and counts as unreadable), at most
// `limit`.
QByteArray readableBytes(const QString &text, int limit)
{
    QByteArray bytes;
    const qsizetype pairs = std::min<qsizetype>(text.size() / 2, limit);
    bytes.reserve(pairs);
    for (qsizetype i = 0; i < pairs; ++i) {
        const int hi = hexDigit(text.at(2 * i));
        const int lo = hexDigit(text.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            break;
        bytes.append(char(hi * 16 + lo));
    }
    return bytes;
}

// Old and new image indexed by record offset; only the part that both texts
// cover is filled, and `end` is one past its last offset.
struct Images {
    QByteArray oldBytes;
    QByteArray newBytes;
    int end = SettingItems::kImageOffset;

    Images(const QString &oldText, const QString &newText)
    {
        const QByteArray o = readableBytes(oldText, kImageBytes);
        const QByteArray n = readableBytes(newText, kImageBytes);
        const qsizetype common = std::min(o.size(), n.size());
        const QByteArray lead(SettingItems::kImageOffset, '\0');
        oldBytes = lead + o.left(common);
        newBytes = lead + n.left(common);
        end = int(oldBytes.size());
    }
    bool covers(const Item &item) const { return item.offset + item.size <= end; }
    bool differ(const Item &item) const
    {
        if (std::memcmp(oldBytes.constData() + item.offset, newBytes.constData() + item.offset, item.size) ==
            0)
            return false;
        // Dates are compared as dates: bytes that make no date read as the
        // missing date, so two different invalid dates are no change.
        if (item.form == Form::Date)
            return !(modBinaryDump::BytesToDate(oldBytes, item.offset) ==
                     modBinaryDump::BytesToDate(newBytes, item.offset));
        return true;
    }
    quint8 byte(int offset) const { return quint8(newBytes[offset]); }
    quint16 word(int offset) const { return quint16(byte(offset) | (byte(offset + 1) << 8)); }
};

// Resolution steps (and, in the channel-block layout, decimals) that the walk
// reads from the new image as it passes them; all zero at the start of a call.
struct ChannelState {
    float step[2][SettingItems::SlotCount] = {};
    qint16 decimals[2][SettingItems::kBlockChannels] = {};
};

const char *const kUnitNames[] = {"vol%", "%LEL", "ppm", "ppb", "%"};
const char *const kLanguageNames[] = {"英語",         "日本語",   "スペイン語", "ドイツ語",  "フランス語",
                                      "ポルトガル語", "ロシア語", "韓国語",     "イタリア語"};

template <std::size_t N>
QString tableText(const char *const (&table)[N], quint8 code, const char *other)
{
    return QString::fromUtf8(code < N ? table[code] : other);
}

// The value code at offset (high byte at offset + 1) as a concentration: the
// sentinels by name, else its low 15 bits times the step of its range.
QString concentrationText(const Images &img, int offset, const float (&step)[2], qint16 decimals[2])
{
    qint32 value = 0;
    qint16 range = 0, sentinel = 0;
    modMain::DecodeWordValue(img.byte(offset + 1), img.byte(offset), value, range, sentinel);
    if (sentinel) {
        switch (value) {
        case modMain::kValueOver:
            return QStringLiteral("Off");
        case modMain::kValueNotUsed:
            return QStringLiteral("Invalid");
        default:
            return QStringLiteral("FFFF");
        }
    }
    const float product = float(value) * step[range];
    return clsSettingChange::FormatByPoint(product, decimals ? decimals[range] : 0);
}

QString digitRun(const QByteArray &bytes, int offset, int size)
{
    QString text;
    for (int i = 0; i < size; ++i)
        text += QString::number(quint8(bytes[offset + i]));
    return text;
}

QString valueText(const Item &item, const Images &img, ChannelState &state)
{
    const int o = item.offset;
    switch (item.form) {
    case Form::Byte:
        return QString::number(img.byte(o));
    case Form::OnOff:
        return img.byte(o) == 1 ? QStringLiteral("ON") : QStringLiteral("OFF");
    case Form::Name:
        return modBinaryDump::BytesToText(img.newBytes, o, item.size);
    case Form::Word:
    case Form::Step:
        return QString::number(img.word(o));
    case Form::Enabled:
        return QString::fromUtf8(img.byte(o) == 1 ? "有効" : "無効");
    case Form::Concentration: {
        // A channel with no second-range step shows a code of that range with
        // its first-range step rather than as 0.
        const float steps[2] = {state.step[0][item.slot],
                                state.step[SettingItems::SlotHasSecondRange(item.slot) ? 1 : 0][item.slot]};
        return concentrationText(img, o, steps, nullptr);
    }
    case Form::Float:
        return modMain::SingleText(
            std::bit_cast<float>(quint32(img.word(o)) | (quint32(img.word(o + 2)) << 16)));
    case Form::BytePairDigits:
        return QString::number(img.byte(o + 1)) + QString::number(img.byte(o));
    case Form::GasNumber:
        return QString::number(img.byte(o + 1));
    case Form::Unit:
        return tableText(kUnitNames, img.byte(o), " ");
    case Form::Decimals:
        return QString::number(img.byte(o));
    case Form::ScaledStep:
        return modMain::SingleText(state.step[item.range][item.slot]);
    case Form::ChannelConcentration: {
        const float steps[2] = {state.step[0][item.slot], state.step[1][item.slot]};
        qint16 decimals[2] = {state.decimals[0][item.slot], state.decimals[1][item.slot]};
        return concentrationText(img, o, steps, decimals);
    }
    case Form::SignedWord:
        return QString::number(qint16(img.word(o)));
    case Form::FourDigits:
        // A password number is an unsigned word: an unset field (FF FF) reads
        // 65535 and shows its last four digits, never a sign.
        return (QStringLiteral("0000") + QString::number(img.word(o))).right(4);
    case Form::DigitRun:
        return digitRun(img.newBytes, o, item.size);
    case Form::Date:
        return modMain::GeneralDateText(modBinaryDump::BytesToDate(img.newBytes, o));
    case Form::Language:
        return tableText(kLanguageNames, img.byte(o), "");
    }
    return {};
}

// Steps and decimals are taken from the new image whenever the walk passes
// their item, changed or not, so later values of the channel use them.
void keepChannelState(const Item &item, const Images &img, ChannelState &state)
{
    switch (item.form) {
    case Form::Step:
        state.step[item.range][item.slot] = float(img.word(item.offset));
        break;
    case Form::Decimals:
        state.decimals[item.range][item.slot] = img.byte(item.offset);
        break;
    case Form::ScaledStep:
        state.step[item.range][item.slot] =
            float(double(img.word(item.offset)) / std::pow(10.0, state.decimals[item.range][item.slot]));
        break;
    default:
        break;
    }
}

SettingChange unreadableEntry(int offset)
{
    SettingChange entry;
    entry.name = QString::fromUtf8("設定データを読み取れません");
    entry.value = QString::fromUtf8("%1 バイト目以降").arg(offset);
    entry.unreadable = true;
    return entry;
}

void toEntryTexts(const QList<SettingChange> &changes, PasswordView view, QStringList &chgDat, qint16 &cnt)
{
    chgDat.clear();
    for (const SettingChange &c : changes)
        chgDat.append(c.text(view));
    cnt = qint16(chgDat.size());
    if (chgDat.isEmpty())
        chgDat.append(QString());
}

} // namespace

QList<SettingChange> clsSettingChange::Changes(const QString &oldText, const QString &newText, Layout layout)
{
    const std::vector<Item> &items =
        layout == Layout::Items ? SettingItems::RecordItems() : SettingItems::BlockItems();
    const Images img(oldText, newText);
    ChannelState state;
    state.step[0][SettingItems::SlotFactorFive] = SettingItems::kCatPpmFactor;
    state.step[1][SettingItems::SlotFactorFive] = SettingItems::kCatPpmFactor;

    QList<SettingChange> changes;
    for (const Item &item : items) {
        if (!img.covers(item)) {
            changes.append(unreadableEntry(item.offset));
            break;
        }
        keepChannelState(item, img, state);
        if (!img.differ(item))
            continue;
        SettingChange entry;
        entry.name = item.name;
        entry.value = item.valuePrefix + valueText(item, img, state);
        entry.secret = item.secret;
        changes.append(entry);
    }
    return changes;
}

void clsSettingChange::getChangeData(const QString &oDat, const QString &dat, QStringList &chgDat,
                                     qint16 &cnt, PasswordView view)
{
    toEntryTexts(Changes(oDat, dat, Layout::Items), view, chgDat, cnt);
}

void clsSettingChange::getChangeData_(const QString &oDat, const QString &dat, QStringList &chgDat,
                                      qint16 &cnt, PasswordView view)
{
    toEntryTexts(Changes(oDat, dat, Layout::ChannelBlocks), view, chgDat, cnt);
}

QString clsSettingChange::FormatByPoint(float value, qint16 decimals)
{
    return modMain::FormatFixed(value, decimals >= 1 && decimals <= 3 ? int(decimals) : 0);
}

QString clsSettingChange::Dec2Bin(qint16 hexNum)
{
    return hexNum > 0 ? QString::number(hexNum, 2) : QString();
}

std::optional<qint16> clsSettingChange::Bin2Dec(const QString &binStr)
{
    qint32 value = 0;
    for (const QChar c : binStr) {
        value = value * 2 + (c == QLatin1Char('1') ? 1 : 0);
        if (value > 32767)
            return std::nullopt;
    }
    return qint16(value);
}
