#include "shared/LogDatabaseCheck.h"

#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

// At most this many of the engine's lines go to the communication log.
constexpr int kEngineLinesKept = 40;
// The engine's check stops after this many findings: enough to place the
// damage, and a file damaged all through is not listed page by page.
constexpr int kEngineFindingsMost = 100;
// The engine's page cache of the check: the index comparisons read the same
// index pages again for every row.
constexpr const char *kCheckCacheSize = "PRAGMA cache_size = -32768";

// ------------------------------------------------------- the counted reads

// What the check's reads of the database file go through: a function told
// the offset of each read, and the check's stop, which fails the next read.
struct PageReads {
    std::function<void(qint64 offset)> read;
    const std::atomic<bool> *stop = nullptr;
};

// A file opened through the counting layer: the system's own file follows it
// in the same allocation.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file *real;
    PageReads *reads; // set on the database file of a check; null otherwise
};

sqlite3_file *realFile(sqlite3_file *f)
{
    return reinterpret_cast<CountedFile *>(f)->real;
}

int countedRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    PageReads *reads = reinterpret_cast<CountedFile *>(f)->reads;
    if (reads && reads->stop && *reads->stop)
        return SQLITE_IOERR_READ;
    const int rc = realFile(f)->pMethods->xRead(realFile(f), buffer, amount, offset);
    if (reads && rc == SQLITE_OK && reads->read)
        reads->read(offset);
    return rc;
}

const sqlite3_io_methods kCountedMethods = {
    3,
    [](sqlite3_file *f) { return realFile(f)->pMethods->xClose(realFile(f)); },
    countedRead,
    [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
        return realFile(f)->pMethods->xWrite(realFile(f), b, n, o);
    },
    [](sqlite3_file *f, sqlite3_int64 size) { return realFile(f)->pMethods->xTruncate(realFile(f), size); },
    [](sqlite3_file *f, int flags) { return realFile(f)->pMethods->xSync(realFile(f), flags); },
    [](sqlite3_file *f, sqlite3_int64 *size) { return realFile(f)->pMethods->xFileSize(realFile(f), size); },
    [](sqlite3_file *f, int level) { return realFile(f)->pMethods->xLock(realFile(f), level); },
    [](sqlite3_file *f, int level) { return realFile(f)->pMethods->xUnlock(realFile(f), level); },
    [](sqlite3_file *f, int *out) { return realFile(f)->pMethods->xCheckReservedLock(realFile(f), out); },
    [](sqlite3_file *f, int op, void *arg) {
        return realFile(f)->pMethods->xFileControl(realFile(f), op, arg);
    },
    [](sqlite3_file *f) { return realFile(f)->pMethods->xSectorSize(realFile(f)); },
    [](sqlite3_file *f) { return realFile(f)->pMethods->xDeviceCharacteristics(realFile(f)); },
    [](sqlite3_file *f, int region, int size, int extend, void volatile **p) {
        return realFile(f)->pMethods->xShmMap(realFile(f), region, size, extend, p);
    },
    [](sqlite3_file *f, int offset, int n, int flags) {
        return realFile(f)->pMethods->xShmLock(realFile(f), offset, n, flags);
    },
    [](sqlite3_file *f) { realFile(f)->pMethods->xShmBarrier(realFile(f)); },
    [](sqlite3_file *f, int deleteFlag) { return realFile(f)->pMethods->xShmUnmap(realFile(f), deleteFlag); },
    // No page is handed over from a memory map: each is read, and counted.
    [](sqlite3_file *, sqlite3_int64, int, void **p) {
        *p = nullptr;
        return SQLITE_OK;
    },
    [](sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; },
};

int countedOpen(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *real = static_cast<sqlite3_vfs *>(vfs->pAppData);
    auto *counted = reinterpret_cast<CountedFile *>(file);
    counted->base.pMethods = nullptr;
    counted->reads = nullptr;
    counted->real = reinterpret_cast<sqlite3_file *>(counted + 1);
    counted->real->pMethods = nullptr;
    const int rc = real->xOpen(real, name, counted->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A file whose open failed has no methods: the engine never closes
        // it.
        if (counted->real->pMethods)
            counted->real->pMethods->xClose(counted->real);
        return rc;
    }
    counted->base.pMethods = &kCountedMethods;
    return rc;
}

