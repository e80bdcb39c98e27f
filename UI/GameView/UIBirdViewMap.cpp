// The mini map: its fields and script methods, the picture window around the player and the
// markers inside the disc, the coordinate and clock labels and the ping report.
#include "UI/GameView/UIBirdViewMap.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameClock.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Network/NetConn.h"
#include "Network/PingThread.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIText.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/GameView/AimRegister.h"
#include "UI/GameView/MapPainter.h"
#include "UI/GameView/MapPictures.h"
#include "Platform/ConsoleOutput.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIBirdViewMap> CUIBirdViewMap::sClassRecord("CUIBirdViewMap");

namespace
{
constexpr RHXf32 kDiscFactor = 0.006666667f * 70.0f;
constexpr RHXf32 kPi = 3.14159265358979f;

CUIBirdViewMap* Self(CObjectBase* o)
{
    return static_cast<CUIBirdViewMap*>(o);
}

void Load(CTextureRef& texture, const char* name)
{
    if (texture.isNull() && name && *name)
        texture.set(name, TextureInterface, true);
}

CUIText* FindText(const char* name)
{
    return dynamic_cast<CUIText*>(LookupObject(name));
}

// Degrees of the arrow for the forward axis: atan2 of its normalised x and y plus 90.
RHXf32 HeadingOf(const CPoint3F& forward)
{
    const RHXf32 length = std::sqrt(forward.x * forward.x + forward.y * forward.y);
    if (length == 0.0f)
        return 0.0f;
    return std::atan2(forward.y / length, forward.x / length) * 180.0f / kPi + 90.0f;
}
} // namespace

CUIBirdViewMap::CUIBirdViewMap()
{
    const char* empty = gStringTable->Intern("");
    m_iconFileName = m_splashFileName = m_transporter = m_playerIconName = m_monsterName = m_goldBoxName =
        m_objectsHandleFileName = m_mailIconName = m_aimIconName = m_cameraImageFileName = empty;
}

CUIBirdViewMap::~CUIBirdViewMap()
{
    ReleaseTextures();
}

