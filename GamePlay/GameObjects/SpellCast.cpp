// SpellCast: the cast part of the ghost updates and its presentation.
#include "GamePlay/GameObjects/SpellCast.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/SpellCastHost.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"

namespace
{
CSpellCastHost gNoHost;
CSpellCastHost* gHost = &gNoHost;

void Call(const char* function)
{
    const char* argv[] = {function};
    Con::executeGlobal(1, argv);
}
void Call(const char* function, const char* a)
{
    const char* argv[] = {function, a};
    Con::executeGlobal(2, argv);
}
void Call(const char* function, const char* a, const char* b)
{
    const char* argv[] = {function, a, b};
    Con::executeGlobal(3, argv);
}

bool HasText(const char* text)
{
    return text && *text;
}
} // namespace

void SetSpellCastHost(CSpellCastHost* host)
{
    gHost = host ? host : &gNoHost;
}

CSpellCastHost& GetSpellCastHost()
{
    return *gHost;
}

void SpellCast::Read(CNetConn* connection, CPacketStream* stream, Update& out)
{
    out = Update{};
    out.present = stream->ReadFlag();
    if (!out.present)
        return;
    out.spellId = static_cast<RHXu16>(stream->ReadInt(kIdBits));
    out.caster.Unpack(connection, stream);
    out.target.Unpack(connection, stream);
    out.castMs = stream->ReadInt(kTimeBits);
    out.channelMs = stream->ReadInt(kTimeBits);
    out.state = static_cast<RHXi32>(stream->ReadInt(kStateBits));
    out.launched = stream->ReadFlag();
}

bool SpellCast::Unpack(CNetConn* connection, CPacketStream* stream)
{
    Update update;
    Read(connection, stream, update);
    if (stream->GetError())
        return false;
    Apply(connection, update);
    return true;
}

void SpellCast::Apply(CNetConn* connection, const Update& update)
{
    if (!update.present)
        return;
    if (update.spellId != m_spell.Id)
        if (PSpellData record = g_SpellData.Find(update.spellId))
            m_spell = *record;
    m_caster = update.caster;
    m_target = update.target;
    const RHXi32 oldState = m_state;
    m_castRemaining = static_cast<RHXf32>(update.castMs) * 0.001f;
    m_channelRemaining = static_cast<RHXf32>(update.channelMs) * 0.001f;
    m_state = update.state;
    m_launched = update.launched;
    CGameObject* caster = m_caster.GetObject();
    if (!caster)
        return;
    const auto* game = dynamic_cast<CGameConn*>(connection);
    m_localCaster = game && game->GetControlObject() == caster;
    switch (m_state)
    {
    case Idle:
        if (oldState != Idle)
        {
            if (g_ClientGameplayState)
                g_ClientGameplayState->EndOperation();
            Clear();
        }
        break;
    case Preparing:
        if (oldState == Preparing)
            break;
        if (m_localCaster)
            if (PSpellData record = g_SpellData.Find(m_spell.Id))
                m_spell = *record;
        BeginCast(update.caster, update.target, true);
        break;
    case Released:
        if (oldState == Idle)
        {
            BeginCast(update.caster, update.target, true);
            FinishCast();
        }
        else if (oldState == Preparing || oldState == Channelling)
            FinishCast();
        // The server's flag of this update decides: the preparation visuals of an instant skill
        // (0 -> 2) clear the flag, and its first update would otherwise never launch.
        m_launched = update.launched;
        if (m_launched)
            Launch();
        break;
    default: break;
    }
}

void SpellCast::BeginCast(const TargetRef& caster, const TargetRef& target, bool restart)
{
    m_caster = caster;
    m_target = target;
    if (restart)
        m_castRemaining = static_cast<RHXf32>(m_spell.CastTime) * 0.001f;
    StartVisuals();
}

