// The reply parser: decides by a reply's head whether it is accepted and
// stores what it carries into the attached instrument model.
//
// Every reply that stores into the model is applied to a copy first and the
// copy replaces the model only when the whole reply was understood: a reply
// that fails part way stores nothing, so no half-read values ever pass for a
// good read.
#include "link/uclZnif.h"

#include "link/LinkTexts.h"
#include "link/WireFrame.h"
#include "model/InstrumentGas.h"
#include "model/clsInstrument.h"
#include "shared/CommLog.h"
#include "shared/OaDate.h"
#include "shared/clsToken.h"
#include "shared/modGasCommon.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QList>

#include <cmath>
#include <optional>

namespace {
// Live readings: five values; anything that is not a number reads as "no data".
constexpr float kReplyNoData = -10000.0f;
constexpr int LiveValueCount = 5;
// GJ,R checks its records against this exact length before it reads any of them.
constexpr int GasInfoLength = 56;
constexpr int ChannelCount = 7;
constexpr int PortCount = 6;
// A date and two texts for the high side, then the same three for the low side. With seven gases
// and the category in field 0 the last field used is 42, so it stays below ReadableFields.
constexpr int FieldsPerResultGas = 6;
// The tokenizer reads back this many fields; later ones read as empty.
constexpr int ReadableFields = 50;

// A hexadecimal text as a two's complement number of `bits` bits: at most
// bits/4 significant digits, nothing but hex digits.
std::optional<qint64> hexNumber(const QString &text, int bits)
{
    // A field past the end reads as empty text, so a missing number fails here instead of passing
    // as zero.
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    // Leading zeros are not counted: with 16 bits "00001F" has two significant digits and passes,
    // while "12345" fails at its fifth. The limit also keeps the sum far inside 64 bits.
    int significant = 0;
    for (QChar c : text) {
        // The position in this string is the digit's value; lower case is taken as well.
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (d < 0)
            return std::nullopt;
        if (significant > 0 || d != 0)
            ++significant;
        if (significant > bits / 4)
            return std::nullopt;
        value = value * 16 + d;
    }
    // With 16 bits top is 32768: "7FFF" stays 32767, "8000" becomes -32768 and "FFFF" becomes
    // 65535 - 65536 = -1.
    const qint64 top = qint64(1) << (bits - 1);
    return value >= top ? value - 2 * top : value;
}

// A decimal text (blanks around it allowed, a fraction rounded half to even)
// within the signed range of `bits` bits.
std::optional<qint64> decNumber(const QString &text, int bits)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v);
    const double top = double(qint64(1) << (bits - 1));
    // The range is checked after rounding: for 16 bits 32767.4 passes as 32767, but 32767.6 rounds
    // to 32768 and is refused.
    if (r < -top || r > top - 1)
        return std::nullopt;
    return qint64(r);
}

// Lets UG,R tell a field that holds no number, stored as port -1, from a number that does not fit,
// which fails the reply.
bool isNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

