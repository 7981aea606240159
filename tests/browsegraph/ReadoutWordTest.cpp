// Wherever the table lists a word for a sample ("OVER", "over", "-OVER",
// "-----", "*****"), the cursor's readout gives that word, whatever point
// the graph draws for it: generated readings (fixed seed) around each range's
// full scale and lower limit, below 0, around the 100 %LEL concentration, and
// the value codes, on every slot class in both unit orders (a combustible gas
// in ppm, methane with %LEL first and vol% second, IR methane with vol%
// first, each of those two without a 100 %LEL concentration, CO whose second
// range names no unit), stored through the store sequence and read back,
// the interval trends with range changes that name each channel and unit in
// turn (some logged in the second of a sample, which the table applies from
// the next sample on, some a second before a sample). The truth is the
// table's own cell, on every sample: the browse graph of two interval trends
// (the combustible gas on the table's range channel and off it) and of an
// alarm trend against the tables the browse panel fills, and the trend
// search window's graph against its own table, under every CAT and IR option,
// in English and in Japanese (under a Japanese locale).
#include "AlarmEncoder.h"
#include "ImageBuilder.h"
#include "IntervalEncoder.h"
#include "ValueCaseImages.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modTrendFile.h"
#include "support/ExistingDatabase.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/LongTrendSupport.h"
#include "support/StoreDatabase.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/GraphScale.h"
#include "ui/graph/TrendPlotValues.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseGraphPlot.h"
#include "ui/panels/browse/BrowseTrendTables.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr int kWordSlots = 6;
constexpr int kWordSamples = 300;
constexpr quint16 kWordLogA = 61, kWordLogB = 62, kWordAlarmLog = 63;
constexpr quint16 kWordInterval = 10; // seconds between an interval trend's samples
// Two range changes every so many samples of an interval trend; the event
// numbers of the changes to %LEL, ppm and vol% follow one another.
constexpr int kWordRangeEvery = 10;
constexpr quint8 kWordRangeEventLel = 131;
const char *const kWordNames[kWordSlots] = {"HC", "CH4", "IR", "IRX", "CH4X", "CO"};

// The six slot classes, as the instrument describes them.
IntervalEncoder::GasEntry wordGas(int kind)
{
    IntervalEncoder::GasEntry g;
    switch (kind) {
    case 0: // a combustible gas of one unit: 0-30000 ppm, 100 %LEL = 20000 ppm
        g.pointUnit = g.pointUnitL = 0x20;
        g.full = g.fullL = 30000;
        g.ratio = 20000;
        break;
    case 1: // methane: 0-100 %LEL and 0-100.0 vol%, 100 %LEL = 5.0 vol%
        g = valuecases::methane();
        break;
    case 2: // IR methane: 0-100.0 vol% and 0-100 %LEL
        g = valuecases::irMethane();
        break;
    case 3: // IR methane without a 100 %LEL concentration
        g = valuecases::irMethane();
        g.ratio = 0xFEFE;
        break;
    case 4: // methane with a 100 %LEL concentration of 0
        g = valuecases::methane();
        g.ratio = 0;
        break;
    default: // CO: 0-500 ppm and 0-50.0 with no unit of its own
        g = valuecases::carbonMonoxide();
        break;
    }
    g.name = kWordNames[kind];
    return g;
}

// Slot s holds class order[s].
std::array<IntervalEncoder::GasEntry, kWordSlots> wordGases(const std::array<int, kWordSlots> &order)
{
    std::array<IntervalEncoder::GasEntry, kWordSlots> gases;
    for (int s = 0; s < kWordSlots; ++s) {
        gases[size_t(s)] = wordGas(order[size_t(s)]);
        gases[size_t(s)].code = quint8(2 + s);
    }
    return gases;
}

IntervalEncoder::HeaderB wordLevels(quint16 logNo)
{
    IntervalEncoder::HeaderB b;
    b.logNo = logNo;
    for (int s = 0; s < kWordSlots; ++s) {
        IntervalEncoder::LevelEntry e;
        e.code = quint8(18 + s);
        e.levels = {10, 20, 0xFFFF, 0xFFFF, 0xFFFF, 5}; // the last: the lower limit
        b.entries << e;
    }
    return b;
}

