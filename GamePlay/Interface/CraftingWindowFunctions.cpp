// The crafting windows' functions. Each does nothing (the empty text, false) without a local
// player. An operation that starts sends its request first, then shows the window script's
// progress bar and claims the timed-operation slot; while the player is busy it is refused with
// system message 4. The progress sounds are kept so that cancelling or closing can stop them.
#include "GamePlay/Interface/CraftingWindowFunctions.h"

#include <cstdio>
#include <memory>

#include "Common/StringUtil.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/Interface/ActionRequest.h"
#include "GamePlay/Interface/CraftingOperation.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Library/StringFunctions.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Bars/UIComposeRate.h"
#include "UI/Controls/UIAnimatedIm.h"
#include "UI/Lists/UITextList.h"

namespace
{
using namespace CraftingOperation;
using ScriptArguments::Int;

constexpr RHXi32 kBusyMessage = 4;
constexpr RHXi32 kActionInterruptedMessage = 62;
constexpr const char* kChoosePrescription = "Please choose a prescription.";
constexpr const char* kCollectMaterials = "Please collect enough materials.";
constexpr const char* kEmbedNeedsMaterials =
    "Upgrading weapon requires gem and enough E-currency, please go to prepare!";
// The operations of the crafting requests.
constexpr RHXu8 kStart = 0;
constexpr RHXu8 kCancel = 1;
constexpr RHXi32 kLuckyStarGo = 1;
// The sounds: the compose click, the crafting sound kept while it works, the embedding sound.
constexpr const char* kComposeClickSound = "GUI_0016_1";
constexpr const char* kCraftingSound = "GUI_0016_2";
constexpr const char* kEmbeddingSound = "GUI_0017";
// A count of 100 or more does not fit the slot's text and shows as "??".
constexpr RHXi32 kMaxShownCount = 99;
constexpr std::size_t kTextSize = 256;
// The rows of the living-skill list: the skill kind's block of recipe ids, then the recipe.
constexpr RHXi32 kLivingSkillRowBlock = PrescriptionTable::kRecordCount;

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

bool HasOperation(const Player& player, RHXu32 bit)
{
    return (player.m_operationFlags & bit) != 0;
}

// Refuses with message 4 while the player is busy.
bool RefusedAsBusy()
{
    if (!IsBusy())
        return false;
    Refuse(gSystemMessages.GetText(kBusyMessage));
    return true;
}

const PrescriptionData* SelectedRecipe(const Player& player)
{
    return g_PrescriptionTable.GetRecord(player.m_selectedRecipe);
}

// The item table's record of material index (0-5) of the recipe; null outside or when unknown.
const ItemTemplate* MaterialTemplate(const PrescriptionData* recipe, RHXi32 index)
{
    if (!recipe || index < 0 || index >= PrescriptionData::kMaxMaterials)
        return nullptr;
    return g_ItemRepository.FindByCode(recipe->MaterialCode(index));
}

OwnedItemShortcut ShortcutOf(const char* code)
{
    OwnedItemShortcut shortcut = OwnItemShortcut(new ItemShortcut());
    shortcut->SetItemByCode(code, 1);
    return shortcut;
}

// The shortcuts of the recipe's materials in use, up to the first code the item table lacks.
template <class Add> void AddMaterials(const PrescriptionData& recipe, Add add)
{
    for (RHXi32 i = 0; i < recipe.GetMaterialCount(); ++i)
    {
        if (!g_ItemRepository.FindByCode(recipe.MaterialCode(i)))
            return;
        add(ShortcutOf(recipe.MaterialCode(i)));
    }
}

// ---- Starting operations ----

void OnClkSplit(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || RefusedAsBusy())
        return;
    const ItemShortcut* item = player->GetSplitSlot(0);
    if (!item || !item->Item)
        return;
    auto param = std::make_unique<ClientGameplayParam_LivingSplitInfo>();
    param->operation = kStart;
    param->value = 0;
    ActionRequest::Install<ClientGameplayAction_LivingSplit>(std::move(param));
    StartProgress("Decompose", kCraftProgress);
    CraftingWindows::DisableButton("GUIWindow97_OK");
}

