// ShortcutSlotInputFixture: what the shortcut slot input tests share: a canvas with eight inventory
// cells on a row (Inv0-Inv7), a bar key (Bar), equipment position 1 (Equip), a bank cell (Bank) and
// the two chat lines, over a local player made by the test and a capturing game connection; the
// millisecond clock the test moves (gNow); the questions asked, as "text|yes|no"; clicks by control
// name and the requests, middle-band lines and drag source read back as text.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerItemSlots.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "InputEvents.h"
#include "ItemTableWriter.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "SpellTableWriter.h"
#include "UI/HUD/UIShortcutSlot.h"
#include "UIMainWndTestSupport.h"

namespace ShortcutSlotInput
{
using namespace GameplayDoubles;

inline Player* gPlayer = nullptr;
inline RHXu32 gNow = 100000;
inline Player* TestPlayer()
{
    return gPlayer;
}
inline RHXu32 TestClock()
{
    return gNow;
}

inline std::string Show(const CClientGamePlayEvent& e)
{
    std::string s = std::to_string(e.GetRequestCode()) + ":";
    for (RHXi32 i = 0; i < e.GetShortCount(); ++i)
        s += " " + std::to_string(e.GetShortArg(i));
    s += " /";
    for (RHXi32 i = 0; i < e.GetIntCount(); ++i)
        s += " " + std::to_string(e.GetIntArg(i));
    return s;
}

// The questions asked, as "text|yes|no".
class RecordingDialogs : public IEventDialogs
{
  public:
    RecordingDialogs() { IEventDialogs::Set(this); }
    ~RecordingDialogs() override { IEventDialogs::Set(nullptr); }
    void ShowYesNoDialog(const char* text, const char* yes, const char* no) override
    {
        asked.push_back(std::string(text ? text : "") + "|" + yes + "|" + no);
    }
    std::vector<std::string> asked;
};

class ShortcutSlotInputTest : public UITest::CanvasTest
{
  protected:
    void SetUp() override
    {
        UITest::CanvasTest::SetUp();
        m_console.Define("InitFetchTimeProgress");
        m_console.Define("OpenWindow");
        m_console.Define("PareReceiveItemMail");
        m_player = std::make_unique<Player>();
        m_player->SetNetIndex(12);
        m_player->m_areaFlags = Player::kAreaPeace;
        gPlayer = m_player.get();
        gNow = 100000;
        m_connection = std::make_unique<CapturingGameConn>();
        m_connection->SetControlObject(m_player.get());
        // The player's own requests go out over the connection, as the client installs them.
        InstallGameplayRequestPoster();
        UIShortcutSlot::SetPlayerSource(TestPlayer);
        UIShortcutSlot::SetClock(TestClock);
        UIShortcutSlot::ResetUseState();
        // The state is the process's one: a drag of an earlier test may have left the cursor held.
        m_state.LoadCursorNames();
        m_state.EnableCursorModes();
        m_state.SetCursorMode(ClientGameplayState::kCursorNormal);
        m_state.SetQuickCastStamp(0);
        // Eight inventory cells on a row, the bar key, equipment position 1 and the extension row.
        std::string screen = "new CUIStyle(SlotProfile) { modal = true; };"
                             "new CUIControlBase(Content) { extent = \"800 600\";";
        for (int i = 0; i < 8; ++i)
            screen += " new UIShortcutSlot(Inv" + std::to_string(i) +
                      ") { SlotType = 1; SlotRow = " + std::to_string(i) + "; profile = SlotProfile; position = \"" +
                      std::to_string(40 * i) + " 0\"; extent = \"32 32\"; };";
        screen += " new UIShortcutSlot(Bar) { SlotType = 0; profile = SlotProfile; position = \"0 100\"; extent = \"32 "
                  "32\"; };"
                  " new UIShortcutSlot(Equip) { SlotType = 2; SlotRow = 1; profile = SlotProfile; position = \"40 "
                  "100\"; extent = \"32 32\"; };"
                  " new UIShortcutSlot(Bank) { SlotType = 8; profile = SlotProfile; position = \"80 100\"; extent = "
                  "\"32 32\"; };"
                  " new CUITextEdit(UichatText) { position = \"0 300\"; extent = \"200 20\"; };"
                  " new CUITextEdit(UichatText_First) { position = \"0 330\"; extent = \"200 20\"; }; };"
                  "g_pMainWnd.setContent(Content);";
        Eval(screen);
        ASSERT_NE(Slot("Inv0"), nullptr);
    }
    void TearDown() override
    {
        m_state.CancelAction();
        m_state.ClearPrepareAction();
        m_state.ClearDragShortcut();
        m_state.EndOperation();
        m_state.SetLastItemUseTime(0);
        // A cast stamps the state with the real clock: the next test's casts must not wait for it.
        m_state.SetQuickCastStamp(0);
        m_state.SetBusy(false);
        m_state.SetTargetSlot(-1, -1, -1);
        m_state.SetExtendWindow(0, -1);
        UIShortcutSlot::ResetUseState();
        SetGameplayRequestPoster(nullptr);
        UIShortcutSlot::SetPlayerSource(nullptr);
        UIShortcutSlot::SetClock(nullptr);
        g_SpellData.Clear();
        g_ItemRepository.Clear();
        UITest::CanvasTest::TearDown();
        m_connection.reset();
        m_player.reset();
        gPlayer = nullptr;
    }

