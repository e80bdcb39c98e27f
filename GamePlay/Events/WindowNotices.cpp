// The window, rank-list and other notices.
#include "GamePlay/Events/WindowNotices.h"

#include <string>

#include "Common/StringUtil.h"
#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayClock.h"
#include "GamePlay/Common/RankListCache.h"
#include "GamePlay/Events/CraftingNotices.h"
#include "GamePlay/Events/ItemLinkText.h"
#include "GamePlay/Events/NoticeOutput.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatSocket.h"
#include "Network/GameConn.h"
#include "Network/MessageReader.h"
#include "UI/Core/UIMissionView.h"
#include "UI/Core/UIPlayControl.h"

namespace
{
using NoticeOutput::Call;
using NoticeOutput::Number;

constexpr RHXu32 kWhite = 0xFFFFFFFF;
constexpr const char* kSignalText = "Send a signal.";

Player* ControlPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

// The player of a ghost index on the server connection; null for anything else.
Player* GhostPlayer(RHXi32 index)
{
    CGameConn* connection = GetServerGameConn();
    return connection && index >= 0 ? dynamic_cast<Player*>(connection->ResolveGhost(index)) : nullptr;
}

void CollectMissionNpcs()
{
    if (CUIMissionView* view = CUIMissionView::Instance())
        view->CollectMissionNpcs();
}

void QueueWordMessage(const std::string& text, Player& sender)
{
    if (IPlayControl* control = IPlayControl::Instance())
        control->QueueWordMessage(text.c_str(), &sender, kWhite);
}

void AddChatMessage(const char* kind, const std::string& name, const std::string& text)
{
    Call("AddChatMessage", {kind, name.c_str(), "Everybody", text.c_str(), ""});
}
} // namespace

void WindowNotices::Install()
{
    using D = CServerNoticeDispatcher;
    D::SetHandler(kRedText, &HandleRedText);
    D::SetHandler(kJackarooCard, &HandleJackarooCard);
    D::SetHandler(kWindow100, &HandleWindow100);
    D::SetHandler(kCityMoney, &HandleCityMoney);
    D::SetHandler(kExterAmmo, &HandleExterAmmo);
    D::SetHandler(kMapTransfer, &HandleMapTransfer);
    D::SetHandler(kHotKeyChat, &HandleHotKeyChat);
    D::SetHandler(kChatFlag, &HandleChatFlag);
    D::SetHandler(kRankPage, &HandleRankPage);
    D::SetHandler(kShutdown, &HandleShutdown);
    D::SetHandler(kTitleGained, &HandleTitleGained);
    D::SetHandler(kTitleLost, &HandleTitleLost);
    D::SetHandler(kCityWar, &HandleCityWar);
    D::SetHandler(kHotKeyAuction, &HandleHotKeyAuction);
    D::SetHandler(kQuestNpcs, &HandleQuestNpcs);
    D::SetHandler(kPlayerLine, &HandlePlayerLine);
    D::SetHandler(kTradeChannel, &HandleTradeChannel);
    D::SetHandler(kWindow64, &HandleWindow64);
    D::SetHandler(kWindow106, &HandleWindow106);
}

void WindowNotices::HandleRedText(const CServerGamePlayEvent& notice, CMessageReader&)
{
    NoticeOutput::Red(notice.GetString(0));
}

void WindowNotices::HandleJackarooCard(const CServerGamePlayEvent&, CMessageReader&)
{
    Call("OpenJackarooCard");
}

void WindowNotices::HandleWindow100(const CServerGamePlayEvent& notice, CMessageReader&)
{
    Call("OpenGUIWindow100", {Number(notice.GetIntArg(0)).c_str()});
}

void WindowNotices::HandleCityMoney(const CServerGamePlayEvent& notice, CMessageReader&)
{
    Call("OpenCityMoney", {Number(notice.GetIntArg(0)).c_str(), Number(notice.GetIntArg(1)).c_str()});
}

void WindowNotices::HandleExterAmmo(const CServerGamePlayEvent&, CMessageReader&)
{
    Call("OpenExterAmmo");
}

void WindowNotices::HandleMapTransfer(const CServerGamePlayEvent& notice, CMessageReader&)
{
    const char* mapId = notice.GetString(1);
    // The map-server redirect passes this text on as the transport map id; it fills at most the
    // record's map-id field.
    if (CharacterRecord* record = GetClientGameplayState().GetSelectedCharacter())
        GbkCopy(reinterpret_cast<char*>(record->data() + kCharacterMapIdOffset), kCharacterTextSize, mapId);
    Call("schedule", {kTransferDelay, "0", "TransportMap", mapId, notice.GetString(0)});
}

void WindowNotices::HandleHotKeyChat(const CServerGamePlayEvent& notice, CMessageReader& blob)
{
    Call("PushHotKeyMap");
    HandleChatFlag(notice, blob);
}

void WindowNotices::HandleChatFlag(const CServerGamePlayEvent& notice, CMessageReader&)
{
    if (notice.GetShortArg(0) == 1)
        ChatSocketInstance.Protocol().m_noticeFlag = 1;
}

