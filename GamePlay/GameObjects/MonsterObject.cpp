// CMonsterObject: monster set membership, the monster datablock and the monster update part.
#include "GamePlay/GameObjects/MonsterObject.h"

#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"

CClass<CMonsterObject> CMonsterObject::sClassRecord("CMonsterObject", kClassIdGroupObject, kClassGroupDefault,
                                                    kEventDirectionAny);

CMonsterObject::CMonsterObject()
{
    // The monster type bit: queries and the ghost hooks (a deleted monster leaves the selections)
    // know monsters by it.
    SetTypeMaskBits(TypeMasks::MonsterObject);
    CGameConn* connection = GetServerGameConn();
    if (!connection)
        return;
    connection->GetMonsterSet().insert(this);
    m_monsterSetOwner = connection;
}

CMonsterObject::~CMonsterObject()
{
    // The connection that took the monster in, while it lives (even when it is no longer the
    // server's), so its set never keeps a deleted monster.
    if (CGameConn* connection = m_monsterSetOwner.Get())
        connection->GetMonsterSet().erase(this);
}

void CMonsterObject::InitPersistFields()
{
    CGameObject::InitPersistFields();
}

bool CMonsterObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    if (!dynamic_cast<CMonsterObjectData*>(dataBlock))
        return false;
    return CGameObject::OnNewDataBlock(dataBlock);
}

CMonsterObjectData* CMonsterObject::GetMonsterData() const
{
    return dynamic_cast<CMonsterObjectData*>(m_dataBlock);
}

RHXu8 CMonsterObject::GetRank() const
{
    const CMonsterObjectData* data = GetMonsterData();
    return data ? data->m_rank : 0;
}

bool CMonsterObject::CanAttackTarget(const CGameObject*) const
{
    return false;
}

bool CMonsterObject::UnpackKindPart(CPacketStream* stream)
{
    const RHXu8 state = static_cast<RHXu8>(stream->ReadInt(kStateBits));
    const bool dead = stream->ReadFlag();
    const bool lootOwner = stream->ReadFlag();
    const RHXu8 camp = static_cast<RHXu8>(stream->ReadInt(kCampBits));
    if (stream->GetError())
        return true; // the caller reports the cut-short stream
    m_monsterState = state;
    m_deadFlag = dead;
    m_lootOwner = lootOwner;
    m_camp = camp;
    return true;
}