void SpellCast::AttachFor(CGameObject* object, RHXi32 addon, RHXi32 timeMs)
{
    if (!object || addon == 0)
        return;
    const RHXf32 seconds = timeMs == 0 ? kDefaultAddonSeconds : static_cast<RHXf32>(timeMs) * 0.001f;
    object->AttachAddon(static_cast<RHXu32>(addon), 0, 0.0f, seconds, false, false);
}

void SpellCast::FaceTarget() const
{
    if (m_spell.Range != 0 && g_ControllingBot)
        g_ControllingBot->SetFacePoint(m_target.GetPosition());
}

void SpellCast::StartVisuals()
{
    CGameObject* caster = m_caster.GetObject();
    if (m_localCaster)
    {
        if (m_castRemaining > kCastBarThreshold)
            Call("InitSpellTimeProgress", m_spell.Name);
        FaceTarget();
    }
    if (m_spell.CastAddon != 0 && caster)
    {
        AttachFor(caster, m_spell.CastAddon, m_spell.CastAddonTime);
        m_pending.push_back({PendingAddon, m_spell.CastAddon});
    }
    m_soundChannel = 0;
    if (HasText(m_spell.CastSound))
        gHost->PlaySound(m_spell.CastSound, m_caster.GetPosition());
    m_launched = false;
}

void SpellCast::FinishCast()
{
    CGameObject* caster = m_caster.GetObject();
    if (m_spell.CastAddon != 0 && caster)
        caster->DetachAddon(static_cast<RHXu32>(m_spell.CastAddon));
    MissileData block;
    std::copy(m_spell.MissileBlock.begin(), m_spell.MissileBlock.end(), block.bytes);
    const std::string text = block.GetBodyName();
    if (!text.empty() && dynamic_cast<Player*>(caster))
    {
        const long number = std::strtol(text.c_str(), nullptr, 10);
        if (number > 9 && number <= 0x7fffffff)
        {
            const CPoint3F point = m_target.GetPosition();
            CGameObject* target = m_target.GetObject();
            gHost->PlayLinkEffects(static_cast<RHXi32>(number), caster, target, target ? nullptr : &point);
        }
    }
    if (HasText(m_spell.CastSound) && m_soundChannel != 0)
    {
        gHost->StopSound(m_soundChannel);
        m_soundChannel = 0;
    }
    if (m_localCaster)
    {
        FaceTarget();
        Call("ClearSpellTimeProgress");
    }
    if (m_spell.ReleaseAddon != 0 && caster)
    {
        AttachFor(caster, m_spell.ReleaseAddon, m_spell.ReleaseAddonTime);
        m_pending.push_back({PendingAddon, m_spell.ReleaseAddon});
    }
    if (HasText(m_spell.ReleaseSound))
        gHost->PlaySound(m_spell.ReleaseSound, m_caster.GetPosition());
    // A loop still playing from an earlier release is stopped, not lost.
    if (m_soundChannel != 0)
        gHost->StopSound(m_soundChannel);
    m_soundChannel = 0;
    if (HasText(m_spell.LoopSound))
        m_soundChannel = gHost->PlaySound(m_spell.LoopSound, m_caster.GetPosition());
}

void SpellCast::Launch()
{
    if (m_spell.AreaShape >= 1 && m_spell.AreaShape <= 4)
    {
        auto data = std::make_shared<MissileData>();
        std::copy(m_spell.MissileBlock.begin(), m_spell.MissileBlock.end(), data->bytes);
        data->Write<RHXi32>(MissileData::kAddonIdOffset, m_spell.HitAddon);
        data->Write<RHXi32>(MissileData::kAddonDurationOffset, m_spell.HitAddonTime);
        gHost->LaunchMissile(data, m_caster.ToEndpoint(), m_target.ToEndpoint());
    }
    else if (m_spell.HitAddon != 0)
        AttachFor(m_target.GetObject(), m_spell.HitAddon, m_spell.HitAddonTime);
    if (m_spell.HitAddon != 0 && m_spell.AreaShape >= 2 && m_spell.AreaShape <= 4)
        MarkAreaTargets();
}

