#pragma once
// The instrument's setting writes and its operations as the simulator plays
// them: every setting write is acknowledged (the serial number, the interval
// and the BLE switch echo the value) and stored into the simulator's
// instrument, so a later read answers it; clearing the logs erases the log
// areas of the simulator's memory image; the clock, the pump and the
// calibrations keep their state for tests to look at. Operations that take
// time answer their completion polls "busy" a set number of times first.

#include <QByteArray>
#include <QHash>
#include <QList>

class InstrumentSimulator;
class SimMemory;

class SimOperations {
public:
    // Acts on `memory` for the data clears; may be null.
    explicit SimOperations(SimMemory *memory = nullptr) : memory_(memory) {}
    // Installs the handlers; the setting writes go into sim.instrument() (its
    // `writes` list records each one, parameters included).
    void attach(InstrumentSimulator &sim);

    // Completion polls answered busy (SUB) before the ACK.
    int busyPolls = 1;
    // Per-gas results the calibrations report ("0" passed).
    QByteArray zeroResults = "00000";
    QByteArray spanResults = "00000";

    bool pumpOn() const { return pumpOn_; }
    bool poweredOff() const { return poweredOff_; }
    bool committed() const { return committed_; }
    int dataClears() const { return dataClears_; }
    int powerDataClears() const { return powerDataClears_; }
    int defaultsRestored() const { return defaults_; }
    QByteArray calibrationFlags() const { return calFlags_; }

private:
    SimMemory *memory_;
    QHash<QByteArray, int> busyLeft_; // per completion poll
    bool pumpOn_ = false;
    bool poweredOff_ = false;
    bool committed_ = false;
    int dataClears_ = 0;
    int powerDataClears_ = 0;
    int defaults_ = 0;
    QByteArray calFlags_;
};
