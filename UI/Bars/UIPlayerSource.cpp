// The registration of the local player's value source and the polling controls' tick clock.
#include "UI/Bars/UIPlayerSource.h"

#include "Platform/Clock.h"

namespace
{
IUIPlayerSource* gSource = nullptr;
IUIPlayerSource::TickSource gTicks = nullptr;
} // namespace

IUIPlayerSource* IUIPlayerSource::Get()
{
    return gSource;
}

void IUIPlayerSource::Set(IUIPlayerSource* source)
{
    gSource = source;
}

IUIPlayerSource* IUIPlayerSource::Current()
{
    return gSource && gSource->HasPlayer() ? gSource : nullptr;
}

RHXu32 IUIPlayerSource::Ticks()
{
    return gTicks ? gTicks() : GetRealTimeMs();
}

void IUIPlayerSource::SetTickSource(TickSource source)
{
    gTicks = source;
}
