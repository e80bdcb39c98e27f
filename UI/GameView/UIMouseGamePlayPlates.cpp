// The play control's world view: the 3-D world, the screen effects, the name plates over players,
// NPCs and monsters (legion, title and level texts, health and energy bars for fighters) and the
// beams, in that order.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/Effects/Beam.h"
#include "Graphics/Effects/ScreenFXManager.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Platform/Display.h"
#include "UI/Core/UIMissionView.h"
#include "UI/Core/UIStyle.h"
#include "UI/GameView/GameViewWorld.h"
#include "UI/GameView/UIMouseGamePlay.h"

namespace
{
constexpr std::size_t kPlateLineBytes = CUIMouseGamePlay::NamePlate::kLineBytes;
// What hides a plate from the camera: terrain, interiors and static shapes.
constexpr RHXu32 kSightMask = 0x4 | 0x8 | 0x4000000;
constexpr RHXu32 kPlayerType = 0x8000;
constexpr RHXu32 kMonsterType = 0x20000;
constexpr RHXu32 kNpcType = 0x40000;
constexpr RHXu32 kBodyType = 0x20000000;
// The link point whose place the plate hangs over.
constexpr RHXi32 kPlateLinkPoint = 1;
// The player's PK flags that mark a murderer outright.
constexpr RHXu32 kPkMurderFlags = 0x10 | 0x20;
constexpr RHXu16 kLevelPrefixMaximum = 10;
constexpr RHXi32 kUnknownMonsterLevel = 15;
// The bars' fills below their frame: inset, height and the least ratio drawn.
constexpr RHXi32 kBarInset = 7;
constexpr RHXi32 kBarHeight = 4;
constexpr RHXf32 kBarMinimumRatio = 0.015f;

const char kLegionRanks[6][20] = {"Confinement",   "Legion Member", "Military Officer",
                                  "Quartermaster", "Admin Officer", "Legion Leader"};

CColorF Rgb(int r, int g, int b)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

const CColorF kLegionBlue = Rgb(20, 122, 217);
const CColorF kTitleGreen = Rgb(0, 255, 0);
const CColorF kTitleOrange = Rgb(255, 204, 0);

// One line of a plate, held to its buffer and cut on a character boundary.
struct PlateLine
{
    char text[kPlateLineBytes] = {};
    CColorF colour{1, 1, 1, 1};

    bool Empty() const { return text[0] == '\0'; }
    template <class... Args> void Format(const char* format, Args... args)
    {
        char buffer[kPlateLineBytes];
        const int length = std::snprintf(buffer, sizeof buffer, format, args...);
        if (length < 0)
            text[0] = '\0';
        else
            GbkCopy(text, sizeof text, buffer);
    }
    void Append(const char* more)
    {
        char joined[2 * kPlateLineBytes];
        std::snprintf(joined, sizeof joined, "%s%s", text, more);
        GbkCopy(text, sizeof text, joined);
    }
};

// A composed line as the drawing reads it.
struct PlateText
{
    const char* text;
    CColorF colour;
    bool Empty() const { return text[0] == '\0'; }
};

CColorF PlayerNameColour(const Player& player, const Player& local)
{
    if ((player.m_pkFlags & kPkMurderFlags) != 0 || player.m_pkValue >= 10)
        return Rgb(134, 0, 0);
    if (player.m_pkValue >= 5)
        return Rgb(255, 0, 0);
    if (player.m_pkValue >= 1)
        return Rgb(255, 135, 135);
    if (player.GetPvPFlag())
        return Rgb(157, 56, 224);
    const bool self = &player == &local;
    if (self ? local.IsInTeam() : local.IsTeammate(player.m_playerId))
        return Rgb(41, 239, 1);
    if (self ? local.m_legionId != 0 : (player.m_legionId != 0 && player.m_legionId == local.m_legionId))
        return kLegionBlue;
    return Rgb(255, 255, 255);
}
} // namespace

