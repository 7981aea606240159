#include "records/clsSettingEvent.h"

clsSettingEvent::clsSettingEvent()
    : clsEventLog(Kind::Setting, 7, kRowBound), m_rows(kRowSlots)
{
    ClearDatas();
}

void clsSettingEvent::ClearDatas()
{
    m_error = false;
    clearHeaderAndGases();
    for (int i = 0; i < kRowBound; ++i)
        m_rows[std::size_t(i)] = SettingEventRow{0, OaDate::missing(), QString(), QString()};
    takeDatabasePath();
}

QString clsSettingEvent::SettingsImageText(const QByteArray &block)
{
    return QString::fromLatin1(block.mid(kSettingsOffset, kBlockSize - kSettingsOffset).toHex().toUpper());
}

bool clsSettingEvent::SetData(const QByteArray &bytes)
{
    if (bytes.size() < kBlockSize || m_rowCount < 0 || m_rowCount >= kRowSlots)
        return false;
    SettingEventRow &row = m_rows[std::size_t(m_rowCount)];
    row.ChangeDate = eventshim::BytesToDate(bytes, 0);
    row.Pno = eventshim::BytesToText(bytes, 6, 5);
    row.SettingData = SettingsImageText(bytes);
    ++m_rowCount;
    return true;
}
