// The area actions and the host they act through.
#include "GamePlay/GameObjects/AreaTriggerActions.h"

#include <cstdio>

#include "GamePlay/GameObjects/AreaTriggerTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/ChatSocket.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIPlayControl.h"
#include "UI/Menus/HelpButtonBar.h"

namespace
{
IAreaActionHost gDefaultHost;
IAreaActionHost* gHost = nullptr;
AreaMusicSwitch gSwitchMusic = nullptr;
AreaMissionName gMissionName = nullptr;

template <class Kind> AreaActionKind KindOf(RHXu32 bit)
{
    return {bit, [](const AreaTriggerRecord* record) -> std::unique_ptr<CTriggerForAreaAction> {
                return std::make_unique<Kind>(record);
            }};
}
} // namespace

// ---- The host ----

void IAreaActionHost::SetMapName(const char* title)
{
    Con::callFunction(2, "SetMapName", title);
}

void IAreaActionHost::SwitchBackgroundMusic(const char* name)
{
    if (gSwitchMusic)
        gSwitchMusic(name);
}

const char* IAreaActionHost::CurrentMissionMusic()
{
    return gMissionName ? gMissionName() : "";
}

void IAreaActionHost::PostUpperScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode)
{
    if (IPlayControl* play = IPlayControl::Instance())
        play->PostUpperScreenMessage(text, colourCode, mode);
}

void IAreaActionHost::PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode)
{
    if (IPlayControl* play = IPlayControl::Instance())
        play->PostMiddleScreenMessage(text, colourCode, mode);
}

void IAreaActionHost::SetMapChannel(RHXi32 channel)
{
    ChatSocketInstance.Protocol().SetMapChannel(channel);
}

void IAreaActionHost::EvaluateScript(const char* text)
{
    Con::evaluate(text, false, nullptr);
}

void IAreaActionHost::ShowHelpButton(RHXi32 topicId, const char* text)
{
    HelpButtonBar::Instance().ShowHelpButton(topicId, text);
}

void SetAreaActionHost(IAreaActionHost* host)
{
    gHost = host;
}

IAreaActionHost& GetAreaActionHost()
{
    return gHost ? *gHost : gDefaultHost;
}

void SetAreaMusicCalls(AreaMusicSwitch switchMusic, AreaMissionName missionName)
{
    gSwitchMusic = switchMusic;
    gMissionName = missionName;
}

// ---- Area texts and scripts ----

RHXi32 AreaTipColour(RHXu32 areaFlags)
{
    if (areaFlags & 0x00C)
        return 1;
    if (areaFlags & 0x070)
        return 2;
    return 0;
}

std::string ExpandAreaScript(const char* text, RHXi32 playerId)
{
    // Lower case for the ASCII letters only: the trail byte of a double-byte character may be an
    // ASCII capital and must stay as it is.
    std::string script = text ? text : "";
    for (std::size_t i = 0; i < script.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(script[i]);
        if (c >= 0x81 && c <= 0xFE)
        {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            script[i] = static_cast<char>(c - 'A' + 'a');
    }
    char id[16];
    std::snprintf(id, sizeof id, "%d", static_cast<int>(playerId));
    static constexpr const char kPlaceholder[] = "%player";
    constexpr std::size_t kPlaceholderLength = sizeof kPlaceholder - 1;
    // Searched again from the start after each replacement; the id holds no placeholder, so this
    // ends.
    for (std::size_t at = script.find(kPlaceholder); at != std::string::npos; at = script.find(kPlaceholder))
        script.replace(at, kPlaceholderLength, id);
    script += ';';
    return script;
}

void ExecAreaScript(const char* text, CRenderableObject* object, const AreaTriggerRecord*)
{
    if (!text || !*text)
        return;
    Player* player = dynamic_cast<Player*>(object);
    if (!player)
    {
        Con::error("exec script for AreaTrigger: player object is invalid!");
        return;
    }
    const std::string script = ExpandAreaScript(text, player->GetId());
    GetAreaActionHost().EvaluateScript(script.c_str());
}

// ---- The kinds ----

void CTriggerForAreaActionMiniMap::OnEnterArea(Player&)
{
    GetAreaActionHost().SetMapName(m_record->displayName);
}

void CTriggerForAreaActionMiniMap::OnLeaveArea(Player&)
{
    GetAreaActionHost().SetMapName("Unknown Area");
}

void CTriggerForAreaActionBkMusic::OnEnterArea(Player&)
{
    GetAreaActionHost().SwitchBackgroundMusic(m_record->musicName);
}

void CTriggerForAreaActionBkMusic::OnLeaveArea(Player&)
{
    IAreaActionHost& host = GetAreaActionHost();
    host.SwitchBackgroundMusic(host.CurrentMissionMusic());
}

void CTriggerForAreaActionAreatip::OnEnterArea(Player&)
{
    IAreaActionHost& host = GetAreaActionHost();
    const RHXi32 colour = AreaTipColour(m_record->areaFlags);
    if (m_record->enterTip[0] != '\0')
        host.PostUpperScreenMessage(m_record->enterTip, colour, 0);
    if (m_record->enterNotice[0] != '\0')
        host.PostMiddleScreenMessage(m_record->enterNotice, 1, 0);
}

void CTriggerForAreaActionAreatip::OnLeaveArea(Player&)
{
    if (m_record->leaveTip[0] != '\0')
        GetAreaActionHost().PostUpperScreenMessage(m_record->leaveTip, AreaTipColour(m_record->areaFlags), 0);
}

void CTriggerForAreaActionExecSptC::OnEnterArea(Player& player)
{
    ExecAreaScript(m_record->enterScript, &player, m_record);
}

void CTriggerForAreaActionExecSptC::OnLeaveArea(Player& player)
{
    ExecAreaScript(m_record->leaveScript, &player, m_record);
}

void CTriggerForAreaActionChat::OnEnterArea(Player&)
{
    GetAreaActionHost().SetMapChannel(static_cast<RHXi32>(m_record->chatAreaId));
}

void CTriggerForAreaActionChat::OnLeaveArea(Player&)
{
    GetAreaActionHost().SetMapChannel(0);
}

const std::vector<AreaActionKind>& AreaActionKinds()
{
    static const std::vector<AreaActionKind> kinds = {
        KindOf<CTriggerForAreaActionMiniMap>(0x020),  KindOf<CTriggerForAreaActionBkMusic>(0x040),
        KindOf<CTriggerForAreaActionWorldmap>(0x010), KindOf<CTriggerForAreaActionAreatip>(0x080),
        KindOf<CTriggerForAreaActionSyshelp>(0x100),  KindOf<CTriggerForAreaActionExecSptC>(0x200),
        KindOf<CTriggerForAreaActionChat>(0x800),     KindOf<CTriggerForAreaActionAllowPk>(0x002),
    };
    return kinds;
}