constexpr const char *kCountedVfsName = "morvex-counted-reads";

// The counting layer over the system's, registered with the engine once.
const char *countedVfs()
{
    static const bool registered = [] {
        sqlite3_vfs *real = sqlite3_vfs_find(nullptr);
        auto *vfs = new sqlite3_vfs(*real);
        vfs->szOsFile = int(sizeof(CountedFile)) + real->szOsFile;
        vfs->zName = kCountedVfsName;
        vfs->pAppData = real;
        vfs->pNext = nullptr;
        vfs->xOpen = countedOpen;
        return sqlite3_vfs_register(vfs, 0) == SQLITE_OK;
    }();
    return registered ? kCountedVfsName : nullptr;
}

// How the program asks whether it may read the file (tests, run as a user
// the system lets do anything, put the refusal of another user here): the
// system's error number, 0 when it may. (A file it may read but not write
// is still its database: a store then says it cannot write to it.)
std::function<int(const QString &)> &accessSeam()
{
    static std::function<int(const QString &)> seam;
    return seam;
}

int accessRefusal(const QString &path)
{
    if (const auto &seam = accessSeam())
        return seam(path);
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0)
        return 0;
    return errno;
}

// Why the file at path cannot be opened or read, in the operator's words:
// gone from its place, else the system's words for its error, else that the
// system did not give it.
QString unreadableCause(const QString &path, sqlite3 *engine)
{
    if (!QFileInfo::exists(path))
        return modMain::LoadResText(CauseTexts::kFileGone);
    const int error = engine ? sqlite3_system_errno(engine) : 0;
    const QString words =
        error == ENOENT ? modMain::LoadResText(CauseTexts::kFileGone) : SystemWords::Of(error);
    return words.isEmpty() ? modMain::LoadResText(CauseTexts::kNoReasonGiven) : words;
}

QString engineText(const unsigned char *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

// "5, 7-9" (in Japanese "5、7～9"): the numbers in order, runs joined.
QString pageRuns(QList<qint64> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList runs;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        runs << (j == i ? QString::number(numbers[i])
                        : modMain::LoadResText(CauseTexts::kPageRange, QString::number(numbers[i]),
                                               QString::number(numbers[j])));
        i = j + 1;
    }
    return runs.join(modMain::LoadResText(CauseTexts::kPageListSeparator));
}

// A statement of the check: runs it, handing each row over; the engine's
// final result code (SQLITE_DONE when every row was read).
int eachRow(sqlite3 *engine, const char *sql, const QString &bound,
            const std::function<void(sqlite3_stmt *)> &row)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(engine, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return rc;
    }
    if (!bound.isNull())
        sqlite3_bind_text16(st, 1, bound.utf16(), int(bound.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(st);
    sqlite3_finalize(st);
    return rc;
}

bool heldElsewhere(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// SQL of the schema compared as the program writes it: case, blanks and the
// "IF NOT EXISTS" of the program's statements set aside.
QString normalSql(const QString &sql)
{
    QString simple = sql.toLower().simplified();
    simple.replace(QLatin1String(" if not exists "), QLatin1String(" "));
    // No blank next to a bracket or a comma.
    QString out;
    out.reserve(simple.size());
    auto mark = [](QChar c) {
        return c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',');
    };
    for (qsizetype i = 0; i < simple.size(); ++i) {
        const QChar c = simple[i];
        if (c == QLatin1Char(' ') &&
            ((!out.isEmpty() && mark(out.back())) || (i + 1 < simple.size() && mark(simple[i + 1]))))
            continue;
        out += c;
    }
    return out;
}

// The definitions between the outermost brackets of a CREATE TABLE, split
// at the commas outside brackets and quotes; what follows the closing
// bracket (WITHOUT ROWID, STRICT) in tail.
QStringList tableDefinitions(const QString &sql, QString &tail)
{
    QStringList defs;
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    if (open < 0) {
        tail = sql;
        return defs;
    }
    int depth = 0;
    QChar quote;
    QString current;
    qsizetype i = open + 1;
    for (; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth == 0)
                break;
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            defs << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    defs << current.trimmed();
    tail = i < sql.size() ? sql.mid(i + 1).trimmed() : QString();
    return defs;
}

// The name a column definition begins with, without its quotes.
QString definedName(const QString &def)
{
    QString name = def.section(QLatin1Char(' '), 0, 0);
    if (name.size() >= 2 && QStringLiteral("[\"`'").contains(name[0]))
        name = name.mid(1, name.size() - 2);
    return name;
}

bool isTableRule(const QString &def)
{
    const QString first = def.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('('), 0, 0).toLower();
    return first == QLatin1String("constraint") || first == QLatin1String("primary") ||
           first == QLatin1String("unique") || first == QLatin1String("check") ||
           first == QLatin1String("foreign");
}

