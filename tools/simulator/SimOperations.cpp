/*
 * Plays the instrument's setting writes and its longer operations through handlers installed in
 * the simulator. A setting write is logged, then parsed and stored in the instrument, and answered
 * NAK when its parameters are refused. An operation that takes time is a pair of commands: the
 * start does the work and sets a busy count, and the completion poll counts it down before it
 * acknowledges. The two halves meet only in the busy count kept under the operation's item code,
 * so both must use the same key.
 */
#include "SimOperations.h"

#include "InstrumentSimulator.h"
#include "SimFrame.h"
#include "SimMemory.h"

#include <QDateTime>

#include <functional>

namespace {
using Answer = InstrumentSimulator::Answer;

QList<QByteArray> fieldsOf(const QByteArray &params)
{
    return params.split(',');
}

// Blanks around the number are accepted. Empty text clears ok, so a missing field, which value()
// returns as empty, is refused like a malformed one.
int number(const QByteArray &text, int base, bool *ok)
{
    return text.trimmed().toInt(ok, base);
}

// Stores one setting write into the instrument; false for parameters the
// instrument would refuse.
bool store(SimInstrument &in, const QByteArray &item, const QByteArray &params)
{
    const QList<QByteArray> f = fieldsOf(params);
    bool ok = true;
    auto listEntry = [&](QByteArray &own, std::array<QByteArray, SimInstrument::ListSize> &list) {
        // The value is cut from the whole text after a two-character index and its comma, not
        // taken from the split fields, so commas inside a name survive. "1F,PLANT" sets entry 31,
        // while "**" in place of the index sets the instrument's own ID.
        const QByteArray value = params.mid(3);
        if (f.value(0) == "**") {
            own = value;
            return true;
        }
        const int n = number(f.value(0), 16, &ok);
        if (!ok || n < 0 || n >= SimInstrument::ListSize)
            return false;
        list[n] = value;
        return true;
    };
    // The slot is the sum of the first two fields, both hex: "6" and "2" give slot 8, the third
    // range of channel 6. The result is -1 when either field does not parse or the sum is outside
    // the slots.
    auto slot = [&]() {
        bool ok1 = false, ok2 = false;
        const int s = number(f.value(0), 16, &ok1) + number(f.value(1), 16, &ok2);
        return ok1 && ok2 && s >= 0 && s < SimInstrument::Slots ? s : -1;
    };
    if (item == "XZ")
        return listEntry(in.userId, in.users);
    if (item == "XS")
        return listEntry(in.stationId, in.stations);
    if (item == "IN") {
        in.serialNo = params;
        return true;
    }
    if (item == "OJ") {
        in.oj = params;
        return true;
    }
    if (item == "UG") {
        if (f.size() != int(in.chPorts.size()))
            return false;
        for (int i = 0; i < f.size() && ok; ++i)
            in.chPorts[i] = number(f[i], 10, &ok);
        return ok;
    }
    if (item == "A7") {
        const int s = slot();
        // Seven fields are the two that select the slot, the alarm type and four alarm points. The
        // points are kept as the range-tagged text that was sent.
        if (s < 0 || f.size() != 7)
            return false;
        SimGasSlot &g = in.gasSlots[s];
        g.a7Type = number(f[2], 16, &ok);
        g.a7First = f[3];
        g.a7Second = f[4];
        g.a7Stel = f[5];
        g.a7Twa = f[6];
        return ok;
    }
    if (item == "SA") {
        const int s = slot();
        if (s < 0 || f.size() != 4)
            return false;
        in.gasSlots[s].saHi = f[2];
        in.gasSlots[s].saLo = f[3];
        return true;
    }
    // The interval travels in hex, so "3C" stores 60; the date display type below is decimal.
    if (item == "XP") {
        const int v = number(params, 16, &ok);
        if (ok)
            in.intervals = v;
        return ok;
    }
    if (item == "UW") {
        const int v = number(params, 10, &ok);
        if (ok)
            in.dateDispType = v;
        return ok;
    }
    if (item == "OI") {
        const int bump = number(f.value(0), 10, &ok);
        bool ok2 = false;
        const int cal = number(f.value(1), 10, &ok2);
        // Both numbers are checked before either is stored, so a refused write changes neither.
        if (!ok || !ok2)
            return false;
        in.bumpInitialGo = bump;
        in.calInitialGo = cal;
        return true;
    }
    if (item == "O4") {
        const int v = number(params, 10, &ok);
        if (ok)
            in.bleSuspendOn = v;
        return ok;
    }
    if (item == "I2") {
        in.i2 = params;
        return true;
    }
    // An item listed in SettingItems needs a branch above, or its writes end here and are answered
    // NAK.
    return false;
}

// Writes the instrument answers with the value it took.
bool echoes(const QByteArray &item)
{
    return item == "IN" || item == "XP" || item == "O4";
}

// "LK,W," is played by the simulator itself.
const char *const SettingItems[] = {"XZ", "XS", "IN", "OJ", "UG", "A7", "SA", "XP", "UW", "OI", "O4", "I2"};
} // namespace

