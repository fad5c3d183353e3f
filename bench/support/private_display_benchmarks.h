#pragma once
// The main() of benchmarks that need a real display: the benchmarks run on a private X server;
// around() may set up what they share (a QApplication) and is given the run to call.

#include "private_x_server.h"

#include <benchmark/benchmark.h>

#include <cstdio>

template <typename Around>
int run_benchmarks_on_private_display(int &argc, char **argv, Around around)
{
    PrivateXServer display;
    if (!display.running()) {
        std::fputs("Xvfb could not be started\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    around([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    return 0;
}