// The program's own definitions of each table's columns (those an older
// file gets added included), and of its indexes, as normalSql writes them.
struct ProgramSchema {
    QHash<QString, QSet<QString>> columns; // by table, lower case
    QHash<QString, QString> indexes;       // by index name, lower case
    // Made for each check (some milliseconds), so that no copy outlives it.
    static ProgramSchema make()
    {
        ProgramSchema s;
        const QRegularExpression named(QStringLiteral("INDEX IF NOT EXISTS (\\w+) ON"));
        for (const LogSchema::Table &t : LogSchema::tables()) {
            QString tail;
            QSet<QString> &defs = s.columns[t.name.toLower()];
            for (const QString &def : tableDefinitions(LogSchema::createStatement(t), tail))
                defs.insert(normalSql(def));
            for (const QString &index : LogSchema::indexStatements(t))
                s.indexes.insert(named.match(index).captured(1).toLower(), normalSql(index));
        }
        for (const LogSchema::LaterColumn &lc : LogSchema::laterColumns())
            s.columns[lc.table.toLower()].insert(
                normalSql(lc.column.name + QLatin1Char(' ') + LogSchema::sqlType(lc.column.type)));
        return s;
    }
};

// A table the program reads when a file has it but never makes: its rows
// are shown where present.
bool knownTableNotMade(const QString &name)
{
    return name.compare(QLatin1String("SensorHistory"), Qt::CaseInsensitive) == 0;
}

struct SchemaRow {
    QString type, name, table, sql;
    qint64 rootPage = 0;
};

// The parts of the file the engine names by their first page.
struct Owner {
    QString name, table;
    bool index = false;
    bool schema = false; // the list of tables itself
};

