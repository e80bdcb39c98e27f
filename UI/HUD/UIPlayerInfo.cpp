// The character sheet's data source: fields, the fill, the title lookups and the periodic page
// call.
#include "UI/HUD/UIPlayerInfo.h"

#include <cstdarg>
#include <cstdio>

#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/TitleTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/HUD/HudFrame.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIPlayerInfo> CUIPlayerInfo::sClassRecord("CUIPlayerInfo");

const char* const CUIPlayerInfo::kTextNames[kTextCount] = {
    "playerName",          "playerPKValue",      "playerTitleString",      "yinian",        "physical",
    "operation",           "points",             "baoji",                  "energy",        "jisha",
    "eyijisha",            "playerAssistant",    "playerMainHand",         "playerLeftShoulder",
    "playerLaserFastness", "playerElectromagnetism", "playerNucleus",      "playerBiology", "playerMiss",
    "playerHit",
};

namespace
{
constexpr const char* kClass = "CUIPlayerInfo";

void ScriptUpdateInterfaceInfo(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* info = dynamic_cast<CUIPlayerInfo*>(object))
        info->UpdateInterfaceInfo(Con::readInt(argv[2]));
}

const char* ScriptGetTitleName(CObjectBase*, RHXi32, const char** argv)
{
    return CUIPlayerInfo::GetTitleName(Con::readInt(argv[2]));
}

RHXi32 ScriptGetTitleId(CObjectBase*, RHXi32, const char** argv)
{
    return CUIPlayerInfo::GetTitleId(Con::readInt(argv[2]));
}

const char* ScriptGetPlayerName(CObjectBase*, RHXi32, const char**)
{
    Player* player = HudFrame::LocalPlayer();
    return player && player->GetName() ? player->GetName() : "";
}
} // namespace

CUIPlayerInfo::CUIPlayerInfo()
{
    for (RHXi32 i = 0; i < kTextCount; ++i)
        m_fields[i] = m_texts[i];
}

CUIPlayerInfo::~CUIPlayerInfo() = default;

CClassBase* CUIPlayerInfo::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIPlayerInfo::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIPlayerInfo;
    CClassBase::AddField("PlayerInfoType", TypeS32, OBJECT_FIELD_OFFSET(C, m_playerInfoType));
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    const RHXi32 fields = OBJECT_FIELD_OFFSET(C, m_fields);
    for (RHXi32 i = 0; i < kTextCount; ++i)
        CClassBase::AddField(kTextNames[i], TypeString, fields + i * static_cast<RHXi32>(sizeof(const char*)));
}

void CUIPlayerInfo::InitScriptMethods()
{
    Con::setParentNamespaceByName("CUIControlBase", kClass);
    Con::addVoidMethod(kClass, "UpdateInterfaceInfo", ScriptUpdateInterfaceInfo, "%ui.UpdateInterfaceInfo(%iIndex);",
                       3, 3);
    Con::addStringMethod(kClass, "GetTitleName", ScriptGetTitleName, "%ui.GetTitleName(%index);", 3, 3);
    Con::addIntMethod(kClass, "GetTitleID", ScriptGetTitleId, "%ui.GetTitleID(%index);", 3, 3);
    Con::addStringFunction("GetPlayerName", ScriptGetPlayerName, "GetPlayerName()", 1, 1);
}

void CUIPlayerInfo::Write(Text which, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_texts[which], kTextSize, format, args);
    va_end(args);
    m_fields[which] = m_texts[which];
}

void CUIPlayerInfo::UpdateInterfaceInfo(RHXi32 n)
{
    if (n != 0)
    {
        m_statusIndex = n;
        return;
    }
    Player* player = HudFrame::LocalPlayer();
    if (!player || !(player->GetTypeMask() & Player::kPlayerObjectType))
        return;
    m_statusIndex = 0;
    Write(PlayerName, "%s", player->GetName() ? player->GetName() : "");
    Write(PlayerTitleString, "%s", player->GetTitleText() ? player->GetTitleText() : "");
    Write(Yinian, "%d", static_cast<RHXi32>(player->m_spirit));
    Write(Physical, "%d", static_cast<RHXi32>(static_cast<RHXi16>(player->m_physical)));
    Write(Operation, "%d", static_cast<RHXi32>(player->m_operation));
    Write(Points, "%d", static_cast<RHXi32>(static_cast<RHXi16>(player->m_freePotential)));
    // The update carries the three damage ranges as bound pairs: main hand, off hand, shoulder.
    const RHXi32* ranges = player->GetDamageRanges();
    Write(PlayerMainHand, "%d-%d", ranges[0], ranges[1]);
    Write(PlayerAssistant, "%d-%d", ranges[2], ranges[3]);
    Write(PlayerLeftShoulder, "%d-%d", ranges[4], ranges[5]);
    // Hit, dodge and the items' energy are not among the values the player's updates carry yet:
    // those fields stay as they are (empty) rather than show a made-up number.
    const RHXi64 critical = static_cast<RHXi64>(player->m_criticalBase) + player->m_criticalBonus;
    Write(Baoji, "%d", critical < 1 ? 0 : static_cast<RHXi32>(critical > 0x7FFFFFFF ? 0x7FFFFFFF : critical));
    Write(PlayerNucleus, "%d", player->GetScaledStatC());
    Write(PlayerElectromagnetism, "%d", player->GetScaledStatB());
    Write(PlayerLaserFastness, "%d", player->GetScaledStatA());
    Write(PlayerPKValue, "%d", player->m_pkValue);
    Write(Jisha, "%u", player->m_killCount);
    Write(Eyijisha, "%u", player->m_pkKillCount);
}

RHXi32 CUIPlayerInfo::GetTitleId(RHXi32 index)
{
    Player* player = HudFrame::LocalPlayer();
    if (!player || index < 0 || index >= Player::kTitleSlotCount)
        return 0;
    return player->m_titles[index];
}

const char* CUIPlayerInfo::GetTitleName(RHXi32 index)
{
    const RHXi32 id = GetTitleId(index);
    if (id <= 0)
        return "";
    const char* name = CTitleTable::Instance().GetName(static_cast<RHXu32>(id));
    return name ? name : "";
}

void CUIPlayerInfo::CallPage()
{
    char index[16];
    std::snprintf(index, sizeof index, "%d", m_statusIndex);
    Con::callFunction(2, "SelectViewStatusInfo", index);
}

bool CUIPlayerInfo::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    if (IsAwake())
    {
        m_lastCall = HudFrame::Now();
        CallPage();
    }
    return true;
}

void CUIPlayerInfo::PeriodicCall()
{
    if (!IsAwake() || !IsVisible())
        return;
    const RHXu32 now = HudFrame::Now();
    if (now - m_lastCall < static_cast<RHXu32>(m_updateInterval))
        return;
    m_lastCall = now;
    CallPage();
}

void CUIPlayerInfo::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    PeriodicCall();
    CUIControlBase::OnRender(offset, updateRect);
}
