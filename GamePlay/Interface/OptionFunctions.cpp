// The options window's script functions. Choices that only the client reads are $Config::
// variables ("1" or "0"), saved with the rest of Config/Game.cfg at exit; the social switches are
// requests to the map server, whose answer changes the player's option word; the status display
// flags live on the local player. Without a local player the player functions do nothing and the
// queries answer false.
#include "GamePlay/Interface/OptionFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/GameSettingsControls.h"
#include "Input/InputState.h"
#include "Input/StrToBool.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"

namespace
{
// A change of the shadow detail smaller than this is no change.
constexpr RHXf32 kShadowDetailEpsilon = 0.001f;

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

bool Argument(const char** argv)
{
    return StrToBool(argv[1]);
}

// The switch requests carry 0 for an allowed switch (a true argument) and 1 for a forbidden one.
RHXi32 SwitchValue(const char** argv)
{
    return Argument(argv) ? 0 : 1;
}

// ---- $Config:: toggles ----

// One toggle: the function name, its usage text and the variable it stores.
struct ConfigToggle
{
    const char* name;
    const char* usage;
    const char* variable;
};

constexpr ConfigToggle kConfigToggles[] = {
    {"SetUseDesktopGamma", "setusedesktopgamma(boolean)", "$Config::OpenGL::UseDesktopGamma"},
    {"ShowOtherName", "ShowOtherName(boolean)", "$Config::ShowOtherName"},
    {"ShowFactionName", " ShowFactionName(boolean)", "$Config::ShowFactionName"},
    {"ShowNPCName", "ShowNPCName(boolean)", "$Config::ShowNPCName"},
    {"ShowSelfName", "ShowSelfName(boolean)", "$Config::ShowSelfName"},
    {"ChatFriendLineP", "ChatFriendLineP(boolean)", "$Config::ChatFriendLine"},
    {"ChatFactionLineP", "ChatFactionLineP(boolean)", "$Config::ChatFactionLine"},
    {"ChatGetItemP", "ChatGetItemP(boolean)", "$Config::ChatGetItem"},
    {"ChatTaskProcessP", "ChatTaskProcessP(boolean)", "$Config::ChatTaskProcess"},
    {"ForbidBeFaction", "ForbidBeFaction(boolean)", "$Config::ForbidBeFaction"},
    {"DisplayStatusNum", "DisplayStatusNum(boolean)", "$Config::DisplayStatusNum"},
    {"DisplayTeamStatusNum", "DisplayTeamStatusNum(boolean)", "$Config::DisplayTeamStatusNum"},
    {"OpenFightLog", "OpenFightLog(boolean)", "$Config::OpenFightLog"},
    {"WarnBeInAttackState", "WarnBeInAttackState(boolean)", "$Config::WarnBeInAttackState"},
    {"DisplayEffectInfo", "DisplayEffectInfo(boolean)", "$Config::DisplayEffectInfo"},
    {"WarnContinuDamage", "WarnContinuDamage(boolean)", "$Config::WarnContinuDamage"},
    {"DisplayPKInfo", "DisplayPKInfo(boolean)", "$Config::DisplayPKInfo"},
    {"WarnLowHp", "WarnLowHp(boolean)", "$Config::WarnLowHp"},
    {"DisplayCreditInfo", "DisplayCreditInfo(boolean)", "$Config::DisplayCreditInfo"},
    {"DisplayHonourInfo", "DisplayHonourInfo(boolean)", "$Config::DisplayHonourInfo"},
    {"DisplayTitleInfo", "DisplayTitleInfo(boolean)", "$Config::DisplayTitleInfo"},
};

template <std::size_t Index>
void SetConfigToggle(CObjectBase*, RHXi32, const char** argv)
{
    Con::setBoolVariable(kConfigToggles[Index].variable, Argument(argv));
}

template <std::size_t... Index>
void RegisterConfigToggles(std::index_sequence<Index...>)
{
    (Con::addVoidFunction(kConfigToggles[Index].name, SetConfigToggle<Index>, kConfigToggles[Index].usage, 2, 2), ...);
}

void SetLowHpP(CObjectBase*, RHXi32, const char** argv)
{
    Con::setFloatVariable("$Config::SetLowHpP", static_cast<RHXf32>(std::atof(argv[1])));
}

// ---- Status display flags of the local player ----

template <RHXu8 Player::* Flag>
void SetDisplayFlag(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->*Flag = Argument(argv) ? 1 : 0;
}

template <RHXu8 Player::* Flag>
bool IsDisplayFlag(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->*Flag != 0;
}

// ---- Social switches ----

void ForbidBulidTeam(CObjectBase*, RHXi32, const char** argv)
{
    if (LocalPlayer())
        SendTeamSwitch(SwitchValue(argv) != 0);
}

void ForbidBeFriend(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->SetFriendSwitch(SwitchValue(argv));
}

template <bool (Player::*Switch)() const>
bool IsSwitchSet(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && (player->*Switch)();
}

// ---- Shadows, mouse and keyboard ----

void SetShadowDetailLevel(CObjectBase*, RHXi32, const char** argv)
{
    RHXf32 level = static_cast<RHXf32>(std::atof(argv[1]));
    level = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
    const bool shadowsOn = Con::getBoolVariable("$Config::IsShadows", false);
    if (IShadowDetailControl* shadows = IShadowDetailControl::Instance())
    {
        if (std::fabs(shadows->GetGlobalShadowDetail() - level) < kShadowDetailEpsilon &&
            shadows->AreShadowsOn() == shadowsOn)
            return;
        shadows->SetGlobalShadowDetailLevel(shadowsOn ? level : 0.0f);
    }
    Con::setFloatVariable("$Config::Shadows", level);
}

void LockMouse(CObjectBase*, RHXi32, const char** argv)
{
    SetMouseLocked(Argument(argv));
}

bool CapsLockState(CObjectBase*, RHXi32, const char**)
{
    return Platform::GetDisplay().GetCapsLockState();
}

void SetCapsLockState(CObjectBase*, RHXi32, const char**)
{
    Platform::CDisplay& display = Platform::GetDisplay();
    display.SetCapsLockState(!display.GetCapsLockState());
}
} // namespace

