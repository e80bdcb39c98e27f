// The transport event.
#include "GamePlay/Events/TransportEvent.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/Events/ScriptCalls.h"
#include "Network/PacketStream.h"
#include "UI/Core/UIPlayControl.h"

IMPLEMENT_NET_EVENT(TransportEvent, kEventDirectionServerToClient);

void TransportEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    const RHXi32 state = static_cast<RHXi32>(stream->ReadInt(kStateBits));
    if (stream->GetError())
        return;
    m_state = state;
    if (m_state == 1)
    {
        EventScripts::Call("PushHotKeyMap");
        return;
    }
    if (m_state != 0)
        return;
    EventScripts::Call("ShutdownAllSubWindow");
    EventScripts::Call("PopHotKeyMap");
    if (IPlayControl* play = IPlayControl::Instance())
        play->ClearSelectedObject();
    ClientGameplayState& gameplay = GetClientGameplayState();
    gameplay.SetSelectObject(nullptr);
    gameplay.SetTargetObject(nullptr);
    if (g_ControllingBot)
    {
        g_ControllingBot->ClearGoal(true);
        g_ControllingBot->ClearAction();
    }
}