// The handlers keep a pointer to this object and a reference to the simulator's instrument, so
// both must live as long as commands can arrive.
void SimOperations::attach(InstrumentSimulator &sim)
{
    SimInstrument &in = sim.instrument();
    for (const char *itemText : SettingItems) {
        const QByteArray item(itemText);
        sim.setHandler(item + ",W,", [this, &in, item](const QByteArray &params) {
            // Logged before the parameters are judged, so the list also holds writes that are
            // refused.
            in.writes.append(item + ",W," + params);
            if (!store(in, item, params))
                return Answer::WithStatus(SimFrame::NAK);
            // A stored setting counts as uncommitted until a "DW,C," poll completes.
            committed_ = false;
            return Answer::Ack(echoes(item) ? params : QByteArray());
        });
    }

    // A start command arms its completion poll, which answers busy first.
    auto start = [this](const QByteArray &poll, auto &&action) {
        return [this, poll, action](const QByteArray &params) {
            // busyPolls is read when the operation starts, so a later change affects only the next
            // start. With 1, the first poll answers busy and the second ACK.
            busyLeft_[poll] = busyPolls;
            action(params);
            return Answer::Ack({});
        };
    };
    auto poll = [this](const QByteArray &poll, char busy, std::function<QByteArray()> done = {}) {
        return [this, poll, busy, done](const QByteArray &) {
            // A poll whose operation was never started finds a count of 0 here and is acknowledged
            // at once.
            int &left = busyLeft_[poll];
            if (left > 0) {
                --left;
                return Answer::WithStatus(busy);
            }
            return Answer::Ack(done ? done() : QByteArray());
        };
    };

    // The erasure happens on the start command, so the image is already blank while the polls
    // still answer busy.
    sim.setHandler("XC,W,", start("XC", [this](const QByteArray &) {
                       ++dataClears_;
                       if (memory_)
                           memory_->eraseLogAreas();
                   }));
    // The clears and the restoring of defaults answer NAK while busy; the other polled operations
    // answer SUB.
    sim.setHandler("XC,C,", poll("XC", SimFrame::NAK));
    sim.setHandler("XY,W,", start("XY", [this](const QByteArray &) {
                       ++powerDataClears_;
                       if (memory_)
                           memory_->erasePowerData();
                   }));
    sim.setHandler("XY,C,", poll("XY", SimFrame::NAK));
    sim.setHandler("UX,W,", start("UX", [this, &in](const QByteArray &) {
                       ++defaults_;
                       // The new instrument assigned below resets every member, the log image and
                       // the FRAM included, so what must survive is saved first. The object itself
                       // stays in place, which keeps the references held by the handlers and by
                       // SimMemory valid.
                       const QByteArray connectText = in.connectText;
                       const QByteArray serialNo = in.serialNo;
                       const QList<QByteArray> writes = in.writes;
                       in = SimInstrument();
                       in.connectText = connectText;
                       in.serialNo = serialNo;
                       in.writes = writes;
                   }));
    sim.setHandler("UX,C,", poll("UX", SimFrame::NAK));
    sim.setHandler("DW,W,", start("DW", [](const QByteArray &) {}));
    // The commit takes effect when the poll completes, not when "DW,W," is received.
    sim.setHandler("DW,C,", poll("DW", SimFrame::SUB, [this] {
                       committed_ = true;
                       return QByteArray();
                   }));
    sim.setHandler("HC,W,", [this, &in](const QByteArray &params) {
        const QDateTime clock =
            QDateTime::fromString(QString::fromLatin1(params), QStringLiteral("yyMMddHHmmss"));
        // A refused time leaves the clock alone and arms no poll. For a year parsed as 1925 the
        // correction below is (2000 - 1925 + 99) / 100 = 1 century, giving 2025; a year of 2025
        // gives 0 and stays.
        if (params.size() != 12 || !clock.isValid())
            return Answer::WithStatus(SimFrame::NAK);
        // Two-digit years are of this century.
        in.clock = clock.addYears(100 * ((2000 - clock.date().year() + 99) / 100));
        // A set clockText is sent in place of the clock, so it must go for the new time to be read
        // back.
        in.clockText.clear();
        busyLeft_["HC"] = busyPolls;
        return Answer::Ack({});
    });
    sim.setHandler("HC,C,", poll("HC", SimFrame::SUB));
    sim.setHandler("RO,W,", [this](const QByteArray &) {
        poweredOff_ = true;
        return Answer::Ack({});
    });
    sim.setHandler("BP,W,", [this](const QByteArray &params) {
        if (params != "1" && params != "0")
            return Answer::WithStatus(SimFrame::NAK);
        pumpOn_ = params == "1";
        return Answer::Ack({});
    });
    // This calibration returns its results in the answer itself and has no completion poll.
    sim.setHandler("S1,W,", [this](const QByteArray &params) {
        calFlags_ = params;
        return Answer::Ack(spanResults);
    });
    sim.setHandler("SZ,W,", [this](const QByteArray &params) {
        // The same field as for "S1,W,", so calibrationFlags() shows whichever command came last.
        calFlags_ = params;
        busyLeft_["SZ"] = busyPolls;
        return Answer::Ack({});
    });
    // zeroResults is read when the poll completes, so a test may still change it after the start.
    sim.setHandler("SZ,C,", poll("SZ", SimFrame::SUB, [this] { return zeroResults; }));
}
