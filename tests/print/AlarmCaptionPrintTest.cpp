// An alarm logged 27 seconds after a warning, printed: an interval trend of
// one hour on six gases whose CO row holds a warning, an alarm with its STEL
// alarm at one second, an over-range and the return to normal, and whose CH4
// row holds an alarm of its own, printed as a graph through the report's
// print path onto an A4 PDF at the 9 and the 12 pt program font, in English
// and in Japanese. The CO alarm is captioned on the page: the page holds one
// "ALARM" more than the page of the same trend whose CO alarm was never
// logged, and every other caption of the episode shows. With MORVEX_SHOTS
// set to a folder, a picture of each page is saved there.
#include "PrintSupport.h"
#include "support/AlarmEpisodeTrend.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/LongTrendSupport.h"
#include "support/PrintedGraph.h"
#include "ui/graph/GraphData.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmPrint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <tuple>

namespace {

using PrintLanguage = modMain::TextLanguage;

int wholeWords(const QString &page, const QString &word)
{
    // A whole word: "-ALARM" or "ALARMH" are other events.
    const QRegularExpression re(QStringLiteral("(?<![-\\w])%1(?![-\\w])").arg(word));
    int n = 0;
    for (auto it = re.globalMatch(page); it.hasNext(); it.next())
        ++n;
    return n;
}

class AlarmCaptionPrint : public ::testing::TestWithParam<std::tuple<PrintLanguage, int>> {
protected:
    PrintLanguage language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    std::string tag() const
    {
        return std::string(language() == PrintLanguage::Japanese ? "ja" : "en") + "-" + std::to_string(points()) +
               "pt";
    }
    // Prints the log's graph as the Print command does, the page's font the
    // program's; the page's text.
    QString print(const std::shared_ptr<clsInterval> &log, const QString &name)
    {
        ReportRequest r = printedgraph::IntervalGraph(log, -10132, -10131);
        printtest::GridSource window;
        printtest::fill(window.grid(ReportSource::Grid::Summary), {QStringLiteral("CO")});
        r.frmObj = &window;
        const QString path = scope.file(name + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(path);
        const ReportPrint::Result result = ReportPrint::PrintOn(r, printer);
        EXPECT_EQ(result.outcome, ReportPrint::Outcome::Printed) << result.error.toStdString();
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots)) {
            QFile::copy(path, QDir(shots).filePath(QStringLiteral("alarm-caption-print-%1-%2.pdf")
                                                       .arg(name, QString::fromStdString(tag()))));
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                               QStringLiteral("1"), path,
                               QDir(shots).filePath(QStringLiteral("alarm-caption-print-%1-%2")
                                                        .arg(name, QString::fromStdString(tag())))});
        }
        const QStringList pages = printtest::pdfPages(path);
        EXPECT_EQ(pages.size(), 1) << name.toStdString();
        return pages.isEmpty() ? QString() : pages.front();
    }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    UserScope user{language()};
    TrendDataScope scope;
};

MORVEX_LOCALE_RUNS(AlarmCaptionPrint, JapaneseAndSecondFont);

TEST_P(AlarmCaptionPrint, TheCoAlarmIsCaptionedOnThePage)
{
    const QFont saved = QApplication::font();
    QFont font = saved;
    // The Japanese user's font where the locale does not give it.
    if (language() == PrintLanguage::Japanese && QLocale::system().language() != QLocale::Japanese)
        font.setFamily(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(points());
    QApplication::setFont(font);

    const auto stored = longtrend::storeAndReload(
        scope, {alarmepisode::log(31, 1, true), alarmepisode::log(32, 2, false)});
    ASSERT_EQ(stored.size(), 2u);
    const std::shared_ptr<clsInterval> withAlarm = stored.at(1), without = stored.at(2);
    ASSERT_EQ(withAlarm->DataCount(), alarmepisode::kSamples);

    // The marks the page is given: the episode at its times.
    {
        frmPrint report(printedgraph::IntervalGraph(withAlarm, -10132, -10131));
        report.LoadPrintGraph(true, true);
        const qtzgraph::GraphData &d = report.qtzPrint().data();
        ASSERT_EQ(d.EventCount(alarmepisode::kCo), 5);
        const char *texts[] = {"WARNING", "ALARM", "STEL", "OVER", "NORMAL"};
        const int seconds[] = {1950, 1977, 1977, 2142, 2432};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(d.EventFlag(alarmepisode::kCo, k), QString::fromLatin1(texts[k])) << k;
            EXPECT_EQ(d.valueX(0).toDateTime().secsTo(d.EventX(alarmepisode::kCo, k).toDateTime()), seconds[k])
                << k;
        }
        ASSERT_EQ(d.EventCount(alarmepisode::kMethane), 1);
        EXPECT_EQ(d.valueX(0).toDateTime().secsTo(d.EventX(alarmepisode::kMethane, 0).toDateTime()), 2238);
    }

    const QString page = print(withAlarm, QStringLiteral("episode"));
    const QString other = print(without, QStringLiteral("episode-without-co-alarm"));
    QApplication::setFont(saved);
    EXPECT_EQ(wholeWords(page, QStringLiteral("ALARM")), wholeWords(other, QStringLiteral("ALARM")) + 1)
        << tag() << ": the CO alarm left out\n"
        << page.toStdString();
    EXPECT_GE(wholeWords(page, QStringLiteral("ALARM")), 2) << tag();
    for (const char *text : {"WARNING", "STEL", "OVER", "NORMAL"})
        EXPECT_GE(wholeWords(page, QString::fromLatin1(text)), 1) << tag() << ": " << text;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, AlarmCaptionPrint,
                         ::testing::Combine(::testing::Values(PrintLanguage::English, PrintLanguage::Japanese),
                                            ::testing::Values(9, 12)));

} // namespace
