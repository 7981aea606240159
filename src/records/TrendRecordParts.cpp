/*
 * Decodes the header A and header B blocks of a log into a TrendHeader and gas slots, and carries
 * trend files between disk and memory. Both parsers move the caller's cursor st through the block.
 * parseHeaderA runs first: parseHeaderB checks its LogNo against the header and scales levels by
 * the Desit and Desit_l already in the slots. The FolderID built from the start time gives the
 * folder of the trend file. TrendFileWriter loads that file on open, is changed through device(),
 * and touches the disk again only in commit; TrendFileReader must be opened before count or read.
 */
#include "records/TrendRecordParts.h"

#include "records/LogBlockHeader.h"
#include "records/TrendLayout.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/DurableFiles.h"
#include "shared/SystemWords.h"
#include "shared/modGasCommon.h"
#include "shared/modMainKeys.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"
#include "shared/modTrendFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TrendLayout;

void TrendHeader::clear()
{
    // The assignment below resets each field, LogNo included, so the number is held across it.
    const qint32 logNo = LogNo;
    *this = TrendHeader();
    LogNo = logNo;
    // The IDs take the same rule and the same indexes (0 user, 1 station, 2 serial) as on a
    // reload.
    UserID = modMain::BlankToDashes(QString(), 0);
    StationID = modMain::BlankToDashes(QString(), 1);
    SerialNo = modMain::BlankToDashes(QString(), 2);
}