IntervalEncoder::Log wordInterval(quint16 logNo, quint8 day, const std::array<int, kWordSlots> &order)
{
    using namespace IntervalEncoder;
    HeaderA a = valuecases::headerA(logNo, PackedDate{24, 8, day, 9, 0, 0}, kWordInterval);
    const auto gases = wordGases(order);
    a.gases = QList<GasEntry>(gases.begin(), gases.end());
    Log log;
    log.headerA = headerA(a);
    log.headerB = headerB(wordLevels(logNo));
    for (int i = 0; i < kWordSamples; ++i) {
        for (int s = 0; s < kWordSlots; ++s)
            log.words << runWord(quint8(s), quint16(1 + i % 7), 1);
        // Range changes, naming each channel and each unit in turn, logged
        // in this sample's own second or a second before the next sample:
        // the table applies either from the next sample on.
        const int step = i % kWordRangeEvery;
        if (step == kWordRangeEvery / 2 || step == kWordRangeEvery - 1) {
            const int k = 2 * (i / kWordRangeEvery) + (step == kWordRangeEvery - 1 ? 1 : 0);
            const quint16 seconds = step == kWordRangeEvery - 1 ? kWordInterval - 1 : 0;
            log.words << eventWord(quint8(k % kWordSlots), seconds,
                                   quint8(kWordRangeEventLel + (k / kWordSlots) % 3));
        }
    }
    return log;
}

QByteArray wordAlarm(const std::array<int, kWordSlots> &order)
{
    using namespace IntervalEncoder;
    HeaderA a = valuecases::headerA(kWordAlarmLog, PackedDate{24, 8, 20, 9, 0, 0}, 5);
    const auto gases = wordGases(order);
    a.gases = QList<GasEntry>(gases.begin(), gases.end());
    QList<AlarmEncoder::Sample> samples;
    for (int k = 0; k < AlarmEncoder::kSampleCount; ++k) {
        AlarmEncoder::Sample s;
        s.mask = 0x3F;
        s.values = {1, 2, 3, 4, 5, 6};
        samples << s;
    }
    return AlarmEncoder::block(headerA(a), headerB(wordLevels(kWordAlarmLog)), samples);
}

// Generated readings of one slot, each in the unit of the range it is
// logged in: around each range's full scale and lower limit, below 0,
// around the 100 %LEL concentration, and the value codes.
struct WordReading {
    float value;
    bool second;
};
template <class Log>
WordReading wordReading(std::mt19937 &rng, const Log &log, int slot)
{
    const bool second = rng() % 2;
    const float fs = log.GasListInfo(slot, second ? 19 : 1).toFloat();
    float step = log.GasListInfo(slot, second ? 20 : 2).toFloat();
    if (!(step > 0))
        step = 1;
    const float lower = log.GasListInfo(slot, 26).toFloat();
    const float lel = log.GasListInfo(slot, 18).toFloat();
    const float choices[] = {0,       fs / 2,        fs - step,     fs,        fs + step, fs * 1.2f,
                             -lower,  -lower - step, -lower + step, -5 * step, lel - 1,   lel,
                             lel + 1, -10000,        -10253,        -10254,    65021,     65287,
                             -10007,  fs / 20};
    return {choices[rng() % std::size(choices)], second};
}

// Writes generated readings over slots 0 to 5 of every sample of a stored
// trend's file, with their range flags.
template <class Log>
bool writeWordReadings(const Log &log, std::mt19937 &rng, qint64 samples)
{
    QFile f(log.TrendFilePath());
    if (!f.open(QIODevice::ReadWrite))
        return false;
    for (qint64 i = 0; i < samples; ++i) {
        QByteArray record(modTrendFile::RecordSize - modTrendFile::ValuesOffset, '\0');
        if (!f.seek(i * modTrendFile::RecordSize + modTrendFile::ValuesOffset) ||
            f.read(record.data(), record.size()) != record.size())
            return false;
        quint16 flags = qFromLittleEndian<quint16>(record.constData() + 32);
        for (int s = 0; s < kWordSlots; ++s) {
            const WordReading r = wordReading(rng, log, s);
            qToLittleEndian(r.value, record.data() + 4 * s);
            flags = quint16(r.second ? flags | (1 << s) : flags & ~(1 << s));
        }
        qToLittleEndian(flags, record.data() + 32);
        if (!f.seek(i * modTrendFile::RecordSize + modTrendFile::ValuesOffset) ||
            f.write(record) != record.size())
            return false;
    }
    return true;
}

// A table cell that names no number: a word.
bool isTableWord(const QString &cell)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]"));
    return !cell.isEmpty() && !number.match(cell).hasMatch();
}

QString wordReadoutValue(const QString &readout, const QString &name)
{
    for (const QString &line : readout.split(QStringLiteral("\r\n")))
        if (line.startsWith(name + QStringLiteral(" : ")))
            return line.mid(name.size() + 3);
    return QStringLiteral("(no line)");
}

