#pragma once
// Builds memory images for tests: 4 MiB of erased flash (0xFF) into which a
// test puts the bytes of the records it wants the scanners to find. The area
// table and the field encoders below are written down from the instrument's
// memory layout on purpose, not taken from the program's scanner helpers, so
// that an image from here checks those helpers independently.
//
// Encoders for the log kinds (<Kind>Encoder.h/.cpp beside this file) build
// their records with the field helpers and place them with put()/putMark().

#include "shared/MemoryMap.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace imagebuilder {

// The log areas of the instrument's memory.
enum class Area {
    PowerEvent,   // 0x00000..0x0FFFF, 256-byte units
    SettingEvent, // 0x10000..0x1FFFF, 512-byte units
    AlarmTrend,   // 0x20000.., ten 16 KiB blocks in a ring
    Snapshot,     // 0x4F000..0x5FFFF, 256-byte units
    AlarmEvent,   // 0x60000..0x6FFFF, 256-byte units
    TroubleEvent, // 0x70000..0x7FFFF, 256-byte units
    History,      // 0x80000..0x9FFFF, 512-byte units
    IntervalTrend // 0x100000..0x3FFFFF, 256-byte pages in a ring
};

struct AreaLayout {
    const char *name; // as written in descriptions
    qint32 base;
    qint32 unitSize;
    qint32 unitCount;
};

const AreaLayout &layout(Area area);
// By description name ("power", "setting", "alarmtrend", "snapshot",
// "alarmevent", "trouble", "history", "interval"), case-insensitive.
bool areaFromName(const QString &name, Area *area);

class ImageBuilder {
public:
    static constexpr qint32 ImageSize = MemoryMap::ImageSize;
    static constexpr quint8 Erased = 0xFF;
    static constexpr quint8 Mark = 0xEE;

    ImageBuilder();

    const QByteArray &bytes() const { return m_bytes; }
    QByteArray &bytes() { return m_bytes; }

    // Absolute offset of a unit of an area; -1 for a unit outside the area.
    static qint32 unitOffset(Area area, int unit);

    // Puts bytes at an absolute offset. False (and nothing written) when they
    // would not lie wholly inside the image.
    bool put(qint32 offset, const QByteArray &data);
    // Puts bytes at offset within a unit. They may run on into the following
    // units (interval records continue from page to page) but not beyond the
    // area's end; false and nothing written otherwise.
    bool put(Area area, int unit, int offset, const QByteArray &data);
    // A log block mark: EE EE at offset, the type byte at offset + 4.
    bool putMark(Area area, int unit, int offset, quint8 type);
    // Fills a unit with one byte (0xFF erases it).
    bool fillUnit(Area area, int unit, quint8 byte);

    bool save(const QString &path, QString *error = nullptr) const;

    // Reads a description, one instruction per line, "#" starts a comment:
    //   <area> <unit> <offset> <bytes...>   bytes into a unit of an area
    //   raw <offset> <bytes...>             bytes at an absolute offset
    //   mark <area> <unit> <offset> <type>  a log block mark
    // Numbers are decimal or 0x-hexadecimal; bytes are two hexadecimal digits
    // each. Stops at the first bad line, naming it in error.
    bool apply(const QString &description, QString *error = nullptr);

    // Field encoders.
    // Packed date: year within the century, month, day, hour, minute, second,
    // one plain byte each.
    static QByteArray packedDate(int year, int month, int day, int hour, int minute, int second);
    static QByteArray packedDate(const QDateTime &dt);
    // Fixed text field of width bytes in the given code page (Windows-1252 by
    // default), cut or padded with pad.
    static QByteArray fixedText(const QString &text, int width, char pad = ' ',
                                const char *codePage = "windows-1252");
    // Two-byte big-endian word (instrument value codes).
    static QByteArray word(quint16 value);
    // "17 05 1E" -> bytes; false on a bad token.
    static bool parseHex(const QString &text, QByteArray *out);

private:
    QByteArray m_bytes;
};

} // namespace imagebuilder