// Where the pages the engine names lie: the first page of each table and
// index, the file's list of free pages read from the file itself, and, when
// a page is neither, the engine's page statistics of each table and index.
class PagePlaces {
public:
    PagePlaces(sqlite3 *engine, const QString &path, const QList<SchemaRow> &schema)
        : m_engine(engine), m_path(path)
    {
        m_owners.insert(1, Owner{QStringLiteral("sqlite_schema"), QString(), false, true});
        for (const SchemaRow &r : schema) {
            if (r.rootPage > 0 && (r.type == QLatin1String("table") || r.type == QLatin1String("index"))) {
                const Owner o{r.name, r.table, r.type == QLatin1String("index"), false};
                m_owners.insert(r.rootPage, o);
                m_objects << o;
            }
        }
        readFreeList();
    }
    bool onFreeList(qint64 page) const { return m_free.contains(page); }
    // The table or index the page belongs to; nothing when unknown.
    std::optional<Owner> owner(qint64 page)
    {
        if (!m_owners.contains(page) && !m_walked)
            walk();
        const auto it = m_owners.constFind(page);
        if (it == m_owners.cend())
            return std::nullopt;
        return *it;
    }

private:
    void readFreeList()
    {
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray head = f.read(100);
        if (head.size() < 100)
            return;
        auto be32 = [](const QByteArray &b, qsizetype at) {
            return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) |
                   (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
        };
        qint64 pageSize = (quint8(head[16]) << 8) | quint8(head[17]);
        if (pageSize == 1)
            pageSize = 65536;
        if (pageSize < 512)
            return;
        const qint64 pages = f.size() / pageSize;
        qint64 trunk = be32(head, 32);
        // Each trunk once: a list that loops is damaged, not endless.
        QSet<qint64> trunks;
        while (trunk > 1 && trunk <= pages && !trunks.contains(trunk)) {
            trunks.insert(trunk);
            m_free.insert(trunk);
            if (!f.seek((trunk - 1) * pageSize))
                return;
            const QByteArray page = f.read(pageSize);
            if (page.size() != pageSize)
                return;
            const qint64 leaves = std::min<qint64>(be32(page, 4), (pageSize - 8) / 4);
            for (qint64 i = 0; i < leaves; ++i)
                m_free.insert(be32(page, 8 + 4 * i));
            trunk = be32(page, 0);
        }
    }
    void walk()
    {
        m_walked = true;
        for (const Owner &o : std::as_const(m_objects)) {
            // The pages reached before a page the engine cannot read are
            // placed all the same, and so is that page.
            eachRow(m_engine, "SELECT pageno FROM dbstat WHERE name = ?", o.name,
                    [&](sqlite3_stmt *st) { m_owners.insert(sqlite3_column_int64(st, 0), o); });
        }
    }

    sqlite3 *m_engine;
    QString m_path;
    QHash<qint64, Owner> m_owners;
    QList<Owner> m_objects;
    QSet<qint64> m_free;
    bool m_walked = false;
};

