#pragma once
// The main function of a benchmark program that needs a Qt application
// object: App is QCoreApplication, or QApplication for the window benchmarks
// (drawn off screen unless QT_QPA_PLATFORM says otherwise).
//   MORVEX_BENCHMARK_MAIN(QCoreApplication)
//
// Data that a program's benchmarks share (a database filled once) is made on
// first use by benchmain::Shared<T>() and dropped when the benchmarks have
// run, while the application object still exists: a database connection
// closed during static destruction would reach for Qt's connection registry
// after it is gone.

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace benchmain {

inline std::vector<std::function<void()>> &releases()
{
    static std::vector<std::function<void()>> r;
    return r;
}

template <class T>
T &Shared()
{
    static std::unique_ptr<T> held;
    if (!held) {
        held = std::make_unique<T>();
        releases().push_back([] { held.reset(); });
    }
    return *held;
}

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
    for (auto it = releases().rbegin(); it != releases().rend(); ++it)
        (*it)();
    releases().clear();
    return 0;
}
} // namespace benchmain

#define MORVEX_BENCHMARK_MAIN(App)                                                                           \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        return benchmain::run<App>(argc, argv);                                                              \
    }
