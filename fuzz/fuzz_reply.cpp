// The reply parser: any bytes as one received frame, into a fresh model.
#include "FuzzSupport.h"

#include "link/LinkClock.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"

namespace {
class FuzzLink : public uclZnif {
public:
    using uclZnif::ParseReply;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::init();
    // One link and model for the whole run (making them is far slower than a
    // parse); the model starts afresh for every input.
    static clsInstrument *model = new clsInstrument;
    static FuzzLink *link = [] {
        auto *l = new FuzzLink;
        l->Clock()->setManual(true);
        l->setInstrument(model);
        return l;
    }();
    *model = clsInstrument();
    link->ParseReply(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
