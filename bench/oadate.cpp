/*
 * Times the conversion of one fixed date and time to its ISO text.
 */
#include "shared/OaDate.h"

#include <benchmark/benchmark.h>

static void BM_OaDateToIsoText(benchmark::State &state)
{
    const OaDate d = OaDate::fromParts(2023, 5, 30, 10, 20, 30);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.toIsoText());
}
BENCHMARK(BM_OaDateToIsoText);

BENCHMARK_MAIN();
