// The area actions: what entering and leaving a named area does (the mini-map title, the
// background music, the area texts, the area scripts and the map chat channel), and the host
// they do it through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Common/Types.h"

struct AreaTriggerRecord;
class CRenderableObject;
class Player;

// What the actions reach outside the game objects. The default host calls the script function
// "SetMapName", the play control's message bands, the chat connection's map channel, the script
// evaluator and the help button bar; the music goes through the calls the start-up registers
// (SetAreaMusicCalls). Tests install their own host.
class IAreaActionHost
{
  public:
    virtual ~IAreaActionHost() = default;
    virtual void SetMapName(const char* title);
    virtual void SwitchBackgroundMusic(const char* name);
    // The name of the mission whose ambient sound the audio manager set up ("" when none).
    virtual const char* CurrentMissionMusic();
    virtual void PostUpperScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode);
    virtual void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode);
    virtual void SetMapChannel(RHXi32 channel);
    virtual void EvaluateScript(const char* text);
    virtual void ShowHelpButton(RHXi32 topicId, const char* text);
};
// Null restores the default host; the host must outlive its registration.
void SetAreaActionHost(IAreaActionHost* host);
IAreaActionHost& GetAreaActionHost();

// The audio layer lies above the game objects: the start-up registers its music switch and the
// current mission's name. Unregistered, the music actions do nothing.
using AreaMusicSwitch = void (*)(const char* name);
using AreaMissionName = const char* (*)();
void SetAreaMusicCalls(AreaMusicSwitch switchMusic, AreaMissionName missionName);

// The colour code of the area texts from the area flags: 1 (yellow) for bits 0x004 or 0x008,
// else 2 (red) for bits 0x010, 0x020 or 0x040, else 0 (green).
RHXi32 AreaTipColour(RHXu32 areaFlags);

// Runs an area script for the player: ASCII letters outside double-byte characters are lower-
// cased, every "%player" becomes the player's object id, ";" is appended and the whole text is
// evaluated. Nothing for an empty text; an object that is not a Player is reported.
void ExecAreaScript(const char* text, CRenderableObject* object, const AreaTriggerRecord* record);
// The text ExecAreaScript evaluates.
std::string ExpandAreaScript(const char* text, RHXi32 playerId);

// The base of the area actions; the base does nothing.
class CTriggerForAreaAction
{
  public:
    explicit CTriggerForAreaAction(const AreaTriggerRecord* record) : m_record(record) {}
    virtual ~CTriggerForAreaAction() = default;
    virtual void OnEnterArea(Player& player) { (void)player; }
    virtual void OnLeaveArea(Player& player) { (void)player; }
    // The kind's name, for tests and the console.
    virtual const char* KindName() const { return "CTriggerForAreaAction"; }

  protected:
    const AreaTriggerRecord* m_record;
};

// "SetMapName" with the area's title on entering and "Unknown Area" on leaving.
class CTriggerForAreaActionMiniMap : public CTriggerForAreaAction
{
  public:
    using CTriggerForAreaAction::CTriggerForAreaAction;
    void OnEnterArea(Player& player) override;
    void OnLeaveArea(Player& player) override;
    const char* KindName() const override { return "CTriggerForAreaActionMiniMap"; }
};

// The area's music on entering; the music named after the current mission on leaving.
class CTriggerForAreaActionBkMusic : public CTriggerForAreaAction
{
  public:
    using CTriggerForAreaAction::CTriggerForAreaAction;
    void OnEnterArea(Player& player) override;
    void OnLeaveArea(Player& player) override;
    const char* KindName() const override { return "CTriggerForAreaActionBkMusic"; }
};

class CTriggerForAreaActionWorldmap : public CTriggerForAreaAction
{
  public:
    using CTriggerForAreaAction::CTriggerForAreaAction;
    const char* KindName() const override { return "CTriggerForAreaActionWorldmap"; }
};

// The enter tip (upper band) and notice (middle band) on entering, the leave tip on leaving.
class CTriggerForAreaActionAreatip : public CTriggerForAreaAction
{
  public:
    using CTriggerForAreaAction::CTriggerForAreaAction;
    void OnEnterArea(Player& player) override;
    void OnLeaveArea(Player& player) override;
    const char* KindName() const override { return "CTriggerForAreaActionAreatip"; }
};

class CTriggerForAreaActionSyshelp : public CTriggerForAreaAction
{
  public:
    using CTriggerForAreaAction::CTriggerForAreaAction;
    const char* KindName() const override { return "CTriggerForAreaActionSyshelp"; }
};

// The enter script on entering, the leave script on leaving.
class CTriggerForAreaActionExecSptC : public CTriggerForAreaAction
{
  public:
    using CTriggerForAreaAction::CTriggerForAreaAction;
    void OnEnterArea(Player& player) override;
    void OnLeaveArea(Player& player) override;
    const char* KindName() const override { return "CTriggerForAreaActionExecSptC"; }
};

// The map chat channel of the area on entering, channel 0 on leaving.
class CTriggerForAreaActionChat : public CTriggerForAreaAction
{
  public:
    using CTriggerForAreaAction::CTriggerForAreaAction;
    void OnEnterArea(Player& player) override;
    void OnLeaveArea(Player& player) override;
    const char* KindName() const override { return "CTriggerForAreaActionChat"; }
};

class CTriggerForAreaActionAllowPk : public CTriggerForAreaAction
{
  public:
    using CTriggerForAreaAction::CTriggerForAreaAction;
    const char* KindName() const override { return "CTriggerForAreaActionAllowPk"; }
};

// The action kinds in the order an area's list is built, each with its action bit. Bits 0x001,
// 0x004, 0x008 and 0x400 make no action on the client.
struct AreaActionKind
{
    RHXu32 bit;
    std::unique_ptr<CTriggerForAreaAction> (*make)(const AreaTriggerRecord* record);
};
const std::vector<AreaActionKind>& AreaActionKinds();