CClassBase* CUIBirdViewMap::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIBirdViewMap::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIBirdViewMap;
    CClassBase::AddField("Color", TypeColorF, OBJECT_FIELD_OFFSET(C, m_color));
    CClassBase::AddField("Alpha", TypeF32, OBJECT_FIELD_OFFSET(C, m_alpha));
    CClassBase::AddField("RenderType", TypeS32, OBJECT_FIELD_OFFSET(C, m_renderType));
    CClassBase::AddField("IconFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_iconFileName));
    CClassBase::AddField("IconBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_iconBoundary));
    CClassBase::AddField("IconAimBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_iconAimBoundary));
    CClassBase::AddField("count", TypeS32, OBJECT_FIELD_OFFSET(C, m_count));
    CClassBase::AddField("Interval", TypeS32, OBJECT_FIELD_OFFSET(C, m_interval));
    CClassBase::AddField("SplashBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_splashBoundary));
    CClassBase::AddField("SplashFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_splashFileName));
    CClassBase::AddField("Transporter", TypeFilename, OBJECT_FIELD_OFFSET(C, m_transporter));
    CClassBase::AddField("PlayerIconName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_playerIconName));
    CClassBase::AddField("MonsterName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_monsterName));
    CClassBase::AddField("GoldBoxName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_goldBoxName));
    CClassBase::AddField("ObjectsHandleFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_objectsHandleFileName));
    CClassBase::AddField("posRegion", TypeRectI, OBJECT_FIELD_OFFSET(C, m_posRegion));
    CClassBase::AddField("mapRegion", TypeRectI, OBJECT_FIELD_OFFSET(C, m_mapRegion));
    CClassBase::AddField("GoldBoxRegin", TypeRectI, OBJECT_FIELD_OFFSET(C, m_goldBoxRegion));
    CClassBase::AddField("MonsterRegion", TypeRectI, OBJECT_FIELD_OFFSET(C, m_monsterRegion));
    CClassBase::AddField("curMapArea", TypeF32, OBJECT_FIELD_OFFSET(C, m_curMapArea));
    CClassBase::AddField("perShiftArea", TypeF32, OBJECT_FIELD_OFFSET(C, m_perShiftArea));
    CClassBase::AddField("maxMapArea", TypeF32, OBJECT_FIELD_OFFSET(C, m_maxMapArea));
    CClassBase::AddField("minMapArea", TypeF32, OBJECT_FIELD_OFFSET(C, m_minMapArea));
    CClassBase::AddField("IsBigMap", TypeBool, OBJECT_FIELD_OFFSET(C, m_isBigMap));
    CClassBase::AddField("MailIconName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_mailIconName));
    CClassBase::AddField("MailRegion", TypeRectI, OBJECT_FIELD_OFFSET(C, m_mailRegion));
    CClassBase::AddField("AimIconName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_aimIconName));
    CClassBase::AddField("AimRect", TypeRectI, OBJECT_FIELD_OFFSET(C, m_aimRect));
    CClassBase::AddField("Offsets", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_offsets));
    CClassBase::AddField("NPCRect", TypeRectI, OBJECT_FIELD_OFFSET(C, m_npcRect));
    CClassBase::AddField("NPCNewRect", TypeRectI, OBJECT_FIELD_OFFSET(C, m_npcNewRect));
    CClassBase::AddField("DisplayMonsters", TypeBool, OBJECT_FIELD_OFFSET(C, m_displayMonsters));
    CClassBase::AddField("MonsterHandleColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_monsterHandleColor));
    CClassBase::AddField("DisplayNpc", TypeBool, OBJECT_FIELD_OFFSET(C, m_displayNpc));
    CClassBase::AddField("NpcHandleColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_npcHandleColor));
    CClassBase::AddField("DisplayTeammates", TypeBool, OBJECT_FIELD_OFFSET(C, m_displayTeammates));
    CClassBase::AddField("TeammateHandleColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_teammateHandleColor));
    CClassBase::AddField("CameraImageFileName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_cameraImageFileName));
}

void CUIBirdViewMap::InitScriptMethods()
{
    const char* c = "CUIBirdViewMap";
    Con::addVoidMethod(c, "ChangeObjectRenderType", [](CObjectBase* o, RHXi32, const char**)
                       { Self(o)->ChangeObjectRenderType(); }, "%ui::ChangeObjectRenderType();", 2, 2);
    Con::addVoidMethod(c, "Reset", [](CObjectBase* o, RHXi32, const char**) { Self(o)->Reset(); }, "%ui.Reset();", 2,
                       2);
    Con::addVoidMethod(c, "AddArea", [](CObjectBase* o, RHXi32, const char**) { Self(o)->AddArea(); },
                       "%ui.AddArea();", 2, 2);
    Con::addVoidMethod(c, "SubArea", [](CObjectBase* o, RHXi32, const char**) { Self(o)->SubArea(); },
                       "%ui.SubArea();", 2, 2);
    Con::addBoolMethod(c, "IsAddAble", [](CObjectBase* o, RHXi32, const char**) { return Self(o)->IsAddAble(); },
                       "%ui.IsAddAble();", 2, 2);
    Con::addBoolMethod(c, "IsSubAble", [](CObjectBase* o, RHXi32, const char**) { return Self(o)->IsSubAble(); },
                       "%ui.IdSubAble();", 2, 2);
    Con::addVoidMethod(c, "SwitchShowCoordinate", [](CObjectBase* o, RHXi32, const char**)
                       { Self(o)->SwitchShowCoordinate(); }, "%ui.SwitchShowCoordinate();", 2, 2);
    Con::addVoidMethod(c, "SetAimPostion", [](CObjectBase* o, RHXi32, const char** a)
                       { Self(o)->SetAimPostion(Con::readInt(a[2]), Con::readInt(a[3]), Con::readInt(a[4])); },
                       "%ui.SetPositon(%id,%x,%y);", 5, 5);
}

// ---- Script methods ----

void CUIBirdViewMap::ChangeObjectRenderType()
{
    m_objectFilter = m_objectFilter >= 3 ? 0 : m_objectFilter + 1;
    m_displayNpc = m_objectFilter == 0 || m_objectFilter == 1;
    m_displayMonsters = m_objectFilter == 0 || m_objectFilter == 2;
    m_displayTeammates = m_objectFilter == 0 || m_objectFilter == 3;
}

void CUIBirdViewMap::AddArea()
{
    m_canZoomIn = true;
    // No clamp: a step may pass the largest area (150 becomes 170 below 160).
    if (m_maxMapArea > m_curMapArea)
        m_curMapArea += m_perShiftArea;
    else
        m_canZoomOut = false;
}

void CUIBirdViewMap::SubArea()
{
    m_canZoomOut = true;
    if (m_curMapArea > m_minMapArea)
        m_curMapArea -= m_perShiftArea;
    else
        m_canZoomIn = false;
}

void CUIBirdViewMap::SetAimPostion(RHXi32 id, RHXi32 x, RHXi32 y)
{
    if (id < 1 || id > kAimSlots)
        return;
    AimSlot& slot = m_aims[id - 1];
    slot.texture.release();
    Load(slot.texture, m_aimIconName);
    slot.position = {x, y};
}

void CUIBirdViewMap::ReleaseTextures()
{
    m_picture.release();
    for (CTextureRef* t : {&m_cameraTexture, &m_transporterTexture, &m_playerIconTexture, &m_monsterTexture,
                           &m_goldBoxTexture, &m_objectsHandleTexture, &m_mailTexture, &m_splashTexture})
        t->release();
    for (CTextureRef& frame : m_frames)
        frame.release();
    for (AimSlot& aim : m_aims)
        aim.texture.release();
}

void CUIBirdViewMap::Reset()
{
    m_picture.release();
    m_terrainSquareSize = 0;
    m_terrainFileName.clear();
    for (CTextureRef* t : {&m_objectsHandleTexture, &m_cameraTexture, &m_transporterTexture, &m_mailTexture})
        t->release();
    for (RHXi32 i = 0; i < kMaxFrames; ++i)
    {
        m_frames[i].release();
        m_frameNames[i].clear();
    }
    for (AimSlot& aim : m_aims)
    {
        aim.texture.release();
        aim.position = {0, 0};
    }
    m_lastStep = 0;
    m_currentFrame = 0;
}

// ---- Picture ----

void CUIBirdViewMap::InitializeTexture()
{
    m_picture.release();
    MapTerrainView terrain;
    if (!MapTerrain::Find(terrain))
        return;
    m_terrainSquareSize = terrain.squareSize;
    m_terrainFileName = terrain.fileName;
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
        if (MapPictures::MiniMapPicture(terrain, path, m_specialMap))
            image = MapPictures::LoadPicture(path);
        break;
    }
    default:
        Con::warn("%s", MapPictures::kUnknownTypeWarning);
        break;
    }
    if (image)
        m_picture.set(MapPictures::kMiniMapTexture, image, TextureRegistered, true);
    LoadRegisterAims();
}

void CUIBirdViewMap::LoadRegisterAims()
{
    if (m_terrainFileName.empty())
        return;
    const char* key = CUIMainWnd::LookupMapNameByIdText(MapPictures::BaseName(m_terrainFileName).c_str());
    const RHXi32 count = std::min(AimRegister::GetAimCount(key), kAimSlots);
    for (RHXi32 id = 1; id <= count; ++id)
    {
        AimSlot& slot = m_aims[id - 1];
        slot.texture.release();
        Load(slot.texture, m_goldBoxName);
        RHXi32 x = 128, y = 128;
        AimRegister::GetAimPosition(key, id, x, y);
        slot.position = {x, y};
    }
}

// ---- Control slots ----

bool CUIBirdViewMap::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    if (m_count > kMaxFrames)
    {
        m_count = kMaxFrames;
        Con::warn("Error : CUIBirdViewMap::m_count has been change to 30 ");
    }
    else if (m_count < 0)
    {
        m_count = 0;
        Con::warn("Error : CUIBirdViewMap::m_count can't be a negative ");
    }
    if (m_iconFileName && *m_iconFileName)
    {
        if (m_count == 0)
            m_frameNames[0] = m_iconFileName;
        else
            for (RHXi32 i = 0; i < m_count; ++i)
            {
                char name[512];
                std::snprintf(name, sizeof name, "%s_%d.png", m_iconFileName, i);
                m_frameNames[i] = name;
            }
        for (RHXi32 i = 0; i < std::max(m_count, 1); ++i)
            if (!m_frameNames[i].empty())
                Load(m_frames[i], m_frameNames[i].c_str());
    }
    Load(m_cameraTexture, m_cameraImageFileName);
    Load(m_transporterTexture, m_transporter);
    Load(m_playerIconTexture, m_playerIconName);
    Load(m_monsterTexture, m_monsterName);
    Load(m_goldBoxTexture, m_goldBoxName);
    Load(m_objectsHandleTexture, m_objectsHandleFileName);
    Load(m_mailTexture, m_mailIconName);
    Load(m_splashTexture, m_splashFileName);
    m_displayTeammates = true;
    // The aims of the register, once the terrain is known (the first render finds it otherwise).
    MapTerrainView terrain;
    if (MapTerrain::Find(terrain))
    {
        m_terrainFileName = terrain.fileName;
        LoadRegisterAims();
    }
    return true;
}

void CUIBirdViewMap::OnSleep()
{
    Reset();
    ReleaseTextures();
    CUIControlBase::OnSleep();
}

void CUIBirdViewMap::BeforeFrame()
{
    InvalidateSelf();
}

void CUIBirdViewMap::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    const CPoint2I old = m_extent;
    CUIControlBase::SetBounds(position, extent);
    for (CRectI* r : {&m_iconAimBoundary, &m_iconBoundary, &m_splashBoundary, &m_posRegion, &m_mapRegion,
                      &m_goldBoxRegion, &m_monsterRegion, &m_aimRect, &m_npcRect, &m_npcNewRect})
        ScaleRect(*r, old, m_extent);
}

CPoint2F CUIBirdViewMap::Place(RHXf32 x, RHXf32 y) const
{
    const RHXf32 e = static_cast<RHXf32>(m_terrainSquareSize) * 256.0f;
    const RHXf32 s = 0.5f + x / (2.0f * e);
    const RHXf32 t = 0.5f - y / (2.0f * e);
    return {(s - m_s0) / (m_s1 - m_s0) * static_cast<RHXf32>(m_extent.x),
            (t - m_t0) / (m_t1 - m_t0) * static_cast<RHXf32>(m_extent.y)};
}

bool CUIBirdViewMap::InDisc(const CPoint2F& at) const
{
    const RHXf32 rx = static_cast<RHXf32>(m_extent.x) * kDiscFactor;
    const RHXf32 ry = static_cast<RHXf32>(m_extent.y) * kDiscFactor;
    const RHXf32 dx = at.x - rx - 2.0f, dy = at.y - ry - 2.0f;
    return dx * dx + dy * dy < rx * rx - 10.0f;
}

bool CUIBirdViewMap::InTeammateDisc(const CPoint2F& at) const
{
    const RHXf32 rx = static_cast<RHXf32>(m_extent.x) * kDiscFactor;
    const RHXf32 ry = static_cast<RHXf32>(m_extent.y) * kDiscFactor;
    const RHXf32 dx = at.x - rx, dy = at.y - ry - 1.0f;
    return dx * dx + dy * dy < (rx - 2.0f) * (ry - 2.0f);
}

void CUIBirdViewMap::DrawMarker(const CTextureRef& texture, const CPoint2F& at, const CPoint2I& extent) const
{
    if (texture.isNull())
        return;
    CRectI dst;
    dst.Set(static_cast<RHXi32>(static_cast<RHXf32>(m_offset.x) + at.x - static_cast<RHXf32>(extent.x / 2)),
            static_cast<RHXi32>(static_cast<RHXf32>(m_offset.y) + at.y - static_cast<RHXf32>(extent.y / 2)), extent.x,
            extent.y);
    IMapPainter::Get().Marker(texture, dst, 0.0f);
}

void CUIBirdViewMap::DrawPlayer(RHXf32 heading)
{
    const RHXi32 cx = m_offset.x + m_extent.x / 2, cy = m_offset.y + m_extent.y / 2;
    auto placed = [cx, cy](const CRectI& boundary)
    {
        CRectI r;
        r.Set(cx + boundary.point.x - boundary.extent.x / 2, cy - boundary.extent.y / 2 - boundary.point.y,
              boundary.extent.x, boundary.extent.y);
        return r;
    };
    IMapPainter& painter = IMapPainter::Get();
    if (!m_frames[0].isNull())
        painter.Marker(m_frames[0], placed(m_iconBoundary), heading);
    if (m_count <= 0)
        return;
    const CTextureRef& frame = m_frames[m_currentFrame];
    if (frame.isNull())
        return; // a missing frame stops the animation where it is
    painter.Marker(frame, placed(m_iconAimBoundary), 0.0f);
    if (m_currentFrame == m_count - 1)
        m_currentFrame = 1;
    else
    {
        const RHXu32 now = GetGameTimeMs();
        if (now - m_lastStep >= static_cast<RHXu32>(m_interval))
        {
            ++m_currentFrame;
            m_lastStep = now;
        }
    }
    if (m_currentFrame >= m_count)
        m_currentFrame = m_count > 1 ? 1 : 0;
}

void CUIBirdViewMap::WriteCoordinates(const CPoint3F& position) const
{
    CUIText* label = FindText(kCoordinateLabel);
    if (!label)
        return;
    char text[32];
    if (m_rawCoordinates)
        std::snprintf(text, sizeof text, "%3.0f,%3.0f", position.x, position.y);
    else
        std::snprintf(text, sizeof text, "%3.0f,%3.0f", (position.x + 1024.0f) * 0.1f, (position.y + 1024.0f) * 0.1f);
    label->SetScriptValue(text);
}

void CUIBirdViewMap::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    // The ping time goes to the script on every render, before anything else.
    char ping[16];
    std::snprintf(ping, sizeof ping, "%d", static_cast<int>(GetPingThread().GetResult()));
    Con::callFunction(2, kPingFunction, ping);
    if (!IsProfileAcquired())
        AcquireProfileResources();
    if (!HasTerrain())
        InitializeTexture();
    if (m_picture.isNull() || !HasTerrain())
        return;
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    m_offset = offset;
    const CMatrixF& transform = player->GetTransform();
    const CPoint3F position = transform.GetColumn(3);
    const RHXf32 heading = HeadingOf(transform.GetColumn(1));
    WriteCoordinates(position);

    const RHXf32 e = static_cast<RHXf32>(m_terrainSquareSize) * 256.0f;
    const CTextureEntry* entry = m_picture.getEntry();
    const RHXf32 tw = static_cast<RHXf32>(entry->paddedWidth ? entry->paddedWidth : entry->bitmapWidth);
    const RHXf32 th = static_cast<RHXf32>(entry->paddedHeight ? entry->paddedHeight : entry->bitmapHeight);
    const RHXf32 sc = 0.5f + position.x / (2.0f * e), tc = 0.5f - position.y / (2.0f * e);
    m_s0 = sc - m_curMapArea / tw;
    m_s1 = sc + m_curMapArea / tw;
    m_t0 = tc - m_curMapArea / th;
    m_t1 = tc + m_curMapArea / th;
    CRectI whole;
    whole.Set(offset.x, offset.y, m_extent.x, m_extent.y);
    IMapPainter::Get().Picture(m_picture, whole, m_s0, m_t0, m_s1, m_t1, true);

    if (!m_specialMap)
    {
        if (m_displayNpc)
            for (CNpcObject* npc : player->GetMarkedNpcs())
            {
                const CPoint3F at3 = npc->GetPosition();
                const CPoint2F at = Place(at3.x, at3.y);
                const CNpcObjectData* data = npc->GetNpcData();
                if (!data || !InDisc(at))
                    continue;
                if (data->HasQuestToHandIn(player->GetQuests()))
                    DrawMarker(m_playerIconTexture, at, m_npcRect.extent);
                else if (data->HasQuestToOffer(player->GetQuests()))
                    DrawMarker(m_mailTexture, at, m_npcNewRect.extent);
                else if (data->HasQuestInProgress(player->GetQuests()))
                    DrawMarker(m_objectsHandleTexture, at, m_npcRect.extent);
            }
        DrawPlayer(heading);
        if (m_displayTeammates && player->IsInTeam() && player->m_teamList)
            for (RHXi32 i = 0; i < player->m_teamList->GetMemberCount(); ++i)
                if (Player* member = player->m_teamList->GetMemberObject(i))
                {
                    const CPoint3F at3 = member->GetPosition();
                    const CPoint2F at = Place(at3.x, at3.y);
                    if (InTeammateDisc(at))
                        DrawMarker(m_splashTexture, at, m_splashBoundary.extent);
                }
        if (m_displayMonsters)
            if (CNetConn* conn = CNetConn::GetServerConnection())
                for (CObjectBase* object : *conn)
                {
                    auto* monster = dynamic_cast<CMonsterObject*>(object);
                    if (!monster)
                        continue;
                    const CMonsterObjectData* data = monster->GetMonsterData();
                    if ((data && data->IsResource()) || monster->GetCamp() == 0 || monster->GetDeadFlag())
                        continue;
                    const CPoint3F at3 = monster->GetPosition();
                    const CPoint2F at = Place(at3.x, at3.y);
                    if (InDisc(at))
                        DrawMarker(m_monsterTexture, at, m_monsterRegion.extent);
                }
        for (const AimSlot& aim : m_aims)
        {
            if (aim.texture.isNull())
                continue;
            const CPoint2F at = Place(static_cast<RHXf32>(aim.position.x), static_cast<RHXf32>(aim.position.y));
            if (InDisc(at))
                DrawMarker(aim.texture, at, m_aimRect.extent);
        }
    }
    if (CUIText* clock = FindText(kClockLabel))
    {
        char text[128];
        g_GameClock.FormatMapText(text, sizeof text);
        clock->SetScriptValue(text);
    }
    RenderChildren(offset, updateRect);
}
