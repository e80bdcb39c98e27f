// The big map: its fields and script methods, the mapping from the world onto the control, the
// layers of marks, the tooltips and the clicks.
#include "UI/GameView/UIBigViewMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/GameLinkTargetTable.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerBody.h"
#include "Graphics/Actor/BattleStaticActor.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Network/NetConn.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIMissionView.h"
#include "UI/GameView/AimRegister.h"
#include "UI/GameView/MapPainter.h"
#include "UI/GameView/MapPictures.h"
#include "UI/GameView/UIMouseGamePlay.h"
#include "UI/Lists/UITextList2.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIBigViewMap> CUIBigViewMap::sClassRecord("CUIBigViewMap");

namespace
{
constexpr RHXf32 kPi = 3.14159265358979f;
constexpr std::size_t kTooltipLimit = 4095;
// Bodies carry this type bit.
constexpr RHXu32 kBodyTypeBit = 1u << 29;
constexpr RHXi32 kFlagSize = 20;

CUIBigViewMap* Self(CObjectBase* o)
{
    return static_cast<CUIBigViewMap*>(o);
}

void Load(CTextureRef& texture, const char* name)
{
    if (texture.isNull() && name && *name)
        texture.set(name, TextureInterface, true);
}

bool SameIgnoringCase(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    return a.size() == n && std::equal(a.begin(), a.end(), b, [](unsigned char x, unsigned char y)
                                       { return std::tolower(x) == std::tolower(y); });
}

// The NPC location table's map number of a map number read from a name: 9001 to 9004 share the
// NPCs of 9001, 9005 and 9006 those of 9005.
RHXi32 NpcTableMap(RHXi32 number)
{
    if (number >= 9001 && number <= 9004)
        return 9001;
    if (number >= 9005 && number <= 9006)
        return 9005;
    return number;
}

struct RoleLine
{
    RHXu32 mask;
    const char* line;
};
const RoleLine kRoleLines[] = {
    {0x2, "<spush><color:ff0000>Equipment Merchant\n<spop>"},
    {0x4, "<spush><color:ff0000>Weapon Merchant\n<spop>"},
    {0x8, "<spush><color:ff0000>Mech Manager\n<spop>"},
    {0x10, "<spush><color:ff0000>Controller Merchant\n<spop>"},
    {0x20, "<spush><color:ff0000>Quartermaster Admin\n<spop>"},
    {0x40, "<spush><color:ff0000>Enhancement Technician\n<spop>"},
    {0x80, "<spush><color:ff0000>Maintenance Technician\n<spop>"},
    {0x100, "<spush><color:ff0000>Auctioneer\n<spop>"},
    {0x200, "<spush><color:ff0000>Mech Replacement\n<spop>"},
    {0x400, "<spush><color:ff0000>Warehouse Man\n<spop>"},
    {0x800, "<spush><color:ff0000>Legion Registration\n<spop>"},
    {0x1000, "<spush><color:ff0000>Quest\n<spop>"},
    {0x2000, "<spush><color:ff0000>Armor Merchant\n<spop>"},
    {0x4000, "<spush><color:ff0000>Teleporter\n<spop>"},
    {0x40000, "<spush><color:ff0000>Revive\n<spop>"},
    {0x80000, "<spush><color:ff0000>Aviation Admin\n<spop>"},
    {0x100000, "<spush><color:ff0000>Teleporter\n<spop>"},
    {0x200000, "<spush><color:ff0000>Mail\n<spop>"},
    {0x400000, "<spush><color:ff0000>Arena Admin\n<spop>"},
    {0x800000, "<spush><color:ff0000>Reputation Administrator\n<spop>"},
    {0x1000000, "<spush><color:ff0000>War Field Admin\n<spop>"},
    {0x2000000, "<spush><color:ff0000>Legion War Admin\n<spop>"},
};
const RoleLine kClassLines[] = {
    {0x8000, "<spush><color:ff0000>Normal\n<spop>"},
    {0x10000, "<spush><color:ff0000>Elite\n<spop>"},
    {0x20000, "<spush><color:ff0000>Boss\n<spop>"},
};

template <std::size_t N> std::string Lines(RHXu32 flags, const RoleLine (&table)[N])
{
    std::string out;
    for (const RoleLine& l : table)
        if (flags & l.mask)
            out += l.line;
    return out;
}

void Append(std::string& text, const char* line)
{
    text += line ? line : "";
    text += '\n';
}

bool Holds(const CRectI& r, const CPoint2I& p)
{
    return p.x >= r.point.x && p.y >= r.point.y && p.x < r.point.x + r.extent.x && p.y < r.point.y + r.extent.y;
}

bool RecordPosition(const NpcLocationRecord& record, CPoint3F& out)
{
    const GameLinkTarget* target = GameLinkTargetTable::Instance().Find(record.pointLinkId.c_str());
    if (!target)
        return false;
    target->GetPosition(out);
    return true;
}

CPoint2I TextureSize(const CTextureRef& t)
{
    return {static_cast<RHXi32>(t.getEntry()->bitmapWidth), static_cast<RHXi32>(t.getEntry()->bitmapHeight)};
}
} // namespace

