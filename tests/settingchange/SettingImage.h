#pragma once
// A setting-change record's settings part built byte by byte at record
// offsets, and its image text as the log stores it.

#include <QByteArray>
#include <QString>

#include <vector>

class SettingImage {
public:
    static constexpr int kFirst = 11;
    static constexpr int kRecord = 512;

    explicit SettingImage(quint8 fill = 0xFF) : m_bytes(kRecord, char(fill)) {}

    SettingImage &set(int offset, const std::vector<int> &bytes)
    {
        for (int b : bytes)
            m_bytes[offset++] = char(b);
        return *this;
    }
    // 1002 upper-case hexadecimal digits (offsets 11 to 511).
    QString text() const { return QString::fromLatin1(m_bytes.mid(kFirst).toHex().toUpper()); }

private:
    QByteArray m_bytes;
};

// The all-"F" text the first row of a log is compared with.
inline QString AllF(qsizetype length = 1002)
{
    return QString(length, QLatin1Char('F'));
}

#include "records/clsSettingChange.h"

#include <QStringList>
#include <gtest/gtest.h>

// The entry texts of one comparison through the list form the browse table
// uses; an empty list when nothing changed (after checking the one empty
// element the list form then holds).
inline QStringList Entries(const QString &oldText, const QString &newText,
                           clsSettingChange::Layout layout = clsSettingChange::Layout::Items,
                           PasswordView view = PasswordView::Masked)
{
    QStringList list{QStringLiteral("left over")};
    qint16 count = -1;
    if (layout == clsSettingChange::Layout::Items)
        clsSettingChange::getChangeData(oldText, newText, list, count, view);
    else
        clsSettingChange::getChangeData_(oldText, newText, list, count, view);
    if (count == 0) {
        EXPECT_EQ(list, QStringList{QString()});
        return {};
    }
    EXPECT_EQ(list.size(), count);
    return list;
}

// One byte run laid into an image at a record offset.
struct Patch {
    int offset;
    std::vector<int> bytes;
};
using Patches = std::vector<Patch>;

inline SettingImage Patched(quint8 fill, const Patches &patches)
{
    SettingImage image(fill);
    for (const Patch &p : patches)
        image.set(p.offset, p.bytes);
    return image;
}
