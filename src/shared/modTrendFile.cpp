/*
 * Stores trend samples in a file of fixed-size records and manages the files' names and folders. A
 * record holds the date, one float per gas and a word of range flags, all little-endian; records
 * and gases are numbered from 1. Zero bytes mean "never written", so a real zero is stored as
 * StoredZero and readRule turns both back. Reads beyond the end succeed with zero bytes, which
 * lets records be written in any order.
 */
#include "shared/modTrendFile.h"
#include "shared/CauseTexts.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <limits>

namespace modTrendFile {

namespace {

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Runs before any offset is computed: record 0 would give a negative offset, and a gas outside the
// range would address bytes that belong to another field.
bool checkPlace(qint64 record, int gas, QString *error)
{
    if (record < 1)
        return fail(error, modMain::LoadResText(CauseTexts::kTrendRecordInvalid, QString::number(record)));
    if (gas < 1 || gas > GasCount)
        return fail(error, modMain::LoadResText(CauseTexts::kTrendGasInvalid, QString::number(gas)));
    return true;
}

qint64 recordBase(qint64 record)
{
    return (record - 1) * RecordSize;
}

// Reads count bytes at offset; what lies beyond the end of the file is zero.
bool readAt(QIODevice &file, qint64 offset, char *out, int count, QString *error)
{
    // Clearing first makes a record cut off by the end of the file read as its stored bytes
    // followed by zeros.
    memset(out, 0, size_t(count));
    if (offset >= file.size())
        return true;
    if (!file.seek(offset))
        return fail(error, SystemWords::OfFile(file));
    const qint64 n = file.read(out, qMin<qint64>(count, file.size() - offset));
    if (n < 0)
        return fail(error, SystemWords::OfFile(file));
    return true;
}

bool writeAt(QIODevice &file, qint64 offset, const char *data, int count, QString *error)
{
    // Grow the file with zero bytes up to the offset ourselves: what a seek
    // past the end leaves behind is not the same on every file system.
    const qint64 size = file.size();
    if (offset > size) {
        if (!file.seek(size))
            return fail(error, SystemWords::OfFile(file));
        const QByteArray zeros(int(offset - size), '\0');
        if (file.write(zeros) != zeros.size())
            return fail(error, SystemWords::OfFile(file));
    }
    if (!file.seek(offset) || file.write(data, count) != count)
        return fail(error, SystemWords::OfFile(file));
    return true;
}

float readRule(float stored)
{
    // Zero bytes come from gaps and from gases not yet written in a record, so they must not pass
    // for a measured 0.
    if (stored == 0.0f)
        return NoData;
    if (stored == StoredZero)
        return 0.0f;
    return stored;
}

} // namespace

bool WriteTrendValue(QIODevice &file, qint64 record, int gas, float value, OaDate date, int flagBits,
                     QString *error)
{
    if (!checkPlace(record, gas, error))
        return false;
    const qint64 base = recordBase(record);
    // A buffer that is not open for writing takes the general path below, where the write itself
    // reports the failure.
    if (auto *memory = qobject_cast<QBuffer *>(&file); memory && memory->isWritable()) {
        // A trend file held in memory (a store writes every sample of a log
        // this way): the record is written in place, without four seeks and
        // a read-back per value.
        QByteArray &bytes = memory->buffer();
        // Grows to the end of the whole record, so the three writes below stay in bounds; the zero
        // fill makes skipped records read as NoData.
        if (base + RecordSize > bytes.size()) {
            const qint64 end = base + RecordSize;
            if (end > std::numeric_limits<int>::max())
                return fail(error,
                            modMain::LoadResText(CauseTexts::kTrendRecordTooLarge, QString::number(record)));
            bytes.resize(qsizetype(end), '\0');
        }
        // Taken after the resize, which may move the bytes.
        char *at = bytes.data() + base;
        qToLittleEndian(date.days(), at);
        qToLittleEndian(value == 0.0f ? StoredZero : value, at + ValuesOffset + 4 * (gas - 1));
        // Flag bits are only ever added: 1 already stored and 4 passed in give 5, and writing a
        // value again with flagBits 0 leaves both set.
        qToLittleEndian(quint16(qFromLittleEndian<quint16>(at + FlagsOffset) | quint16(flagBits)),
                        at + FlagsOffset);
        return true;
    }
    char buf[8];
    qToLittleEndian(date.days(), buf);
    // Date, value and flags are written one after the other, so a failure part way leaves the
    // earlier ones in the file.
    if (!writeAt(file, base, buf, 8, error))
        return false;
    qToLittleEndian(value == 0.0f ? StoredZero : value, buf);
    if (!writeAt(file, base + ValuesOffset + 4 * (gas - 1), buf, 4, error))
        return false;
    char flagBytes[2];
    // In a record just begun the flags lie beyond the end of the file and read as 0.
    if (!readAt(file, base + FlagsOffset, flagBytes, 2, error))
        return false;
    const quint16 flags = qFromLittleEndian<quint16>(flagBytes) | quint16(flagBits);
    qToLittleEndian(flags, flagBytes);
    return writeAt(file, base + FlagsOffset, flagBytes, 2, error);
}

bool ReadTrendValue(QIODevice &file, qint64 record, int gas, float &value, bool &secondRange, QString *error)
{
    if (!checkPlace(record, gas, error))
        return false;
    const qint64 base = recordBase(record);
    char v[4];
    char f[2];
    if (!readAt(file, base + ValuesOffset + 4 * (gas - 1), v, 4, error) ||
        !readAt(file, base + FlagsOffset, f, 2, error))
        return false;
    value = readRule(qFromLittleEndian<float>(v));
    // Gas g owns bit g - 1: flags of 4 mark gas 3 alone as being in its second range.
    secondRange = (qFromLittleEndian<quint16>(f) >> (gas - 1)) & 1;
    return true;
}

bool ReadTrendRecord(QIODevice &file, qint64 record, TrendRecord &out, QString *error)
{
    // Only the record number needs checking here; gas 1 merely satisfies the shared test.
    if (!checkPlace(record, 1, error))
        return false;
    char buf[RecordSize];
    // A record past the end is no error: it comes back with date 0, NoData for each gas and no
    // flags. Callers find the end through TrendRecordCount.
    if (!readAt(file, recordBase(record), buf, RecordSize, error))
        return false;
    out.date = OaDate(qFromLittleEndian<double>(buf));
    for (int g = 0; g < GasCount; ++g)
        out.values[g] = readRule(qFromLittleEndian<float>(buf + ValuesOffset + 4 * g));
    out.flags = qFromLittleEndian<quint16>(buf + FlagsOffset);
    return true;
}

qint64 TrendRecordCount(const QIODevice &file)
{
    // The division drops an incomplete last record, although ReadTrendRecord would still return it
    // padded with zeros.
    return file.size() / RecordSize;
}

QString SafeFileName(const QString &text)
{
    static const QString unsafe = QStringLiteral("*<>:\\/?|\"");
    QString s = text;
    for (QChar &c : s) {
        if (c.unicode() < 20 || unsafe.contains(c))
            c = QLatin1Char('_');
    }
    return s;
}

QString TrendFilePath(const QString &dataFolder, const QString &folderId, const QString &logName)
{
    static const QRegularExpression key(QStringLiteral("^(\\d\\d)/(\\d\\d)$"));
    const auto m = key.match(folderId);
    if (!m.hasMatch() || dataFolder.isEmpty())
        return {};
    // The two halves of the key swap places: "03/24" leads to <dataFolder>/24/03/<name>.Das.
    // Passing all parts to one arg call keeps a "%1" inside a folder or log name from being
    // expanded.
    return QStringLiteral("%1/%2/%3/%4.Das")
        .arg(dataFolder, m.captured(2), m.captured(1), SafeFileName(logName));
}

// Empties the folder depth first and goes on after a failure; the result lists the paths that
// remain, and an empty list means nothing is left.
QStringList DeleteFolder(const QString &path)
{
    QStringList left;
    const QFileInfo top(path);
    if (path.isEmpty() || !top.exists())
        return left;
    if (!top.isDir() || top.isSymLink()) {
        // Not a folder: nothing of ours to remove.
        left << path;
        return left;
    }
    const QDir dir(path);
    // Hidden and system entries have to be listed too, since rmdir refuses a folder that still
    // holds anything.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : entries) {
        // A link to a folder is not entered; it is removed below as an entry of its own, and its
        // target stays untouched.
        if (fi.isDir() && !fi.isSymLink()) {
            left << DeleteFolder(fi.filePath());
            continue;
        }
        // Read-only files are kept, as the removal without force does.
        const bool readOnly = !fi.isSymLink() && !(fi.permissions() & QFileDevice::WriteOwner);
        if (readOnly || !QFile::remove(fi.filePath()))
            left << fi.filePath();
    }
    // Succeeds only on an empty folder, so one kept file also puts the folders above it on the
    // list: a read-only a/b/f yields a/b/f, a/b and a.
    if (!QDir().rmdir(path))
        left << path;
    return left;
}

} // namespace modTrendFile
