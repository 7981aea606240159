#pragma once
// TEMPORARY until the image builder lands: a 4 MiB erased image with blocks put in.
#include <QByteArray>
#include <QFile>
#include <QString>
class EventImage {
public:
    EventImage() : m_bytes(0x400000, char(0xFF)) {}
    void put(int offset, const QByteArray &b) { m_bytes.replace(offset, b.size(), b); }
    bool write(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(m_bytes) == m_bytes.size();
    }
private:
    QByteArray m_bytes;
};
