#pragma once
// The instrument the simulator plays: everything it answers to the reads of
// the settings, as the wire carries it (range letters and value texts, hex
// and decimal numbers as numbers). Tests configure it before they connect
// and compare what the program read with it. A new one is a four-gas
// instrument, fully populated: oxygen, carbon monoxide, hydrogen sulphide and
// methane on channels 0 to 3 with their alarm points and span gases, each
// channel's library holding the gases its sensor can be set to, both
// 128-entry lists, latest calibration and bump results.

#include "shared/MemoryMap.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <array>

// A gas slot's range-tagged settings as the instrument writes them: the range
// letter, then the value as a count of the range's last decimal right-aligned
// in 8 characters (SimInstrument::Tagged), "********" where nothing is set.
struct SimGasSlot {
    int s4WRange = 0;
    QByteArray s4HiLower = "H********", s4HiUpper = "H********", s4LoLower = "H********",
               s4LoUpper = "H********";
    QByteArray saHi = "H********", saLo = "H********";
    QByteArray b9Lower = "H********", b9Upper = "H********";
    int a7Type = 0;
    QByteArray a7First = "H********", a7Second = "H********", a7Stel = "H********", a7Twa = "H********";
};

struct SimLibraryEntry {
    QByteArray shortName;
    QByteArray name;
    qint32 ratioIso = 100;
    qint32 ratioIec = 100;
    qint32 ratioStn = 100;
};

// One gas's latest calibration (before and after) or bump test (result and
// concentration): dates as YYMMDDhhnnss, readings range-tagged.
struct SimResult {
    QByteArray hiDate = "250101090000", hiFirst = "H********", hiSecond = "H********";
    QByteArray loDate = "250101091500", loFirst = "L********", loSecond = "L********";
};

struct SimInstrument {
    static constexpr int Channels = 7;
    static constexpr int Slots = 9;
    static constexpr int ListSize = 128;

    SimInstrument();

    // A 56-character gas information record. The numbers are right-aligned
    // in their 8-character fields, as the instrument writes them: the reader
    // counts a resolution's decimals from its "." to the field's end.
    static QByteArray GasRecord(const QByteArray &shortName, const QByteArray &name,
                                const QByteArray &fullScale, const QByteArray &resolution,
                                const QByteArray &unit, int rangeCode, int sensorType);
    // A gas's short name and name as the records write them: 3 and 10
    // characters, blank-filled.
    static QByteArray GasNames(const QByteArray &shortName, const QByteArray &name);
    // A range letter and a count right-aligned in 8 characters ("H     195"
    // is 19.5 in a first range of one decimal).
    static QByteArray Tagged(char range, int count);
    static QByteArray NoGasRecord();

    // Answer to the connection poll; must hold "MORVEX" for the program to connect.
    QByteArray connectText = "MORVEX";
    QByteArray serialNo = "SIM0000001";
    qint32 romNumber = 70123;
    QByteArray sum = "A5F3";
    QByteArray specNo = "SPEC-01";
    QDateTime clock = QDateTime(QDate(2025, 6, 30), QTime(12, 34, 56));
    // When set, sent in place of the clock (twelve characters expected).
    QByteArray clockText;
    int intervals = 60;
    int alarmMode = 1;
    QByteArray userId = "OPERATOR-1";
    QByteArray stationId = "PLANT-A";
    int bleSuspendOn = 1;
    int bleFunction = 2;
    std::array<SimGasSlot, Slots> gasSlots{};
    int bumpInitialGo = 1;
    int calInitialGo = 0;
    QByteArray gasEnabled = "1111000";
    std::array<int, 6> chPorts = {0, 1, 2, 3, 4, 5};
    QByteArray lqHi = "LQH", lqLo = "LQL", lyLower = "LYL", lyUpper = "LYU";
    QByteArray zero = "1111000";
    QByteArray suppress = "0100000";
    std::array<QList<SimLibraryEntry>, Channels> libraries{};
    int dateDispType = 1;
    int lelType = 1;
    int alarmOnOff = 1;
    int calLimit = 30;
    QByteArray calCheckGas = "1111000";
    int bumpLimit = 30;
    QByteArray bumpCheckGas = "1101000";
    std::array<int, Channels> lk{};
    // The IG names of each channel: a fitted channel's gas (GasNames), stars
    // where no gas is fitted.
    std::array<std::array<QByteArray, Channels>, 3> igNames{};
    // The alternative gas is offered on the combustible channel.
    QByteArray i2c = "0001000";
    QByteArray i2 = "0000000";
    int ojType = 1;
    // The CP calibration gas of the hydrogen sulphide channel (one decimal):
    // 25.0 ppm, allowed from 1.0 to 30.0 ppm.
    QByteArray ojLower = "H      10", ojUpper = "H     300", oj = "H     250";
    // Slots 0..8: channels 0..6, then channel 6 in its second and third range.
    std::array<QByteArray, Slots> gasInfo{};
    std::array<QByteArray, ListSize> stations{};
    std::array<QByteArray, ListSize> users{};
    int calCat = 0;
    int bumpCat = 1;
    std::array<SimResult, Channels> calResults{};
    std::array<SimResult, Channels> bumpResults{};
    // Live readings of gas slots 0 to 4 ("********" for a slot without a value).
    QList<QByteArray> liveValues = {"20.9", "0", "0", "0.0", "********"};

    // Every write command received, in order, with its parameters. Writes the
    // simulator has no rule for are acknowledged and only kept here.
    QList<QByteArray> writes;

    // The log memory served block by block ("EP,R,"), erased (0xFF) until
    // loaded, and the FRAM served page by page ("EF,R,").
    static constexpr int ImageSize = MemoryMap::ImageSize;
    static constexpr int BlockSize = 512;
    static constexpr int FramSize = 32 * 1024;
    static constexpr int FramPage = 128;
    QByteArray image = QByteArray(ImageSize, char(0xFF));
    QByteArray fram = QByteArray(FramSize, char(0xFF));
    // Loads a memory image file; a shorter file leaves the rest erased.
    bool LoadImage(const QString &path);
};