// The engine's findings on the whole file said as the operator reads them.
QStringList inOperatorWords(const QStringList &lines, PagePlaces &places, const QList<SchemaRow> &schema)
{
    using modMain::LoadResText;
    QHash<QString, QString> tableOfIndex;
    for (const SchemaRow &r : schema)
        if (r.type == QLatin1String("index"))
            tableOfIndex.insert(r.name.toLower(), r.table);
    const QRegularExpression indexWords(QStringLiteral("\\bindex (\\w+)"));
    const QRegularExpression tableWords(
        QStringLiteral("(?:NULL value in|CHECK constraint failed in) \"?(\\w+)"));
    const QRegularExpression neverUsed(QStringLiteral("^Page (\\d+) is never used"));
    const QRegularExpression twice(QStringLiteral("2nd reference to page (\\d+)"));
    const QRegularExpression pageWords(QStringLiteral("\\b[Pp]age (\\d+)"));
    bool freeListDamaged = false, schemaDamaged = false;
    QList<qint64> unusedPages, filePages;
    // By owner (table, index): pages that cannot be read, pages the list of
    // free pages names while they hold rows.
    QList<QPair<Owner, QList<qint64>>> damagedPages, freedPages;
    QStringList mismatchedIndexes, damagedTables;
    auto add = [](QList<QPair<Owner, QList<qint64>>> &list, const Owner &o, qint64 page) {
        for (auto &entry : list) {
            if (entry.first.name == o.name) {
                entry.second << page;
                return;
            }
        }
        list.append({o, {page}});
    };
    auto placePage = [&](qint64 page, bool freed) {
        const std::optional<Owner> o = places.owner(page);
        if (!o) {
            if (freed)
                freeListDamaged = true;
            else
                filePages << page;
        } else if (o->schema) {
            schemaDamaged = true;
        } else {
            add(freed ? freedPages : damagedPages, *o, page);
        }
    };
    for (const QString &line : lines) {
        if (const auto m = indexWords.match(line); m.hasMatch()) {
            if (!mismatchedIndexes.contains(m.captured(1)))
                mismatchedIndexes << m.captured(1);
        } else if (const auto t = tableWords.match(line); t.hasMatch()) {
            if (!damagedTables.contains(t.captured(1)))
                damagedTables << t.captured(1);
        } else if (const auto n = neverUsed.match(line); n.hasMatch()) {
            unusedPages << n.captured(1).toLongLong();
        } else if (const auto r = twice.match(line); r.hasMatch()) {
            const qint64 page = r.captured(1).toLongLong();
            if (places.onFreeList(page) || line.contains(QLatin1String("freelist"), Qt::CaseInsensitive))
                placePage(page, true);
            else
                placePage(page, false);
        } else if (line.contains(QLatin1String("freelist"), Qt::CaseInsensitive)) {
            freeListDamaged = true;
        } else if (const auto p = pageWords.match(line); p.hasMatch()) {
            placePage(p.captured(1).toLongLong(), false);
        } else {
            filePages << 0;
        }
    }
    QStringList words;
    if (schemaDamaged)
        words << LoadResText(CauseTexts::kSchemaUnreadable);
    for (const auto &[o, pages] : std::as_const(freedPages))
        words << (o.index
                      ? LoadResText(CauseTexts::kFreeListNamesIndexPages, o.table, o.name, pageRuns(pages))
                      : LoadResText(CauseTexts::kFreeListNamesTablePages, o.name, pageRuns(pages)));
    if (freeListDamaged)
        words << LoadResText(CauseTexts::kFreeListDamaged);
    // One line per table: its pages and those of its indexes together (an
    // index alone is named), so that a damage spread over many tables names
    // each of them within the lines shown.
    QStringList tablesDamaged;
    for (const auto &[o, pages] : std::as_const(damagedPages)) {
        const QString table = o.index ? o.table : o.name;
        if (!tablesDamaged.contains(table))
            tablesDamaged << table;
    }
    for (const QString &table : std::as_const(tablesDamaged)) {
        QList<qint64> all;
        QStringList indexes;
        bool ownPages = false;
        for (const auto &[o, pages] : std::as_const(damagedPages)) {
            if ((o.index ? o.table : o.name) != table)
                continue;
            all << pages;
            ownPages = ownPages || !o.index;
            if (o.index)
                indexes << o.name;
        }
        words << (!ownPages && indexes.size() == 1
                      ? LoadResText(CauseTexts::kIndexPagesUnreadable, table, indexes.first(), pageRuns(all))
                      : LoadResText(CauseTexts::kTablePagesUnreadable, table, pageRuns(all)));
    }
    for (const QString &index : std::as_const(mismatchedIndexes))
        words << LoadResText(CauseTexts::kIndexMismatch, tableOfIndex.value(index.toLower()), index);
    for (const QString &table : std::as_const(damagedTables))
        words << LoadResText(CauseTexts::kTableUnreadable, table);
    if (!unusedPages.isEmpty())
        words << LoadResText(CauseTexts::kPagesNeverUsed, pageRuns(unusedPages));
    filePages.removeAll(0);
    if (!filePages.isEmpty())
        words << LoadResText(CauseTexts::kFilePagesUnreadable, pageRuns(filePages));
    if (words.isEmpty() && !lines.isEmpty())
        words << LoadResText(CauseTexts::kFileDamaged);
    return words;
}

