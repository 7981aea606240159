#pragma once
// Another program's hold on a log database: a connection of its own in a
// transaction begun with `begin`, as another program's would be: BEGIN
// EXCLUSIVE (the default) keeps every other connection from reading the
// file as well as from writing it, BEGIN IMMEDIATE only from writing it.
// Taken on any thread, let go on any, and let go when it goes.

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <atomic>
#include <mutex>

class DatabaseHeldElsewhere {
public:
    DatabaseHeldElsewhere() = default;
    explicit DatabaseHeldElsewhere(const QString &path, const char *begin = "BEGIN EXCLUSIVE")
    {
        Take(path, begin);
    }
    ~DatabaseHeldElsewhere() { LetGo(); }
    DatabaseHeldElsewhere(const DatabaseHeldElsewhere &) = delete;
    DatabaseHeldElsewhere &operator=(const DatabaseHeldElsewhere &) = delete;

    // True once the transaction holds the file.
    bool Take(const QString &path, const char *begin = "BEGIN EXCLUSIVE")
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        if (m_db)
            return m_held;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK)
            m_held = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
        return m_held;
    }
    void LetGo()
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
        m_held = false;
    }
    bool Held() const { return m_held; }

private:
    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
    std::atomic<bool> m_held{false};
};
