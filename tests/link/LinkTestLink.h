#pragma once
// The link with its waiting steps reachable from tests.
#include "link/uclZnif.h"

class TestLink : public uclZnif
{
public:
    using uclZnif::SendAndAwait;
    using uclZnif::WaitWhileStatus;
    using uclZnif::WaitTicks;
    using uclZnif::ParseReply;
    using uclZnif::SendAndWait;
};
