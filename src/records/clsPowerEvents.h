#pragma once
// The power on/off records of one memory image (area 0x00000 to 0x0FFFF,
// 256-byte blocks, used unless they begin FF FF), one clsPowerEvent per block.

#include "records/EventLogCollection.h"
#include "records/clsPowerEvent.h"

class clsPowerEvents : public EventLogCollection<clsPowerEvent> {
public:
    clsPowerEvents() : EventLogCollection(EventAreas::kPower) {}

protected:
    bool parseBlock(clsPowerEvent &item, const QByteArray &block, QString &why) override;
};
