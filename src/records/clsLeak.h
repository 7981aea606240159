#pragma once
// The display side of leak checks: the selected leak check's header and gas
// table, and every leak check (peak and base) of the same instrument and
// model taken in the same power-on period, oldest first. Leak checks reach
// the database as snapshots (clsSnapShot); this record only reads them back.

#include "records/SnapRecordBase.h"

class clsLeak : public SnapRecordBase {
public:
    clsLeak();

    int LeakCount() const { return m_count; }
    void setLeakCount(int v) { m_count = v; }

    // Loads the selected leak check and its period's list from db. False when
    // the database could not be read; a closed database (no file) changes
    // nothing.
    bool ReLoad(LogDatabase &db);

    // Row getters; a row or gas outside the table reads the cleared value.
    QString GasLoFlag(int row) const;
    QString GasMode(int row) const;
    QString GasUnit(int gas, int row) const;
    qint16 GasPoint(int gas, int row) const;
    // The resolution as stored (not rounded to a whole number).
    float GasDesit(int gas, int row) const;
    float GasFullScale(int gas, int row) const;

private:
    RowQuery rowQuery() const override;
    OaDate periodEndWithoutPowerOff(LogDatabase &db, OaDate date) const override;
    const SnapGasRecord *rowGas(int gas, int row) const;
};
