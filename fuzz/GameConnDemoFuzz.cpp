// Fuzz target: a demo file played back by a game connection: the header (connection kind, start
// block size), the start block (datablocks, camera, moves, the protocol state, the string map, the
// path table, the waiting events, the ghosts) and the timed blocks after it, each packet through
// the same receiving code as a live one. The seeds start with kind 0 (a connection of this
// program's default kind) and a start block of zeros, which reads as an empty one.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Common/MemoryStream.h"
#include "FuzzConsoleStart.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "Network/GameConn.h"
#include "Network/NetStringTable.h"
#include "Script/Objects/DeleteWatch.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"

namespace
{
void Start()
{
    if (!FuzzConsole::StartOnce())
        return;
    LinkEventClasses();
    CNetStringTable::Create();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Start();
    auto* conn = new CGameConn;
    if (!conn->Register())
        std::abort();
    GetRootGroup()->AddObject(conn);
    CNetConn::SetServerConnection(conn);
    // An exact copy, so that any read past the file is caught by the sanitizer.
    std::vector<RHXu8> file(data, data + size);
    SetLastNetError("%s", "");
    if (conn->StartDemoPlayback(std::make_unique<CMemoryStream>(static_cast<RHXu32>(file.size()), file.data(), true,
                                                                false),
                                0))
    {
        // A bad packet ends the connection (which deletes it) and with it the playback.
        DeleteWatch alive(conn);
        for (RHXu32 now = 0; now <= 4096 && alive.Alive() && conn->IsPlayingDemo(); now += 512)
        {
            conn->AdvanceDemoPlayback(now);
            if (alive.Alive() && CNetConn::GetLastError()[0] != '\0')
                conn->ConnectionError(CNetConn::GetLastError());
        }
        if (!alive.Alive())
        {
            CNetConn::SetServerConnection(nullptr);
            return 0;
        }
    }
    conn->DeleteObject();
    CNetConn::SetServerConnection(nullptr);
    return 0;
}
