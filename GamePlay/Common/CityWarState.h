// CityWarState: the legion war over the player's current city: its phase, the city and legion
// names, the countdown messages, and the sides the combat rules ask about.
#pragma once

#include "Common/Types.h"

class CGameObject;
class CPacketStream;

// One object, g_CityWarState, filled by the local player's ghost updates and reset by the city-war
// notice and by map changes. Main thread only. The messages go to the play control's bands and
// are skipped while no play control exists.
class CityWarState
{
  public:
    static constexpr RHXi32 kCityNameSize = 32;
    static constexpr RHXi32 kLegionNameSize = 20;
    static constexpr RHXi32 kAllies = 2;
    static constexpr RHXi32 kChallengers = 3;
    static constexpr RHXi32 kMessageSize = 256;
    static constexpr RHXi32 kPhaseBits = 3;
    static constexpr RHXi32 kSecondsBits = 13;
    // The countdowns' lengths in seconds.
    static constexpr RHXi64 kBattleDelay = 10, kWithdrawDelay = 10, kOccupationDelay = 5;
    // The type flag of objects that stand with the defenders of a city without an owner.
    static constexpr RHXu32 kDefenderType = 0x20000;
    // Phase announcements are posted this many times, so that they fill the middle band.
    static constexpr RHXi32 kAnnounceRepeats = 4;
    static constexpr RHXi32 kRed = 2;

    enum Phase : RHXi32
    {
        NoWar = 0,
        BattleCountdown = 1,
        Battle = 2,
        OccupationStarted = 3,
        OccupationCountdown = 4,
    };

    // The city and the legions on its two sides, as an update names them and the state keeps them.
    struct Sides
    {
        char cityName[kCityNameSize] = {};
        RHXi32 ownerLegionId = 0;
        char ownerLegionName[kLegionNameSize] = {};
        RHXi32 allyLegionId[kAllies] = {};
        char allyLegionName[kAllies][kLegionNameSize] = {};
        RHXi32 challengerLegionId[kChallengers] = {};
        char challengerLegionName[kChallengers][kLegionNameSize] = {};
    };

    // What one ghost update carries, as read.
    struct WarUpdate
    {
        RHXi32 phase = 0;
        RHXi32 remainingSeconds = 0;
        RHXi32 phaseZeroValue = 0;
        bool names = false;
        Sides sides;
        bool withdraw = false;
    };

    // Reads the state's part of a ghost update: phase (3), remaining seconds (13), the 32-bit
    // value when the phase is 0, a names flag with the city name and the owner's, two allies' and
    // three challengers' ids (32) and names, then the withdraw flag. Texts are cut to their
    // fields. False when the read ran past the packet (the stream's error flag is set).
    static bool Read(CPacketStream& stream, WarUpdate& update);
    // Takes a read update, then sets its phase.
    void Apply(const WarUpdate& update);
    // Read, then Apply when the read was whole; a cut update changes nothing.
    bool Unpack(CPacketStream* stream);

    // Nothing when p is the current phase. Otherwise the phase and its countdowns change and
    // phases other than 1 and 2 are announced four times in red in the middle band; a phase
    // outside 0-4 ends the war.
    void SetPhase(RHXi32 p);
    // The per-tick messages: the remaining time in the upper band in phases 2-4, the battle and
    // withdraw countdowns, and the engineers' message once when the occupation is due.
    void Advance();
    // -1 the defenders' side, 1 the challengers', 0 neither.
    RHXi32 GetSide(const CGameObject* object) const;
    // Whether the war decides if a and b are enemies; the decision in hostile. False without
    // both objects and outside phases 2-4.
    bool Decide(const CGameObject* a, const CGameObject* b, bool& hostile) const;

    // The client update's step (g_CityWarState.Advance()).
    static void Tick();
    // The attack checks' question (g_CityWarState.Decide): true when the war decides whether
    // attacker and target are enemies, the decision in hostile (false otherwise).
    static bool CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile);

    RHXu8 warFlag = 0;
    RHXi32 phaseZeroValue = 0;
    RHXi32 phase = 0;
    Sides sides;
    RHXi32 battleStartTime = 0;
    RHXi32 withdrawTime = 0;
    RHXi32 remainingSeconds = 0;
    RHXi32 occupationTime = 0;
    RHXu8 battleCountdownOn = 0;
    RHXu8 withdrawCountdownOn = 0;
    RHXu8 occupationPending = 0;
    char messageText[kMessageSize] = {};

  private:
    bool IsOwnerSide(RHXi32 legion) const;
    bool IsChallenger(RHXi32 legion) const;
};

extern CityWarState g_CityWarState;

// The HUD's city-war seconds counter, which the tick sets from the remaining seconds in phases
// 2-4.
extern RHXi32 CityWarSecondsCounter;
