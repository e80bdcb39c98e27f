// SpellCast: the skill a game object is casting, as the server reports it in the object's ghost
// update, turned into the cast bar, addons, sounds, missiles and hit marks.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/TargetRef.h"

class CNetConn;
class CPacketStream;

// The client never decides a cast; it mirrors the server's state (0 idle, 1 preparing, 2
// released, 3 channelling). The cast bar script functions ("InitSpellTimeProgress",
// "UISetTimeProgress", "ClearSpellTimeProgress") run only for the object this client controls;
// every object gets the addons and sounds. Main thread only.
//
// The cast part of a ghost update: a flag (clear: nothing follows), the spell id (16 bits), the
// caster and target references (TargetRef), the cast and channel time left (20-bit milliseconds
// each), the state (2 bits) and the launched flag.
class SpellCast
{
  public:
    // The step of one game tick, in seconds.
    static constexpr RHXf32 kTickSeconds = 0.03125f;
    // Preparation runs at three quarters of the elapsed time (0.0234375 s per tick).
    static constexpr RHXf32 kCastRate = 3.0f * 0.25f;
    // The cast bar is shown only for preparations longer than this (seconds).
    static constexpr RHXf32 kCastBarThreshold = 0.3f;
    // An addon time of 0 attaches the addon for this long (seconds).
    static constexpr RHXf32 kDefaultAddonSeconds = 1.5f;
    static constexpr RHXi32 kIdBits = 16;
    static constexpr RHXi32 kTimeBits = 20;
    static constexpr RHXi32 kStateBits = 2;
    // The objects area skills gather (players, monsters, the other interactive objects).
    static constexpr RHXu32 kAreaTargetMask = 0x68000;
    // The height of the line shape's box, half above and half below the caster.
    static constexpr RHXf32 kLineHeight = 18.0f;
    static constexpr RHXi32 kGlideId = 1;
    static constexpr RHXi32 kGlideCoolDownLeadMs = 900;

    enum State : RHXi32
    {
        Idle = 0,
        Preparing = 1,
        Released = 2,
        Channelling = 3,
    };
    enum PendingKind : RHXi32
    {
        PendingAddon = 0,
        PendingBeam = 1,
    };
    struct Pending
    {
        RHXi32 kind;
        RHXi32 id;
    };
    // One decoded cast part, before it applies.
    struct Update
    {
        bool present = false;
        RHXu16 spellId = 0;
        TargetRef caster;
        TargetRef target;
        RHXu32 castMs = 0;
        RHXu32 channelMs = 0;
        RHXi32 state = Idle;
        bool launched = false;
    };

    SpellCast() = default;
    SpellCast(const SpellCast&) = delete;
    SpellCast& operator=(const SpellCast&) = delete;

    // Reads the cast part; only its flag when no cast follows.
    static void Read(CNetConn* connection, CPacketStream* stream, Update& out);
    // Runs the update's transitions; an update without a cast changes nothing.
    void Apply(CNetConn* connection, const Update& update);
    // Read then Apply, unless the stream went bad while reading (false then, nothing applied).
    bool Unpack(CNetConn* connection, CPacketStream* stream);

    // Advances preparation (the cast bar) or channelling.
    void Tick(RHXf32 seconds);
    // Copies both references; restart sets the time left to the record's cast time. Then the
    // preparation visuals.
    void BeginCast(const TargetRef& caster, const TargetRef& target, bool restart);
    void StartVisuals();
    // The release visuals: the cast addon off, the link effect, the release addon and sounds.
    void FinishCast();
    // The missile (shapes 1-4) or the hit addon on the target, and the area's hit addons.
    void Launch();
    // Back to idle: the cast bar cleared, glide's cool-down bar, the loop sound stopped and every
    // pending addon and beam taken off.
    void Clear();
    // The caster exists and is alive, and its statuses let it go on.
    bool CanContinue() const;
    void SetState(RHXi32 state) { m_state = state; }

    RHXi32 GetState() const { return m_state; }
    bool IsCasting() const { return m_state != Idle; }
    const SpellData& GetSpell() const { return m_spell; }
    void SetSpell(const SpellData& spell) { m_spell = spell; }
    const TargetRef& GetCaster() const { return m_caster; }
    const TargetRef& GetTarget() const { return m_target; }
    RHXf32 GetCastRemaining() const { return m_castRemaining; }
    RHXf32 GetChannelRemaining() const { return m_channelRemaining; }
    bool IsLaunched() const { return m_launched; }
    bool IsLocalCaster() const { return m_localCaster; }
    void SetLocalCaster(bool local) { m_localCaster = local; }
    const std::vector<Pending>& GetPending() const { return m_pending; }

  private:
    // Attaches the addon to the object for its time (kDefaultAddonSeconds for 0).
    static void AttachFor(CGameObject* object, RHXi32 addon, RHXi32 timeMs);
    void FaceTarget() const;
    // The area's hit addons (shapes 2-4).
    void MarkAreaTargets();

    SpellData m_spell;
    TargetRef m_caster;
    TargetRef m_target;
    bool m_launched = false;
    bool m_localCaster = false;
    RHXu32 m_soundChannel = 0;
    RHXf32 m_castRemaining = 0.0f;
    RHXf32 m_channelRemaining = 0.0f;
    RHXi32 m_state = Idle;
    std::vector<Pending> m_pending;
};
