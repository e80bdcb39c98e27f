// Fuzz target: a run of friend-list envelopes (categories 5, 6 and 9) into one chat state whose
// three friend windows exist, then the redraw and the lookups over what was stored.
#include <cstddef>
#include <cstdint>

#include "Common/StringTable.h"
#include "Network/ChatEnvelope.h"
#include "Network/ChatProtocolHost.h"
#include "Network/TcpObject.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Lists/UITextList.h"
#include "UI/Lists/UITextList2.h"

namespace
{
// A player in the world with the friend switch on and a pending-request slot.
class FuzzHost : public CChatGameplayHost
{
  public:
    bool HasLocalPlayer() override { return true; }
    bool HasGameConnection() override { return true; }
    bool GetFriendSwitch() override { return true; }
    PendingFriendRequest* GetPendingFriendRequest() override { return &m_pending; }
    const char* LookupMapNameByIdText(const char*) override { return "A map name that is long enough to be cut"; }
    PendingFriendRequest m_pending;
};

FuzzHost gHost;

bool Start()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    SetChatGameplayHost(&gHost);
    (new CUITextList2)->RegisterWithName("FriendList");
    (new CUITextList2)->RegisterWithName("BlackNameList");
    (new CUITextList)->RegisterWithName("GUIWindow64_FriendList");
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = Start();
    (void)started;
    CTcpObject object;
    CChatProtocol& protocol = object.Protocol();
    gHost.m_pending = PendingFriendRequest();
    // Records: category selector, kind, payload length, payload.
    constexpr std::uint8_t kCategories[] = {5, 6, 9};
    std::size_t at = 0;
    while (at + 3 <= size)
    {
        ChatEnvelope envelope;
        envelope.category = kCategories[data[at] % 3];
        envelope.kind = data[at + 1] % 16;
        std::size_t length = data[at + 2];
        at += 3;
        if (length > size - at)
            length = size - at;
        envelope.payload = data + at;
        envelope.length = static_cast<RHXu32>(length);
        protocol.HandleEnvelope(envelope);
        at += length;
    }
    protocol.RefreshFriendLists();
    protocol.SetSelectedBuddy("a");
    protocol.GetFriendId("a");
    protocol.GetFriendSex("a");
    if (protocol.m_friendCount + protocol.m_blackCount != static_cast<RHXi32>(protocol.m_friends.size()))
        __builtin_trap();
    return 0;
}