// The fields of a reply's data, split by "," and CR; empty pieces give no field.
class Fields {
public:
    explicit Fields(const QString &data)
    {
        // The tokenizer's own rules are emptied first, so that only the delimiters added below
        // split the data.
        token_.ClearComments();
        token_.ClearDelimiters();
        token_.ClearStrings();
        token_.AddDelimiters(QStringLiteral("\r"));
        token_.AddDelimiters(QStringLiteral(","));
        token_.setSource(data);
    }
    int count() const { return token_.TokenCount(); }
    QString text(int n) const
    {
        // An index outside the readable fields gives empty text: the number readers turn that into
        // no value, while rows that store texts store it as it is.
        return n >= 0 && n < count() && n < ReadableFields ? token_.Tokens(n) : QString();
    }
    std::optional<qint16> hex(int n) const { return cast<qint16>(hexNumber(text(n), 16)); }
    std::optional<qint32> hexL(int n) const { return cast<qint32>(hexNumber(text(n), 32)); }
    // Read as 16 bits on purpose: with 8 bits "FF" would come out as -1. Here "FF" gives 255,
    // while "0100" (256) and "FFFF" (-1) are refused.
    std::optional<quint8> byte(int n) const
    {
        const auto v = hexNumber(text(n), 16);
        if (!v || *v < 0 || *v > 0xFF)
            return std::nullopt;
        return quint8(*v);
    }
    std::optional<qint16> dec(int n) const { return cast<qint16>(decNumber(text(n), 16)); }
    std::optional<qint32> decL(int n) const { return cast<qint32>(decNumber(text(n), 32)); }
    // Here i counts from 1, unlike the field number n, which counts from 0: digit(0, 3) of
    // "0120000" is 2.
    std::optional<qint16> digit(int n, int i) const
    {
        const QString f = text(n);
        // isDigit also accepts digits of other scripts; the bound at '9' leaves only the plain
        // ones, so the subtraction below gives 0 to 9.
        if (i < 1 || i > f.size() || !f.at(i - 1).isDigit() || f.at(i - 1).unicode() > '9')
            return std::nullopt;
        return qint16(f.at(i - 1).unicode() - '0');
    }
    // The range letter and the value text of a range-and-data field.
    std::pair<QString, QString> split(int n) const
    {
        const QString f = text(n);
        // "A12.5" gives "A" and "12.5"; an empty field gives two empty texts, so a missing field
        // is not noticed here.
        return {f.left(1), f.mid(1)};
    }

private:
    // Narrowing loses nothing as long as the caller asked the number reader for the same width as
    // T, as the four callers above do.
    template <class T>
    static std::optional<T> cast(std::optional<qint64> v)
    {
        if (!v)
            return std::nullopt;
        return T(*v);
    }
    clsToken token_;
};

// The date of a "YYMMDDhhnnss" text of a result field ("20" is put in front).
OaDate resultDate(const QString &field)
{
    // Twelve digits become the fourteen that ParseCompactDateTime insists on. A field of another
    // length, an empty one included, gives the missing date and does not fail the reply.
    return OaDate(uclZnif::ParseCompactDateTime(QStringLiteral("20") + field));
}
} // namespace

