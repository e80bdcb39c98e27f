// CUIBigViewMap: the big map, a picture of a whole map with the player, teammates, NPCs, monsters,
// quest NPCs, the player's corpse, battle flags, the aims and the navigation route; tooltips over
// its marks, a left click walking the player to the clicked point and a right click handing over
// to the script.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "UI/Core/UIControlBase.h"

struct NpcLocationRecord;

// Main thread only. Script class "CUIBigViewMap".
class CUIBigViewMap : public CUIControlBase
{
  public:
    static constexpr RHXi32 kMaxFrames = 30;
    static constexpr RHXi32 kAimSlots = 5;
    // Teammates drawn and hit-tested: the first five of the team list.
    static constexpr RHXi32 kTeammateSlots = 5;
    static constexpr const char* kTooltipLabel = "GUITeammateMsgText";
    static constexpr const char* kTooltipWindow = "GUIWindow01_Top";
    static constexpr const char* kRightClickFunction = "ShowAreaToWorld";
    static constexpr const char* kCorpseFormat = "Corpse of %s";
    // A shown map identifier holds at most this many characters.
    static constexpr std::size_t kMapIdLimit = 31;

    CUIBigViewMap();
    ~CUIBigViewMap() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIBigViewMap> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // ---- Script methods ----
    void SetShowCurrentMap(bool show) { m_showCurrentMap = show; }
    // Shows the current map (its identifier in any case) or another map's picture; an identifier
    // longer than 31 characters or holding a path separator or ".." is refused.
    void SetBigMap(const char* mapId);
    void SetQueryNpcIndex(RHXi32 row) { m_queryIndex = row - 1; }
    void SetMissionNpcType(RHXi32 kind);
    const char* GetCurrentMapID() const { return m_currentMapName.c_str(); }
    // Ids outside 1..5 are ignored.
    void SetAimInfo(RHXi32 id, RHXi32 x, RHXi32 y);

    // Builds the current map's picture by RenderType and registers it as "tfBImage"; sets the
    // terrain, the current map name and the UI's current map number and clears the special flag.
    void InitializeTexture();

    // The world point's place on the control: the centre is the world origin, the control spans
    // the terrain's extent. False without a terrain (or with a square size of 0).
    bool MapPoint(RHXf32 x, RHXf32 y, CPoint2I& out) const;
    bool WorldPoint(const CPoint2I& canvasPoint, RHXf32& x, RHXf32& y) const;

    bool HasPicture() const { return !m_picture.isNull(); }
    bool HasOtherPicture() const { return !m_otherPicture.isNull(); }
    bool IsShowingCurrentMap() const { return m_showCurrentMap; }
    bool IsSpecialMap() const { return m_specialMap; }
    RHXi32 GetQueryIndex() const { return m_queryIndex; }
    RHXi32 GetCurrentFrame() const { return m_currentFrame; }
    RHXi32 GetMissionNpcKind() const { return m_missionKind; }
    const std::map<RHXi32, std::string>& MissionTexts(RHXi32 kind) const { return m_missionTexts[kind - 1]; }
    std::size_t NpcCount() const { return m_npcs.size(); }
    std::size_t MonsterCount() const { return m_monsters.size(); }
    bool AimSlotUsed(RHXi32 id) const { return id >= 1 && id <= kAimSlots && !m_aims[id - 1].texture.isNull(); }
    const std::string& GetShownMapName() const { return m_shownMapName; }

    // ---- Persistent fields ----
    CColorF m_color{1, 1, 1, 1};
    RHXf32 m_alpha = 1.0f;
    RHXi32 m_renderType = 2;
    RHXi32 m_count = 0;
    RHXi32 m_interval = 0;
    const char* m_iconFileName;
    CRectI m_iconBoundary{{0, 0}, {1, 1}};
    CRectI m_iconAimBoundary{{0, 0}, {0, 0}};
    CRectI m_teammateBoundary{{0, 0}, {1, 1}};
    CRectI m_bodyIconBoundary{{0, 0}, {1, 1}};
    CRectI m_aimRect{{0, 0}, {1, 1}};
    const char* m_npcIconFileName;
    const char* m_npcTaskCompleteName;
    const char* m_npcTaskNotCompleteName;
    const char* m_npcTaskNewName;
    const char* m_monsterIconFileName;
    const char* m_npcQueryName;
    const char* m_teammateIconFileName;
    const char* m_bodyIconFileName;
    const char* m_battleFlagRed;
    const char* m_battleFlagBlue;
    const char* m_soldierFileName;
    const char* m_aimIconFileName;
    bool m_displayMonsters = false;
    bool m_displayNpc = false;
    bool m_displayMissionNpc = false;
    bool m_displayTeammates = true;
    CColorF m_monsterHandleColor{1, 0, 0, 1};
    CColorF m_npcHandleColor{1, 0.9f, 0, 1};
    CColorF m_teammateHandleColor{0, 1, 0, 1};

  private:
    struct AimSlot
    {
        CTextureRef texture;
        CPoint2I position{0, 0};
        CRectI hit{{0, 0}, {1, 1}};
    };
    enum Marker
    {
        kNpcMarker,
        kTaskCompleteMarker,
        kTaskNotCompleteMarker,
        kTaskNewMarker,
        kMonsterMarker,
        kQueryMarker,
        kTeammateMarker,
        kBodyMarker,
        kFlagBlueMarker,
        kFlagRedMarker,
        kSoldierMarker,
        kMarkerCount
    };
    const char* MarkerName(RHXi32 marker) const;
    void LoadAims(const char* mapName);
    void ReleaseAims();
    void BuildLists();
    void FillQueryLists();
    // Draws the marker at its texture's size centred on the record's game link target; the
    // canvas rectangle, false when the record's position is unknown or the texture missing.
    bool DrawRecordMarker(const NpcLocationRecord& record, const CTextureRef& texture, CRectI& drawn) const;
    const char* AimKey() const;

    CTextureRef m_picture;
    CTextureRef m_otherPicture;
    RHXi32 m_terrainSquareSize = 0;
    CPoint2I m_offset{0, 0};
    CTextureRef m_frames[kMaxFrames];
    std::string m_frameNames[kMaxFrames];
    RHXi32 m_currentFrame = 0;
    RHXu32 m_lastStep = 0;
    CRectI m_teammateHits[kTeammateSlots];
    RHXi32 m_teammatesSeen = 0;
    CTextureRef m_markers[kMarkerCount];
    std::string m_currentMapName;
    std::string m_shownMapName;
    bool m_showCurrentMap = true;
    bool m_corpseShown = false;
    std::vector<const NpcLocationRecord*> m_npcs;
    std::vector<const NpcLocationRecord*> m_monsters;
    std::map<RHXi32, CRectI> m_npcHits;
    std::map<RHXi32, CRectI> m_monsterHits;
    RHXi32 m_queryIndex = -1;
    RHXi32 m_missionKind = 0;
    std::map<RHXi32, std::string> m_missionTexts[3];
    std::map<RHXi32, RHXi32> m_handInFlags;
    bool m_specialMap = false;
    AimSlot m_aims[kAimSlots];
};