// Purification needs a recipe the client knows by the selected name (none today, see
// PrescriptionTable::FindPurityRecipe); the progress runs only once the request is installed.
void OnClkPurity(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || RefusedAsBusy())
        return;
    const PrescriptionData* recipe =
        player->m_purityRecipe[0] ? g_PrescriptionTable.FindPurityRecipe(player->m_purityRecipe) : nullptr;
    if (!recipe)
    {
        Refuse(kChoosePrescription);
        return;
    }
    if (!recipe->HasMaterials(*player))
    {
        RunInterfaceScript("CloseWindow", "75");
        Refuse(kCollectMaterials);
        return;
    }
    auto param = std::make_unique<ClientGameplayParam_LivingPurityInfo>();
    param->operation = kStart;
    param->value = g_PrescriptionTable.FindIndexByName(player->m_purityRecipe);
    param->value2 = player->m_purityCount;
    if (ActionRequest::Install<ClientGameplayAction_LivingPurity>(std::move(param)))
        StartProgress("Purification", kCraftProgress);
}

void OnClkEmbed(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || RefusedAsBusy())
        return;
    if (!player->HasEmbedMaterials())
    {
        Refuse(kEmbedNeedsMaterials);
        return;
    }
    auto param = std::make_unique<ClientGameplayParam_EmbedInfo>();
    param->operation = kStart;
    ActionRequest::Install<ClientGameplayAction_Embed>(std::move(param));
    StartProgress("Enhancement", kEmbedding);
    CraftingWindows::PlayProgressSound(CraftingWindows::kEmbedSound, kEmbeddingSound);
}

void OnClkCompose(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || RefusedAsBusy())
        return;
    CraftingWindows::PlaySound(kComposeClickSound);
    auto param = std::make_unique<ClientGameplayParam_ComposeInfo>();
    param->operation = kStart;
    ActionRequest::Install<ClientGameplayAction_Compose>(std::move(param));
    RunInterfaceScript("InitFetchTimeProgress", kProgressMs, "Compose");
    CraftingWindows::PlayProgressSound(CraftingWindows::kComposeSound, kCraftingSound);
    GetClientGameplayState().TryBeginOperation(kCraftProgress, 1);
}

void OnClikLuckyStarGo(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer() || RefusedAsBusy())
        return;
    auto param = std::make_unique<ClientGameplayParam_LuckyStarInfo>();
    param->operation = kLuckyStarGo;
    param->value = Int(argv[1]);
    ActionRequest::Install<ClientGameplayAction_LuckyStar>(std::move(param));
}

// ---- Cancelling and closing ----

void CancelPurity(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || !HasOperation(*player, Player::OperationPurity))
        return;
    auto param = std::make_unique<ClientGameplayParam_LivingPurityInfo>();
    param->operation = kCancel;
    ActionRequest::Install<ClientGameplayAction_LivingPurity>(std::move(param));
    player->SetPurityState(true);
    EndRunning(*player, kCraftProgress);
}

void CloseEmbed(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player || !HasOperation(*player, Player::OperationEnhancement))
        return;
    auto param = std::make_unique<ClientGameplayParam_EmbedInfo>();
    param->operation = kCancel;
    ActionRequest::Install<ClientGameplayAction_Embed>(std::move(param));
    if (auto* rate = dynamic_cast<UIComposeRate*>(LookupObject("GUIComposeRate")))
        rate->SetProgress(1.0f);
    CraftingWindows::SetControlText("GUIWindow78_succeful_proportion");
    CraftingWindows::SetControlText("GUIWindow78_NeedNum");
    player->SetEmbedState(false);
    CraftingWindows::StopProgressSound(CraftingWindows::kEmbedSound);
    EndRunning(*player, kEmbedding);
}

void CancelGather(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!GetServerGameConn() || !player || !HasOperation(*player, Player::OperationGathering))
        return;
    auto param = std::make_unique<ClientGameplayParam_GatherInfo>();
    param->flag = kCancel;
    param->ghostIndex = -1;
    ActionRequest::Install<ClientGameplayAction_Gather>(std::move(param));
    player->SetGatherState(false);
    EndRunning(*player, kGathering);
    Refuse(gSystemMessages.GetText(kActionInterruptedMessage));
}

