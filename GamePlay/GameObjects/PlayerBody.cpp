// CPlayerBody and CMonsterBody: the body type bit and the body update part.
#include "GamePlay/GameObjects/PlayerBody.h"

#include "Network/PacketStream.h"

CClass<CPlayerBody> CPlayerBody::sClassRecord("CPlayerBody", kClassIdGroupObject, kClassGroupDefault,
                                              kEventDirectionAny);
CClass<CMonsterBody> CMonsterBody::sClassRecord("CMonsterBody", kClassIdGroupObject, kClassGroupDefault,
                                                kEventDirectionAny);

namespace
{
// The body flag and the owner's id; nothing is kept from a stream cut short.
void ReadBodyPart(CPacketStream* stream, bool& flag, RHXu32& owner)
{
    const bool bodyFlag = stream->ReadFlag();
    const RHXu32 ownerId = stream->ReadInt(32);
    if (stream->GetError())
        return;
    flag = bodyFlag;
    owner = ownerId;
}
} // namespace

CPlayerBody::CPlayerBody()
{
    m_typeMask |= kBodyType;
}

void CPlayerBody::InitPersistFields()
{
    CGameObject::InitPersistFields();
}

bool CPlayerBody::UnpackKindPart(CPacketStream* stream)
{
    ReadBodyPart(stream, m_bodyFlag, m_ownerPlayerId);
    return true;
}

CMonsterBody::CMonsterBody()
{
    m_typeMask |= CPlayerBody::kBodyType;
}

void CMonsterBody::InitPersistFields()
{
    CMonsterObject::InitPersistFields();
}

bool CMonsterBody::UnpackKindPart(CPacketStream* stream)
{
    if (!CMonsterObject::UnpackKindPart(stream))
        return false;
    ReadBodyPart(stream, m_bodyFlag, m_ownerPlayerId);
    return true;
}
