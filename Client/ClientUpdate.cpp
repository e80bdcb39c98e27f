// The per-time-event client update.
#include "Client/ClientUpdate.h"

#include "Client/ClientClock.h"
#include "Client/ClientServices.h"
#include "Client/ProcessList.h"

namespace
{
RHXu32 gLastAudioUpdate = 0;
}

void ClientUpdateTick(RHXu32 stepMs)
{
    CClientServices& services = ClientServices();
    CProcessList& list = ClientProcessList();
    list.SetConnections(&services);
    list.AdvanceClientTime(stepMs);
    services.MissilesAdvance(stepMs);
    services.BeamsAdvance(stepMs);
    services.CityWarTick();
    services.GameClockAdvance(stepMs);
    if (services.HasCanvas())
        services.PeriodicNudge();
    if (services.HasMissionView())
        services.TickTimedMissions();
    if (services.HasPlayControl())
        services.PlayControlPeriodicUpdate();
    // Unsigned difference: the pacing survives the tick count's wrap.
    const RHXu32 now = ClientTickCount();
    if (now - gLastAudioUpdate >= kAudioUpdateIntervalMs)
    {
        services.AudioUpdate();
        gLastAudioUpdate = now;
    }
}

void ResetClientUpdateTick()
{
    gLastAudioUpdate = 0;
}