RHXf32 CUIMouseGamePlay::PlateShadowAlpha(RHXf32 distance)
{
    if (!(distance >= 0.0f))
        return 1.0f;
    const RHXi32 step = static_cast<RHXi32>(distance / 10.0f);
    return step >= 10 ? 0.0f : 1.0f - 0.1f * static_cast<RHXf32>(step);
}

void CUIMouseGamePlay::DrawWorldView(const CRectI& updateRect)
{
    IGameViewWorld& world = IGameViewWorld::Get();
    // The game objects list themselves as they are drawn: the plates go to this frame's.
    GetClientGameplayState().ClearWatchedObjects();
    world.RenderGameWorld();
    const Player* local = ClientGameplayState::GetControlPlayer();
    if (!local)
        return;
    const bool showOthers = local->GetTitleSwitch();
    GSurface::setClipRect(updateRect);
    // Bloom and motion blur work on the finished world, under the overlays drawn after it.
    if (gScreenFXManager)
        gScreenFXManager->Render(updateRect);
    DrawNamePlates(showOthers);
    // The beams: window-coordinate bands over the finished world, at their points' depths.
    BeamList::SetProjection(SavedBeamProjection());
    BeamList::Render();
    DrawQuestTracker();
}

void CUIMouseGamePlay::DrawNamePlates(bool showOthers)
{
    CGameConn* connection = GetServerGameConn();
    if (!connection)
        return;
    if (auto* self = dynamic_cast<CGameObject*>(connection->GetControlObject());
        self && (self->GetTypeMask() & kPlayerType) != 0)
        DrawNamePlate(self, self->m_inBattle);
    if (!showOthers)
        return;
    // A copy: drawing may run scripts that change the list.
    const std::vector<CObjectRef<CGameObject>>& watched = GetClientGameplayState().GetWatchedObjects();
    m_plateObjects.assign(watched.begin(), watched.end());
    for (const CObjectRef<CGameObject>& ref : m_plateObjects)
    {
        CGameObject* object = ref.Get();
        if (!object || object == connection->GetControlObject())
            continue;
        const RHXu32 type = object->GetTypeMask();
        if ((type & (kMonsterType | kNpcType | kPlayerType)) == 0 || IsHiddenFromCamera(object))
            continue;
        if ((type & kMonsterType) != 0)
        {
            auto* monster = dynamic_cast<CMonsterObject*>(object);
            DrawNamePlate(object, object->m_inBattle && !(monster && monster->IsDead()));
        }
        if ((type & kNpcType) != 0)
            DrawNamePlate(object, false);
        if ((type & kPlayerType) != 0)
            DrawNamePlate(object, object->m_inBattle);
    }
    m_plateObjects.clear();
}

bool CUIMouseGamePlay::IsHiddenFromCamera(CGameObject* object)
{
    if (!object || !ClientGameplayState::GetControlPlayer())
        return true;
    CameraQuery camera;
    if (!IGameViewWorld::Get().GetCameraQuery(camera))
        return true;
    const CPoint3F start = camera.cameraTransform.GetColumn(3);
    const CBox3F& box = object->GetObjectBox();
    CPoint3F end = object->GetPosition();
    end.z += box.max.z - box.min.z;
    CRayInfo info;
    return gClientObjectDB.CastRay(start, end, kSightMask, &info);
}