// Compares each series' readout at each point with the table's cell of its
// sample; counts the words met.
struct WordTally {
    int faults = 0;
    std::map<QString, int> words;
};
void compareWords(const qtzgraph::GraphData &data, const VsGrid &table, const std::vector<int> &rowOfPoint,
                  const std::vector<bool> &shown, const std::string &what, WordTally &tally)
{
    qtzgraph::GraphData d = data;
    for (int p = 0; p < int(rowOfPoint.size()); ++p) {
        const QString readout = qtzgraph::CursorReadout(d, p);
        for (int s = 0; s < kWordSlots; ++s) {
            if (!shown[size_t(s)])
                continue;
            const QString cell = table.TextMatrix(rowOfPoint[size_t(p)], s + 2);
            const QString value = wordReadoutValue(readout, d.series(s).name);
            const bool word = isTableWord(cell);
            if (word)
                ++tally.words[cell];
            // Where the table has a word the readout gives it; the readout
            // names no reading with a word the table does not list.
            if (word ? value != cell : isTableWord(value) && value != QLatin1String("-----")) {
                if (++tally.faults <= 5)
                    ADD_FAILURE() << what << ", point " << p << ", " << d.series(s).name.toStdString()
                                  << ": the table lists \"" << cell.toStdString() << "\", the readout \""
                                  << value.toStdString() << "\"";
            }
        }
    }
}

// The browse graph of a plot, as the browse panel fills it.
void fillWordGraph(uclQtzGraph &g, const BrowseGraphPlot::TrendPlot &plot, std::vector<bool> &shown)
{
    for (int ch = 0; ch < BrowseGraphPlot::kSeries; ++ch)
        TrendPlotValues::AddSeries(g, plot.series[size_t(ch)]);
    for (size_t p = 0; p < plot.x.size(); ++p)
        g.setValueX(int(p), plot.x[p]);
    shown.assign(kWordSlots, false);
    for (int ch = 0; ch < BrowseGraphPlot::kSeries; ++ch) {
        const auto &y = plot.y[size_t(ch)];
        for (size_t p = 0; p < y.size(); ++p) {
            g.setValueY(ch, int(p), y[p]);
            g.setReadout(ch, int(p), plot.readouts[size_t(ch)][p]);
        }
        g.setSampleVisible(ch, !y.empty());
        if (ch < kWordSlots)
            shown[size_t(ch)] = !y.empty();
    }
    g.setSampleCount(qint16(plot.x.size()));
}

} // namespace

MORVEX_LOCALE_RUNS(ReadoutWord, Japanese);

