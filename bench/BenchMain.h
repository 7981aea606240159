#pragma once
// The main function of a benchmark program that needs a Qt application
// object: App is QCoreApplication, or QApplication for the window benchmarks
// (drawn off screen unless QT_QPA_PLATFORM says otherwise).
//   MORVEX_BENCHMARK_MAIN(QCoreApplication)

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace benchmain {
template <class App>
int run(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
} // namespace benchmain

#define MORVEX_BENCHMARK_MAIN(App)                                                                           \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        return benchmain::run<App>(argc, argv);                                                              \
    }
