// PlayerBaseProEvent: the local player's base properties that change outside combat (state flags,
// ammunition slots, money, experience, rank, honour, reputation, titles, bonus times, points and
// bags), with the messages that tell the player what changed.
#pragma once

#include "Common/Types.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetworkEvent.h"

class CPacketStream;

// Server to client. Wire form: update flag (nothing more when clear); silent flag; then ten
// groups, each behind its own presence flag: state flags (16), usable ammunition slots (5), money
// (32), experience (64, least significant bit first), military rank (16, low 8 bits kept) with
// honour (32) and reputation (32), 19 titles (32 each), the two bonus durations (32 each), point
// currency (32), bag flags (32, low 8 bits kept).
// The whole event is read into a scratch record and checked against the packet first: a cut
// event changes nothing. The refusing setters (money, points, rank) keep the stored value, and
// every difference shown is taken from the stored values, so a refused value shows nothing.
class PlayerBaseProEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(PlayerBaseProEvent);

  public:
    static constexpr RHXi32 kAmmoSlotBits = 5;
    // The help topic raised when the experience reaches the next level.
    static constexpr RHXi32 kLevelUpHelpTopic = 12;
    static constexpr const char* kMoneySound = "GUI_0015";

    // What the event carries, as read.
    struct Fields
    {
        bool silent = false;
        bool hasState = false;
        RHXu16 stateFlags = 0;
        bool hasAmmoSlots = false;
        RHXu8 ammoSlots = 0;
        bool hasMoney = false;
        RHXi32 money = 0;
        bool hasExperience = false;
        RHXi64 experience = 0;
        bool hasRank = false;
        RHXu8 rank = 0;
        RHXi32 honour = 0;
        RHXi32 reputation = 0;
        bool hasTitles = false;
        RHXi32 titles[Player::kTitleSlotCount] = {};
        bool hasBonusTimes = false;
        RHXu32 bonusSeconds[2] = {};
        bool hasPoints = false;
        RHXi32 points = 0;
        bool hasBags = false;
        RHXu8 bagFlags = 0;
    };

    // Reads the event after the update flag.
    static void Read(CPacketStream& stream, Fields& fields);

    void Unpack(CNetConn* connection, CPacketStream* stream) override;

    bool Silent = false;

  private:
    static void ApplyState(CNetConn* connection, Player& player, RHXu16 flags);
    static void ApplyMoney(Player& player, RHXi32 money, bool silent);
    static void ApplyExperience(Player& player, RHXi64 experience, bool silent);
    static void ApplyRank(Player& player, const Fields& fields);
    static void ApplyPoints(Player& player, RHXi32 points, bool silent);
};
