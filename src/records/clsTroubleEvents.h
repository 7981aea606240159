#pragma once
// The trouble event blocks of one memory image (area 0x70000 to 0x7FFFF,
// 256-byte blocks marked EE EE), one clsTroubleEvent per used block.

#include "records/EventLogCollection.h"
#include "records/clsTroubleEvent.h"

class clsTroubleEvents : public EventLogCollection<clsTroubleEvent> {
public:
    clsTroubleEvents() : EventLogCollection(EventAreas::kTrouble) {}

protected:
    bool parseBlock(clsTroubleEvent &item, const QByteArray &block, QString &why) override;
};