TEST(ReadoutWord, EveryWordTheTableListsOnEverySlotClassAndGraph)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    // Interval trend A: the combustible gas in slot 0, the table's range
    // channel; B: the classes turned by three slots, the combustible gas off it.
    const std::array<int, kWordSlots> orderA{0, 1, 2, 3, 4, 5}, orderB{3, 4, 5, 0, 1, 2};
    imagebuilder::ImageBuilder image;
    IntervalEncoder::writeLogs(image.bytes(), IntervalEncoder::kRingBase,
                               {wordInterval(kWordLogA, 1, orderA), wordInterval(kWordLogB, 2, orderB)});
    AlarmEncoder::putBlock(image.bytes(), 0, wordAlarm(orderA));
    ASSERT_TRUE(storeimage::storeImage(scope.file(QStringLiteral("WORDS.DAT")), image.bytes()));

    // The stored trends, their files overwritten with generated readings,
    // read back.
    std::mt19937 rng(76);
    {
        auto stored = longtrend::reloadStored();
        ASSERT_EQ(stored.size(), 2u);
        for (const auto &[day, log] : stored)
            ASSERT_TRUE(writeWordReadings(*log, rng, log->DataCount()));
    }
    const QList<DbRow> rows =
        queryRows(AppGlobals::DatabasePath,
                  QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = 2 ORDER BY SeqNo"));
    ASSERT_EQ(rows.size(), 1);
    auto alarm = std::make_shared<clsAlarm>();
    alarm->setSeqNo(rows[0].value(0).toLongLong());
    alarm->setModelName(rows[0].value(1).toString());
    ASSERT_TRUE(alarm->ReLoad(ExistingDatabase()));
    ASSERT_TRUE(writeWordReadings(*alarm, rng, alarm->DataCount()));
    ASSERT_TRUE(alarm->ReLoad(ExistingDatabase()));
    const auto intervals = longtrend::reloadStored();
    ASSERT_EQ(intervals.size(), 2u);

    WordTally tally;
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const bool japanese = language == modMain::TextLanguage::Japanese;
        LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
        UserScope user(language);
        const std::string lang = japanese ? "Japanese" : "English";
        for (const qint16 cat :
             {TrendPlotValues::kRangeLel, TrendPlotValues::kRangePpm, TrendPlotValues::kRangeVol}) {
            for (const qint16 ir : {TrendPlotValues::kRangeLel, TrendPlotValues::kRangeVol}) {
                const std::string options =
                    lang + ", CAT " + std::to_string(cat) + ", IR " + std::to_string(ir) + ", ";
                // The browse graph of each interval trend against its table.
                for (const auto &[day, log] : intervals) {
                    VsGrid table, summary;
                    BrowseTrendTables::ShowIntervalTable(table, summary, *log, {});
                    std::map<double, int> rowOfTime;
                    for (int row = table.Rows() - 1; row >= 1; --row)
                        rowOfTime[table.gridModel()->RowData(row).toDouble()] = row;
                    const BrowseGraphPlot::TrendPlot plot = BrowseGraphPlot::PlotInterval(*log, cat, ir);
                    std::vector<int> rowOfPoint;
                    for (const OaDate &t : plot.x)
                        rowOfPoint.push_back(rowOfTime.at(t.days()));
                    uclQtzGraph g;
                    std::vector<bool> shown;
                    fillWordGraph(g, plot, shown);
                    compareWords(g.data(), table, rowOfPoint, shown,
                                 options + "interval trend " + std::to_string(day), tally);
                }
                // The browse graph of the alarm trend against its table.
                {
                    VsGrid table;
                    BrowseTrendTables::ShowAlarmTable(table, *alarm, cat);
                    const BrowseGraphPlot::TrendPlot plot = BrowseGraphPlot::PlotAlarm(*alarm, cat, ir);
                    std::vector<int> rowOfPoint;
                    for (int p = 0; p < int(plot.x.size()); ++p)
                        rowOfPoint.push_back(p + 1);
                    uclQtzGraph g;
                    std::vector<bool> shown;
                    fillWordGraph(g, plot, shown);
                    compareWords(g.data(), table, rowOfPoint, shown, options + "alarm trend", tally);
                }
            }
        }
        // The trend search window's graph against its own table.
        TrendSearchRequest request;
        request.seqNo = alarm->SeqNo();
        request.modelName = alarm->ModelName();
        request.seriesChecked = {true, true, true, true, true, true, true, true};
        request.tableChosen = false;
        request.graphChosen = true;
        TrendSearchKeep keep;
        frmIntermittence w(keep);
        w.setModelName(request.modelName);
        w.Form_Load(request, QSize(1000, 700));
        ASSERT_TRUE(w.LoadFailure().isEmpty()) << w.LoadFailure().toStdString();
        for (int catOption = 0; catOption < 3; ++catOption) {
            w.optHC_Click(catOption);
            for (int irOption = 0; irOption < 2; ++irOption) {
                w.optIr_Click(irOption);
                std::vector<int> rowOfPoint;
                for (int p = 0; p < w.qtzGraph->SampleCount(); ++p)
                    rowOfPoint.push_back(p + 1);
                compareWords(w.qtzGraph->data(), *w.vfgBrowse, rowOfPoint,
                             std::vector<bool>(kWordSlots, true),
                             lang + ", trend search window, CAT option " + std::to_string(catOption) +
                                 ", IR option " + std::to_string(irOption),
                             tally);
            }
        }
        // A picture of the window at the cursor on a sample whose readout
        // gives several words, at the largest zoom.
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            uclQtzGraph &g = *w.qtzGraph;
            int target = 0, most = -1;
            for (int p = 0; p < 40; ++p) {
                qtzgraph::GraphData d = g.data();
                const QString readout = qtzgraph::CursorReadout(d, p);
                const int words =
                    int(readout.count(QStringLiteral("OVER")) + readout.count(QStringLiteral(": over")));
                if (words > most) {
                    most = words;
                    target = p;
                }
            }
            w.resize(1000, 700);
            w.show();
            if (!w.chkBrowse[8]->isChecked())
                w.chkBrowse[8]->click();
            w.cmbBrowse->setCurrentIndex(w.cmbBrowse->count() - 1);
            w.cmbBrowse_Click();
            QWidget *picture = g.findChild<QWidget *>(QStringLiteral("picGraph"));
            ASSERT_TRUE(picture);
            for (int tries = 0; int(g.data().cursorIndex) != target && tries < 100; ++tries) {
                QKeyEvent key(QEvent::KeyPress,
                              int(g.data().cursorIndex) < target ? Qt::Key_Right : Qt::Key_Left,
                              Qt::NoModifier);
                QApplication::sendEvent(picture, &key);
            }
            QApplication::processEvents();
            w.grab().save(
                QDir(shots).filePath(QStringLiteral("readout-words-trendsearch-%1.png")
                                         .arg(japanese ? QStringLiteral("jp") : QStringLiteral("en"))));
        }
    }
    EXPECT_EQ(tally.faults, 0);
    // Every word the tables list was met.
    for (const char *word : {"OVER", "over", "-OVER", "-----", "*****"})
        EXPECT_GT(tally.words[QString::fromLatin1(word)], 0) << word;
}
