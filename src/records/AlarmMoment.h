#pragma once
// The gas readings of an alarm trend at the alarm moment itself. They are not
// stored in the database: the trend file of an alarm trend holds 720 samples,
// the 361st taken at the alarm's own date and time, and the reading is taken
// from there.

#include <QString>

#include <array>

namespace AlarmMoment {

constexpr int GasCount = 6;          // the readings the detail shows
constexpr qint64 MomentRecord = 361; // record of the alarm moment in the trend file

struct Readings {
    // Gas 1..6 at index 0..5, as the trend file gives them (a never-written
    // value reads -10000, a stored -20000 reads 0). -10000 when the file holds
    // no whole record 361.
    std::array<float, GasCount> value;
    // 1 when the reading lies in the gas's second range, else 0.
    std::array<int, GasCount> loFlag;
    Readings() { clear(); }
    void clear()
    {
        value.fill(-10000.0f);
        loFlag.fill(0);
    }
};

// Finds the trend file through the Log_head row (seqNo, model), read over a
// connection of its own to the database at databasePath, and reads record 361
// of it into out. out is reset first, so a call never leaves the readings of
// an earlier alarm trend. A file holding no whole record 361 gives the
// no-data readings and is no failure. False, with the no-data readings and
// the reason in error, when the database cannot be read, there is no such
// row, its FolderID names no "mm/yy" folder (the folder part comes from data
// and never leads outside dataFolder), or the file is missing or unreadable.
bool ReadAlarmMoment(const QString &databasePath, const QString &dataFolder, qint64 seqNo,
                     const QString &model, Readings &out, QString *error = nullptr);

} // namespace AlarmMoment