void SpellCast::MarkAreaTargets()
{
    CGameObject* caster = m_caster.GetObject();
    CObjectDB::ResultList found;
    switch (m_spell.AreaShape)
    {
    case 4:
        gClientObjectDB.FindObjectsInRadius(nullptr, found, m_target.GetPosition(), m_spell.AreaRadius,
                                            kAreaTargetMask);
        break;
    case 3:
        gClientObjectDB.FindObjectsInOrientedBox(nullptr, found, m_caster.GetTransform(),
                                                 static_cast<RHXf32>(m_spell.Range), m_spell.LineWidth, kLineHeight,
                                                 kAreaTargetMask);
        break;
    case 2:
    {
        if (!dynamic_cast<Player*>(caster))
            return;
        const CMatrixF transform = m_caster.GetTransform();
        const CPoint3F origin = transform.GetColumn(3);
        const CPoint3F forward = transform.GetColumn(1);
        const RHXf32 limit = std::cos(m_spell.ConeAngle * 0.0055555557f * 3.14f);
        CObjectDB::ResultList around;
        gClientObjectDB.FindObjectsInRadius(nullptr, around, origin, m_spell.AreaRadius, kAreaTargetMask);
        for (const auto& object : around)
        {
            if (!object)
                continue;
            CPoint3F direction = object->GetWorldPosition() - origin;
            direction.z = 0.0f;
            direction.Normalize();
            if (limit < CPoint3F::Dot(forward, direction))
                found.push_back(object);
        }
        break;
    }
    default: return;
    }
    RHXi32 count = 0;
    for (const auto& entry : found)
    {
        auto* object = dynamic_cast<CGameObject*>(entry.Get());
        if (!object || !m_spell.CanTarget(caster, object))
            continue;
        if (++count > m_spell.MaxTargets)
            break;
        AttachFor(object, m_spell.HitAddon, m_spell.HitAddonTime);
    }
}

void SpellCast::Tick(RHXf32 seconds)
{
    if (m_state == Preparing)
    {
        if (!CanContinue())
        {
            Clear();
            return;
        }
        m_castRemaining -= seconds * kCastRate;
        if (m_localCaster)
        {
            // A cast without preparation time is complete at once.
            const RHXf32 total = static_cast<RHXf32>(m_spell.CastTime) * 0.001f;
            const RHXf32 progress = total > 0.0f ? 1.0f - m_castRemaining / total : 1.0f;
            char text[32];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(progress));
            Call("UISetTimeProgress", text);
        }
    }
    else if (m_state == Channelling)
    {
        if (CanContinue())
        {
            m_channelRemaining -= seconds;
            if (m_channelRemaining > 0.0f)
                return;
        }
        Clear();
    }
}

bool SpellCast::CanContinue() const
{
    const CGameObject* caster = m_caster.GetObject();
    if (!caster || caster->m_deadState)
        return false;
    if (m_spell.Id == kGlideId)
        return true;
    const RHXu32 status = caster->GetStatusList().m_flags;
    if ((status & 0x2) == 0)
        return true;
    return (status & m_spell.UsableStates & Player::kUsableStatesMask) != 0;
}

void SpellCast::Clear()
{
    m_launched = false;
    m_state = Idle;
    if (m_localCaster)
    {
        Call("ClearSpellTimeProgress");
        if (m_spell.Id == kGlideId && m_spell.CoolDown != 0)
        {
            char text[32];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(m_spell.CoolDown - kGlideCoolDownLeadMs));
            Call("InitFetchTimeProgress", text, "Glide is cooling down.");
        }
    }
    if (HasText(m_spell.LoopSound) && m_soundChannel != 0)
    {
        gHost->StopSound(m_soundChannel);
        m_soundChannel = 0;
    }
    CGameObject* caster = m_caster.GetObject();
    for (const Pending& pending : m_pending)
    {
        if (pending.kind == PendingAddon)
        {
            if (caster)
                caster->DetachAddon(static_cast<RHXu32>(pending.id));
        }
        else
            gHost->RemoveBeam(pending.id);
    }
    m_pending.clear();
}
