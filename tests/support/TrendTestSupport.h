#pragma once
// Helpers of the trend record tests: a scratch data root, hex byte strings and
// the expected bytes of trend file records.

#include "shared/AppGlobals.h"
#include "shared/OaDate.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>

// Points the data root and the database path into a fresh folder for one test.
class TrendDataScope {
public:
    TrendDataScope()
        : m_savedLocation(AppGlobals::DataLocation), m_savedDb(AppGlobals::DatabasePath),
          m_savedApp(AppGlobals::AppFolder)
    {
        AppGlobals::DataLocation = m_dir.path();
        AppGlobals::DatabasePath = m_dir.filePath(QStringLiteral("MORVEX.db"));
        AppGlobals::AppFolder = m_dir.path();
    }
    ~TrendDataScope()
    {
        AppGlobals::DataLocation = m_savedLocation;
        AppGlobals::DatabasePath = m_savedDb;
        AppGlobals::AppFolder = m_savedApp;
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_savedLocation, m_savedDb, m_savedApp;
};

// "EE EE 00 01" -> bytes.
inline QByteArray hexBytes(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// One trend file record as the file holds it: date, eight singles (0.0 where
// never written) and the flag word.
inline QByteArray trendRecord(OaDate date, const std::array<float, 8> &values, quint16 flags)
{
    QByteArray b(42, '\0');
    qToLittleEndian(date.days(), b.data());
    for (int g = 0; g < 8; ++g)
        qToLittleEndian(values[size_t(g)], b.data() + 8 + 4 * g);
    qToLittleEndian(flags, b.data() + 40);
    return b;
}