bool CUIMouseGamePlay::ComposeNamePlate(const CGameObject* object, NamePlate& plate) const
{
    plate = NamePlate{};
    const Player* local = ClientGameplayState::GetControlPlayer();
    if (!GetServerGameConn() || !object || !local || object->GetLifeState() == CControlObject::kDead ||
        (object->GetTypeMask() & kBodyType) != 0)
        return false;
    PlateLine name, legion, title;
    NamePlate::Kind kind;
    const RHXu32 type = object->GetTypeMask();
    if ((type & kPlayerType) != 0)
        kind = NamePlate::PlayerPlate;
    else if ((type & kMonsterType) != 0)
        kind = NamePlate::MonsterPlate;
    else if ((type & kNpcType) != 0)
        kind = NamePlate::NpcPlate;
    else
        return false;

    if (kind == NamePlate::PlayerPlate)
    {
        const auto* player = dynamic_cast<const Player*>(object);
        if (!player)
            return false;
        const char* legionName = player->GetFactionNameString();
        if (Con::getBoolVariable("$Config::ShowFactionName") && legionName && *legionName)
        {
            legion.Format("<%s> ", legionName);
            if (player->m_legionRank >= 2 && player->m_legionRank <= 5)
                legion.Append(kLegionRanks[player->m_legionRank]);
            legion.colour = kLegionBlue;
        }
        if (Con::getBoolVariable("$Config::ShowOtherName"))
        {
            const char* titleText = player->GetTitleText();
            const bool hasTitle = titleText && *titleText;
            if (player->IsGameMaster() || player->IsModerator())
            {
                const char* tag = player->IsGameMaster() ? "[GM]" : "[MOD]";
                if (hasTitle)
                    name.Format("%s %s %s", tag, titleText, player->GetName());
                else
                    name.Format("%s %s", tag, player->GetName());
            }
            else if (player->m_level <= kLevelPrefixMaximum)
                name.Format("(%d) %s", static_cast<int>(player->m_level), player->GetName());
            else
                name.Format("%s", player->GetName());
            if (hasTitle)
                title.Format("%s", titleText);
            name.colour = PlayerNameColour(*player, *local);
            // A player of another legion whom no other rule colours keeps a white name and shows
            // a low title in the legions' blue.
            const bool otherLegion = player != local && player->m_legionId != 0 &&
                                     player->m_legionId != local->m_legionId;
            const bool white = name.colour.r == 1.0f && name.colour.g == 1.0f && name.colour.b == 1.0f;
            title.colour = player->m_currentTitle >= 100 ? kTitleOrange
                           : (otherLegion && white)      ? kLegionBlue
                                                         : kTitleGreen;
            if (player->IsGameMaster())
                name.colour = Rgb(229, 204, 128);
            else if (player->IsModerator())
                name.colour = Rgb(224, 242, 20);
        }
        if (player == local && (local->GetFirstPersonOption() || !Con::getBoolVariable("$Config::ShowSelfName")))
            name.text[0] = '\0';
    }
    else if (kind == NamePlate::MonsterPlate)
    {
        const auto* monster = dynamic_cast<const CMonsterObject*>(object);
        if (!monster)
            return false;
        if (m_showMonsterNames && Con::getBoolVariable("$Config::ShowNPCName"))
        {
            const char* legionName = monster->GetFactionNameString();
            if (legionName && *legionName)
            {
                legion.Format("<%s> ", legionName);
                legion.colour = kLegionBlue;
            }
            const CMonsterObjectData* data = monster->GetMonsterData();
            const bool yellow = (monster->GetCamp() == 0 && local->m_pkValue == 0)
                                    ? !monster->m_inBattle
                                    : (data && data->m_passive != 0 && !monster->m_inBattle);
            name.colour = yellow ? Rgb(255, 255, 0) : Rgb(255, 0, 0);
            if (data && !data->m_displayName.empty())
            {
                if (static_cast<RHXi32>(monster->m_level) - static_cast<RHXi32>(local->m_level) <= kUnknownMonsterLevel)
                    name.Format("[%d]  %s", static_cast<int>(monster->m_level), data->m_displayName.c_str());
                else
                    name.Format("[\?\?\?]  %s", data->m_displayName.c_str());
            }
        }
    }
    else
    {
        const auto* npc = dynamic_cast<const CNpcObject*>(object);
        const CNpcObjectData* data = npc ? npc->GetNpcData() : nullptr;
        if (!data || !Con::getBoolVariable("$Config::ShowNPCName") || data->m_code.compare(0, 6, "NPC_20") == 0)
            return false;
        if (!data->m_title.empty())
        {
            title.Format("<%s> ", data->m_title.c_str());
            title.colour = kTitleOrange;
        }
        name.Format("%s", data->m_displayName.c_str());
        name.colour = Rgb(146, 205, 220);
    }
    plate.kind = kind;
    std::memcpy(plate.name, name.text, sizeof plate.name);
    std::memcpy(plate.legion, legion.text, sizeof plate.legion);
    std::memcpy(plate.title, title.text, sizeof plate.title);
    plate.nameColour = name.colour;
    plate.legionColour = legion.colour;
    plate.titleColour = title.colour;
    return true;
}

