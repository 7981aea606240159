#include "SimOperations.h"

#include "InstrumentSimulator.h"
#include "SimFrame.h"
#include "SimMemory.h"

namespace {
using Answer = InstrumentSimulator::Answer;

// Index fields that name the entry a write goes to.
int indexFields(const QByteArray &item)
{
    if (item == "XS" || item == "XZ" || item == "LK")
        return 1;
    if (item == "A7" || item == "SA")
        return 2;
    return 0;
}

// Writes the instrument answers with the value it took.
bool echoes(const QByteArray &item)
{
    return item == "IN" || item == "XP" || item == "O4";
}

const char *const SettingItems[] = {"XZ", "XS", "IN", "LK", "OJ", "UG", "A7", "SA",
                                    "XP", "UW", "OI", "O4", "I2"};
} // namespace

QByteArray SimOperations::keyOf(const QByteArray &item, const QByteArray &params)
{
    const int n = indexFields(item);
    QByteArray key = item;
    const QList<QByteArray> fields = params.split(',');
    for (int i = 0; i < n; ++i)
        key += ',' + fields.value(i);
    return key;
}

void SimOperations::attach(InstrumentSimulator &sim)
{
    for (const char *itemText : SettingItems) {
        const QByteArray item(itemText);
        sim.setHandler(item + ",W,", [this, item](const QByteArray &params) {
            writes_.append(item + ",W," + params);
            settings_.insert(keyOf(item, params), params);
            committed_ = false;
            return Answer::Ack(echoes(item) ? params : QByteArray());
        });
        // A read of what was written answers it; anything else goes to the
        // read handler that was there before (or is refused).
        InstrumentSimulator::Handler before = sim.handler(item + ",R,");
        sim.setHandler(item + ",R,", [this, item, before](const QByteArray &params) {
            const QByteArray key = indexFields(item) ? item + ',' + params : item;
            const auto it = settings_.constFind(key);
            if (it != settings_.constEnd())
                return Answer::Ack(it.value());
            return before ? before(params) : Answer::WithStatus(SimFrame::NAK);
        });
    }

    // A start command arms its completion poll, which answers busy first.
    auto start = [this](const QByteArray &poll, auto &&action) {
        return [this, poll, action](const QByteArray &params) {
            busyLeft_[poll] = busyPolls;
            action(params);
            return Answer::Ack({});
        };
    };
    auto poll = [this](const QByteArray &poll, char busy, const QByteArray &doneFields = {}) {
        return [this, poll, busy, doneFields](const QByteArray &) {
            int &left = busyLeft_[poll];
            if (left > 0) {
                --left;
                return Answer::WithStatus(busy);
            }
            return Answer::Ack(doneFields);
        };
    };

    sim.setHandler("XC,W,", start("XC", [this](const QByteArray &) {
        ++dataClears_;
        if (memory_)
            memory_->eraseLogAreas();
    }));
    sim.setHandler("XC,C,", poll("XC", SimFrame::NAK));
    sim.setHandler("XY,W,", start("XY", [this](const QByteArray &) {
        ++powerDataClears_;
        if (memory_)
            memory_->erasePowerData();
    }));
    sim.setHandler("XY,C,", poll("XY", SimFrame::NAK));
    sim.setHandler("UX,W,", start("UX", [this](const QByteArray &) {
        ++defaults_;
        settings_.clear();
    }));
    sim.setHandler("UX,C,", poll("UX", SimFrame::NAK));
    sim.setHandler("DW,W,", start("DW", [](const QByteArray &) {}));
    sim.setHandler("DW,C,", [this](const QByteArray &) {
        int &left = busyLeft_["DW"];
        if (left > 0) {
            --left;
            return Answer::WithStatus(SimFrame::SUB);
        }
        committed_ = true;
        return Answer::Ack({});
    });
    sim.setHandler("HC,W,", [this](const QByteArray &params) {
        if (params.size() != 12)
            return Answer::WithStatus(SimFrame::NAK);
        clock_ = params;
        busyLeft_["HC"] = busyPolls;
        return Answer::Ack({});
    });
    sim.setHandler("HC,C,", poll("HC", SimFrame::SUB));
    sim.setHandler("HC,R,", [this](const QByteArray &) { return Answer::Ack(clock_); });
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
    sim.setHandler("S1,W,", [this](const QByteArray &params) {
        calFlags_ = params;
        return Answer::Ack(spanResults);
    });
    sim.setHandler("SZ,W,", [this](const QByteArray &params) {
        calFlags_ = params;
        busyLeft_["SZ"] = busyPolls;
        return Answer::Ack({});
    });
    sim.setHandler("SZ,C,", [this](const QByteArray &) {
        int &left = busyLeft_["SZ"];
        if (left > 0) {
            --left;
            return Answer::WithStatus(SimFrame::SUB);
        }
        return Answer::Ack(zeroResults);
    });
}