void WindowNotices::HandleRankPage(const CServerGamePlayEvent& notice, CMessageReader& blob)
{
    if (notice.GetShortArg(0) != 2)
        return;
    const RHXi32 list = notice.GetShortArg(1);
    const RHXi32 page = notice.GetShortArg(2);
    if (list < 0 || list >= CRankListCache::kLists || page < 1 || page > CRankListCache::kPages)
        return;
    g_RankLists.SetPage(blob, list, page);
    std::string values[4];
    for (RHXi32 i = 0; i < 4; ++i)
        values[i] = Number(notice.GetShortArg(i + 1)).substr(0, kRankTextLength);
    Call("UIFreshRankData", {values[0].c_str(), values[1].c_str(), values[2].c_str(), values[3].c_str()});
}

void WindowNotices::HandleShutdown(const CServerGamePlayEvent& notice, CMessageReader&)
{
    GetClientGameplayState().SetShutdownNotice(GameplayClock::CalendarSeconds(),
                                               static_cast<RHXu32>(notice.GetShortArg(0)));
}

void WindowNotices::HandleTitleGained(const CServerGamePlayEvent& notice, CMessageReader&)
{
    if (Player* player = ControlPlayer())
        player->GainTitle(notice.GetIntArg(0), notice.GetIntArg(1));
}

void WindowNotices::HandleTitleLost(const CServerGamePlayEvent& notice, CMessageReader&)
{
    if (Player* player = ControlPlayer())
        player->LoseTitle(notice.GetIntArg(0), notice.GetIntArg(1));
}

void WindowNotices::HandleCityWar(const CServerGamePlayEvent& notice, CMessageReader&)
{
    if (!ControlPlayer())
        return;
    g_CityWarState.warFlag = notice.GetIntArg(0) != 0 ? 1 : 0;
    g_CityWarState.SetPhase(CityWarState::NoWar);
}

void WindowNotices::HandleHotKeyAuction(const CServerGamePlayEvent& notice, CMessageReader& blob)
{
    if (!ControlPlayer())
        return;
    Call("PushHotKeyMap");
    CraftingNotices::HandleAuctionResult(notice, blob);
}

void WindowNotices::HandleQuestNpcs(const CServerGamePlayEvent&, CMessageReader&)
{
    if (ControlPlayer())
        CollectMissionNpcs();
}

void WindowNotices::HandlePlayerLine(const CServerGamePlayEvent& notice, CMessageReader&)
{
    if (!ControlPlayer())
        return;
    const RHXi32 mode = notice.GetShortArg(0);
    if (mode == 2)
    {
        NoticeOutput::Red(notice.GetString(0));
        return;
    }
    if (mode != 0 && mode != 1)
        return;
    Player* sender = GhostPlayer(notice.GetIntArg(0));
    if (!sender)
        return;
    // The name goes into the chat window's mark-up: it may open no tag there.
    const std::string name = NoticeOutput::EscapeMarkup(sender->GetPlayerName());
    if (mode == 1)
    {
        QueueWordMessage(notice.GetString(0), *sender);
        AddChatMessage("11", name, std::string(kSignalText) + notice.GetString(0));
        return;
    }
    std::string shown;
    if (ChatSocketInstance.Protocol().ParseChatText(notice.GetString(0), notice.GetString(1), sender->GetPlayerName(),
                                                    shown))
    {
        AddChatMessage("11", name, shown);
        return;
    }
    std::string expanded;
    ExpandItemLinks(shown.c_str(), expanded);
    QueueWordMessage(expanded, *sender);
    AddChatMessage("1", name, shown);
}

void WindowNotices::HandleTradeChannel(const CServerGamePlayEvent& notice, CMessageReader&)
{
    CChatProtocol& protocol = ChatSocketInstance.Protocol();
    if (notice.GetIntArg(0) != 0)
    {
        protocol.m_tradeShoutAllowed = 1;
        protocol.JoinTradeChannel();
        return;
    }
    protocol.LeaveTradeChannel();
    protocol.m_tradeShoutAllowed = 0;
}

void WindowNotices::HandleWindow64(const CServerGamePlayEvent& notice, CMessageReader&)
{
    if (!ControlPlayer())
        return;
    const RHXi32 mode = notice.GetShortArg(0);
    if (mode == 0)
        Call("CloseGUIWindow64");
    else if (mode == 1)
        NoticeOutput::Red(gSystemMessages.Fixed(kBusyMessage));
}

void WindowNotices::HandleWindow106(const CServerGamePlayEvent& notice, CMessageReader&)
{
    Call("GUIWindow106_Not_ShowInfo");
    const RHXi32 pages = notice.GetIntArg(0);
    if (pages == 0)
    {
        Call("OpenGUIwindow106", {"1"});
        return;
    }
    if (pages == kAllPages)
    {
        Call("OpenGUIwindow106", {"3"});
        return;
    }
    for (RHXi32 i = 0; i < kPages; ++i)
    {
        Call("OpenGUIwindow106", {"2"});
        if ((pages >> i) & 1)
            Call("GUIWindow106_SetWhichShow", {Number(i).c_str()});
    }
}
