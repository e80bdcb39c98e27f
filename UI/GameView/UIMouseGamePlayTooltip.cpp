// The play control's world object tooltip: the name coloured by relation, the level by its
// distance from the player's, the monster's rank and kind, the NPC's title, a health word, the
// attack-mode image and the composition bar, in the interface's "PlayerMsg" box.
#include <cstdio>
#include <string>

#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerBody.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"
#include "UI/Controls/UIImage.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/GameView/UIMouseGamePlay.h"

namespace
{
// The box's text is held to what the interface's label was made for.
constexpr std::size_t kTooltipBytes = 256;
// The composition bar's width in the interface's pixels.
constexpr double kCompositionBarWidth = 69.0;
constexpr RHXi32 kUnknownLevelDifference = 16;

// Appends formatted text, cut on a character boundary where the box is full.
class TooltipText
{
  public:
    void Append(const std::string& piece)
    {
        const std::size_t room = kTooltipBytes - 1 - m_text.size();
        m_text.append(piece, 0, GbkCutLength(piece.c_str(), piece.size() < room ? piece.size() : room));
    }
    template <class... Args> void Format(const char* format, Args... args)
    {
        const int length = std::snprintf(nullptr, 0, format, args...);
        if (length <= 0)
            return;
        std::string piece(static_cast<std::size_t>(length), '\0');
        std::snprintf(piece.data(), piece.size() + 1, format, args...);
        Append(piece);
    }
    const std::string& Text() const { return m_text; }

  private:
    std::string m_text;
};

const char* PlayerNameColour(const Player& player)
{
    if (player.m_pkValue >= 10)
        return "860000";
    if (player.m_pkValue >= 5)
        return "FF0000";
    if (player.m_pkValue >= 1)
        return "FF8787";
    return player.GetPvPFlag() ? "9D38E0" : "FFFFFF";
}

const char* LevelColour(RHXi32 difference)
{
    if (difference >= 7)
        return "F47A02";
    if (difference >= 4)
        return "E0F214";
    if (difference >= -3)
        return "FFFFFF";
    if (difference >= -6)
        return "29EF01";
    if (difference >= -15)
        return "147AD9";
    return "D6E3BC";
}

const char* const kRankLines[] = {
    "<spush><color:FFFFFF>Normal<spop>\t",
    "<spush><color:FFFFFF>Elite<spop>\t",
    "<spush><color:FFFFFF>BOSS<spop>\t",
};
const char* const kKindLines[] = {
    "<spush><color:FFFFFF>Mutation Creature<spop>\n",  "<spush><color:FFFFFF>Alien Creature<spop>\n",
    "<spush><color:FFFFFF>Creature Mech<spop>\n",      "<spush><color:FFFFFF>Non-humanoid Mech<spop>\n",
    "<spush><color:FFFFFF>Humanoid Mech<spop>\n",      "<spush><color:FFFFFF>Cannon<spop>\n",
    "<spush><color:FFFFFF>Treasure Box<spop>\n",       "<spush><color:FFFFFF>Ore<spop>\n",
};

// The health word by current and maximum HP; null for none.
const char* HealthLine(RHXi32 current, RHXi32 maximum)
{
    if (current == maximum)
        return "<spush><color:FFFFFF>not injured<spop>\n";
    if (current == 0)
        return "<spush><color:E0F214>dead<spop><spop>\n";
    if (current < 1 || maximum <= 0)
        return nullptr;
    const double ratio = static_cast<double>(current) / static_cast<double>(maximum);
    if (ratio >= 0.5 && ratio < 1.0)
        return "<spush><color:E5CC80>slightly injured<spop>\n";
    if (ratio >= 0.1 && ratio < 0.5)
        return "<spush><color:F47A02>seriously injured<spop>\n";
    if (ratio > 0.0 && ratio < 0.1)
        return "<spush><color:FF0000>dying<spop>\n";
    return nullptr;
}
} // namespace