// What of the file's list of tables is not the program's, or not as the
// program makes it.
QStringList structureDamage(const QList<SchemaRow> &schema,
                            const QList<QPair<QString, QStringList>> &tableColumns)
{
    using modMain::LoadResText;
    const ProgramSchema own = ProgramSchema::make();
    QStringList words = LogSchema::missingParts(tableColumns);
    QStringList foreign;
    QSet<QString> foreignTables;
    for (const SchemaRow &r : schema) {
        if (r.type != QLatin1String("table"))
            continue;
        const auto defs = own.columns.constFind(r.name.toLower());
        if (defs == own.columns.cend()) {
            // The engine's own tables (its statistics) hold no logs.
            if (knownTableNotMade(r.name) || r.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                continue;
            foreign << LoadResText(CauseTexts::kForeignTable, r.name);
            foreignTables.insert(r.name.toLower());
            continue;
        }
        QString tail;
        bool tableRedefined = false;
        for (const QString &def : tableDefinitions(r.sql, tail)) {
            if (defs->contains(normalSql(def)))
                continue;
            const QString column = definedName(def);
            if (isTableRule(def)) {
                tableRedefined = true;
            } else if (std::any_of(LogSchema::table(r.name)->columns.cbegin(),
                                   LogSchema::table(r.name)->columns.cend(),
                                   [&column](const LogSchema::Column &c) {
                                       return c.name.compare(column, Qt::CaseInsensitive) == 0;
                                   })) {
                words << LoadResText(CauseTexts::kColumnRedefined, r.name, column);
            } else {
                foreign << LoadResText(CauseTexts::kForeignColumn, r.name, column);
            }
        }
        if (tableRedefined || !tail.isEmpty())
            words << LoadResText(CauseTexts::kTableRedefined, r.name);
    }
    for (const SchemaRow &r : schema) {
        if (r.type == QLatin1String("index")) {
            if (foreignTables.contains(r.table.toLower()))
                continue; // told with its table
            if (r.sql.isEmpty())
                continue; // the engine's own, of a key the table defines
            const auto made = own.indexes.constFind(r.name.toLower());
            if (made == own.indexes.cend())
                foreign << LoadResText(CauseTexts::kForeignIndex, r.table, r.name);
            else if (*made != normalSql(r.sql))
                words << LoadResText(CauseTexts::kIndexRedefined, r.table, r.name);
        } else if (r.type == QLatin1String("trigger")) {
            foreign << LoadResText(CauseTexts::kForeignTrigger, r.table, r.name);
        } else if (r.type == QLatin1String("view")) {
            foreign << LoadResText(CauseTexts::kForeignView, r.name);
        }
    }
    return words + foreign;
}

// Whether the file begins with the engine's mark ("SQLite format 3" and a
// zero byte), which every database file it writes begins with.
bool beginsWithMark(const QString &path)
{
    constexpr char kMark[] = "SQLite format 3"; // 16 bytes, the zero byte included
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(sizeof kMark) == QByteArray(kMark, sizeof kMark);
}

} // namespace

QString LogDatabaseCheck::PageRuns(QList<qint64> numbers)
{
    return pageRuns(std::move(numbers));
}

LogDatabaseCheck::LogDatabaseCheck() = default;
LogDatabaseCheck::~LogDatabaseCheck() = default;

void LogDatabaseCheck::SetAccessForTest(std::function<int(const QString &)> refusal)
{
    accessSeam() = std::move(refusal);
}

void LogDatabaseCheck::Interrupt()
{
    const std::lock_guard<std::mutex> guard(m_mutex);
    m_stop = true;
    if (m_engine)
        sqlite3_interrupt(m_engine);
}