namespace TrendParts {

namespace {
// Divides by a power of ten: count 5 with point 2 gives 0.05. The division runs in double and is
// narrowed once.
float resolution(quint16 count, int point)
{
    return float(double(count) / std::pow(10.0, point));
}

// The trend files' root: the folder "Data" under the data root.
QString dataFolder()
{
    return AppGlobals::dataFolder();
}
} // namespace

WordValue decodeWord(quint8 hi, quint8 lo)
{
    WordValue w;
    qint16 sentinel = 0;
    modMain::DecodeWordValue(hi, lo, w.value, w.range, sentinel);
    w.sentinel = sentinel != 0;
    return w;
}

// With desit 0.1 and desitL 1, a count of 50 gives 5.0 in the first range and 50.0 in the second.
float scaledValue(quint8 hi, quint8 lo, float desit, float desitL, bool *secondRange)
{
    const auto w = TrendParts::decodeWord(hi, lo);
    // Set before the sentinel return, so the caller's flag is defined on each path.
    if (secondRange)
        *secondRange = false;
    // A sentinel is a code, not a measurement; scaling it would turn it into an ordinary-looking
    // reading.
    if (w.sentinel)
        return float(w.value);
    if (w.range) {
        if (secondRange)
            *secondRange = true;
        return float(double(w.value) * desitL);
    }
    return float(double(w.value) * desit);
}

// Interval in seconds. 45 needs both the caller's option and a bar-hole log; a value outside the
// list, such as 15, is refused.
bool intervalAccepted(qint32 interval, bool barHole, bool allow45)
{
    switch (interval) {
    case 5:
    case 10:
    case 20:
    case 30:
    case 60:
    case 180:
    case 300:
    case 600:
        return true;
    case 45:
        return allow45 && barHole;
    default:
        return false;
    }
}

bool parseHeaderA(const QByteArray &data, int &st, TrendHeader &head, std::span<LogGasSlot> gasSlots,
                  const HeaderAOptions &options)
{
    // A failure here returns directly and adds no skip of its own, unlike the later failures,
    // which go through fail().
    if (!LogBlockHeader::readHeaderA(data, st,
                                     {head.LogNo, head.UserID, head.StationID, head.SerialNo, head.BarHole,
                                      head.Dates, head.LunchBreak, head.Interval},
                                     gasSlots, LogBlockHeader::kTrendStyle))
        return false;
    auto fail = [&]() {
        st += HeaderA::kFailSkip;
        return false;
    };

    // The exemption needs both the caller's option and the global debug switch. Only a BarHole of
    // exactly 1 counts as a bar-hole log.
    if (!(options.debugExempt && AppGlobals::DebugMode) &&
        !intervalAccepted(head.Interval, head.BarHole == 1, options.barHole45))
        return fail();

    const QDateTime start = head.Dates.toDateTime();
    // With prefix "iv", a start on the 5th at 14:30:00 and serial 123, the name is
    // "iv05143000_123". It holds no month or year, so logs of different months are told apart by
    // FolderID.
    head.Names =
        options.namePrefix + start.toString(QStringLiteral("ddHHmmss")) + QLatin1Char('_') + head.SerialNo;
    // The folder key keeps "/" whatever the locale: it names folders, not a date to show.
    head.FolderID = start.toString(QStringLiteral("MM/yy"));
    // Header A yields no end time, so one left from an earlier log is dropped here.
    head.Last = OaDate::missing();
    // Used as a check only: an invalid start time formats as an empty text, which trendFolder
    // refuses, and a missing data root fails here too.
    if (trendFolder(head.FolderID).isEmpty())
        return fail();
    // A folder that cannot be made is no fault of the log: its trend file's
    // writer fails, with the system's cause, and the log is told not stored.
    // A store that writes no trend file (it has no database) makes none.
    if (options.makeFolders)
        makeTrendFolders(head.FolderID);

    if (gasSlots.size() > size_t(kTemperatureSlot)) {
        LogGasSlot &t = gasSlots[kTemperatureSlot];
        t.Name = QStringLiteral("Temperature");
        t.Point = 1;
        // The degree sign itself: read through the texts' code page, the
        // instrument's byte 176 would be a katakana mark in Japanese mode.
        t.Unit = modGasCommon::kTemperatureUnit;
        t.Full = 70;
        t.Desit = 0.1f;
        t.Enable = true;
        // Both ranges get the same scale and unit, so a set range flag does not change how a
        // temperature is read.
        t.Full_l = t.Full;
        t.Desit_l = t.Desit;
        t.Point_l = t.Point;
        t.Unit_l = t.Unit;
    }
    return true;
}

// Reads, in order, the log number, level entries up to the first byte that is no entry code, an
// optional hydrogen item, and optional PRange and Combi bytes. gasSlots must hold at least six
// slots. Fields read before a failure stay changed.
bool parseHeaderB(const QByteArray &data, int &st, TrendHeader &head, std::span<LogGasSlot> gasSlots,
                  const HeaderBOptions &options)
{
    BlockReader r(data);
    const int start = st;
    // The skip counts from where st stands: the block's start on a wrong log number, the current
    // entry on a cut one.
    auto fail = [&]() {
        st += HeaderB::kFailSkip;
        return false;
    };
    // The length is tested first so that the number is read inside the data. Only the low 16 bits
    // are compared: a LogNo of 65537 matches a stored 1.
    if (!r.has(start, HeaderB::kEntries) || r.u16(start, HeaderB::LogNo) != quint16(head.LogNo))
        return fail();
    st = start + HeaderB::kEntries;
    // Remembers the order of the entries, because the PRange and Combi bytes carry no slot number
    // and are matched by position alone.
    std::vector<int> listed;
    static constexpr int kLevelBits[5] = {1, 2, 4, 8, 16};
    for (;;) {
        const int code = r.peek(st);
        int slot = -1;
        bool isListed = true;
        // Two ranges of six codes lead to the same slots 0..5: base + 2 means slot 2 in either.
        // They differ only in whether the entry joins the list.
        if (code >= HeaderB::kListedBase && code < HeaderB::kListedBase + 6) {
            slot = code - HeaderB::kListedBase;
        } else if (code >= HeaderB::kUnlistedBase && code < HeaderB::kUnlistedBase + 6) {
            slot = code - HeaderB::kUnlistedBase;
            isListed = options.unlistedInLists;
        }
        if (slot < 0)
            break;
        if (!r.has(st, LevelEntry::kSize))
            return fail();
        if (isListed)
            listed.push_back(slot);
        LogGasSlot &g = gasSlots[size_t(slot)];
        // The order must match LevelEntry::Level and, for the first five, kLevelBits. LowerLimit
        // comes last because it has no range bit.
        float *levels[6] = {&g.Warning, &g.Alarm, &g.AlarmH, &g.STEL, &g.TWA, &g.LowerLimit};
        for (int k = 0; k < 6; ++k) {
            const int at = st + LevelEntry::Level[k].offset;
            bool second = false;
            *levels[k] = scaledValue(r.u8(at), r.u8(at + 1), g.Desit, g.Desit_l, &second);
            // Alarm and TWA in the second range add 2 and 16, giving 18. Bits are only added here,
            // so those already in LoFlag remain.
            if (second && k < 5)
                g.LoFlag |= kLevelBits[k];
        }
        g.A1H = r.u8(st, LevelEntry::A1H) == 1;
        st += LevelEntry::kSize;
    }
    if (r.peek(st) == HeaderB::kTagH2) {
        if (!r.has(st, TagH2::kSize))
            return fail();
        // Must precede the resolution, which needs H2Point. With point 1, a Desit count of 5 gives
        // 0.5, and a Full count of 200 then gives 100.
        LogBlockHeader::pointUnit(r.u8(st, TagH2::PointUnit), head.H2Point, head.H2Unit);
        head.H2Desit = resolution(r.u16(st, TagH2::Desit), head.H2Point);
        head.H2Full = float(double(head.H2Desit) * r.u16(st, TagH2::Full));
        if (LogGasSlot *h = options.hydrogenSlot) {
            h->Name = QStringLiteral("-H2");
            h->Point = head.H2Point;
            h->Unit = head.H2Unit;
            h->Full = head.H2Full;
            h->Desit = head.H2Desit;
            h->Enable = true;
            h->Point_l = h->Point;
            h->Unit_l = h->Unit;
            h->Full_l = h->Full;
            h->Desit_l = h->Desit;
        }
        st += TagH2::kSize;
    }
    // The order is fixed: PRange is looked for before Combi, and an absent tag consumes nothing.
    // PRange bytes placed after Combi would not be read.
    for (const quint8 tag : {HeaderB::kTagPRange, HeaderB::kTagCombi}) {
        if (r.peek(st) != tag)
            continue;
        // One tag byte plus one byte for each listed entry: three entries need four bytes. Checked
        // up front, so neither field is filled halfway.
        if (!r.has(st, 1 + int(listed.size())))
            return fail();
        ++st;
        for (const int slot : listed) {
            int &field =
                tag == HeaderB::kTagPRange ? gasSlots[size_t(slot)].PRange : gasSlots[size_t(slot)].Combi;
            field = r.u8(st++);
        }
    }
    return true;
}

// "03/24" becomes root/24/03. The middle character is not examined, but it never reaches the path
// either.
QString trendFolder(const QString &folderId)
{
    static const auto digits = [](QChar a, QChar b) {
        // isDigit also accepts digits of other scripts; the limit of 128 leaves only 0 to 9.
        return a.isDigit() && b.isDigit() && a.unicode() < 128 && b.unicode() < 128;
    };
    if (folderId.size() != 5 || !digits(folderId[0], folderId[1]) || !digits(folderId[3], folderId[4]))
        return QString();
    const QString root = dataFolder();
    if (root.isEmpty())
        return QString();
    return root + QLatin1Char('/') + folderId.right(2) + QLatin1Char('/') + folderId.left(2);
}

QString trendFilePath(const QString &folderId, const QString &names)
{
    // A log without a name has no trend file (a file ".Das" would gather junk).
    if (names.isEmpty() || dataFolder().isEmpty())
        return QString();
    return modTrendFile::TrendFilePath(dataFolder(), folderId, names);
}

namespace {
// Makes folder and the folders above it that are missing: 0, or the
// system's error number of the first that could not be made.
int makeFolderPath(const QString &folder)
{
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return 0;
    // Climbs until a folder exists, then creates downwards as the calls return, since mkdir makes
    // one level at a time.
    const int above = makeFolderPath(QFileInfo(folder).absolutePath());
    if (above != 0)
        return above;
    // EEXIST counts as success: another process may have made the folder since the check above.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return 0;
}
} // namespace

// Returns false so that callers can leave with one statement. A cause of 0 becomes EIO, which
// keeps systemError() nonzero after a failure reported here.
bool TrendFileWriter::failed(int error)
{
    m_systemError = error != 0 ? error : EIO;
    if (m_journal)
        m_journal->noteFailed(m_path, m_systemError);
    return false;
}

bool TrendFileWriter::open(const QString &path, TrendFileJournal *journal)
{
    m_path = path;
    m_journal = journal;
    m_systemError = 0;
    m_bytes.clear();
    m_before.clear();
    // An empty path fails without a system error and without a note in the journal.
    if (path.isEmpty())
        return false;
    QFile f(path);
    m_existed = f.exists();
    if (m_existed) {
        // Opened through the system call to get its errno. QFile then takes over the descriptor
        // and closes it; if it refuses, it is closed by hand.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return failed(errno);
        if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return failed(EIO);
        }
        m_bytes = f.readAll();
        m_before = m_bytes; // shared until the first write
    }
    if (journal && !journal->offDisk())
        journal->noteOpened(path, m_existed);
    // A QBuffer ignores setBuffer while open, so a writer used for a second log must close it
    // first.
    m_buffer.close();
    m_buffer.setBuffer(&m_bytes);
    return m_buffer.open(QIODevice::ReadWrite);
}

