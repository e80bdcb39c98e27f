// The precipitation ghost update in the order the client reads it.
#include "PrecipitationUpdateWriter.h"

#include "Network/PacketStream.h"

void PrecipitationUpdate::Write(CPacketStream& s) const
{
    if (s.WriteFlag(dataBlock.has_value()))
        s.WriteString(dataBlock->c_str(), 32);
    if (s.WriteFlag(settings.has_value()))
    {
        s.WriteInt(static_cast<RHXu32>(settings->numDrops), 32);
        for (RHXf32 f : {settings->minSpeed, settings->maxSpeed, settings->boxWidth, settings->boxHeight,
                         settings->minMass, settings->maxMass, settings->maxTurbulence, settings->turbulenceSpeed})
            s.WriteRawFloat(f);
        s.WriteFlag(settings->useTurbulence);
        s.WriteFlag(settings->rotateWithCamVel);
        s.WriteFlag(settings->doCollision);
    }
    if (s.WriteFlag(percentage.has_value()))
        s.WriteRawFloat(*percentage);
    if (s.WriteFlag(storm.has_value()))
    {
        s.WriteRawFloat(storm->target);
        s.WriteInt(static_cast<RHXu32>(storm->ms), 32);
    }
}
