// The registration of the options, key-setting, sound and player information functions: every
// name with its usage text (some differ from the name), its argument counts and its result kind.
#include "GamePlay/Interface/GameplayFunctions.h"

#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "GameplayDoubles.h"
#include "RegistrationTable.h"
#include "Script/Runtime/Namespace.h"

TEST(SettingsFunctionRegistration, everyFunctionHasItsUsageCountsAndResultKind)
{
    GameplayDoubles::StartScriptWorld();
    RegisterGameplayFunctions();
    const FunctionRegistration rows[] = {
        {"SetUseDesktopGamma", "setusedesktopgamma(boolean)", 2, 2, EntryVoidCallback},
        {"ShowOtherName", "ShowOtherName(boolean)", 2, 2, EntryVoidCallback},
        {"ShowFactionName", " ShowFactionName(boolean)", 2, 2, EntryVoidCallback},
        {"ShowNPCName", "ShowNPCName(boolean)", 2, 2, EntryVoidCallback},
        {"ShowSelfName", "ShowSelfName(boolean)", 2, 2, EntryVoidCallback},
        {"ChatFriendLineP", "ChatFriendLineP(boolean)", 2, 2, EntryVoidCallback},
        {"ChatFactionLineP", "ChatFactionLineP(boolean)", 2, 2, EntryVoidCallback},
        {"ChatGetItemP", "ChatGetItemP(boolean)", 2, 2, EntryVoidCallback},
        {"ChatTaskProcessP", "ChatTaskProcessP(boolean)", 2, 2, EntryVoidCallback},
        {"ForbidBeFaction", "ForbidBeFaction(boolean)", 2, 2, EntryVoidCallback},
        {"DisplayStatusNum", "DisplayStatusNum(boolean)", 2, 2, EntryVoidCallback},
        {"DisplayTeamStatusNum", "DisplayTeamStatusNum(boolean)", 2, 2, EntryVoidCallback},
        {"OpenFightLog", "OpenFightLog(boolean)", 2, 2, EntryVoidCallback},
        {"WarnBeInAttackState", "WarnBeInAttackState(boolean)", 2, 2, EntryVoidCallback},
        {"DisplayEffectInfo", "DisplayEffectInfo(boolean)", 2, 2, EntryVoidCallback},
        {"WarnContinuDamage", "WarnContinuDamage(boolean)", 2, 2, EntryVoidCallback},
        {"DisplayPKInfo", "DisplayPKInfo(boolean)", 2, 2, EntryVoidCallback},
        {"WarnLowHp", "WarnLowHp(boolean)", 2, 2, EntryVoidCallback},
        {"DisplayCreditInfo", "DisplayCreditInfo(boolean)", 2, 2, EntryVoidCallback},
        {"DisplayHonourInfo", "DisplayHonourInfo(boolean)", 2, 2, EntryVoidCallback},
        {"DisplayTitleInfo", "DisplayTitleInfo(boolean)", 2, 2, EntryVoidCallback},
        {"SetLowHpP", "SetLowHpP(float)", 2, 2, EntryVoidCallback},
        {"DisplayAllStatus", "DisplayAllStatus(boolean)", 2, 2, EntryVoidCallback},
        {"IsDisplayAllStatus", "IsDisplayAllStatus()", 1, 1, EntryBoolCallback},
        {"DisplayHelpfullStatus", "DisplayHelpfullStatus(boolean)", 2, 2, EntryVoidCallback},
        {"IsDisplayHelpfullStatus", "IsDisplayHelpfullStatus()", 1, 1, EntryBoolCallback},
        {"DisplayHarmfullStatus", "DisplayHarmfullStatus(boolean)", 2, 2, EntryVoidCallback},
        {"IsDisplayHarmfullStatus", "IsDisplayHarmfullStatus()", 1, 1, EntryBoolCallback},
        {"ForbidTrade", "ForbidTrade(boolean)", 2, 2, EntryVoidCallback},
        {"ForbidBulidTeam", "ForbidBulidTeam(boolean)", 2, 2, EntryVoidCallback},
        {"ForbidBeFriend", "ForbidBeFriend(boolean)", 2, 2, EntryVoidCallback},
        {"IsForbidTrade", "IsForbidTrade()", 1, 1, EntryBoolCallback},
        {"IsForbidBulidTeam", "IsForbidBulidTeam()", 1, 1, EntryBoolCallback},
        {"IsForbidBeFriend", "IsForbidBeFriend()", 1, 1, EntryBoolCallback},
        {"setShadowDetailLevel", "setShadowDetailLevel(val 0...1);", 2, 2, EntryVoidCallback},
        {"LockMouse", "LockMouse()", 2, 2, EntryVoidCallback},
        {"CapsLockState", "CapsLockState()", 1, 1, EntryBoolCallback},
        {"SetCapsLockState", "SetCapsLockState()", 1, 1, EntryVoidCallback},
        {"SaveHotKeyFunction", "SaveHotKeyFunction()", 1, 1, EntryIntCallback},
        {"SaveObjectInKeyMap", "SaveObjectInKeyMap()", 1, 1, EntryIntCallback},
        {"SaveKeyMapInObject", "SaveKeyMapInObject()", 1, 1, EntryIntCallback},
        {"RecevoDefaultHotKey", "RecevoDefaultHotKey()", 1, 1, EntryIntCallback},
        {"SetBackgroundAudioVolume", "SetBackgroundAudioVolume(%volume);", 2, 2, EntryVoidCallback},
        {"SetAmbientVolume", "SetAmbientVolume(%volume);", 2, 2, EntryVoidCallback},
        {"GetCurrentChannelsPlaying", "GetCurrentChannelsPlaying()", 1, 1, EntryIntCallback},
        {"PrintfChannelGroupChannelsPlaying", "PrintfChannelGroupChannelsPlaying()", 1, 1, EntryVoidCallback},
        {"GetControlPlayerName", "GetPlayerName()", 1, 1, EntryStringCallback},
        {"GetControlPlayerColorName", "GetPlayerName()", 1, 1, EntryVoidCallback},
        {"GetPlayerTitle", "GetPlayerTitle()", 1, 1, EntryStringCallback},
        {"GetSelectedPlayerName", "GetSelectedPlayerName();", 1, 1, EntryStringCallback},
        {"GetPrestige", "GetPrestige()", 1, 1, EntryIntCallback},
        {"HasEventState", "HasEventState();", 1, 1, EntryBoolCallback},
        {"GetTotalInventoryCount", "GetTotalInventoryCount();", 1, 1, EntryIntCallback},
        {"GetEmptyInventoryCount", "GetEmptyInventoryCount();", 1, 1, EntryIntCallback},
        {"GetTotalAmmoCount", "GetTotalAmmoCount()", 1, 1, EntryIntCallback},
        {"GetEmptyAmmoCount", "GetEmptyAmmoCount()", 1, 1, EntryIntCallback},
        {"GetAmmoStorageNum", "GetAmmoStorageNum()", 1, 1, EntryIntCallback},
        {"GetAmmoStorageEC", "GetAmmoStorageEC()", 1, 1, EntryIntCallback},
        {"IsAmmoPackage", "IsAmmoPackage()", 1, 1, EntryIntCallback},
        {"GetSubscribeCount", "GetSubscribeCount()", 1, 1, EntryIntCallback},
        {"GetSMarketPageNo", "GetSMarketPageNo()", 1, 1, EntryIntCallback},
        {"SetSMarketPageNo", "SetSMarketPageNo(i)", 2, 2, EntryVoidCallback},
        {"IsAttackState", "IsAttackState();", 1, 1, EntryIntCallback},
        {"IsAttackeState", "IsAttackeState()", 1, 1, EntryBoolCallback},
        {"GetAttackMode", "GetAttackMode();", 1, 1, EntryIntCallback},
        {"ScriptGetAttackMode", "ScriptGetAttackMode()", 1, 1, EntryIntCallback},
        {"SetAttackMode", "SetAttackMode(mode);", 2, 2, EntryVoidCallback},
        {"GetViewMode", "GetViewMode()", 1, 1, EntryIntCallback},
        {"IsSplitItemAction", "IsSplitItemAction()", 1, 1, EntryBoolCallback},
        {"GetFixNameInfo", "GetFixNameInfo()", 1, 1, EntryIntCallback},
        {"ChangeTeamSwitch", "ChangeTeamSwitch();", 1, 1, EntryVoidCallback},
        {"ChangeChatSwitch", "ChangeChatSwitch();", 1, 1, EntryVoidCallback},
        {"ChangeWhisperSwitch", "ChangeWhisperSwitch();", 1, 1, EntryVoidCallback},
        {"ChangeFriendSwitch", "ChangeFriendSwitch();", 1, 1, EntryVoidCallback},
        {"ChangeTitleSwitch", "ChangeTitleSwitch();", 1, 1, EntryVoidCallback},
        {"ChangeGemeTipSwitch", "ChangeGemeTipSwitch();", 1, 1, EntryVoidCallback},
        {"ChangeRoleIDSwitch", "ChangeRoleIDSwitch();", 1, 1, EntryVoidCallback},
        {"ChangeMonsterIsShow", "ChangeMonsterIsShow(%bool);", 2, 2, EntryVoidCallback},
        {"AddConsciousness", "AddConsciousness(%d)", 2, 2, EntryVoidCallback},
        {"AddStamina", "AddStamina(%d)", 2, 2, EntryVoidCallback},
        {"AddControlAbility", "AddControlAbility(%d)", 2, 2, EntryVoidCallback},
    };
    ExpectRegistered(CNamespace::FindOrCreate(nullptr, nullptr), rows);
    GameplayDoubles::StopScriptWorld();
}
