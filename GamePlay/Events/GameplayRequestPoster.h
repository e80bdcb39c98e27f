// CClientRequestPoster: the networking library's gameplay requests, built as CClientGamePlayEvents
// and posted on the server's game connection.
#pragma once

#include "Network/ChatProtocolHost.h"

class CClientRequestPoster : public CGameplayRequestPoster
{
  public:
    bool Post(RHXu32 requestCode, std::initializer_list<RHXi32> shorts, std::initializer_list<RHXi32> ints,
              std::initializer_list<const char*> strings) override;
};

// Registers the one poster (start-up).
void InstallGameplayRequestPoster();