    static UIShortcutSlot* Slot(const char* name) { return dynamic_cast<UIShortcutSlot*>(LookupObject(name)); }

    // A template kept for the test.
    ItemTemplate& Template(const char* code, RHXu32 kind, RHXu32 subKind = 0, RHXi32 stack = 1)
    {
        ItemTemplate& t = m_templates.emplace_back();
        t.ItemId = 1000 + static_cast<RHXu32>(m_templates.size());
        t.Code = gStringTable->Intern(code, true);
        t.Kind = kind;
        t.SubKind = subKind;
        t.Name = gStringTable->Intern(code, true);
        t.StackLimit = stack;
        t.UseFlags = 0x8;
        t.Price = 600;
        return t;
    }
    static OwnedItemShortcut Make(const ItemTemplate& t, RHXi32 count = 1)
    {
        auto* shortcut = new ItemShortcut();
        auto* item = new CItem();
        item->SetTemplate(&t);
        item->MaxDurability = item->CurrentDurability = 10;
        // Tradable: entry 24 is not the untradable mark.
        item->Attributes[CItem::kRaiseEntry].Code = 0;
        shortcut->ReplaceItem(item);
        shortcut->Count = count;
        return OwnItemShortcut(shortcut);
    }
    CItem* Hold(RHXi32 cell, const ItemTemplate& t, RHXi32 count = 1)
    {
        m_player->SetInventorySlot(cell, Make(t, count));
        return m_player->GetInventorySlot(cell)->Item;
    }

    // A left click (press and release) at the centre of the named control, with modifiers.
    void Click(const char* name, RHXu8 modifier = 0, RHXu16 button = TestInput::kLeftButton)
    {
        CUIControlBase* control = Ctrl(name);
        ASSERT_NE(control, nullptr) << name;
        const CPoint2I at = control->LocalToGlobal({16, 10});
        m_canvas->SetCursorPosition({static_cast<RHXf32>(at.x), static_cast<RHXf32>(at.y)});
        m_canvas->ProcessInputEvent(TestInput::Button(button, true, modifier));
        m_canvas->ProcessInputEvent(TestInput::Button(button, false, modifier));
    }
    void RightClick(const char* name, RHXu8 modifier = 0) { Click(name, modifier, TestInput::kLeftButton + 1); }

    // The requests posted since the last call.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> out;
        for (RHXu32 i = m_seen; i < m_connection->PostedCount(); ++i)
            out.push_back(m_connection->Posted(i) ? Show(*m_connection->Posted(i)) : "other");
        m_seen = m_connection->PostedCount();
        return out;
    }
    std::vector<std::string> Middle()
    {
        std::vector<std::string> out;
        for (const auto& line : m_sink.middleLines)
            out.push_back(line.text);
        m_sink.middleLines.clear();
        return out;
    }
    std::string Drag() const
    {
        if (!m_state.HasDragShortcut())
            return "none";
        return std::to_string(m_state.GetDragSlotType()) + " " + std::to_string(m_state.GetDragSlotIndex()) + " " +
               std::to_string(m_state.GetDragSubIndex()) + " kind " + std::to_string(m_state.GetDragKind());
    }

    ClientGameplayState& m_state = GetClientGameplayState();
    RecordingConsole m_console;
    ScopedChatSink m_sink;
    RecordingSoundSink m_sounds;
    RecordingDialogs m_dialogs;
    std::deque<ItemTemplate> m_templates;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<CapturingGameConn> m_connection;
    RHXu32 m_seen = 0;
};
} // namespace ShortcutSlotInput
