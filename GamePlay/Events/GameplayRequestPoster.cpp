// CClientRequestPoster: requests of the chat code over the game connection.
#include "GamePlay/Events/GameplayRequestPoster.h"

#include "GamePlay/Events/ClientGamePlayEvent.h"

bool CClientRequestPoster::Post(RHXu32 requestCode, std::initializer_list<RHXi32> shorts,
                                std::initializer_list<RHXi32> ints, std::initializer_list<const char*> strings)
{
    auto* event = new CClientGamePlayEvent(requestCode);
    event->SetShortArgArray(shorts.begin(), static_cast<RHXi32>(shorts.size()));
    event->SetIntArgArray(ints.begin(), static_cast<RHXi32>(ints.size()));
    event->SetStringArgArray(strings.begin(), static_cast<RHXi32>(strings.size()));
    return PostClientGamePlayEvent(event);
}

void InstallGameplayRequestPoster()
{
    static CClientRequestPoster poster;
    SetGameplayRequestPoster(&poster);
}
