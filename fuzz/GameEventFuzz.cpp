// Hands arbitrary event records to the application object: the input is a sequence of records,
// each a header (type, size) and its bytes, placed in a buffer of exactly the size the header
// claims, so that a handler reading past the record's size is caught. The default client services
// run behind it (no canvas, connection or TCP object exists); without root sets console lines are
// dropped when posted, so no script runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Client/ClientApp.h"
#include "Platform/GameEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ClientApp* app = [] {
        ClientApp* made = new ClientApp;
        made->RegisterShellHooks();
        return made;
    }();
    app->SetRunning(true);
    std::size_t at = 0;
    while (at + sizeof(CGameEvent) <= size)
    {
        CGameEvent header;
        std::memcpy(&header, data + at, sizeof header);
        // The record's claimed size, at least its header; the bytes the input lacks are zero.
        const std::size_t claimed = header.size < sizeof header ? sizeof header : header.size;
        std::vector<std::uint8_t> record(claimed, 0);
        const std::size_t available = size - at < claimed ? size - at : claimed;
        std::memcpy(record.data(), data + at, available);
        DispatchGameEvent(reinterpret_cast<const CGameEvent*>(record.data()));
        at += available;
    }
    return 0;
}
