#pragma once
// The instrument's writable settings and its operations as the simulator
// plays them: every setting write is acknowledged (the serial number, the
// interval and the BLE switch echo the value) and kept, and a read of the same
// item answers what was written last; clearing the logs erases the log areas
// of the simulator's memory image; the clock, the pump and the calibrations
// keep their state for tests to look at. Operations that take time answer
// their completion polls "busy" a set number of times first.

#include <QByteArray>
#include <QHash>
#include <QList>

class InstrumentSimulator;
class SimMemory;

class SimOperations
{
public:
    // Acts on `memory` for the data clears; may be null.
    explicit SimOperations(SimMemory *memory = nullptr) : memory_(memory) {}
    void attach(InstrumentSimulator &sim);

    // Completion polls answered busy (SUB) before the ACK.
    int busyPolls = 1;
    // Per-gas results the calibrations report ("0" passed).
    QByteArray zeroResults = "00000";
    QByteArray spanResults = "00000";

    // The parameters last written to an item, by key: the item code, and for
    // list entries, channels and gas slots the index fields, e.g. "XP",
    // "XS,**", "XS,05", "LK,03", "A7,00,00".
    QByteArray written(const QByteArray &key) const { return settings_.value(key); }
    const QHash<QByteArray, QByteArray> &settings() const { return settings_; }
    // Every "<item>,W," command taken, in order (parameters included).
    const QList<QByteArray> &writes() const { return writes_; }

    QByteArray clock() const { return clock_; } // twelve digits YYMMDDhhnnss
    bool pumpOn() const { return pumpOn_; }
    bool poweredOff() const { return poweredOff_; }
    bool committed() const { return committed_; }
    int dataClears() const { return dataClears_; }
    int powerDataClears() const { return powerDataClears_; }
    int defaultsRestored() const { return defaults_; }
    QByteArray calibrationFlags() const { return calFlags_; }

    // The settings key of a write's parameters ("A7,W," + "00,00,0A,...").
    static QByteArray keyOf(const QByteArray &item, const QByteArray &params);

private:
    SimMemory *memory_;
    QHash<QByteArray, QByteArray> settings_;
    QList<QByteArray> writes_;
    QHash<QByteArray, int> busyLeft_; // per completion poll
    QByteArray clock_ = "260101000000";
    bool pumpOn_ = false;
    bool poweredOff_ = false;
    bool committed_ = false;
    int dataClears_ = 0;
    int powerDataClears_ = 0;
    int defaults_ = 0;
    QByteArray calFlags_;
};
