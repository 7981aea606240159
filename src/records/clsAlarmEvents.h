#pragma once
// The alarm event blocks of one memory image (area 0x60000 to 0x6FFFF,
// 256-byte blocks marked EE EE), one clsAlarmEvent per used block.

#include "records/EventLogCollection.h"
#include "records/clsAlarmEvent.h"

class clsAlarmEvents : public EventLogCollection<clsAlarmEvent> {
public:
    clsAlarmEvents() : EventLogCollection(EventAreas::kAlarm) {}

protected:
    bool parseBlock(clsAlarmEvent &item, const QByteArray &block, QString &why) override;
};
