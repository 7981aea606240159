#pragma once
// The automatic run's tests against the simulator: the instrument played on
// a pseudo-terminal and the link connected to it, with the pauses of the
// run's clear and dump made short so that a test waits only on the line.

#include "InstrumentSimulator.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "download/DownloadPanelState.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "shared/modSettings.h"
#include "support/RoadTestSupport.h"
#include "support/TrendTestSupport.h"

#include <gtest/gtest.h>

namespace roadtest {

struct AutoRunLink : ::testing::Test {
    TrendDataScope scope;
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimOperations ops{&memory};
    SimPty pty{&sim};
    uclZnif link;
    clsInstrument instrument;
    qint16 savedDelay = modSettings::ClearPollDelay;
    Recorder rec;

    void SetUp() override
    {
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ops.attach(sim);
        ops.busyPolls = 1;
        modSettings::ClearPollDelay = 1;
        link.setPausePollMs(20);
        link.setDumpSettleTicks(0);
        ASSERT_TRUE(connectLink(link, pty));
        sim.clearLog();
    }
    void TearDown() override
    {
        modSettings::ClearPollDelay = savedDelay;
        DownloadPanelState::RunState = DownloadPanelState::RunIdle;
    }
};

} // namespace roadtest
