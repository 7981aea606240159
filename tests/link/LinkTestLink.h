#pragma once
// The link with its waiting steps reachable from tests.
#include "link/uclZnif.h"

class TestLink : public uclZnif {
public:
    using uclZnif::ParseReply;
    using uclZnif::SendAndAwait;
    using uclZnif::SendAndWait;
    using uclZnif::WaitTicks;
    using uclZnif::WaitWhileStatus;
    // A model made by the test taken as read whole on this link, so the
    // writes go to it.
    using uclZnif::noteRead;
};
