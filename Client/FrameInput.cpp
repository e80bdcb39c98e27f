// The producer of test or console input that runs at the end of the loop's input step.
#include "Client/FrameInput.h"

namespace
{
FrameInputProducer gProducer = nullptr;
}

void SetFrameInputProducer(FrameInputProducer producer)
{
    gProducer = producer;
}

void RunFrameInputProducer()
{
    if (gProducer)
        gProducer();
}