CUIBigViewMap::CUIBigViewMap()
{
    const char* empty = gStringTable->Intern("");
    m_iconFileName = m_npcIconFileName = m_npcTaskCompleteName = m_npcTaskNotCompleteName = m_npcTaskNewName =
        m_monsterIconFileName = m_npcQueryName = m_teammateIconFileName = m_bodyIconFileName = m_battleFlagRed =
            m_battleFlagBlue = m_soldierFileName = m_aimIconFileName = empty;
    for (CRectI& r : m_teammateHits)
        r.Set(0, 0, 1, 1);
}

CUIBigViewMap::~CUIBigViewMap() = default;

CClassBase* CUIBigViewMap::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIBigViewMap::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIBigViewMap;
    CClassBase::AddField("Color", TypeColorF, OBJECT_FIELD_OFFSET(C, m_color));
    CClassBase::AddField("Alpha", TypeF32, OBJECT_FIELD_OFFSET(C, m_alpha));
    CClassBase::AddField("RenderType", TypeS32, OBJECT_FIELD_OFFSET(C, m_renderType));
    CClassBase::AddField("count", TypeS32, OBJECT_FIELD_OFFSET(C, m_count));
    CClassBase::AddField("Interval", TypeS32, OBJECT_FIELD_OFFSET(C, m_interval));
    CClassBase::AddField("IconFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_iconFileName));
    CClassBase::AddField("IconBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_iconBoundary));
    CClassBase::AddField("IconAimBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_iconAimBoundary));
    CClassBase::AddField("TeammateBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_teammateBoundary));
    CClassBase::AddField("BodyIconBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_bodyIconBoundary));
    CClassBase::AddField("AimRect", TypeRectI, OBJECT_FIELD_OFFSET(C, m_aimRect));
    CClassBase::AddField("NPCIconFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_npcIconFileName));
    CClassBase::AddField("NPCTskCompltName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_npcTaskCompleteName));
    CClassBase::AddField("NPCTskNotCompltName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_npcTaskNotCompleteName));
    CClassBase::AddField("NPCTskNewName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_npcTaskNewName));
    CClassBase::AddField("MonsterIconFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_monsterIconFileName));
    CClassBase::AddField("NPCQueryName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_npcQueryName));
    CClassBase::AddField("TeammateIconFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_teammateIconFileName));
    CClassBase::AddField("BodyIconFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_bodyIconFileName));
    CClassBase::AddField("BattleFlagFileName_R", TypeFilename, OBJECT_FIELD_OFFSET(C, m_battleFlagRed));
    CClassBase::AddField("BattleFlagFileName_B", TypeFilename, OBJECT_FIELD_OFFSET(C, m_battleFlagBlue));
    CClassBase::AddField("SoldierFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_soldierFileName));
    CClassBase::AddField("AimIconFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_aimIconFileName));
    CClassBase::AddField("DisplayMonsters", TypeBool, OBJECT_FIELD_OFFSET(C, m_displayMonsters));
    CClassBase::AddField("DisplayNpc", TypeBool, OBJECT_FIELD_OFFSET(C, m_displayNpc));
    CClassBase::AddField("DisplayMissionNpc", TypeBool, OBJECT_FIELD_OFFSET(C, m_displayMissionNpc));
    CClassBase::AddField("DisplayTeammates", TypeBool, OBJECT_FIELD_OFFSET(C, m_displayTeammates));
    CClassBase::AddField("MonsterHandleColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_monsterHandleColor));
    CClassBase::AddField("NpcHandleColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_npcHandleColor));
    CClassBase::AddField("TeammateHandleColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_teammateHandleColor));
}

void CUIBigViewMap::InitScriptMethods()
{
    const char* c = "CUIBigViewMap";
    Con::addVoidMethod(c, "SetShowCurrentMap", [](CObjectBase* o, RHXi32, const char** a)
                       { Self(o)->SetShowCurrentMap(Con::textIsTrue(a[2])); }, "%ui.SetShowCurrentMap(%value);", 3, 3);
    Con::addVoidMethod(c, "SetBigMap", [](CObjectBase* o, RHXi32, const char** a) { Self(o)->SetBigMap(a[2]); },
                       "%ui.SetBigMap(%mapID);", 3, 3);
    Con::addVoidMethod(c, "SetQueryNpcIndex", [](CObjectBase* o, RHXi32, const char** a)
                       { Self(o)->SetQueryNpcIndex(Con::readInt(a[2])); }, "%ui.SetQueryNpcIndex(%index);", 3, 3);
    Con::addVoidMethod(c, "SetMissionNpcType", [](CObjectBase* o, RHXi32, const char** a)
                       { Self(o)->SetMissionNpcType(Con::readInt(a[2])); }, "%ui.SetMissionNpcType(%type);", 3, 3);
    Con::addStringMethod(c, "GetCurrentMapID", [](CObjectBase* o, RHXi32, const char**)
                         { return gStringTable->Intern(Self(o)->GetCurrentMapID(), true); },
                         "%ui.GetCurrentMapID();", 2, 2);
    Con::addVoidMethod(c, "SetAimInfo", [](CObjectBase* o, RHXi32, const char** a)
                       { Self(o)->SetAimInfo(Con::readInt(a[2]), Con::readInt(a[3]), Con::readInt(a[4])); },
                       "%ui.SetAimInfo(%id,%posx, %posy);", 5, 5);
}

const char* CUIBigViewMap::MarkerName(RHXi32 marker) const
{
    const char* names[kMarkerCount] = {m_npcIconFileName,  m_npcTaskCompleteName,  m_npcTaskNotCompleteName,
                                       m_npcTaskNewName,   m_monsterIconFileName,  m_npcQueryName,
                                       m_teammateIconFileName, m_bodyIconFileName, m_battleFlagBlue,
                                       m_battleFlagRed,    m_soldierFileName};
    return names[marker];
}

// ---- Mapping ----

bool CUIBigViewMap::MapPoint(RHXf32 x, RHXf32 y, CPoint2I& out) const
{
    if (m_terrainSquareSize <= 0 || m_extent.x <= 0 || m_extent.y <= 0)
        return false;
    const RHXf32 e = static_cast<RHXf32>(m_terrainSquareSize) * 256.0f;
    out.x = m_offset.x + m_extent.x / 2 + static_cast<RHXi32>(x * static_cast<RHXf32>(m_extent.x) / e);
    out.y = m_offset.y + m_extent.y / 2 - static_cast<RHXi32>(y * static_cast<RHXf32>(m_extent.y) / e);
    return true;
}

bool CUIBigViewMap::WorldPoint(const CPoint2I& p, RHXf32& x, RHXf32& y) const
{
    if (m_terrainSquareSize <= 0 || m_extent.x <= 0 || m_extent.y <= 0)
        return false;
    const RHXf32 e = static_cast<RHXf32>(m_terrainSquareSize) * 256.0f;
    x = static_cast<RHXf32>(p.x - m_extent.x / 2 - m_offset.x) * e / static_cast<RHXf32>(m_extent.x);
    y = static_cast<RHXf32>(m_extent.y / 2 - p.y + m_offset.y) * e / static_cast<RHXf32>(m_extent.y);
    return true;
}

// ---- Picture and aims ----

void CUIBigViewMap::InitializeTexture()
{
    m_picture.release();
    MapTerrainView terrain;
    if (!MapTerrain::Find(terrain))
        return;
    m_terrainSquareSize = terrain.squareSize;
    CGraphicImage* image = nullptr;
    switch (m_renderType)
    {
    case 0:
        image = MapPictures::BuildHeightImage(terrain.heights);
        break;
    case 1:
        image = MapPictures::BuildSlopeImage(terrain.heights);
        break;
    case 2:
    {
        std::string path;
        const bool fits = MapPictures::BigMapPicture(terrain, m_currentMapName, path);
        RHXi32 number = 0;
        if (MapPictures::MapNumber(m_currentMapName.c_str(), number))
            CUIControlBase::sGameLinkCode = static_cast<RHXu16>(number);
        m_specialMap = false;
        if (fits)
            image = MapPictures::LoadPicture(path);
        break;
    }
    default:
        Con::warn("%s", MapPictures::kUnknownTypeWarning);
        break;
    }
    if (image)
        m_picture.set(MapPictures::kBigMapTexture, image, TextureRegistered, true);
}

void CUIBigViewMap::ReleaseAims()
{
    for (AimSlot& aim : m_aims)
        aim.texture.release();
}

void CUIBigViewMap::LoadAims(const char* mapName)
{
    const char* key = CUIMainWnd::LookupMapNameByIdText(mapName);
    const RHXi32 count = std::min(AimRegister::GetAimCount(key), kAimSlots);
    for (RHXi32 id = 1; id <= count; ++id)
    {
        AimSlot& slot = m_aims[id - 1];
        slot.texture.release();
        Load(slot.texture, m_aimIconFileName);
        RHXi32 x = 128, y = 128;
        AimRegister::GetAimPosition(key, id, x, y);
        slot.position = {x, y};
    }
}

const char* CUIBigViewMap::AimKey() const
{
    return CUIMainWnd::LookupMapNameByIdText(m_showCurrentMap ? m_currentMapName.c_str() : m_shownMapName.c_str());
}

void CUIBigViewMap::SetAimInfo(RHXi32 id, RHXi32 x, RHXi32 y)
{
    if (id < 1 || id > kAimSlots)
        return;
    AimSlot& slot = m_aims[id - 1];
    slot.texture.release();
    Load(slot.texture, m_aimIconFileName);
    slot.position = {x, y};
}

void CUIBigViewMap::SetBigMap(const char* mapId)
{
    const std::string id = mapId ? mapId : "";
    // The identifier names a picture file: one that does not fit its field or that could leave the
    // picture folder is refused rather than cut or followed.
    if (id.size() > kMapIdLimit || id.find_first_of("/\\") != std::string::npos || id.find("..") != std::string::npos)
    {
        Con::warn("CUIBigViewMap::SetBigMap: the map id \"%.40s\" is refused", id.c_str());
        return;
    }
    m_showCurrentMap = SameIgnoringCase(m_currentMapName, id.c_str());
    m_specialMap = SameIgnoringCase(id, MapPictures::kSpecialMap);
    ReleaseAims();
    LoadAims(m_showCurrentMap ? m_currentMapName.c_str() : id.c_str());
    if (m_showCurrentMap)
    {
        m_otherPicture.release();
        return;
    }
    m_shownMapName = id;
    char path[MapPictures::kPathLimit + 1];
    std::snprintf(path, sizeof path, "Data/Scene/BirdViewMap/%sb.jpg", id.c_str());
    m_otherPicture.release();
    m_otherPicture.set(path, TextureInterface, true);
}

// ---- Lists ----

void CUIBigViewMap::BuildLists()
{
    m_npcs.clear();
    m_monsters.clear();
    m_npcHits.clear();
    m_monsterHits.clear();
    RHXi32 number = 0;
    MapPictures::MapNumber(m_currentMapName.c_str(), number);
    const RHXu32 map = static_cast<RHXu32>(NpcTableMap(number));
    NpcLocationTable::Instance().CollectNpcs(map, m_npcs);
    NpcLocationTable::Instance().CollectMonsters(map, m_monsters);
}

void CUIBigViewMap::FillQueryLists()
{
    if (auto* list = dynamic_cast<CUITextList2*>(LookupObject("GUIWindow13_Qurey_List1")))
    {
        list->ClearRows();
        list->AppendRow(0, "Please Select");
        for (std::size_t n = 0; n < m_npcs.size(); ++n)
            list->AppendRow(static_cast<RHXi32>(n + 1), (m_npcs[n]->GetRoleText() + m_npcs[n]->name).c_str());
    }
    if (auto* button = dynamic_cast<CUIControlBase*>(LookupObject("GUIWindow13_NPC_Qurey")))
        button->SetScriptValue("");
    m_queryIndex = -1;
    if (auto* list = dynamic_cast<CUITextList2*>(LookupObject("GUIWindow13_Qurey_List2")))
    {
        list->ClearRows();
        list->AppendRow(0, "Please Select");
        list->AppendRow(1, "Complete Quest NPC");
        list->AppendRow(2, "Available Quest NPC");
        list->AppendRow(3, "All Quest NPC");
    }
    if (auto* button = dynamic_cast<CUIControlBase*>(LookupObject("GUIWindow13_MissionNPC_Qurey")))
        button->SetScriptValue("");
    m_missionKind = 0;
}

void CUIBigViewMap::SetMissionNpcType(RHXi32 kind)
{
    m_missionKind = kind;
    for (auto& texts : m_missionTexts)
        texts.clear();
    m_handInFlags.clear();
    CUIMissionView* view = CUIMissionView::Instance();
    if (!view || kind <= 0)
        return;
    view->LoadMissionQuery();
    for (std::size_t n = 0; n < m_npcs.size(); ++n)
    {
        std::string text;
        const bool handIn = view->GetNpcQuestListText(m_npcs[n]->npcKey.c_str(), text, kind);
        if (text.empty() || kind > 3)
            continue;
        m_missionTexts[kind - 1][static_cast<RHXi32>(n)] = text;
        if (kind == 3)
            m_handInFlags[static_cast<RHXi32>(n)] = handIn ? 1 : 0;
    }
}

// ---- Control slots ----

bool CUIBigViewMap::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    if (m_count > kMaxFrames)
    {
        m_count = kMaxFrames;
        Con::warn("Error : CUIBigViewMap::m_count has been change to 30 ");
    }
    else if (m_count < 0)
    {
        m_count = 0;
        Con::warn("Error : CUIBigViewMap::m_count can't be a negative ");
    }
    if (m_iconFileName && *m_iconFileName)
    {
        for (RHXi32 i = 0; i < std::max(m_count, 1); ++i)
        {
            char name[512];
            if (m_count == 0)
                std::snprintf(name, sizeof name, "%s", m_iconFileName);
            else
                std::snprintf(name, sizeof name, "%s_%d.png", m_iconFileName, i);
            m_frameNames[i] = name;
            Load(m_frames[i], name);
        }
    }
    for (RHXi32 m = 0; m < kMarkerCount; ++m)
        Load(m_markers[m], MarkerName(m));
    InitializeTexture();
    ReleaseAims();
    LoadAims(m_currentMapName.c_str());
    if (ClientGameplayState::GetControlPlayer())
        BuildLists();
    FillQueryLists();
    return true;
}

void CUIBigViewMap::OnSleep()
{
    m_picture.release();
    m_otherPicture.release();
    for (RHXi32 m = 0; m < kMarkerCount; ++m)
        if (m != kMonsterMarker && m != kBodyMarker)
            m_markers[m].release();
    for (CTextureRef& frame : m_frames)
        frame.release();
    ReleaseAims();
    m_terrainSquareSize = 0;
    CUIControlBase::OnSleep();
}

void CUIBigViewMap::BeforeFrame()
{
    if (!IsVisible())
        if (auto* label = dynamic_cast<CUITextLabel*>(LookupObject(kTooltipLabel)); label && label->IsVisible())
            label->ApplyVisible(false);
    InvalidateSelf();
}

void CUIBigViewMap::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    const CPoint2I old = m_extent;
    CUIControlBase::SetBounds(position, extent);
    for (CRectI* r : {&m_iconBoundary, &m_iconAimBoundary, &m_teammateBoundary, &m_bodyIconBoundary, &m_aimRect})
        ScaleRect(*r, old, m_extent);
}

bool CUIBigViewMap::DrawRecordMarker(const NpcLocationRecord& record, const CTextureRef& texture, CRectI& drawn) const
{
    CPoint3F at;
    CPoint2I p;
    if (texture.isNull() || !RecordPosition(record, at) || !MapPoint(at.x, at.y, p))
        return false;
    const CPoint2I size = TextureSize(texture);
    drawn.Set(p.x - size.x / 2, p.y - size.y / 2, size.x, size.y);
    IMapPainter::Get().Marker(texture, drawn, 0.0f);
    return true;
}

void CUIBigViewMap::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!IsProfileAcquired())
        AcquireProfileResources();
    m_offset = offset;
    IMapPainter& painter = IMapPainter::Get();
    const CTextureRef& background = m_showCurrentMap ? m_picture : m_otherPicture;
    if (background.isNull())
    {
        RenderChildren(offset, updateRect);
        return;
    }
    CRectI whole;
    whole.Set(offset.x, offset.y, m_extent.x, m_extent.y);
    painter.Picture(background, whole, 0.25f, 0.25f, 0.75f, 0.75f, false);
    for (AimSlot& aim : m_aims)
    {
        CPoint2I p;
        if (aim.texture.isNull() || !MapPoint(static_cast<RHXf32>(aim.position.x), static_cast<RHXf32>(aim.position.y), p))
            continue;
        CRectI dst;
        dst.Set(p.x - 14, p.y - 12, m_aimRect.extent.x, m_aimRect.extent.y);
        painter.Marker(aim.texture, dst, 0.0f);
        aim.hit.Set(dst.point.x - offset.x, dst.point.y - offset.y, dst.extent.x, dst.extent.y);
    }
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!m_showCurrentMap || m_specialMap || !player || m_terrainSquareSize <= 0)
    {
        RenderChildren(offset, updateRect);
        return;
    }
    const CMatrixF& transform = player->GetTransform();
    const CPoint3F forward = transform.GetColumn(1);
    const RHXf32 length = std::sqrt(forward.x * forward.x + forward.y * forward.y);
    const RHXf32 heading =
        length == 0.0f ? 0.0f : std::atan2(forward.y / length, forward.x / length) * 180.0f / kPi + 90.0f;

    // The route of the automatic walk while it still has a point to walk to.
    const CNavigationMap& navigation = CNavigationMap::Instance();
    const std::vector<CPoint3F>& route = navigation.GetRoute();
    if (navigation.GetCurrentWaypoint() < route.size())
        for (std::size_t i = 0; i + 1 < route.size(); ++i)
        {
            CPoint2I a, b;
            if (!MapPoint(route[i].x, route[i].y, a) || !MapPoint(route[i + 1].x, route[i + 1].y, b))
                continue;
            painter.Line({static_cast<RHXf32>(a.x), static_cast<RHXf32>(a.y)},
                         {static_cast<RHXf32>(b.x), static_cast<RHXf32>(b.y)}, {1, 0, 0, 1});
        }

    // The player: the arrow, and the animated mark over it.
    const CPoint3F at = transform.GetColumn(3);
    CPoint2I p;
    if (!MapPoint(at.x, at.y, p))
    {
        RenderChildren(offset, updateRect);
        return;
    }
    auto centred = [&p, &offset](CRectI& boundary)
    {
        CRectI r;
        r.Set(p.x - boundary.extent.x / 2, p.y - boundary.extent.y / 2, boundary.extent.x, boundary.extent.y);
        boundary.point = {r.point.x - offset.x, r.point.y - offset.y};
        return r;
    };
    if (!m_frames[0].isNull())
        painter.Marker(m_frames[0], centred(m_iconBoundary), heading);
    if (m_count > 0 && m_currentFrame < m_count && !m_frames[m_currentFrame].isNull())
    {
        painter.Marker(m_frames[m_currentFrame], centred(m_iconAimBoundary), 0.0f);
        if (m_currentFrame == m_count - 1)
            m_currentFrame = m_count > 1 ? 1 : 0;
        else
        {
            const RHXu32 now = GetGameTimeMs();
            if (now - m_lastStep >= static_cast<RHXu32>(m_interval))
            {
                ++m_currentFrame;
                m_lastStep = now;
            }
        }
    }

    // Teammates: the first five members of the team list.
    m_teammatesSeen = 0;
    if (m_displayTeammates && player->IsInTeam() && player->m_teamList)
    {
        m_teammatesSeen = std::min(player->m_teamList->GetMemberCount(), kTeammateSlots);
        for (RHXi32 i = 0; i < m_teammatesSeen; ++i)
        {
            Player* member = player->m_teamList->GetMemberObject(i);
            CPoint2I q;
            if (!member || !MapPoint(member->GetPosition().x, member->GetPosition().y, q))
            {
                m_teammateHits[i].Set(0, 0, 1, 1);
                continue;
            }
            CRectI dst;
            dst.Set(q.x - m_teammateBoundary.extent.x / 2, q.y - m_teammateBoundary.extent.y / 2,
                    m_teammateBoundary.extent.x, m_teammateBoundary.extent.y);
            painter.Marker(m_markers[kTeammateMarker], dst, 0.0f);
            m_teammateHits[i].Set(dst.point.x - offset.x, dst.point.y - offset.y, dst.extent.x, dst.extent.y);
        }
    }

    const bool queried = m_queryIndex >= 0 && static_cast<std::size_t>(m_queryIndex) < m_npcs.size();
    CRectI drawn;
    if (queried && DrawRecordMarker(*m_npcs[m_queryIndex], m_markers[kNpcMarker], drawn))
        m_npcHits[m_queryIndex] = drawn;
    if (m_displayMonsters)
        for (std::size_t i = 0; i < m_monsters.size(); ++i)
            if (DrawRecordMarker(*m_monsters[i], m_markers[kMonsterMarker], drawn))
                m_monsterHits[static_cast<RHXi32>(i)] = drawn;
    if (m_displayNpc)
        for (std::size_t i = 0; i < m_npcs.size(); ++i)
        {
            const bool isQuery = static_cast<RHXi32>(i) == m_queryIndex;
            if (DrawRecordMarker(*m_npcs[i], m_markers[isQuery ? kQueryMarker : kNpcMarker], drawn))
                m_npcHits[static_cast<RHXi32>(i)] = drawn;
        }
    if (m_displayMissionNpc && m_missionKind >= 1 && m_missionKind <= 3)
        for (const auto& [index, text] : m_missionTexts[m_missionKind - 1])
        {
            if (index == m_queryIndex || static_cast<std::size_t>(index) >= m_npcs.size())
                continue;
            RHXi32 marker = m_missionKind == 1 ? kTaskCompleteMarker : kTaskNewMarker;
            if (m_missionKind == 3)
            {
                const auto flag = m_handInFlags.find(index);
                marker = flag != m_handInFlags.end() && flag->second == 1 ? kTaskCompleteMarker : kTaskNewMarker;
            }
            if (DrawRecordMarker(*m_npcs[index], m_markers[marker], drawn))
                m_npcHits[index] = drawn;
        }

    // The player's own corpse.
    m_corpseShown = false;
    if (CNetConn* connection = CNetConn::GetServerConnection())
        for (CObjectBase* object : *connection)
        {
            auto* body = dynamic_cast<CPlayerBody*>(object);
            if (!body || (body->GetTypeMask() & kBodyTypeBit) == 0 || !body->GetBodyFlag() ||
                body->GetOwnerPlayerId() != player->m_playerId)
                continue;
            CPoint2I q;
            if (!MapPoint(body->GetPosition().x, body->GetPosition().y, q))
                continue;
            CRectI dst;
            dst.Set(q.x, q.y, m_bodyIconBoundary.extent.x, m_bodyIconBoundary.extent.y);
            painter.Marker(m_markers[kBodyMarker], dst, 0.0f);
            m_corpseShown = true;
            m_bodyIconBoundary.point = {q.x - offset.x, q.y - offset.y};
        }

    // The battle flags of the two sides.
    for (RHXu32 i = 0; i < BattleActorList::GetCount(); ++i)
    {
        CBattleStaticActor* actor = BattleActorList::GetItem(i);
        if (!actor || (actor->GetSide() != 1 && actor->GetSide() != 2))
            continue;
        const CPoint3F where = actor->GetTransform().GetColumn(3);
        CPoint2I q;
        if (!MapPoint(where.x, where.y, q))
            continue;
        CRectI dst;
        dst.Set(q.x, q.y, kFlagSize, kFlagSize);
        painter.Marker(m_markers[actor->GetSide() == 1 ? kFlagBlueMarker : kFlagRedMarker], dst, 0.0f);
    }
    RenderChildren(offset, updateRect);
}

void CUIBigViewMap::OnMouseMove(const UIEvent& event)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    std::string tooltip;
    const CPoint2I local = GlobalToLocal(event.point);
    const char* key = AimKey();
    for (RHXi32 id = 1; id <= kAimSlots; ++id)
        if (!m_aims[id - 1].texture.isNull() && Holds(m_aims[id - 1].hit, local))
            Append(tooltip, AimRegister::GetAimInfo(key, id));
    auto* label = dynamic_cast<CUITextLabel*>(LookupObject(kTooltipLabel));
    if (label && m_showCurrentMap && !m_specialMap)
    {
        if (player->IsInTeam() && player->m_teamList)
            for (RHXi32 i = 0; i < m_teammatesSeen; ++i)
                if (Holds(m_teammateHits[i], local))
                    if (const TeamMemberInfo* member = player->m_teamList->GetMember(i))
                        Append(tooltip, member->name);
        if (Holds(m_iconBoundary, local))
            Append(tooltip, player->GetName());
        if (m_corpseShown && Holds(m_bodyIconBoundary, local))
        {
            char text[128];
            std::snprintf(text, sizeof text, kCorpseFormat, player->GetName());
            Append(tooltip, text);
        }
        const CPoint2I& at = event.point;
        auto hit = [&at](const std::map<RHXi32, CRectI>& hits, RHXi32 index)
        {
            const auto found = hits.find(index);
            return found != hits.end() && Holds(found->second, at);
        };
        if (m_displayMissionNpc && m_missionKind >= 1 && m_missionKind <= 3)
            for (const auto& [index, text] : m_missionTexts[m_missionKind - 1])
                if (index != m_queryIndex && static_cast<std::size_t>(index) < m_npcs.size() && hit(m_npcHits, index))
                {
                    tooltip = m_npcs[index]->name + "\n" + text;
                    break;
                }
        if (m_queryIndex >= 0 && static_cast<std::size_t>(m_queryIndex) < m_npcs.size() && hit(m_npcHits, m_queryIndex))
            tooltip = m_npcs[m_queryIndex]->name + "\n" + Lines(m_npcs[m_queryIndex]->flags, kRoleLines);
        if (m_displayMonsters)
            for (std::size_t i = 0; i < m_monsters.size(); ++i)
                if (hit(m_monsterHits, static_cast<RHXi32>(i)))
                {
                    tooltip = m_monsters[i]->name + "\n" + Lines(m_monsters[i]->flags, kClassLines);
                    break;
                }
        if (m_displayNpc)
            for (std::size_t i = 0; i < m_npcs.size(); ++i)
                if (static_cast<RHXi32>(i) != m_queryIndex && hit(m_npcHits, static_cast<RHXi32>(i)))
                {
                    tooltip = m_npcs[i]->name + "\n" + Lines(m_npcs[i]->flags, kRoleLines);
                    break;
                }
    }
    if (!label)
        return;
    if (tooltip.size() > kTooltipLimit)
        tooltip.resize(kTooltipLimit);
    if (tooltip.empty())
    {
        label->ApplyVisible(false);
        return;
    }
    label->SetScriptValue(tooltip.c_str());
    label->SetBounds({event.point.x + 30, event.point.y + 30}, label->GetExtent());
    label->ApplyVisible(true);
    if (auto* top = dynamic_cast<CSetBase*>(LookupObject(kTooltipWindow)))
    {
        if (top->IsMember(label))
            top->MoveBefore(label, nullptr);
        else
            top->AddObject(label);
    }
}

void CUIBigViewMap::OnMouseUp(const UIEvent& event)
{
    CUIMouseGamePlay* play = CUIMouseGamePlay::Instance();
    RHXf32 x = 0, y = 0;
    if (!m_showCurrentMap || !play || !WorldPoint(event.point, x, y))
        return;
    play->NavigateToMapPoint(x, y);
}

void CUIBigViewMap::OnRightMouseUp(const UIEvent&)
{
    if (auto* label = dynamic_cast<CUITextLabel*>(LookupObject(kTooltipLabel)); label && label->IsVisible())
        label->ApplyVisible(false);
    Con::callFunction(1, kRightClickFunction);
}