// Frees the timed-operation slot without ending the fetch or sending anything.
void ClearVocalStatus(CObjectBase*, RHXi32, const char**)
{
    if (LocalPlayer())
        GetClientGameplayState().EndOperation();
}

// ---- Recipe selection ----

void OnSelSplitPrescriptionList(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    const RHXi32 index = Int(argv[1]);
    const PrescriptionData* recipe = g_PrescriptionTable.GetRecord(index);
    if (!player || !recipe)
        return;
    player->m_selectedRecipe = index;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetPrescriptionProduct(ShortcutOf(recipe->Product()));
    state.ClearPrescriptionMaterials();
    AddMaterials(*recipe, [&state](OwnedItemShortcut material) { state.AddPrescriptionMaterial(std::move(material)); });
}

// The living-skill slots' clear also empties their product, so it comes first here.
void OnSelLivingSkillList(CObjectBase*, RHXi32, const char** argv)
{
    const PrescriptionData* recipe = g_PrescriptionTable.GetRecord(Int(argv[1]));
    if (!LocalPlayer() || !recipe)
        return;
    ClientGameplayState& state = GetClientGameplayState();
    if (recipe->GetMaterialCount() > 0)
        state.ClearLivingSkillMaterials();
    state.SetLivingSkillProduct(ShortcutOf(recipe->Product()));
    AddMaterials(*recipe, [&state](OwnedItemShortcut material) { state.AddLivingSkillMaterial(std::move(material)); });
}

void OnSelPurityPrescription(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    if (!player || !argv[1] || !argv[1][0])
        return;
    GbkCopy(player->m_purityRecipe, sizeof player->m_purityRecipe, argv[1]);
    const PrescriptionData* recipe = g_PrescriptionTable.FindPurityRecipe(player->m_purityRecipe);
    if (!recipe)
        return;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetPrescriptionProduct(ShortcutOf(recipe->Product()));
    state.ClearPrescriptionMaterials();
    if (recipe->GetMaterialCount() > 0)
    {
        state.AddPrescriptionMaterial(ShortcutOf(recipe->MaterialCode(0)));
        player->m_purityCount = player->CountInventoryItems(recipe->MaterialCode(0), false);
    }
    if (auto* image = dynamic_cast<CUIAnimatedIm*>(LookupObject("GUIWindow75_AnimatedIma")))
        image->SetAnimating(false);
}

// ---- Recipe texts and tests ----

const char* GetPrescriptionNeedNumText(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const PrescriptionData* recipe = player ? SelectedRecipe(*player) : nullptr;
    const RHXi32 index = Int(argv[1]);
    const ItemTemplate* material = MaterialTemplate(recipe, index);
    if (!material)
        return "";
    const RHXi32 have = CountOwnedItems(material);
    const int need = recipe->MaterialAmount(index);
    char text[kTextSize];
    if (have <= kMaxShownCount)
        std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(have), need);
    else
        std::snprintf(text, sizeof text, "%s/%d", "??", need);
    return ScriptText::ReturnText(text);
}

const char* GetPrescriptionName(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const ItemTemplate* material = MaterialTemplate(player ? SelectedRecipe(*player) : nullptr, Int(argv[1]));
    return material && material->Name ? ScriptText::ReturnText(material->Name) : "";
}

void GetLearnedLivingSkill(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    auto* list = dynamic_cast<CUITextList*>(LookupObject("LivingSkillList"));
    if (!player || !list)
        return;
    list->ClearRows();
    for (RHXi32 r = 0; r < Player::kRecipeCount; ++r)
    {
        if (!player->HasLearnedRecipe(r))
            continue;
        const PrescriptionData* recipe = g_PrescriptionTable.GetRecord(r);
        list->AddOrInsertRow(player->m_livingSkillKind * kLivingSkillRowBlock + r, recipe ? recipe->Name() : "", -1);
    }
}

