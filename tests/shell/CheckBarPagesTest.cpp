// The bar of the check of the log database moves with the pages the check
// has read, to the end: about half way when half the pages in use are read,
// at its top only with the answer. What it should show is found outside the
// check: the pages in use from the file itself (its size, its page size and
// its count of free pages, as the header writes them), the pages read from
// the system's count of the reads of the thread that runs the check
// (/proc/thread-self/io). A file with a third of its pages free (logs
// deleted) is checked too: the engine never reads the free pages.
#include "shared/LogDatabaseCheck.h"
#include "shared/LogSchema.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The reads the calling thread made so far (the system's count), one read
// of its own included; -1 when the system does not say.
qint64 threadReads()
{
    const int fd = ::open("/proc/thread-self/io", O_RDONLY);
    if (fd < 0)
        return -1;
    char text[512] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    const QByteArray io(text, int(n));
    const qsizetype at = io.indexOf("syscr:");
    if (at < 0)
        return -1;
    return io.mid(at + 6, io.indexOf('\n', at) - at - 6).trimmed().toLongLong();
}

// The pages in use of the database file, from its header: the file's
// pages (its size over the page size, bytes 16-17, 1 standing for 65536)
// less the free ones (bytes 36-39).
qint64 pagesInUse(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(100);
    if (head.size() < 100)
        return -1;
    const auto byte = [&head](int at) { return qint64(quint8(head[at])); };
    qint64 pageSize = (byte(16) << 8) | byte(17);
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 freePages = (byte(36) << 24) | (byte(37) << 16) | (byte(38) << 8) | byte(39);
    return f.size() / pageSize - freePages;
}

bool execAll(const QString &path, const std::vector<std::string> &statements)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    for (const std::string &sql : statements) {
        char *error = nullptr;
        if (ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
            ok = false;
        }
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return ok;
}

// One report of the check, with the thread's reads when it came.
struct BarReport {
    int done, total;
    qint64 reads;
};

} // namespace

TEST(CheckBarPages, TheBarFollowsThePagesRead)
{
    struct Case {
        const char *name;
        int deletedShare; // percent of the rows deleted before the check
    };
    for (const Case c : {Case{"every page in use", 0}, Case{"a third of the pages free", 34}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MORVEX.db"));
        ASSERT_TRUE(modMain::CreateLogDatabase(path));
        // Rows of one table with an index in random order, about 1500 pages.
        constexpr int kRows = 60000;
        ASSERT_TRUE(execAll(
            path,
            {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kRows) +
                 ") INSERT INTO Interval_Data (SeqNo, RelNo, Datetimes, EvtTime, Gas1Value, Gas2Value, "
                 "Gas3Value, Gas4Value) SELECT i, abs(random()) % 5000, 46000 + i / 1440.0, 46000 + i / "
                 "1440.0, "
                 "random() / 1e12, random() / 1e12, random() / 1e12, random() / 1e12 FROM n",
             "DELETE FROM Interval_Data WHERE SeqNo <= " + std::to_string(kRows * c.deletedShare / 100)}));
        const qint64 inUse = pagesInUse(path);
        ASSERT_GE(inUse, 800) << "the file is too small for the bar to move in steps";
        if (c.deletedShare > 0) {
            ASSERT_LT(inUse, QFile(path).size() / 4096 * 3 / 4) << "the deletion left no free pages";
        }

        std::vector<BarReport> seen;
        const qint64 readsBefore = threadReads();
        ASSERT_GE(readsBefore, 0) << "the system does not count the thread's reads";
        LogDatabaseCheck check;
        LogDatabaseCheck::Options options;
        options.progress = [&](int done, int total) {
            // Each look at the count is one read of the thread's own.
            const qint64 reads = threadReads() - readsBefore - qint64(seen.size()) - 1;
            seen.push_back({done, total, reads});
        };
        const LogDatabaseCheck::Answer answer = check.Run(path, options);
        ASSERT_FALSE(answer.unchecked) << answer.why.toStdString();
        ASSERT_TRUE(answer.damage.isEmpty());
        ASSERT_GE(seen.size(), 20u);

        // The bar's scale is the pages in use; at its top only with the answer.
        const int total = seen.front().total;
        EXPECT_EQ(total, inUse);
        EXPECT_EQ(seen.front().done, 0);
        EXPECT_EQ(seen.back().done, total);
        // The reads of the check before the pages' own (the structure).
        const qint64 readsAtStart = seen.front().reads;
        // Each report against the pages read when it came; the one farthest
        // from them, and the largest step, told once.
        double lastShare = 0, worst = 0, widestStep = 0;
        std::string worstAt, stepAt;
        for (size_t i = 1; i + 1 < seen.size(); ++i) {
            const BarReport &r = seen[i];
            EXPECT_EQ(r.total, total);
            EXPECT_LT(r.done, total) << "at the top before the answer";
            const double shown = double(r.done) / total;
            const double read = double(r.reads - readsAtStart) / double(inUse);
            if (std::abs(shown - read) > worst) {
                worst = std::abs(shown - read);
                worstAt = "report " + std::to_string(i) + ": " + std::to_string(r.done) + " of " +
                          std::to_string(total) + " with " + std::to_string(r.reads - readsAtStart) +
                          " pages read of " + std::to_string(inUse);
            }
            if (shown - lastShare > widestStep) {
                widestStep = shown - lastShare;
                stepAt = "report " + std::to_string(i);
            }
            lastShare = shown;
        }
        EXPECT_LE(worst, 0.05) << worstAt;
        EXPECT_LE(widestStep, 0.05) << "a jump at " << stepAt;
        EXPECT_GE(lastShare, 0.95) << "the bar stood at " << lastShare << " when the check answered";
    }
}