// Takes "yyyyMMddHHmmss" and returns the date as OaDate days. "20240229120000" becomes "2024/02/29
// 12:00:00" and is valid; the same day in 2023 does not exist and gives the missing date.
double uclZnif::ParseCompactDateTime(const QString &text)
{
    const QString built = text.mid(0, 4) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') +
                          text.mid(6, 2) + QLatin1Char(' ') + text.mid(8, 2) + QLatin1Char(':') +
                          text.mid(10, 2) + QLatin1Char(':') + text.mid(12, 2);
    const QDateTime dt = QDateTime::fromString(built, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // The length needs its own check: mid() takes only the first fourteen characters, so a longer
    // text would still build a valid date.
    if (!dt.isValid() || text.size() != 14)
        return OaDate::missing().days();
    return OaDate::fromDateTime(dt).days();
}

bool uclZnif::statusIs(char status) const
{
    // After a reply too short to have a status character the array is empty, and the answer is
    // false for whichever status is asked.
    return replyStatusChar_.size() == 1 && replyStatusChar_.at(0) == status;
}

// Returns whether the reply is accepted; frameLoop turns false into rejectFrame, which may resend
// the command. Length and checksum come first, then three groups of rows are tried in turn:
// operation, link and model. The first group that knows the head decides, and a later one is asked
// only when the group before it clears its flag.
bool uclZnif::ParseReply(const QByteArray &reply)
{
    // Both are cleared before any check, so a reply that fails early cannot leave the status or
    // the refusal of the one before it.
    replyStatusChar_.clear();
    refusedHead_.clear();
    if (reply.size() < WireFrame::MinReplyLength) {
        CommLog::Write(QStringLiteral("<<< Format error >>>"));
        return false;
    }
    // Taken from the raw reply: ACK, NAK and SUB are control characters themselves and would be
    // lost in the stripping below.
    replyStatusChar_ = reply.mid(10, 1);
    if (!WireFrame::CheckTextChecksum(reply)) {
        // A damaged reply must not be stored: it counts as garbled.
        CommLog::Write(QStringLiteral("<<< Checksum error >>>"));
        return false;
    }
    QByteArray text = reply;
    // CR separates fields, so it becomes a comma before the control characters go; otherwise the
    // values on both sides of it would run together.
    text.replace(WireFrame::CR, ',');
    text = WireFrame::StripControlChars(text);
    text.remove(0, 4);
    // With ETX and the terminator stripped, the two checksum digits are the last characters left.
    text.chop(2);
    const QByteArray head = text.left(4);
    // The head takes four characters and its separator the fifth, so data starts at index 5.
    // Latin-1 makes one character of each byte, so positions counted in the text match those in
    // the reply.
    const QString data = QString::fromLatin1(text.mid(5));
    // NAK is also how a busy instrument answers: only an answer to a frame
    // sent once refuses it. A resent frame's first copy may have been taken
    // (its reply lost), and the instrument may be busy running it.
    if (statusIs(WireFrame::NAK) && !lastFrameResent_)
        refusedHead_ = head;

    bool opRow = true;
    const bool opAccepted = parseOperationRow(head, text.mid(5), &opRow);
    if (opRow)
        return opAccepted;

    bool handled = true;
    const bool accepted = parseLinkRow(head, data, &handled);
    if (handled)
        return accepted;
    // The groups above need no model, so connecting and live readings work with none attached; a
    // reply meant for the model is rejected then.
    if (!instrument_)
        return false;
    // Model rows work on a copy that replaces the model only on success.
    clsInstrument work = *instrument_;
    handled = true;
    const bool ok = parseModelRow(head, data, work, &handled);
    // The copy is taken over whole. A row may therefore call setters and still return false later:
    // those values go with the copy.
    if (handled && ok) {
        *instrument_ = work;
        return true;
    }
    // A clock that makes no date is named for the caller even though the
    // reply stores nothing else.
    if (work.FailLine() == QLatin1String("HC,R") && instrument_->FailLine() != work.FailLine())
        instrument_->setFailLine(work.FailLine());
    // A head that no group knows also ends here and counts as rejected.
    return false;
}

bool uclZnif::requireAck()
{
    if (statusIs(WireFrame::ACK))
        return true;
    CommLog::Write(QStringLiteral("<<< Response error >>>"));
    return false;
}

bool uclZnif::parseLinkRow(const QByteArray &head, const QString &data, bool *handled)
{
    // Writes whose answer carries nothing to store: the instrument must have
    // taken them (ACK); a refused write is never reported as done.
    static const QByteArrayList plainWrites = {"XS,W", "XZ,W", "LK,W", "OJ,W", "UG,W",
                                               "A7,W", "SA,W", "UW,W", "OI,W", "I2,W"};
    // These need ACK just as the plain writes do. For DW, XC, XY and UX the ACK only says that the
    // command was taken; whether it is done comes from the polls below.
    static const QByteArrayList ackWrites = {"DW,W", "XC,W", "RO,W", "HC,W", "SZ,W",
                                             "S1,W", "XY,W", "UX,W", "BP,W"};
    static const QByteArrayList donePolls = {"DW,C", "XC,C", "XY,C", "UX,C"};
    if (plainWrites.contains(head) || ackWrites.contains(head))
        return requireAck();
    // Accepted whatever the status character is, and nothing is stored.
    if (head == "I2,D" || head == "MX,R")
        return true;
    if (donePolls.contains(head)) {
        // A poll answered with something other than ACK means not done yet. The reply is still
        // accepted, since returning false would send it through rejectFrame and use up a retry.
        commandDone_ = statusIs(WireFrame::ACK);
        return true;
    }
    if (head == "HC,C") {
        // All three statuses are valid answers here, and commandDone_ is left as it was.
        if (statusIs(WireFrame::ACK) || statusIs(WireFrame::SUB) || statusIs(WireFrame::NAK))
            return true;
        CommLog::Write(QStringLiteral("<<< Response error >>>"));
        return false;
    }
    if (head == "RC,R")
        return parseConnect(data.toLatin1());
    if (head == "DN,R")
        return parseLiveReading(data.toLatin1());
    // NAK to a library read marks the end of the list, so it is caught before the model row, which
    // would refuse it for its missing fields. An entry with another status falls through to that
    // row.
    if (head == "L9,R" && statusIs(WireFrame::NAK)) {
        libraryEnd_ = true;
        return true;
    }
    *handled = false;
    return false;
}

// Stores one reply into m, the working copy that ParseReply made. Rows that read an editable
// setting also clear its Change flag, as the model then holds the instrument's value. Whether a
// number is hexadecimal or decimal depends on the row, so a reader must not be carried over from a
// neighbouring one.
bool uclZnif::parseModelRow(const QByteArray &head, const QString &data, clsInstrument &m, bool *handled)
{
    const Fields f(data);
    // Slot of a channel field and a sub-range field.
    auto slotOf = [&](std::optional<qint16> channel, std::optional<qint16> sub) -> std::optional<int> {
        if (!channel || !sub)
            return std::nullopt;
        // The slot is the plain sum: channel 2 with sub-range 7 gives 9, and so does channel 9
        // with sub-range 0. A negative field is caught only if it takes the sum below zero.
        const int s = *channel + *sub;
        if (s < 0 || s >= clsInstrument::kGasSlots)
            return std::nullopt;
        return s;
    };
    // Seven digits of field 0 through a store that takes (channel, digit).
    auto sevenDigits = [&](auto store) {
        // All digits are read before the first is stored, so a short field calls the store for no
        // channel. Digit 1 goes to channel index 0, digit 7 to index 6.
        qint16 d[ChannelCount];
        for (int i = 0; i < ChannelCount; ++i) {
            const auto v = f.digit(0, i + 1);
            if (!v)
                return false;
            d[i] = *v;
        }
        for (int i = 0; i < ChannelCount; ++i)
            store(i, d[i]);
        return true;
    };

    if (head == "IN,R") {
        m.setSerialNo(data.trimmed());
        // Passes on the number as the model holds it, so this must come after setSerialNo.
        noteSerial(m.SerialNo());
        m.setChange_SerialNo(kFlagFalse);
        return true;
    }
    if (head == "HN,R") {
        m.setDummySerial(data.trimmed());
        m.setChange_DummySerial(kFlagFalse);
        return true;
    }
    if (head == "BS,R") {
        m.setSpecNo(f.text(0).trimmed());
        m.setChange_SpecNo(kFlagFalse);
        return true;
    }
    if (head == "VP,R") {
        const auto v = f.decL(0);
        if (!v)
            return false;
        m.setRomNumber(*v);
        return true;
    }
    if (head == "VS,R") {
        // The number is only a check that the field is hexadecimal; the text itself is handed to
        // the model, leading zeros included.
        if (!hexNumber(f.text(0), 32))
            return false;
        m.setSUM(f.text(0));
        return true;
    }
    if (head == "XS,R" || head == "XZ,R") {
        const bool station = head == "XS,R";
        // Cut from the raw data behind the two-character index and its separator, not from a
        // field, so commas inside a name survive: "05,ROOM,A" gives "ROOM,A".
        const QString name = data.mid(3);
        // Two asterisks in place of an index mean the single station or user ID; otherwise the
        // index picks an entry of the list.
        if (f.text(0) == QLatin1String("**")) {
            if (station) {
                m.setStationID(name);
                m.setChange_StationID(kFlagFalse);
            } else {
                m.setUserID(name);
                m.setChange_UserID(kFlagFalse);
            }
            return true;
        }
        const auto n = f.hex(0);
        // The lower bound matters as well: "FFFF" reads as -1.
        if (!n || *n < 0 || *n >= clsInstrument::kListEntries)
            return false;
        if (station) {
            m.setStationList(*n, name);
            m.setChange_StationList(*n, kFlagFalse);
        } else {
            m.setUserList(*n, name);
            m.setChange_UserList(*n, kFlagFalse);
        }
        return true;
    }
    if (head == "HC,R") {
        const QString clock = f.text(0);
        if (clock.size() != 12)
            return false;
        const QString built = QStringLiteral("20") + clock.mid(0, 2) + QLatin1Char('/') + clock.mid(2, 2) +
                              QLatin1Char('/') + clock.mid(4, 2) + QLatin1Char(' ') + clock.mid(6, 2) +
                              QLatin1Char(':') + clock.mid(8, 2) + QLatin1Char(':') + clock.mid(10, 2);
        const QDateTime dt = QDateTime::fromString(built, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        if (!dt.isValid()) {
            // Set on the copy, which is about to be dropped; ParseReply carries this one value
            // over to the real model.
            m.setFailLine(QStringLiteral("HC,R"));
            CommLog::Write(QStringLiteral("<<< improper date at HC >>> ") + clock);
            return false;
        }
        const OaDate sys = OaDate::fromDateTime(dt);
        m.setSysDate(sys);
        // Computer time minus instrument time, in days, so it is positive when the instrument is
        // behind: six minutes behind gives 6 / 1440, about 0.0042.
        m.setSysDateOffset(OaDate(OaDate::now().days() - sys.days()));
        return true;
    }
    if (head == "XP,R") {
        // Hexadecimal here but decimal in AP,R below: "10" is stored as 16 by this row and as 10
        // by that one.
        const auto v = f.hex(0);
        if (!v)
            return false;
        m.setIntervals(*v);
        m.setChange_Interval(kFlagFalse);
        return true;
    }
    if (head == "AP,R") {
        const auto v = f.dec(0);
        if (!v)
            return false;
        m.setAlarmMode(*v);
        m.setChange_AlarmMode(kFlagFalse);
        return true;
    }
    if (head == "O4,R") {
        // A reply without a readable value is accepted and stores nothing, and the Change flag
        // stays as it was; U0,R and BK,R also let a missing value pass.
        if (const auto v = f.hex(0)) {
            m.setBLEsuspendON(*v);
            m.setChange_BLEsuspendON(kFlagFalse);
        }
        return true;
    }
    if (head == "U0,R") {
        if (const auto v = f.hex(0))
            m.setBLEfunction(*v);
        return true;
    }
    if (head == "S4,R") {
        const auto s = slotOf(f.hex(0), f.hex(1));
        const auto w = f.digit(2, 1);
        if (!s || !w)
            return false;
        m.setS4_W_Range(*s, *w);
        // Only the slot and the digit can fail this row. The four limits are taken as texts, and a
        // missing one is stored as empty.
        const auto hl = f.split(3), hu = f.split(4), ll = f.split(5), lu = f.split(6);
        m.setS4_HILower_Rng(*s, hl.first);
        m.setS4_HILower_Data(*s, hl.second);
        m.setS4_HIUpper_Rng(*s, hu.first);
        m.setS4_HIUpper_Data(*s, hu.second);
        m.setS4_LOLower_Rng(*s, ll.first);
        m.setS4_LOLower_Data(*s, ll.second);
        m.setS4_LOUpper_Rng(*s, lu.first);
        m.setS4_LOUpper_Data(*s, lu.second);
        return true;
    }
    if (head == "SA,R") {
        const auto s = slotOf(f.hex(0), f.hex(1));
        if (!s)
            return false;
        // High comes before low in this reply; B9,R below has the lower limit first.
        const auto hi = f.split(2), lo = f.split(3);
        m.setSA_HI_Rng(*s, hi.first);
        m.setSA_HI_Data(*s, hi.second);
        m.setSA_LO_Rng(*s, lo.first);
        m.setSA_LO_Data(*s, lo.second);
        m.setChange_SA(*s, kFlagFalse);
        return true;
    }
    if (head == "B9,R") {
        const auto s = slotOf(f.hex(0), f.hex(1));
        if (!s)
            return false;
        const auto lo = f.split(2), up = f.split(3);
        m.setB9_Lower_Rng(*s, lo.first);
        m.setB9_Lower_Data(*s, lo.second);
        m.setB9_Upper_Rng(*s, up.first);
        m.setB9_Upper_Data(*s, up.second);
        return true;
    }
    if (head == "A7,R") {
        // The sub-range is decimal in this reply only.
        const auto s = slotOf(f.hex(0), f.dec(1));
        const auto type = f.hex(2);
        if (!s || !type)
            return false;
        m.setA7_Type(*s, *type);
        const auto a1 = f.split(3), a2 = f.split(4), st = f.split(5), tw = f.split(6);
        m.setA7_1st_Rng(*s, a1.first);
        m.setA7_1st_Data(*s, a1.second);
        m.setA7_2nd_Rng(*s, a2.first);
        m.setA7_2nd_Data(*s, a2.second);
        m.setA7_Stel_Rng(*s, st.first);
        m.setA7_Stel_Data(*s, st.second);
        m.setA7_Twa_Rng(*s, tw.first);
        m.setA7_Twa_Data(*s, tw.second);
        m.setChange_A7(*s, kFlagFalse);
        return true;
    }
    if (head == "OI,R") {
        const auto bump = f.hex(0), cal = f.hex(1);
        // The field count must be exactly two, so a longer reply is refused even if its first two
        // values are good.
        if (f.count() != 2 || !bump || !cal)
            return false;
        m.setBumpInitialGo(*bump);
        m.setCalInitialGo(*cal);
        m.setChange_BumpInitialGo(kFlagFalse);
        m.setChange_CalInitialGo(kFlagFalse);
        return true;
    }
    if (head == "GM,R") {
        // One character for each channel; whatever is not "1", or is past the end, switches the
        // channel off. "1101" enables indexes 0, 1 and 3 and disables 2, 4, 5 and 6.
        const QString bits = f.text(0);
        for (int i = 1; i <= ChannelCount; ++i)
            m.setGasEnabled(i - 1, (i <= bits.size() && bits.at(i - 1) == QLatin1Char('1')) ? kFlagTrue
                                                                                            : kFlagFalse);
        return true;
    }
    if (head == "UG,R") {
        for (int i = 0; i < PortCount; ++i) {
            if (isNumber(f.text(i))) {
                const auto v = f.dec(i);
                if (!v)
                    return false; // a number too big for a port
                m.setChPort(i, *v);
                m.setChange_ChPort(kFlagFalse);
            } else {
                // -1 marks a port for which the reply gave no number.
                m.setChPort(i, -1);
            }
        }
        return true;
    }
    if (head == "LQ,R") {
        m.setLQ_Hi(f.text(0));
        m.setLQ_Lo(f.text(1));
        return true;
    }
    if (head == "LY,R") {
        m.setLY_Lower(f.text(0));
        m.setLY_Upper(f.text(1));
        return true;
    }
    if (head == "UZ,R")
        return sevenDigits([&](int i, qint16 v) { m.setZero(i, v); });
    if (head == "US,R")
        return sevenDigits([&](int i, qint16 v) { m.setSuppress(i, v); });
    if (head == "L9,R") {
        const auto c = f.dec(0);
        // The first index is decimal and the second hexadecimal. Fields 4 to 7 are not read.
        const auto e = f.hex(1);
        const auto iso = f.hexL(8), iec = f.hexL(9), stn = f.hexL(10);
        if (!c || !e || !iso || !iec || !stn)
            return false;
        // The chain stops at the first setter that refuses; what was set before it is dropped with
        // the copy.
        return m.setL9GasName3(*c, *e, f.text(2)) && m.setL9GasName(*c, *e, f.text(3)) &&
               m.setL9GasRatioISO(*c, *e, *iso) && m.setL9GasRatioIEC(*c, *e, *iec) &&
               m.setL9GasRatioSTN(*c, *e, *stn);
    }
    if (head == "UW,R") {
        const auto v = f.dec(0);
        if (!v)
            return false;
        m.setDateDispType(*v);
        m.setChange_DateDispType(kFlagFalse);
        return true;
    }
    if (head == "LJ,R") {
        const auto v = f.hex(0);
        if (!v)
            return false;
        m.setlelType(*v);
        return true;
    }
    if (head == "AF,R") {
        const auto v = f.dec(0);
        if (!v)
            return false;
        m.setAlarmOnOff(*v);
        m.setChange_AlarmOnOff(kFlagFalse);
        return true;
    }
    if (head == "SC,R") {
        const auto v = f.hex(0);
        if (!v)
            return false;
        m.setCalLimit(*v);
        m.setChange_CalLimit(kFlagFalse);
        return true;
    }
    if (head == "SW,R")
        return sevenDigits([&](int i, qint16 v) { m.setCalCheckGas(i, v); });
    if (head == "BK,R") {
        if (const auto v = f.hex(0)) {
            m.setBumpLimit(*v);
            m.setChange_BumpLimit(kFlagFalse);
        }
        return true;
    }
    if (head == "BW,R")
        return sevenDigits([&](int i, qint16 v) { m.setBumpCheckGas(i, v); });
    if (head == "LK,R") {
        const auto c = f.byte(0), v = f.byte(1);
        // Besides the two bytes being readable, the model itself must take the index and value
        // before the Change flag is cleared.
        if (!c || !v || !m.setLK(*c, *v))
            return false;
        m.setChange_LK(*c, kFlagFalse);
        return true;
    }
    if (head == "IG,R") {
        const auto n = f.hex(0);
        if (!n)
            return false;
        for (int i = 0; i < ChannelCount; ++i) {
            const QString name = f.text(i + 1);
            // Field 0 picks one of three name tables, and the names follow from field 1. Another
            // number stores nothing, yet the reply is accepted.
            if (*n == 0)
                m.setIGName0(i, name);
            else if (*n == 1)
                m.setIGName1(i, name);
            else if (*n == 2)
                m.setIGName2(i, name);
        }
        return true;
    }
    if (head == "I2,C")
        return sevenDigits([&](int i, qint16 v) { m.setI2C(i, v); });
    if (head == "I2,R")
        return sevenDigits([&](int i, qint16 v) { m.setI2(i, v); });
    if (head == "OJ,G") {
        const auto type = f.dec(0);
        if (!type)
            return false;
        m.setOJ_type(*type);
        // Field 1 is skipped; the limits are in fields 2 and 3.
        const auto lo = f.split(2), up = f.split(3);
        m.setOJ_Lower_Rng(lo.first);
        m.setOJ_Lower_Data(lo.second);
        m.setOJ_Upper_Rng(up.first);
        m.setOJ_Upper_Data(up.second);
        return true;
    }
    if (head == "OJ,R") {
        const auto v = f.split(0);
        m.setOJ_Rng(v.first);
        m.setOJ_Data(v.second);
        m.setChange_OJ(kFlagFalse);
        return true;
    }
    if (head == "GJ,R") {
        // The lengths of all seven records are checked first, also when the set number means that
        // only the last one will be used.
        for (int a = 1; a <= ChannelCount; ++a)
            if (f.text(a).size() != GasInfoLength)
                return false;
        const auto set = f.dec(0);
        if (!set)
            return false;
        for (int a = 1; a <= ChannelCount; ++a) {
            // Set 0 stores all seven records. A higher set stores only the seventh: with set 2 the
            // loop skips a = 1 to 6 and parses field 7 into channel index 6.
            if (!(*set == 0 || (*set > 0 && a == ChannelCount)))
                continue;
            if (!modGasCommon::ParseGasInfoRecord(f.text(a), m, a - 1, *set))
                return false;
            m.setChange_GasEnable(a - 1, kFlagFalse);
        }
        return true;
    }
    if (head == "UJ,R") {
        static const QStringList specTypes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                              QStringLiteral("3"), QStringLiteral("4")};
        // Compared as text, so "0" passes but "00" does not.
        if (!specTypes.contains(f.text(0)))
            return false;
        m.setSpecType(f.text(0));
        m.setChange_SpecType(kFlagFalse);
        return true;
    }
    if (head == "SO,R" || head == "BO,R") {
        const bool cal = head == "SO,R";
        const auto cat = f.dec(0);
        if (!cat)
            return false;
        if (cal)
            m.setSO_CAT(*cat);
        else
            m.setBO_CAT(*cat);
        for (int g = 0; g < ChannelCount; ++g) {
            // First field of the gas's block: 1 for gas 0, 7 for gas 1 and 37 for gas 6.
            const int b = FieldsPerResultGas * g + 1;
            if (cal) {
                m.setSO_Hi_Date(g, resultDate(f.text(b)));
                m.setSO_Hi_Before(g, f.text(b + 1));
                m.setSO_Hi_After(g, f.text(b + 2));
                m.setSO_Lo_Date(g, resultDate(f.text(b + 3)));
                m.setSO_Lo_Before(g, f.text(b + 4));
                m.setSO_Lo_After(g, f.text(b + 5));
            } else {
                m.setBO_Hi_Date(g, resultDate(f.text(b)));
                m.setBO_Hi_Result(g, f.text(b + 1));
                m.setBO_Hi_Conc(g, f.text(b + 2));
                m.setBO_Lo_Date(g, resultDate(f.text(b + 3)));
                m.setBO_Lo_Result(g, f.text(b + 4));
                m.setBO_Lo_Conc(g, f.text(b + 5));
            }
        }
        return true;
    }
    // Writes that the instrument echoes: the echo must match what was sent,
    // the value in the frame on the line. The model is not asked: the
    // operator may edit it while the write waits for its reply.
    const auto sentValue = [&]() -> std::optional<QString> {
        const QByteArray sent = WireFrame::StripControlChars(WireFrame::CommandText(lastFrame_));
        // An echo of a command other than the last one sent gives no value, and the row that asked
        // then fails.
        if (!sent.startsWith(head + ','))
            return std::nullopt;
        return Fields(QString::fromLatin1(sent.mid(head.size() + 1))).text(0);
    };
    if (head == "IN,W") {
        const std::optional<QString> sent = sentValue();
        return requireAck() && sent && f.text(0).trimmed() == sent->trimmed();
    }
    if (head == "XP,W" || head == "O4,W") {
        const std::optional<QString> sent = sentValue();
        const auto v = f.hex(0);
        // Compared as numbers, so "1E" and "001E" match. An unreadable echo fails on v, and an
        // unreadable sent value never equals a readable one.
        return requireAck() && sent && v && *v == Fields(*sent).hex(0);
    }
    *handled = false;
    return false;
}

// Accepts the reply when it contains the model name. Only the first one on a link changes the
// state and raises OnConnect; while connected, a further one is just accepted.
bool uclZnif::parseConnect(const QByteArray &data)
{
    if (!data.contains(ModelName().toLatin1()))
        return false;
    if (connectStatus_ != LinkConnected) {
        // Not through setConnectStatus: the retry count stays as it is.
        setConnectValue(LinkConnected);
        // Whatever answers now may be another instrument than the one read.
        readOnLink_ = nullptr;
        // State and keep-alive period are set before the signal, since directly connected slots
        // run inside the emit and must find the link connected.
        keepAlivePeriod_ = ConnectedKeepAlive;
        emit OnConnect();
        CommLog::Write(LinkTexts::Text(LinkTexts::ConnectFinished));
    }
    return true;
}

// Hands the readings on by signal alone and leaves the model untouched, so it works without an
// attached instrument.
bool uclZnif::parseLiveReading(const QByteArray &data)
{
    if (!statusIs(WireFrame::ACK))
        return false;
    // This split keeps empty pieces, so a blank reading holds its place: "20.9,,0" gives 20.9, no
    // data, 0, no data, no data.
    const QList<QByteArray> fields = data.split(',');
    float values[LiveValueCount];
    for (int i = 0; i < LiveValueCount; ++i) {
        bool ok = false;
        // With fewer than five fields ok stays false, so the missing readings become "no data" and
        // not the 0.0 used here.
        const float v = i < fields.size() ? fields[i].trimmed().toFloat(&ok) : 0.0f;
        values[i] = ok ? v : kReplyNoData;
    }
    emit Densty(values[0], values[1], values[2], values[3], values[4]);
    return true;
}
