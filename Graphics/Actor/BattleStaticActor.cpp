// The battle actors: the side in the ghost update and the list of registered battle actors.
#include "Graphics/Actor/BattleStaticActor.h"

#include <algorithm>

#include "Network/NetConn.h"
#include "Network/PacketStream.h"

CClass<CBattleStaticActor> CBattleStaticActor::sClassRecord("CBattleStaticActor", kClassIdGroupObject,
                                                            kClassGroupDefault, kEventDirectionAny);

std::vector<CBattleStaticActor*>& BattleActorList::Items()
{
    static std::vector<CBattleStaticActor*> items;
    return items;
}

RHXu32 BattleActorList::GetCount()
{
    return static_cast<RHXu32>(Items().size());
}

CBattleStaticActor* BattleActorList::GetItem(RHXu32 index)
{
    return index < Items().size() ? Items()[index] : nullptr;
}

CBattleStaticActor::~CBattleStaticActor()
{
    // An actor deleted without being removed never stays listed.
    std::vector<CBattleStaticActor*>& items = BattleActorList::Items();
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

void CBattleStaticActor::InitPersistFields()
{
    CStaticActor::InitPersistFields();
}

bool CBattleStaticActor::OnAdd()
{
    if (!CStaticActor::OnAdd())
        return false;
    BattleActorList::Items().push_back(this);
    return true;
}

void CBattleStaticActor::OnRemove()
{
    std::vector<CBattleStaticActor*>& items = BattleActorList::Items();
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    CStaticActor::OnRemove();
}

RHXu32 CBattleStaticActor::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                                      RHXu32& remaining2)
{
    const RHXu32 left = CStaticActor::PackUpdate(connection, mask, mask2, stream, remaining2);
    if (stream->WriteFlag((mask & kSideMask) != 0))
        stream->WriteInt(m_side, kSideBits);
    return left;
}

void CBattleStaticActor::UnpackUpdate(CNetConn*, CPacketStream* stream)
{
    const bool staticPart = ReadStaticPart(stream);
    const bool hasSide = stream->ReadFlag();
    const RHXu32 side = hasSide ? stream->ReadInt(kSideBits) : 0;
    if (!staticPart || stream->GetError())
    {
        SetLastNetError("%s", "Invalid battle actor update.");
        return;
    }
    ApplyStaticPart();
    if (hasSide)
        SetSide(side);
}
