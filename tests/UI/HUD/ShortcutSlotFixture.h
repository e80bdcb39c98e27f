// The shortcut slot tests' fixture: a dialog with a slot and its labels on a recording canvas, a
// local player made by the test, a clock the test sets, and item templates kept for the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/GrafX/GSurface.h"
#include "ItemTableWriter.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "SpellTableWriter.h"
#include "UI/Controls/UISkinnedButton.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/HUD/UIShortcutSlot.h"
#include "UITestSupport.h"

namespace
{
Player* gPlayer = nullptr;
RHXu32 gNow = 100000;

Player* TestPlayer()
{
    return gPlayer;
}
RHXu32 TestClock()
{
    return gNow;
}

// A skill on the shortcut bar (shortcut kind 1), with an icon.
class SkillStandIn : public ShortcutObject
{
  public:
    SkillStandIn() { ShortcutKind = 1; }
    const char* GetIconPath() const override { return "Data/Item/icon"; }
};

class ShortcutSlotTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
        DeclareDefaultProfile();
        std::filesystem::create_directories(m_dir.Path("Data/Item"));
        ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("Data/Item/icon.png"), 8, 8, CColorI{255, 0, 255, 255}));
        ScanFolders();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {m_gl.Width(), m_gl.Height()};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        m_player = std::make_unique<Player>();
        gPlayer = m_player.get();
        gNow = 100000;
        UIShortcutSlot::SetPlayerSource(TestPlayer);
        UIShortcutSlot::SetClock(TestClock);
        Player::SetTickSource(TestClock);
    }
    void TearDown() override
    {
        UIShortcutSlot::SetPlayerSource(nullptr);
        UIShortcutSlot::SetClock(nullptr);
        Player::SetTickSource(nullptr);
        DeleteRootSets();
        g_SpellData.Clear();
        g_PrescriptionTable.Reset();
        m_player.reset();
        gPlayer = nullptr;
        g_ItemRepository.Clear();
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    // Builds the slot "S" (with the given fields) and its text labels in a dialog on the canvas.
    UIShortcutSlot* Build(const std::string& fields)
    {
        Eval("new CUIControlBase(Dialog) { extent = \"64 64\";"
             " new CUITextLabel(Name) {}; new CUITextLabel(Num) {}; new CUITextLabel(Price) {};"
             " new UIShortcutSlot(S) { extent = \"32 32\"; IconBoundary = \"0 0 32 32\"; ComboTextlabel = Name;"
             " NumTextLabel = Num; PriceText = Price; " +
             fields + " }; }; TestCanvas.addObject(Dialog);");
        return dynamic_cast<UIShortcutSlot*>(LookupObject("S"));
    }
    static std::string Text(const char* name)
    {
        auto* c = CUIControlBase::AsControl(LookupObject(name));
        return c ? c->GetScriptValue() : "<none>";
    }
    // Item icons are found below "Data/Item/", the fonts and profiles below "ui/".
    static void ScanFolders()
    {
        ClearFilePathCache();
        const char* folders[] = {UITest::kModFolder, "Data"};
        gResourceManager->SetModPaths(2, folders);
    }
    // Makes the repository know the codes (the inventory counts ask it), with the built-in money
    // records.
    static void KnowCodes(const std::vector<std::string>& codes)
    {
        std::vector<ItemRecordFixture> records;
        for (const std::string& code : codes)
        {
            ItemRecordFixture& r = records.emplace_back();
            r.itemId = 500 + static_cast<std::uint32_t>(records.size());
            r.code = code;
        }
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
    }
    // A template kept for the test (code, kind, name, price 25, icon "Data/Item/icon").
    ItemTemplate& Template(const char* code, RHXu32 kind, const char* name)
    {
        ItemTemplate& t = m_templates.emplace_back();
        t.ItemId = 1000 + static_cast<RHXu32>(m_templates.size());
        t.Code = gStringTable->Intern(code, true);
        t.Kind = kind;
        t.Name = gStringTable->Intern(name, true);
        t.IconName = gStringTable->Intern("icon", true);
        t.Price = 25;
        t.StackLimit = -1;
        return t;
    }
    // Loads the spell table with the records; the player owns the first `owned` of them, each
    // filed in the tab given with it (the skills map needs the table to know an id).
    void Learn(const std::vector<SpellRecordFixture>& records, const std::vector<std::pair<RHXi32, RHXu8>>& owned)
    {
        const std::vector<std::uint8_t> table = WriteSpellTable(records);
        ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
        for (const auto& [id, tab] : owned)
        {
            ASSERT_NE(m_player->GetSkillList().AddSkill(id, 0, 0), nullptr) << id;
            ASSERT_NE(m_player->GetSkillList().AddSecondarySkill(id, 0, 0, tab), nullptr) << id;
        }
    }
    static OwnedItemShortcut Make(const ItemTemplate& t, RHXi32 count)
    {
        auto* shortcut = new ItemShortcut();
        auto* item = new CItem();
        item->SetTemplate(&t);
        shortcut->ReplaceItem(item);
        shortcut->Count = count;
        return OwnItemShortcut(shortcut);
    }

    RecordingCanvas* m_canvas = nullptr;
    std::unique_ptr<Player> m_player;
    std::deque<ItemTemplate> m_templates;
};
} // namespace
