// The mission area: fields, the current area, the ghost update and the two script methods.
#include "GamePlay/GameObjects/MissionArea.h"

#include <bit>
#include <cstdio>

#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"
#include "Script/Runtime/Interpreter.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CMissionArea> CMissionArea::sClassRecord("CMissionArea", kClassIdGroupObject, kClassGroupDefault,
                                                kEventDirectionAny);

namespace
{
CRectI DefaultArea()
{
    CRectI r;
    r.Set(CMissionArea::kDefaultArea[0], CMissionArea::kDefaultArea[1], CMissionArea::kDefaultArea[2],
          CMissionArea::kDefaultArea[3]);
    return r;
}

const char* GetAreaMethod(CObjectBase* object, RHXi32, const char**)
{
    auto* self = static_cast<CMissionArea*>(object);
    const CRectI& a = self->GetArea();
    char* text = Con::returnBuffer(48);
    std::snprintf(text, 48, "%d %d %d %d", a.point.x, a.point.y, a.extent.x, a.extent.y);
    return text;
}

void SetAreaMethod(CObjectBase* object, RHXi32, const char** argv)
{
    auto* self = static_cast<CMissionArea*>(object);
    if (self->IsGhostObject())
    {
        Con::error("CMissionArea::cSetArea - cannot alter client object!");
        return;
    }
    CRectI area;
    area.Set(Con::readInt(argv[2]), Con::readInt(argv[3]), Con::readInt(argv[4]), Con::readInt(argv[5]));
    self->SetAreaRect(area);
}

constexpr const char* kClass = "CMissionArea";
CConsoleFunctionDecl gGetAreaDecl(kClass, "getArea", GetAreaMethod, "missionArea.getArea();", 2, 2);
CConsoleFunctionDecl gSetAreaDecl(kClass, "setArea", SetAreaMethod, "missionArea.setArea(x, y, w, h);", 6, 6);

RHXi32 ReadI32(CPacketStream* s)
{
    return static_cast<RHXi32>(s->ReadInt(32));
}
} // namespace

CRectI CMissionArea::CurrentArea = DefaultArea();

CMissionArea::CMissionArea() : m_area(DefaultArea())
{
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
}

void CMissionArea::InitPersistFields()
{
    CNetObject::InitPersistFields();
    CClassBase::AddField("area", TypeRectI, OBJECT_FIELD_OFFSET(CMissionArea, m_area));
    CClassBase::AddField("flightCeiling", TypeF32, OBJECT_FIELD_OFFSET(CMissionArea, m_flightCeiling));
    CClassBase::AddField("flightCeilingRange", TypeF32, OBJECT_FIELD_OFFSET(CMissionArea, m_flightCeilingRange));
}

CMissionArea* CMissionArea::FindInstance()
{
    CSetBase* set = GetRootSet(RootSet::GhostAlwaysSet);
    if (!set)
        return nullptr;
    for (CObjectBase* member : *set)
        if (auto* area = dynamic_cast<CMissionArea*>(member))
            return area;
    return nullptr;
}

bool CMissionArea::OnAdd()
{
    if (!IsGhostObject() && FindInstance())
    {
        Con::error("CMissionArea::OnAdd - CMissionArea already instantiated!");
        return false;
    }
    if (!CNetObject::OnAdd())
        return false;
    SetAreaRect(m_area);
    return true;
}

void CMissionArea::SetAreaRect(const CRectI& area)
{
    CurrentArea = area;
    m_area = area;
    if (!IsGhostObject())
        SetMaskBits(kAreaMask);
}

RHXu32 CMissionArea::PackUpdate(CNetConn*, RHXu32 mask, RHXu32, CPacketStream* s, RHXu32& remaining2)
{
    remaining2 = 0;
    if (s->WriteFlag((mask & kAreaMask) != 0))
    {
        for (RHXi32 v : {m_area.point.x, m_area.point.y, m_area.extent.x, m_area.extent.y})
            s->WriteInt(static_cast<RHXu32>(v), 32);
        s->WriteInt(std::bit_cast<RHXu32>(m_flightCeiling), 32);
        s->WriteInt(std::bit_cast<RHXu32>(m_flightCeilingRange), 32);
    }
    return 0;
}

void CMissionArea::UnpackUpdate(CNetConn*, CPacketStream* s)
{
    if (!s->ReadFlag())
        return;
    CRectI area;
    const RHXi32 x = ReadI32(s), y = ReadI32(s), w = ReadI32(s), h = ReadI32(s);
    area.Set(x, y, w, h);
    const RHXf32 ceiling = std::bit_cast<RHXf32>(s->ReadInt(32));
    const RHXf32 range = std::bit_cast<RHXf32>(s->ReadInt(32));
    if (s->GetError())
        return;
    m_area = area;
    m_flightCeiling = ceiling;
    m_flightCeilingRange = range;
}
