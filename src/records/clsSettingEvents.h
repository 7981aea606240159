#pragma once
// The setting-change records of one memory image (area 0x10000 to 0x1FFFF,
// 512-byte blocks, used unless they begin FF FF), one clsSettingEvent per
// block. Unlike the other event collections it offers no instrument for new
// items, no message text, no selected item and no enumeration.

#include "records/EventLogCollection.h"
#include "records/clsSettingEvent.h"

class clsSettingEvents : private EventLogCollection<clsSettingEvent> {
    using Base = EventLogCollection<clsSettingEvent>;

public:
    clsSettingEvents() : Base(EventAreas::kSetting) {}

    using Base::Add;
    using Base::Clear;
    using Base::Count;
    using Base::FailLine;
    using Base::Item;
    using Base::KnownKeys;
    using Base::MakeDataKey;
    using Base::ModelName;
    using Base::ReadBinaryLog;
    using Base::Remove;
    using Base::ScanError;
    using Base::setFailLine;
    using Base::setModelName;

protected:
    bool parseBlock(clsSettingEvent &item, const QByteArray &block, QString &why) override;
};