void RegisterOptionFunctions()
{
    RegisterConfigToggles(std::make_index_sequence<std::size(kConfigToggles)>());
    Con::addVoidFunction("SetLowHpP", SetLowHpP, "SetLowHpP(float)", 2, 2);

    Con::addVoidFunction("DisplayAllStatus", SetDisplayFlag<&Player::m_statusDisplayAll>,
                         "DisplayAllStatus(boolean)", 2, 2);
    Con::addVoidFunction("DisplayHelpfullStatus", SetDisplayFlag<&Player::m_statusDisplayHelpful>,
                         "DisplayHelpfullStatus(boolean)", 2, 2);
    Con::addVoidFunction("DisplayHarmfullStatus", SetDisplayFlag<&Player::m_statusDisplayHarmful>,
                         "DisplayHarmfullStatus(boolean)", 2, 2);
    Con::addBoolFunction("IsDisplayAllStatus", IsDisplayFlag<&Player::m_statusDisplayAll>, "IsDisplayAllStatus()",
                         1, 1);
    Con::addBoolFunction("IsDisplayHelpfullStatus", IsDisplayFlag<&Player::m_statusDisplayHelpful>,
                         "IsDisplayHelpfullStatus()", 1, 1);
    Con::addBoolFunction("IsDisplayHarmfullStatus", IsDisplayFlag<&Player::m_statusDisplayHarmful>,
                         "IsDisplayHarmfullStatus()", 1, 1);

    // ForbidTrade is registered with the trade window's functions.
    Con::addVoidFunction("ForbidBulidTeam", ForbidBulidTeam, "ForbidBulidTeam(boolean)", 2, 2);
    Con::addVoidFunction("ForbidBeFriend", ForbidBeFriend, "ForbidBeFriend(boolean)", 2, 2);
    Con::addBoolFunction("IsForbidTrade", IsSwitchSet<&Player::GetTradeSwitch>, "IsForbidTrade()", 1, 1);
    Con::addBoolFunction("IsForbidBulidTeam", IsSwitchSet<&Player::GetTeamSwitch>, "IsForbidBulidTeam()", 1, 1);
    Con::addBoolFunction("IsForbidBeFriend", IsSwitchSet<&Player::GetFriendSwitch>, "IsForbidBeFriend()", 1, 1);

    Con::addVoidFunction("setShadowDetailLevel", SetShadowDetailLevel, "setShadowDetailLevel(val 0...1);", 2, 2);
    // The usage text shows no argument, but the function takes one.
    Con::addVoidFunction("LockMouse", LockMouse, "LockMouse()", 2, 2);
    Con::addBoolFunction("CapsLockState", CapsLockState, "CapsLockState()", 1, 1);
    Con::addVoidFunction("SetCapsLockState", SetCapsLockState, "SetCapsLockState()", 1, 1);
}
