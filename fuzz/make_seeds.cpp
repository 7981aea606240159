// Writes the fuzz targets' seed corpus: areas of images from the test image
// builder (laid out as the whole-image targets take them: two bytes of start
// unit, then the area's bytes), single blocks and record runs for the block
// targets, and the simulator's replies to the commands given on
// the command line (reply target: the frame; receive target: a mode byte and
// the frame, or a block answer).
//   morvex_fuzz_seeds <corpus folder> [command ...]

#include "AlarmEncoder.h"
#include "EventEncoders.h"
#include "HistoryEncoder.h"
#include "ImageBuilder.h"
#include "InstrumentSimulator.h"
#include "IntervalEncoder.h"
#include "SampleImages.h"
#include "SimFrame.h"
#include "SnapshotEncoder.h"
#include "ValueCaseImages.h"
#include "shared/MemoryMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {
// Each image is built at full size because the encoders' area constants are used as offsets from
// its start.
constexpr int kImageSize = MemoryMap::ImageSize;
QString g_root;
// One counter serves every target, so the numbers inside one folder have gaps, but the same
// commands and answers give the same names again.
int g_count = 0;

// Needs g_root to be set first; main does that before it calls the seed functions.
void writeSeed(const QString &target, const QByteArray &bytes)
{
    QDir().mkpath(g_root + QLatin1Char('/') + target);
    // The number is padded to at least four digits, so the first call writes interval/seed-0001
    // and the next one interval_block/seed-0002.
    QFile f(g_root + QStringLiteral("/%1/seed-%2").arg(target).arg(++g_count, 4, 10, QLatin1Char('0')));
    // Truncate replaces a seed of the same name left by an earlier run.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Bytes from offset, erased tail dropped (a block or record run).
QByteArray trimmed(const QByteArray &image, qint64 offset, qint32 size)
{
    // mid() stops at the end of the array, so a size that runs past it gives a shorter result.
    QByteArray bytes = image.mid(offset, size);
    // Only trailing 0xFF bytes go; those between records stay. A wholly erased range gives an
    // empty array, and data that itself ends in 0xFF loses those bytes too. The cast matters
    // because a signed char of 0xFF would compare as -1.
    while (!bytes.isEmpty() && quint8(bytes.back()) == 0xFF)
        bytes.chop(1);
    return bytes;
}

// The area's bytes from its base, erased tail dropped, behind start unit 0.
QByteArray areaSeed(const QByteArray &image, qint32 base, qint32 size)
{
    // imageWithArea reads the first two bytes as a little-endian start unit; zero puts the rest
    // exactly at the area's base, where it was cut from.
    return QByteArray(2, '\0') + trimmed(image, base, size);
}

// Header A shared by the interval, alarm trend and event seeds. The first gas has the same full
// value and unit in both ranges, the second differs in both (500 against 1000), so a mix-up of the
// ranges shows only on the second.
IntervalEncoder::HeaderA header(quint16 logNo, quint8 day)
{
    IntervalEncoder::HeaderA a;
    a.logNo = logNo;
    a.serialNo = "SN1";
    a.stationId = "ST1";
    a.userId = "U1";
    IntervalEncoder::GasEntry o2;
    o2.code = 2;
    o2.name = "O2";
    o2.full = 0x00FA;
    o2.fullL = 0x00FA;
    o2.pointUnit = o2.pointUnitL = 0x01;
    IntervalEncoder::GasEntry co;
    co.code = 3;
    co.name = "CO";
    co.full = 0x01F4;
    co.pointUnit = 0x20;
    co.fullL = 0x03E8;
    co.pointUnitL = 0x02;
    a.gases = {o2, co};
    a.start = {22, 9, day, 8, 30, 0};
    return a;
}

// One level entry that mixes a plain word, words with the top bit set and two words of all ones.
IntervalEncoder::HeaderB headerB(quint16 logNo)
{
    IntervalEncoder::HeaderB b;
    b.logNo = logNo;
    IntervalEncoder::LevelEntry e;
    e.code = 18;
    e.levels = {0x800A, 0x00BE, 0xFFFF, 0xFFFF, 0x8005, 0x8003};
    b.entries = {e};
    b.pRange = QByteArray("\x05", 1);
    return b;
}

// Builds two images: one with a complete log followed by a log without a trailer, one with a lone
// header A. Each is written twice, behind a start unit for the ring scan and bare for the block
// parsers.
void intervalSeeds()
{
    using namespace IntervalEncoder;
    // The fill must be 0xFF, since trimmed() finds the end of the data by it.
    QByteArray image(kImageSize, char(0xFF));
    Log log;
    log.headerA = headerA(header(1, 3));
    // The inner headerB is the helper above, which fills the structure; the outer one is the
    // encoder that turns it into bytes.
    log.headerB = IntervalEncoder::headerB(headerB(1));
    // Index and value move together: index 0 gets 200, 202 up to 208, index 1 gets 201, 203 up to
    // 209, and the last word is index 1 with 209.
    for (int i = 0; i < 150; ++i)
        log.words.append(runWord(i % 2, quint16(200 + i % 10), 1));
    log.words.append(eventWord(0, 30, 1));
    log.words.append(commonDataEvent(0, 60, "NOTE TEXT 123456"));
    // The trailer's figures are set by hand and not worked out from the words above: max is 217,
    // while the largest word in the loop is 209.
    Trailer t;
    t.logNo = 1;
    TrailerEntry e;
    e.code = 34;
    e.avr = 0x00D2;
    e.max = 0x00D9;
    e.maxDate = {22, 9, 3, 8, 35, 0};
    e.min = 0x00C8;
    e.minDate = {22, 9, 3, 8, 31, 0};
    t.entries = {e};
    t.end = PackedDate{22, 9, 3, 9, 30, 0};
    log.trailer = trailer(t);
    Log second = log;
    second.headerA = headerA(header(2, 4));
    second.trailer.clear();
    writeLogs(image, kRingBase, {log, second});
    writeSeed(QStringLiteral("interval"), areaSeed(image, kRingBase, 8 * 1024));
    writeSeed(QStringLiteral("interval_block"), trimmed(image, kRingBase, 8 * 1024));
    Log bare;
    bare.headerA = headerA(header(3, 5));
    // A fresh image, so that nothing of the two longer logs follows the lone header.
    QByteArray small(kImageSize, char(0xFF));
    writeLogs(small, kRingBase, {bare});
    writeSeed(QStringLiteral("interval"), areaSeed(small, kRingBase, 1024));
    writeSeed(QStringLiteral("interval_block"), trimmed(small, kRingBase, 1024));
}

// One block with two samples that differ only in the second value, where the later sample has the
// top bit set.
void alarmTrendSeeds()
{
    QByteArray image(kImageSize, char(0xFF));
    AlarmEncoder::Sample s;
    s.mask = 0x03;
    s.values[0] = 0x00D1;
    s.values[1] = 0x0190;
    s.temperature = 0xFF38;
    AlarmEncoder::Sample high = s;
    high.values[1] = 0x8032;
    const QByteArray block = AlarmEncoder::block(IntervalEncoder::headerA(header(1, 3)),
                                                 IntervalEncoder::headerB(headerB(1)), {s, high});
    AlarmEncoder::putBlock(image, 0, block);
    // The samples run to the block's end: keep only a few of them.
    writeSeed(QStringLiteral("alarmtrend"),
              QByteArray(2, '\0') + image.mid(AlarmEncoder::kRingBase, AlarmEncoder::kSamplesAt + 64));
    writeSeed(QStringLiteral("alarm_block"), block.left(AlarmEncoder::kSamplesAt + 64));
    // Ends where the samples would begin and drops the erased gap, which gives the block target a
    // short input with headers but no samples.
    writeSeed(QStringLiteral("alarm_block"), trimmed(block, 0, AlarmEncoder::kSamplesAt));
}

void historySeeds()
{
    HistoryEncoder::BlockDef d = storeimage::plainCalibration(7);
    QByteArray image(kImageSize, char(0xFF));
    // replace() keeps the image's length only if the encoded block is exactly kBlockSize long; any
    // other length would shift everything behind it.
    image.replace(HistoryEncoder::blockOffset(0), HistoryEncoder::kBlockSize, HistoryEncoder::encodeBlock(d));
    d.text = QByteArray("BUMP TEXT");
    d.headerB = false;
    image.replace(HistoryEncoder::blockOffset(1), HistoryEncoder::kBlockSize, HistoryEncoder::encodeBlock(d));
    writeSeed(QStringLiteral("history"),
              trimmed(image, HistoryEncoder::blockOffset(0), HistoryEncoder::kBlockSize));
    // This block has no header B and keeps its full length. The history target returns after
    // header A if it finds no further mark.
    writeSeed(QStringLiteral("history"),
              image.mid(HistoryEncoder::blockOffset(1), HistoryEncoder::kBlockSize));
}

void eventSeeds()
{
    using namespace EventEncoders;
    HeaderA h = header(1, 3);
    QByteArray image(kImageSize, char(0xFF));
    image.replace(kPowerArea, kEventBlockSize, powerEventBlock(1, {24, 5, 6, 7, 8, 9}, 1));
    image.replace(kPowerArea + kEventBlockSize, kEventBlockSize, powerEventBlock(2, {24, 5, 6, 9, 8, 9}, 0));
    image.replace(kSettingArea, kSettingBlockSize,
                  settingEventBlock({24, 5, 6, 7, 8, 9}, "P0001", QByteArray(501, '\x01')));
    image.replace(kAlarmEventArea, kEventBlockSize,
                  alarmEventBlock(h, {{0, 1, 0x0190}, {1, 2, 0x8032}, {15, 3}}));
    image.replace(kTroubleEventArea, kEventBlockSize, troubleEventBlock(h, {{0, 1}, {15, 2}}));
    // A kind byte, then the block.
    writeSeed(QStringLiteral("events"), QByteArray(1, '\0') + image.mid(kPowerArea, kEventBlockSize));
    writeSeed(QStringLiteral("events"),
              QByteArray(1, '\0') + image.mid(kPowerArea + kEventBlockSize, kEventBlockSize));
    // The kind byte must match the switch in the events target: 0 power, 1 setting, 2 alarm, 3
    // trouble.
    writeSeed(QStringLiteral("events"), QByteArray(1, '\1') + image.mid(kSettingArea, kSettingBlockSize));
    writeSeed(QStringLiteral("events"), QByteArray(1, '\2') + image.mid(kAlarmEventArea, kEventBlockSize));
    writeSeed(QStringLiteral("events"), QByteArray(1, '\3') + image.mid(kTroubleEventArea, kEventBlockSize));
}

void snapshotSeeds()
{
    SnapshotEncoder::BlockDef d;
    d.logNo = 3;
    d.userId = "U1";
    d.serialNo = "SN-9";
    SnapshotEncoder::GasDef o2;
    o2.code = 2;
    o2.name = "O2";
    o2.full = 0x00FA;
    o2.pointUnit = 0x01;
    // Starts as a copy, so whatever is not overwritten below, such as pointUnit, stays as in the
    // first gas.
    SnapshotEncoder::GasDef co = o2;
    co.code = 3;
    co.name = "CO";
    co.full = 0x01F4;
    co.fullL = 0x03E8;
    co.pointUnitL = 0x02;
    d.gases = {o2, co};
    d.date = QDateTime(QDate(2023, 5, 7), QTime(14, 5, 9));
    d.data = {{0x00D1, 0}, {0x8032, 1}};
    // Binary 10: only bit 1 is set.
    d.signMask = 2;
    // Plain snapshot, peak and base leak checks, benzene snapshot.
    for (const quint8 mode : {0, 2, 3, 4}) {
        // Only the mode changes between the rounds; gases, readings and date stay the same.
        d.mode = mode;
        writeSeed(QStringLiteral("snapshot"), SnapshotEncoder::encodeBlock(d));
    }
}

// Every area of the shared sample image (the one the store tests and the
// benchmarks use), as the whole-image targets take them.
void sampleImageSeeds()
{
    using namespace EventEncoders;
    const QByteArray image = storeimage::image({});
    // The ring scan gets up to 16 KiB, the block parsers only the first 8 KiB of the same records.
    writeSeed(QStringLiteral("interval"), areaSeed(image, IntervalEncoder::kRingBase, 16 * 1024));
    writeSeed(QStringLiteral("interval_block"), trimmed(image, IntervalEncoder::kRingBase, 8 * 1024));
    writeSeed(QStringLiteral("alarmtrend"),
              QByteArray(2, '\0') + image.mid(AlarmEncoder::kRingBase, AlarmEncoder::kSamplesAt + 256));
    writeSeed(QStringLiteral("history"),
              image.mid(HistoryEncoder::blockOffset(0), HistoryEncoder::kBlockSize));
    writeSeed(QStringLiteral("events"), QByteArray(1, '\0') + image.mid(kPowerArea, kEventBlockSize));
    writeSeed(QStringLiteral("events"), QByteArray(1, '\1') + image.mid(kSettingArea, kSettingBlockSize));
    writeSeed(QStringLiteral("events"), QByteArray(1, '\2') + image.mid(kAlarmEventArea, kEventBlockSize));
    writeSeed(QStringLiteral("events"), QByteArray(1, '\3') + image.mid(kTroubleEventArea, kEventBlockSize));

    // The value cases: two-unit gases, readings in both ranges (equal numbers
    // in two ranges among them), a second range without a unit, slots without a gas.
    const QByteArray values = valuecases::image();
    writeSeed(QStringLiteral("interval"), areaSeed(values, IntervalEncoder::kRingBase, 16 * 1024));
    writeSeed(QStringLiteral("interval_block"), trimmed(values, IntervalEncoder::kRingBase, 8 * 1024));
    writeSeed(QStringLiteral("alarmtrend"),
              QByteArray(2, '\0') + values.mid(AlarmEncoder::kRingBase, AlarmEncoder::kSamplesAt + 256));
    for (const int block :
         {valuecases::kAlarmBlock, valuecases::kRangeAlarmIrBlock, valuecases::kRangeAlarmMethaneBlock})
        writeSeed(QStringLiteral("alarm_block"),
                  values.mid(AlarmEncoder::kRingBase + block * AlarmEncoder::kBlockSize,
                             AlarmEncoder::kSamplesAt + 64));
}

// Wraps each command in a frame, hands it to the simulator and turns each answer into one reply
// seed and two receive seeds. Without commands only the two block answers at the end are written.
void replySeeds(const QStringList &commands)
{
    InstrumentSimulator sim;
    QList<QByteArray> answers;
    // The slot only collects. The loop below reads the list as soon as receive() returns, so an
    // answer sent later would not become a seed of its command.
    QObject::connect(&sim, &InstrumentSimulator::transmit,
                     [&answers](const QByteArray &b) { answers.append(b); });
    for (const QString &c : commands) {
        const QByteArray text = c.toLatin1();
        // Without this, the answers to earlier commands would be written again for each later one.
        answers.clear();
        // The checksum is taken over everything from STX to ETX inclusive; the checksum itself and
        // EOT come after that span.
        QByteArray covered = QByteArray(1, SimFrame::STX) + "0000" + text + SimFrame::ETX;
        sim.receive(covered + SimFrame::Checksum(covered) + SimFrame::EOT);
        for (const QByteArray &a : answers) {
            writeSeed(QStringLiteral("reply"), a);
            // Receive target: await a read ("RC" frames connect), all at once
            // and in pieces of five bytes.
            writeSeed(QStringLiteral("receive"), QByteArray(1, text.startsWith("RC") ? '\x0a' : '\x00') + a);
            // 0x50 has its low four bits clear, so the link is connected and awaits a read, and
            // its top half gives pieces of 5. With the answer sent twice, a delivery can hold the
            // end of one frame and the start of the next: at 12 bytes, the third piece has two
            // bytes of the first and three of the second.
            writeSeed(QStringLiteral("receive"), QByteArray(1, '\x50') + a + a);
        }
    }
    // Block answers: one whole, one in pieces of 16 bytes.
    const QByteArray block = SimFrame::BlockReply(0, QByteArray(512, '\x5A'));
    // Bit 0 selects block capture, bits 1 to 3 give offset 0, and a zero top half delivers
    // everything at once.
    writeSeed(QStringLiteral("receive"), QByteArray(1, '\x01') + block);
    // 0xF3 shifted right by four is 15, so the deliveries are 15 bytes long; bits 1 to 3 give 1,
    // so the target begins its block at 512.
    writeSeed(QStringLiteral("receive"), QByteArray(1, '\xF3') + block);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program itself, so the folder is args[1] and the commands start at index 2.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: morvex_fuzz_seeds <corpus folder> [command ...]\n");
        return 2;
    }
    g_root = args[1];
    intervalSeeds();
    alarmTrendSeeds();
    historySeeds();
    eventSeeds();
    snapshotSeeds();
    sampleImageSeeds();
    // Runs last, so a different list of commands leaves the numbers of all the seeds before it
    // unchanged.
    replySeeds(args.mid(2));
    std::printf("%d seeds in %s\n", g_count, qPrintable(g_root));
    return 0;
}