LogDatabaseCheck::Answer LogDatabaseCheck::Run(const QString &path, const Options &options)
{
    using modMain::LoadResText;
    Answer answer;
    const QFileInfo file(path);
    if (file.isFile() && file.size() == 0) {
        answer.damage << LoadResText(CauseTexts::kFileEmpty);
        return answer;
    }
    // Opened for writing where the file allows it, only so that the engine
    // may roll back what a program that ended in the middle of a store left
    // in its journal (a connection that only reads cannot, and would take
    // the file for damaged); nothing the check runs writes (query_only).
    sqlite3 *engine = nullptr;
    const int openRc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &engine, SQLITE_OPEN_READWRITE, countedVfs());
    if (openRc != SQLITE_OK) {
        answer.unchecked = true;
        answer.stopped = m_stop;
        answer.busy = heldElsewhere(openRc);
        answer.why = QString::fromUtf8(sqlite3_errmsg(engine));
        if (answer.Unreadable())
            answer.cause = unreadableCause(path, engine);
        sqlite3_close(engine);
        return answer;
    }
    // The file the answer is for: what the engine opened, read through its
    // descriptor to the end whatever is put at the path meanwhile.
    const LogDatabase::FileIdentity readFile = LogDatabase::IdentityAt(path);
    // The pages read from the database file, counted through the layer it
    // was opened with (none when the layer could not be had: the check then
    // runs without its progress).
    PageReads reads;
    reads.stop = &m_stop;
    sqlite3_file *opened = nullptr;
    if (sqlite3_file_control(engine, "main", SQLITE_FCNTL_FILE_POINTER, &opened) == SQLITE_OK && opened &&
        opened->pMethods == &kCountedMethods)
        reinterpret_cast<CountedFile *>(opened)->reads = &reads;
    sqlite3_busy_timeout(engine, options.busyWaitMs);
    sqlite3_exec(engine, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
    sqlite3_exec(engine, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
    sqlite3_exec(engine, kCheckCacheSize, nullptr, nullptr, nullptr);
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_engine = engine;
        if (m_stop)
            sqlite3_interrupt(engine);
    }
    // A result code that ends a step: the engine finding the file damaged
    // where it read it, or not a database at all; anything else (another
    // program holding the file, the check stopped, the disk refusing a
    // read, the file gone) leaves it unchecked: nothing is known of the
    // file.
    auto stopped = [&](int rc) {
        const int code = rc & 0xff;
        if (code == SQLITE_DONE || code == SQLITE_OK)
            return false;
        answer.why = QString::fromUtf8(sqlite3_errmsg(engine));
        answer.stopped = m_stop;
        answer.busy = !answer.stopped && heldElsewhere(rc);
        answer.unchecked = (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) || m_stop;
        if (answer.Unreadable())
            answer.cause = unreadableCause(path, engine);
        return true;
    };

    // The structure: the file's list of tables, indexes, triggers and views.
    QList<SchemaRow> schema;
    int rc = eachRow(engine, "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master", QString(),
                     [&](sqlite3_stmt *st) {
                         schema.append({engineText(sqlite3_column_text(st, 0)),
                                        engineText(sqlite3_column_text(st, 1)),
                                        engineText(sqlite3_column_text(st, 2)),
                                        engineText(sqlite3_column_text(st, 4)), sqlite3_column_int64(st, 3)});
                     });
    QList<QPair<QString, QStringList>> tableColumns;
    if (!stopped(rc)) {
        for (const SchemaRow &r : std::as_const(schema)) {
            if (r.type != QLatin1String("table"))
                continue;
            QStringList columns;
            rc = eachRow(engine, "SELECT name FROM pragma_table_info(?)", r.name,
                         [&](sqlite3_stmt *st) { columns << engineText(sqlite3_column_text(st, 0)); });
            if (stopped(rc))
                break;
            tableColumns.append({r.name, columns});
        }
    }
    if (answer.why.isEmpty()) {
        answer.damage = structureDamage(schema, tableColumns);
    } else if (!answer.unchecked) {
        answer.diagnostic << answer.why;
        // A file that does not begin as a database, or whose first page
        // says nothing the engine can read, is a log database that lost its
        // first page (or a file of another kind put in its place); one that
        // begins as one lost the pages of its list of tables.
        answer.damage << ((rc & 0xff) == SQLITE_NOTADB || !beginsWithMark(path)
                              ? LoadResText(CauseTexts::kFirstPageLost)
                              : LoadResText(CauseTexts::kSchemaUnreadable));
        answer.why.clear();
    }

    if (!answer.unchecked && answer.damage.isEmpty() && options.scope == Scope::WholeFile) {
        if (options.betweenSteps)
            options.betweenSteps();
        // Every page of the file, in one read: each table and index, and
        // every page that is neither (the list of free pages, pages used
        // twice or by nothing).
        qint64 pages = 0, freePages = 0, pageSize = 0;
        rc = eachRow(engine, "PRAGMA page_count", QString(),
                     [&](sqlite3_stmt *st) { pages = sqlite3_column_int64(st, 0); });
        if (!stopped(rc))
            rc = eachRow(engine, "PRAGMA freelist_count", QString(),
                         [&](sqlite3_stmt *st) { freePages = sqlite3_column_int64(st, 0); });
        if (!stopped(rc))
            rc = eachRow(engine, "PRAGMA page_size", QString(),
                         [&](sqlite3_stmt *st) { pageSize = sqlite3_column_int64(st, 0); });
        QStringList lines;
        if (!stopped(rc)) {
            // How far the check has come is the share of the file's pages in
            // use it has read, each page once: the engine reads each of them
            // for the pages' own check (the free pages past the list's own
            // are never read), and what it reads again comparing each
            // table's rows with its indexes says nothing of what is left.
            // Never all done before the answer.
            const int total = int(std::clamp<qint64>(pages - freePages, 1, 1 << 30));
            std::vector<bool> pageRead(size_t(std::max<qint64>(pages, 0)), false);
            int done = 0, last = -1;
            const int step = std::max(1, total / 1000);
            if (options.progress && pageSize > 0) {
                options.progress(0, total);
                reads.read = [&](qint64 offset) {
                    const qint64 page = offset / pageSize;
                    if (page < 0 || page >= qint64(pageRead.size()) || pageRead[size_t(page)])
                        return;
                    pageRead[size_t(page)] = true;
                    done = std::min(done + 1, total - 1);
                    if (done >= last + step) {
                        last = done;
                        options.progress(done, total);
                    }
                };
            }
            // The reads fail once the check is stopped; the comparisons of
            // the rows, which read mostly from the engine's cache, stop here.
            sqlite3_progress_handler(
                engine, 20000, [](void *stop) { return *static_cast<std::atomic<bool> *>(stop) ? 1 : 0; },
                &m_stop);
            const QByteArray sql = "PRAGMA integrity_check(" + QByteArray::number(kEngineFindingsMost) + ")";
            rc = eachRow(engine, sql.constData(), QString(), [&](sqlite3_stmt *st) {
                for (const QString &line : engineText(sqlite3_column_text(st, 0)).split(QLatin1Char('\n'))) {
                    const QString l = line.trimmed();
                    if (!l.isEmpty() && !l.startsWith(QLatin1String("*** in database")) &&
                        l.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
                        lines << l;
                }
            });
            sqlite3_progress_handler(engine, 0, nullptr, nullptr);
            reads.read = nullptr;
            if (stopped(rc) && !answer.unchecked) {
                // The check ended at a page it could not read: a finding
                // like the others.
                lines << answer.why;
                answer.why.clear();
            }
            if (!answer.unchecked && options.progress)
                options.progress(total, total);
        }
        if (!lines.isEmpty()) {
            PagePlaces places(engine, path, schema);
            answer.damage << inOperatorWords(lines, places, schema);
            answer.diagnostic << lines.mid(0, kEngineLinesKept);
            if (lines.size() > kEngineLinesKept)
                answer.diagnostic << QStringLiteral("... (%1 lines)").arg(lines.size());
        }
    }
    // The answer holds for the file read only. Another thing at its path
    // now (nothing, a folder, another file), or the file no longer readable
    // by the program, is a file the program cannot go on with:
    // what was found says nothing of what is at the path.
    if (!answer.unchecked) {
        QString cause = LogDatabase::IdentityCause(LogDatabase::IdentityAt(path), readFile);
        if (cause.isEmpty()) {
            const int refused = accessRefusal(path);
            if (refused != 0) {
                cause = SystemWords::Of(refused);
                if (cause.isEmpty())
                    cause = modMain::LoadResText(CauseTexts::kNoReasonGiven);
            }
        }
        if (!cause.isEmpty()) {
            answer.unchecked = true;
            answer.damage.clear();
            answer.why = QStringLiteral("the file checked is no longer the one at its path, or no longer "
                                        "readable: ") +
                         cause;
            answer.cause = cause;
        } else if (answer.damage.isEmpty()) {
            LogDatabase::NoteChecked(path, readFile);
        }
    }
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_engine = nullptr;
    }
    sqlite3_close(engine);
    return answer;
}
