#pragma once
// Bounds-checked reads of the fields of one log block, by offset and width as
// the record layout tables give them. A read outside the buffer yields 0 (or
// an empty text) and marks the reader failed, so a parser reads its fields and
// then asks ok() once instead of testing every offset by hand.

#include "shared/OaDate.h"
#include "shared/modBinaryDump.h"

#include <QByteArray>
#include <QString>

struct BlockField {
    int offset;
    int width;
};

class BlockReader {
public:
    explicit BlockReader(const QByteArray &data) : m_data(data) {}

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }
    const QByteArray &data() const { return m_data; }

    // True when width bytes at pos lie inside the buffer; marks failure when not.
    bool has(int pos, int width)
    {
        if (pos < 0 || width < 0 || qsizetype(pos) + width > m_data.size()) {
            m_ok = false;
            return false;
        }
        return true;
    }
    quint8 u8(int pos) { return has(pos, 1) ? quint8(m_data.at(pos)) : 0; }
    // Peek without marking failure (loop ends at the buffer's end).
    int peek(int pos) const { return pos >= 0 && pos < m_data.size() ? int(quint8(m_data.at(pos))) : -1; }
    // 16-bit big-endian unsigned number.
    quint16 u16(int pos)
    {
        return has(pos, 2) ? quint16(quint8(m_data.at(pos)) << 8 | quint8(m_data.at(pos + 1))) : 0;
    }
    // Text of width bytes in the instrument's code page; empty when outside.
    QString text(int pos, int width)
    {
        return has(pos, width) ? modBinaryDump::BytesToText(m_data, pos, width) : QString();
    }
    QString text(int base, BlockField f) { return text(base + f.offset, f.width); }
    // The six date bytes; a missing date when outside.
    OaDate date(int pos) { return has(pos, 6) ? modBinaryDump::BytesToDate(m_data, pos) : OaDate::missing(); }
    quint8 u8(int base, BlockField f) { return u8(base + f.offset); }
    quint16 u16(int base, BlockField f) { return u16(base + f.offset); }

private:
    const QByteArray &m_data;
    bool m_ok = true;
};