// Some item of that id in the bag (0-99) or equipped, whose level by the measure is at least the
// one asked; the bank and the ammunition slots are not looked at.
template <class Level> bool ItemWithLevelExists(const char** argv, Level level)
{
    const Player* player = LocalPlayer();
    if (!player)
        return false;
    const RHXu32 itemId = static_cast<RHXu32>(ScriptArguments::Id(argv[1]));
    const RHXi32 least = Int(argv[2]);
    auto fits = [&](const ItemShortcut* slot)
    { return slot && slot->Item && slot->Item->GetItemId() == itemId && level(*slot->Item) >= least; };
    for (RHXi32 i = 0; i < Player::kBagSlots; ++i)
        if (fits(player->GetInventorySlot(i)))
            return true;
    for (RHXi32 position = 0; position < Player::kEquipmentPositions; ++position)
        if (fits(player->GetEquipmentSlot(position)))
            return true;
    return false;
}

bool CertainEmbLvItemExists(CObjectBase*, RHXi32, const char** argv)
{
    return ItemWithLevelExists(argv, [](const CItem& item) { return item.StrengthenLevel; });
}

bool CertainComposeLvItemExists(CObjectBase*, RHXi32, const char** argv)
{
    return ItemWithLevelExists(argv, [](const CItem& item) { return item.GetGradeValue(); });
}
} // namespace

RHXi32 PrescriptionMaterialNeed(RHXi32 recipe, RHXi32 index)
{
    if (!GetServerGameConn() || !LocalPlayer())
        return 0;
    const PrescriptionData* record = g_PrescriptionTable.GetRecord(recipe);
    return MaterialTemplate(record, index) ? record->MaterialAmount(index) : 0;
}

void RegisterCraftingWindowFunctions()
{
    Con::addVoidFunction("OnClkSplit", OnClkSplit, "OnClkSplit();", 1, 1);
    Con::addVoidFunction("OnClkPurity", OnClkPurity, "OnClkPurity();", 1, 1);
    Con::addVoidFunction("OnClkEmbed", OnClkEmbed, "OnClkEmbed();", 1, 1);
    Con::addVoidFunction("OnClkCompose", OnClkCompose, "OnClkCompose();", 1, 1);
    Con::addVoidFunction("OnClikLuckyStarGo", OnClikLuckyStarGo, "OnClikLuckyStarGo(%StarType);", 2, 2);
    Con::addVoidFunction("CancelPurity", CancelPurity, "CancelPurity();", 1, 1);
    Con::addVoidFunction("CloseEmbed", CloseEmbed, "CloseEmbed();", 1, 1);
    Con::addVoidFunction("CancelGather", CancelGather, "CancelGather();", 1, 1);
    Con::addVoidFunction("ClearVocalStatus", ClearVocalStatus, "ClearVocalStatus();", 1, 1);
    Con::addVoidFunction("OnSelSplitPrescriptionList", OnSelSplitPrescriptionList,
                         "OnSelSplitPrescriptionList(%index);", 2, 2);
    Con::addVoidFunction("OnSelLivingSkillList", OnSelLivingSkillList, "OnSelLivingSkillList(%index);", 2, 2);
    Con::addVoidFunction("OnSelPurityPrescription", OnSelPurityPrescription, "OnSelPurityPrescription(%name);", 2, 2);
    Con::addStringFunction("GetPrescriptionNeedNumText", GetPrescriptionNeedNumText,
                           "GetPrescriptionNeedNumText(%index)", 2, 2);
    Con::addStringFunction("GetPrescriptionName", GetPrescriptionName, "GetPrescriptionName(%index)", 2, 2);
    Con::addVoidFunction("GetLearnedLivingSkill", GetLearnedLivingSkill, "GetLearnedLivingSkill()", 1, 1);
    Con::addBoolFunction("CertainEmbLvItemExists", CertainEmbLvItemExists, "CertainEmbLvItemExists(%ItemID,%level)", 3,
                         3);
    Con::addBoolFunction("CertainComposeLvItemExists", CertainComposeLvItemExists,
                         "CertainComposeLvItemExists(%ItemID,%level)", 3, 3);
}
