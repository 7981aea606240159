#pragma once
// Making written files durable. The trend files hold the samples of a log
// while the database holds only its rows, so a log may count as stored only
// once its trend file is on the disk: a power loss after the database commit
// (and after the instrument was cleared) must never keep the rows and lose
// the samples.
//
// A file written while a batch is open only has its write-back started; the
// batch waits for all of them at once just before the caller commits, so the
// disk works while the rest of the store goes on. With no batch open a
// written file is synced at once.

#include <QString>

#include <functional>
#include <vector>

class QFile;

namespace DurableFiles {

class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    // Waits until every file written in the batch, and the folders that name
    // them, are on the disk. False with the reason when one cannot be synced;
    // the batch is empty afterwards either way.
    bool Sync(QString *error = nullptr);
    // Files waiting for Sync.
    std::size_t Pending() const { return m_files.size(); }

private:
    friend bool Written(QFile &file, QString *error);
    std::vector<QString> m_files;
    Batch *m_outer = nullptr;
};

// Call after the whole content of file is written (the file still open).
// Flushes Qt's buffer; then, inside a batch, starts the write-back and leaves
// the wait to the batch, and outside one syncs the file and its folder now.
bool Written(QFile &file, QString *error = nullptr);

// Replaces the sync of one file or folder in tests (the order of events, a
// failing disk); an empty function restores the real sync.
void SetSyncForTest(std::function<bool(const QString &path, QString *error)> sync);

} // namespace DurableFiles