void CUIMouseGamePlay::DrawNamePlate(CGameObject* object, bool showBars)
{
    CUIStyle* profile = GetProfile();
    CGraphicFont* font = profile ? profile->GetFont() : nullptr;
    CGameConn* connection = GetServerGameConn();
    const Player* local = ClientGameplayState::GetControlPlayer();
    NamePlate plate;
    if (!font || !ComposeNamePlate(object, plate))
        return;
    showBars = showBars && m_showHpBars && plate.kind != NamePlate::NpcPlate;
    const RHXi32 h = static_cast<RHXi32>(font->getHeight());
    const NamePlate::Kind kind = plate.kind;
    const PlateText name{plate.name, plate.nameColour}, legion{plate.legion, plate.legionColour},
        title{plate.title, plate.titleColour};

    // The anchor: the plate's link point raised by the object's height.
    CMatrixF link;
    link.Identity();
    object->GetLinkPointTransform(kPlateLinkPoint, 0, &link);
    CPoint3F anchor = link.GetColumn(3);
    anchor.z += object->m_verticalScale;
    CPoint3F screen;
    if (!ProjectToScreen(anchor, screen))
        return;
    const RHXf32 sx = screen.x, sy = screen.y;
    const auto halfWidth = [font](const PlateText& line) {
        return static_cast<RHXi32>(static_cast<RHXu32>(font->getTextWidth(line.text)) >> 1);
    };
    CPoint2I namePoint, legionPoint, titlePoint;
    RHXf32 barY = 0.0f;
    if (kind == NamePlate::PlayerPlate)
    {
        namePoint = {static_cast<RHXi32>(sx - static_cast<RHXf32>(halfWidth(name))), static_cast<RHXi32>(sy - 0.8f * h)};
        legionPoint = {static_cast<RHXi32>(sx - static_cast<RHXf32>(halfWidth(legion))),
                       static_cast<RHXi32>(static_cast<RHXf32>(namePoint.y) - 1.5f * h)};
        const RHXi32 titleBase = legion.Empty() ? namePoint.y : legionPoint.y;
        titlePoint = {static_cast<RHXi32>(sx - static_cast<RHXf32>(halfWidth(title))),
                      static_cast<RHXi32>(static_cast<RHXf32>(titleBase) - 1.5f * h)};
        barY = sy + 1.5f * h;
    }
    else if (kind == NamePlate::MonsterPlate)
    {
        namePoint = {static_cast<RHXi32>(sx - static_cast<RHXf32>(halfWidth(name))), static_cast<RHXi32>(sy - 5.0f)};
        legionPoint = {static_cast<RHXi32>(sx - static_cast<RHXf32>(halfWidth(legion))),
                       static_cast<RHXi32>(sy - 1.5f * h)};
        barY = legion.Empty() ? sy - 5.0f : static_cast<RHXf32>(legionPoint.y);
    }
    else
    {
        namePoint = {static_cast<RHXi32>(sx - static_cast<RHXf32>(halfWidth(name))), static_cast<RHXi32>(sy)};
        titlePoint = {static_cast<RHXi32>(sx - static_cast<RHXf32>(halfWidth(title))),
                      static_cast<RHXi32>(static_cast<RHXf32>(namePoint.y) - 1.5f * h)};
    }

    // Far objects' shadows fade; their texts keep full strength.
    CGameObject* control = dynamic_cast<CGameObject*>(connection->GetControlObject());
    const RHXf32 distance = control ? (control->GetPosition() - object->GetPosition()).Len() : 0.0f;
    const CColorF shadow{0.0f, 0.0f, 0.0f, PlateShadowAlpha(distance)};
    const bool self = object == local;
    const auto draw = [&](const PlateText& line, CPoint2I point, RHXi32& steadied) {
        if (line.Empty())
            return;
        // The player's own lines keep their place against a pixel or two of wobble.
        if (self)
        {
            if (std::abs(point.x - steadied) <= 2)
                point.x = steadied;
            else
                steadied = point.x;
        }
        GSurface::setModulateColor(line.colour);
        GSurface::drawTextShadow(font, point, line.text, shadow);
    };
    draw(name, namePoint, m_steadiedPlateX[0]);
    draw(legion, legionPoint, m_steadiedPlateX[1]);
    draw(title, titlePoint, m_steadiedPlateX[2]);

    if (!showBars)
        return;
    const RHXi32 maxEnergy = object->GetMaxESP(), maxHealth = object->GetMaxHP();
    m_lastEnergyRatio = maxEnergy > 0 ? static_cast<RHXf32>(object->GetCurESP()) / static_cast<RHXf32>(maxEnergy) : 0.0f;
    m_lastHealthRatio = maxHealth > 0 ? static_cast<RHXf32>(object->GetCurHP()) / static_cast<RHXf32>(maxHealth) : 0.0f;
    const auto clamp01 = [](RHXf32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    const RHXf32 energy = clamp01(m_lastEnergyRatio), health = clamp01(m_lastHealthRatio);
    if (!m_genePic.getEntry())
        return;
    const RHXi32 w = static_cast<RHXi32>(m_genePic->bitmapWidth), hb = static_cast<RHXi32>(m_genePic->bitmapHeight);
    GSurface::setModulateColor({1, 1, 1, 1});
    const RHXi32 frameX = static_cast<RHXi32>(sx - static_cast<RHXf32>(w) / 2.0f);
    const RHXi32 frameY = static_cast<RHXi32>(barY - static_cast<RHXf32>(hb));
    GSurface::drawBitmapStretch(m_genePic, CRectI{{frameX, frameY}, {w, hb / 3 * 2}});
    const RHXi32 fillX = static_cast<RHXi32>(sx - static_cast<RHXf32>(w) / 2.0f + static_cast<RHXf32>(kBarInset));
    const RHXi32 fillY = static_cast<RHXi32>(barY - static_cast<RHXf32>(hb) + 2.0f);
    const auto fillWidth = [w](RHXf32 ratio) {
        const RHXi32 width = static_cast<RHXi32>(ratio * static_cast<RHXf32>(w - 2 * kBarInset));
        return width < 1 ? 1 : width;
    };
    if (m_manaAnimation.getEntry() && energy > kBarMinimumRatio)
        GSurface::drawBitmapStretch(m_manaAnimation, CRectI{{fillX, fillY}, {fillWidth(energy), kBarHeight}});
    if (m_mainPic.getEntry() && health > kBarMinimumRatio)
        GSurface::drawBitmapStretch(m_mainPic, CRectI{{fillX, fillY + 6}, {fillWidth(health), kBarHeight}});
}

// ---- The quest tracker ----

namespace
{
// The byte length of the character at text[i]: two for a GBK lead byte with its trail byte.
std::size_t CharacterLength(const std::string& text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    return lead >= 0x81 && lead <= 0xFE && i + 1 < text.size() ? 2 : 1;
}

RHXf32 TextWidth(const CGraphicFont* font, const std::string& text)
{
    return static_cast<RHXf32>(font->getTextWidth(text.c_str()));
}
} // namespace

namespace
{
// Breaks text at blanks into lines no wider than limit (a blank ends a word and belongs to it).
// With a piece limit above 0, a word growing wider than it goes at once on a line of its own; with
// line feeds, each ends the current line and is not drawn. Words are otherwise never cut.
std::vector<std::string> BreakAtBlanks(const CGraphicFont* font, const std::string& text, RHXf32 limit,
                                       RHXf32 pieceLimit, bool lineFeeds)
{
    std::vector<std::string> lines;
    std::string line, word;
    const auto place = [&]() {
        if (TextWidth(font, line + word) <= limit)
            line += word;
        else
        {
            if (!line.empty())
                lines.push_back(line);
            line = word;
        }
        word.clear();
    };
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t n = CharacterLength(text, i);
        if (lineFeeds && n == 1 && text[i] == '\n')
        {
            place();
            lines.push_back(line);
            line.clear();
            ++i;
            continue;
        }
        word.append(text, i, n);
        i += n;
        if (n == 1 && word.back() == ' ')
            place();
        else if (pieceLimit > 0.0f && TextWidth(font, word) > pieceLimit)
        {
            lines.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        place();
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
} // namespace

std::vector<std::string> CUIMouseGamePlay::BreakTrackerTitle(const CGraphicFont* font, const std::string& title,
                                                            RHXf32 screenWidth)
{
    if (!font || TextWidth(font, title) < 0.2f * screenWidth)
        return {title};
    return BreakAtBlanks(font, title, 0.2f * screenWidth, 0.195f * screenWidth, false);
}

std::vector<std::string> CUIMouseGamePlay::BreakTrackerLine(const CGraphicFont* font, const std::string& text,
                                                           RHXf32 screenWidth)
{
    if (!font || TextWidth(font, text) < 0.18f * screenWidth)
        return {text};
    return BreakAtBlanks(font, text, 0.18f * screenWidth, 0.0f, true);
}

void CUIMouseGamePlay::DrawQuestTracker()
{
    CUIMissionView* quests = CUIMissionView::Instance();
    CUIStyle* profile = GetProfile();
    CUIStyle* style = nullptr;
    if (!quests || !profile || !profile->GetFont() || !Con::getBoolVariable("$IsScreenShotMode") ||
        !CUIStyle::Find("style_text_st_12_w_center", style))
        return;
    if (m_trackerStyle != style)
    {
        if (m_trackerStyle && CUIStyle::IsLive(m_trackerStyle))
            m_trackerStyle->ReleaseResources();
        style->AcquireResources();
        m_trackerStyle = style;
    }
    CGraphicFont* font = style->GetFont();
    if (!font)
        return;
    RHXi32 width = 0, height = 0;
    Platform::GetWindowClientSize(width, height);
    const RHXf32 w = static_cast<RHXf32>(width);
    const RHXi32 step = static_cast<RHXi32>(font->getHeight()) + 3;
    const RHXi32 titleX = static_cast<RHXi32>(0.8f * w), lineX = static_cast<RHXi32>(0.82f * w);
    RHXi32 y = static_cast<RHXi32>(0.3f * static_cast<RHXf32>(height));
    const CColorF shadow{0.0f, 0.0f, 0.0f, 0.5f};
    for (const auto& [id, entry] : quests->TracedMissions())
    {
        (void)id;
        if (entry.lines.empty())
            continue;
        const CColorF colour = entry.ready ? CColorF{1.0f, 0.8f, 0.0f, 1.0f} : CColorF{1.0f, 1.0f, 1.0f, 1.0f};
        for (const std::string& line : BreakTrackerTitle(font, entry.title, w))
        {
            GSurface::setModulateColor(colour);
            GSurface::drawTextShadow(font, {titleX, y}, line.c_str(), shadow);
            y += step;
        }
        RHXi32 lineY = y + step;
        for (const std::string& text : entry.lines)
            for (const std::string& line : BreakTrackerLine(font, text, w))
            {
                GSurface::setModulateColor(colour);
                GSurface::drawTextShadow(font, {lineX, lineY}, line.c_str(), shadow);
                lineY += step;
            }
        y = lineY + 2;
    }
}
