#pragma once
// One snapshot log of one instrument: a reading of every gas at one moment,
// whose mode byte (LunchBreak) makes it a plain snapshot (0, 1), a leak check
// (2 peak, 3 base) or a benzene-mode snapshot (4, 5).
//
// Download road: the snapshot-area scan (clsSnapShots) makes one record per
// used 256-byte block and parses it (SetHeaderA, SetData) into the header, the
// gas table and row 0; Update stores it by its mode as a Log_head row plus one
// SnapShot or Leak row.
// View road: ClearDatas, SeqNo, ModelName, ReLoad; the rows then hold every
// snapshot of the same kind, instrument and model in the same period of use.

#include "records/SnapRecordBase.h"

#include <QByteArray>

class clsSnapShot : public SnapRecordBase {
public:
    static constexpr int kBlockSize = 256;

    clsSnapShot();

    int SnapCount() const { return m_count; }
    void setSnapCount(int v) { m_count = v; }
    // The row's mode byte.
    qint16 LunchBreak(int row) const;
    bool setGasEvent(int gas, int row, const QVariant &value);

    // Block parser. SetHeaderA reads the header at position (the scan passes
    // 0) and leaves position after the interval; on a header that runs past
    // the block it returns false with position moved 92 on. SetData reads the
    // data record at position; false, with nothing changed, when the record
    // does not fit in the block.
    bool SetHeaderA(const QByteArray &block, int &position);
    bool SetData(const QByteArray &block, int &position, int fileNumber = 0);

    // Stores the record by its mode byte. True when it is stored, was stored
    // already or its mode is not one that is kept; false (with Error set) when
    // it could not be stored or Error was set before. The store runs in a
    // transaction (a savepoint inside the caller's) on db.
    bool Update(LogDatabase &db);
    // Whether the mode byte makes the record one the program keeps (a
    // snapshot, leak check or benzene-mode snapshot); Update stores nothing
    // of any other.
    bool Kept() const;
    // Loads the selected snapshot and every snapshot of its kind, instrument
    // and model in its period of use from db. False when the database could
    // not be read; a closed database (no file) changes nothing.
    bool ReLoad(LogDatabase &db);

private:
    bool store(LogDatabase &db, int types, bool leak);
    RowQuery rowQuery() const override;
};