bool TrendFileWriter::commit()
{
    m_buffer.close();
    // The test needs m_existed: a new file left empty also equals m_before, yet still has to be
    // created.
    if (m_existed && m_bytes == m_before)
        return true;
    // A store without a database keeps its samples nowhere.
    if (m_journal && m_journal->offDisk())
        return true;
    // Written through the system's own calls, so that a failure keeps the
    // system's cause (no space, a read-only disk, no permission).
    if (const int error = makeFolderPath(QFileInfo(m_path).absolutePath()))
        return failed(error);
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(errno);
    const char *at = m_bytes.constData();
    qint64 left = m_bytes.size();
    // write may take only part: of 10000 bytes it may accept 4096, and the next turn offers the
    // other 5904. An interrupted call is repeated with the same remainder.
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved before close, which may overwrite errno.
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return failed(error);
        }
        at += n;
        left -= n;
    }
    // close can be the first call to report a delayed write error. EINTR is not counted as a
    // failure.
    if (::close(fd) != 0 && errno != EINTR)
        return failed(errno);
    // The samples live only here: the file must reach the disk before the
    // log's rows are committed (the open durable batch waits for it). Opened
    // again by name, which the batch syncs it by.
    QFile f(m_path);
    // Qt can fail without setting errno; clearing it keeps an older cause from being reported, and
    // failed() turns 0 into EIO.
    errno = 0;
    if (!f.open(QIODevice::ReadWrite))
        return failed(errno);
    errno = 0;
    if (!DurableFiles::Written(f))
        return failed(errno);
    return true;
}

bool TrendFileReader::open(const QString &path, QString *error)
{
    m_buffer.close();
    m_bytes.clear();
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path.isEmpty() ? modMain::LoadResText(CauseTexts::kNoTrendFile) : SystemWords::OfFile(f);
        return false;
    }
    m_bytes = f.readAll();
    // What was read before the error is dropped, so that a partial file is not taken for a shorter
    // log.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = SystemWords::OfFile(f);
        m_bytes.clear();
        return false;
    }
    m_buffer.setBuffer(&m_bytes);
    return m_buffer.open(QIODevice::ReadOnly);
}

qint64 TrendFileReader::count() const
{
    return modTrendFile::TrendRecordCount(m_buffer);
}

bool TrendFileReader::read(qint64 record, modTrendFile::TrendRecord &out, QString *error)
{
    return modTrendFile::ReadTrendRecord(m_buffer, record, out, error);
}

// Succeeds when the folders already exist. mkpath gives no system cause, which is why commit makes
// its folders through makeFolderPath.
bool makeTrendFolders(const QString &folderId)
{
    const QString folder = trendFolder(folderId);
    return !folder.isEmpty() && QDir().mkpath(folder);
}

} // namespace TrendParts