void CUIMouseGamePlay::ObjectFnWidths(RHXi64 a, RHXi64 b, RHXi64 c, RHXi32 (&widths)[3])
{
    const RHXi64 sum = a + b + c;
    const RHXi64 values[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        widths[i] = sum == 0 ? 0
                             : static_cast<RHXi32>(static_cast<double>(values[i]) / static_cast<double>(sum) *
                                                       kCompositionBarWidth +
                                                   0.55);
}

void CUIMouseGamePlay::ShowObjectTooltip(CGameObject* object)
{
    const Player* local = ClientGameplayState::GetControlPlayer();
    CUIControlBase* label = PlayerMessageText();
    if (!GetServerGameConn() || !local || !object || !label)
        return;

    TooltipText text;
    bool hasValues = false;
    RHXi32 level = 0, current = 0, maximum = 0, attackMode = 0;
    RHXi64 composition[3] = {0, 0, 0};
    auto nameLine = [&text](const char* colour, const std::string& name) {
        if (!name.empty())
            text.Format("<spush><color:%s>%s<spop>\n", colour, name.c_str());
    };
    const CMonsterObject* monster = nullptr;
    const CNpcObjectData* npcData = nullptr;

    if (auto* player = dynamic_cast<const Player*>(object))
    {
        nameLine(PlayerNameColour(*player), player->GetName());
        hasValues = true;
        level = player->m_level;
        attackMode = static_cast<RHXu8>(player->m_attackMode);
        composition[0] = player->GetScaledStatC();
        composition[1] = player->GetScaledStatA();
        composition[2] = player->GetScaledStatB();
    }
    else if ((object->GetTypeMask() & kBodyKindBit) != 0)
    {
        // A player's body shows its name; any other body shows no box.
        auto* body = dynamic_cast<const CPlayerBody*>(object);
        if (!body)
            return;
        const char* name = body->GetObjectName();
        nameLine("FFFFFF", name ? name : "");
    }
    else if ((monster = dynamic_cast<const CMonsterObject*>(object)) != nullptr)
    {
        const CMonsterObjectData* data = monster->GetMonsterData();
        const bool hostile = (data && data->m_hostility == 0) || monster->m_inBattle;
        const bool yellow = (monster->GetCamp() != 0 || local->m_pkValue > 0) ? !hostile : !monster->m_inBattle;
        nameLine(yellow ? "FFFF00" : "FF0000", data ? data->m_displayName : std::string());
        hasValues = true;
        level = monster->m_level;
        if (data)
        {
            attackMode = data->m_attackMode;
            for (int i = 0; i < 3; ++i)
                composition[i] = data->m_composition[i];
        }
    }
    else if (auto* npc = dynamic_cast<const CNpcObject*>(object))
    {
        npcData = npc->GetNpcData();
        nameLine("92CDDC", npcData ? npcData->m_displayName : std::string());
    }

    if (hasValues)
    {
        current = object->GetCurHP();
        maximum = object->GetMaxHP();
        const RHXi32 difference = level - static_cast<RHXi32>(local->m_level);
        if (difference >= kUnknownLevelDifference)
            text.Format("<spush><color:%s>LV: \?\?\?<spop>\t", "FF0000");
        else
            text.Format("<spush><color:%s>LV: %d<spop>\t", LevelColour(difference), static_cast<int>(level));
    }
    if (npcData && !npcData->m_title.empty())
        text.Format("<spush><color:FFCC00><%s><spop>\n", npcData->m_title.c_str());
    if (monster)
    {
        const RHXu8 rank = monster->GetRank();
        text.Append(rank < 3 ? kRankLines[rank] : "<spush><color:FFFFFF>\?\?\?<spop>\t");
        const CMonsterObjectData* data = monster->GetMonsterData();
        if (data && data->m_kind < 8)
            text.Append(kKindLines[data->m_kind]);
    }
    else
        text.Append("\n");
    if (hasValues)
        if (const char* health = HealthLine(current, maximum))
            text.Append(health);

    if (auto* image = dynamic_cast<CUIImage*>(LookupObject("Tip_objAttackMode")))
    {
        char bitmap[64];
        if (attackMode == 0 || attackMode == 2 || attackMode == 3 || attackMode == 4)
            std::snprintf(bitmap, sizeof bitmap, "Client/GUI/Skins_en/AttackMode_%d.png", static_cast<int>(attackMode));
        else
            std::snprintf(bitmap, sizeof bitmap, "Client/GUI/Skins_en/AttackMode_X.png");
        image->SetBitmap(bitmap);
        image->ApplyVisible(hasValues);
    }
    if (auto* bar = dynamic_cast<CUIControlBase*>(LookupObject("Tip_Fn")))
    {
        RHXi32 widths[3];
        ObjectFnWidths(composition[0], composition[1], composition[2], widths);
        const std::string a = std::to_string(widths[0]), b = std::to_string(widths[1]), c = std::to_string(widths[2]);
        Con::callFunction(4, "ShowObjFn", a.c_str(), b.c_str(), c.c_str());
        bar->ApplyVisible(hasValues);
    }

    if (text.Text().empty() || !Con::getBoolVariable("$IsScreenShotMode"))
        return;
    if (auto* textLabel = dynamic_cast<CUITextLabel*>(label))
        textLabel->AssignText(text.Text().c_str(), static_cast<RHXu32>(text.Text().size()));
    if (auto* box = dynamic_cast<CUIControlBase*>(LookupObject("PlayerMsg")))
    {
        box->ApplyVisible(true);
        if (CUIControlBase* window = PlayerWindow())
            if (auto* set = dynamic_cast<CSetBase*>(window))
                set->MoveBefore(box, nullptr);
    }
}
