// CUIBirdViewMap: the mini map, a zoomable window of the current map's picture centred on the
// player with the player's arrow, the quest NPCs, teammates, monsters and aims inside a disc, the
// player's coordinates, the game clock and the ping report.
#pragma once

#include <string>

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "UI/Core/UIControlBase.h"

class Player;

// Main thread only. Script class "CUIBirdViewMap".
class CUIBirdViewMap : public CUIControlBase
{
  public:
    static constexpr RHXi32 kMaxFrames = 30;
    static constexpr RHXi32 kAimSlots = 5;
    // Labels of the mini map window the map writes into, and the script function told the ping.
    static constexpr const char* kCoordinateLabel = "GUIWindow04_MapCoordinate";
    static constexpr const char* kClockLabel = "GUIWindow04_GMTtime";
    static constexpr const char* kPingFunction = "DrawPing";

    CUIBirdViewMap();
    ~CUIBirdViewMap() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIBirdViewMap> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // ---- Script methods ----
    void ChangeObjectRenderType();
    void Reset();
    void AddArea();
    void SubArea();
    bool IsAddAble() const { return m_canZoomOut; }
    bool IsSubAble() const { return m_canZoomIn; }
    void SwitchShowCoordinate() { m_rawCoordinates = !m_rawCoordinates; }
    // Ids outside 1..5 are ignored.
    void SetAimPostion(RHXi32 id, RHXi32 x, RHXi32 y);

    // Builds the picture from the terrain by RenderType and registers it as "tfImage"; sets the
    // terrain and the special map flag. Leaves no picture when it fails.
    void InitializeTexture();

    bool HasPicture() const { return !m_picture.isNull(); }
    bool HasTerrain() const { return m_terrainSquareSize != 0; }
    bool IsSpecialMap() const { return m_specialMap; }
    RHXi32 GetObjectFilter() const { return m_objectFilter; }
    RHXi32 GetCurrentFrame() const { return m_currentFrame; }
    bool AimSlotUsed(RHXi32 id) const { return id >= 1 && id <= kAimSlots && !m_aims[id - 1].texture.isNull(); }
    CPoint2I AimPosition(RHXi32 id) const { return m_aims[id - 1].position; }

    // ---- Persistent fields ----
    CColorF m_color{1, 1, 1, 1};
    RHXf32 m_alpha = 1.0f;
    RHXi32 m_renderType = 2;
    const char* m_iconFileName;
    CRectI m_iconBoundary{{0, 0}, {0, 0}};
    CRectI m_iconAimBoundary{{0, 0}, {0, 0}};
    RHXi32 m_count = 0;
    RHXi32 m_interval = 0;
    CRectI m_splashBoundary{{0, 0}, {0, 0}};
    const char* m_splashFileName;
    const char* m_transporter;
    const char* m_playerIconName;
    const char* m_monsterName;
    const char* m_goldBoxName;
    const char* m_objectsHandleFileName;
    CRectI m_posRegion{{41, 45}, {185, 30}};
    CRectI m_mapRegion{{41, 45}, {185, 120}};
    CRectI m_goldBoxRegion{{0, 0}, {1, 1}};
    CRectI m_monsterRegion{{0, 0}, {1, 1}};
    RHXf32 m_curMapArea = 80.0f;
    RHXf32 m_perShiftArea = 20.0f;
    RHXf32 m_maxMapArea = 160.0f;
    RHXf32 m_minMapArea = 40.0f;
    bool m_isBigMap = false;
    const char* m_mailIconName;
    CRectI m_mailRegion{{0, 0}, {1, 1}};
    const char* m_aimIconName;
    CRectI m_aimRect{{0, 0}, {1, 1}};
    CPoint2I m_offsets{0, 0};
    CRectI m_npcRect{{0, 0}, {1, 1}};
    CRectI m_npcNewRect{{0, 0}, {1, 1}};
    bool m_displayMonsters = true;
    CColorF m_monsterHandleColor{1, 0, 0, 1};
    bool m_displayNpc = true;
    CColorF m_npcHandleColor{1, 0.9f, 0, 1};
    bool m_displayTeammates = false;
    CColorF m_teammateHandleColor{0, 1, 0, 1};
    const char* m_cameraImageFileName;

  private:
    struct AimSlot
    {
        CTextureRef texture;
        CPoint2I position{0, 0};
    };
    // Where a world point lies from the control's top-left corner in the shown window.
    CPoint2F Place(RHXf32 x, RHXf32 y) const;
    bool InDisc(const CPoint2F& at) const;
    bool InTeammateDisc(const CPoint2F& at) const;
    void DrawMarker(const CTextureRef& texture, const CPoint2F& at, const CPoint2I& extent) const;
    void DrawPlayer(RHXf32 heading);
    void LoadRegisterAims();
    void ReleaseTextures();
    void WriteCoordinates(const CPoint3F& position) const;

    RHXi32 m_objectFilter = 0;
    // The terrain's square size and file name as found by InitializeTexture (0: none).
    RHXi32 m_terrainSquareSize = 0;
    std::string m_terrainFileName;
    CTextureRef m_picture;
    CTextureRef m_frames[kMaxFrames];
    std::string m_frameNames[kMaxFrames];
    RHXu32 m_lastStep = 0;
    RHXi32 m_currentFrame = 0;
    CTextureRef m_cameraTexture, m_transporterTexture, m_playerIconTexture, m_monsterTexture, m_goldBoxTexture,
        m_objectsHandleTexture, m_mailTexture, m_splashTexture;
    bool m_canZoomOut = true;
    bool m_canZoomIn = true;
    bool m_rawCoordinates = false;
    bool m_specialMap = false;
    AimSlot m_aims[kAimSlots];
    // The render offset and the picture window of the render in progress.
    CPoint2I m_offset{0, 0};
    RHXf32 m_s0 = 0, m_s1 = 1, m_t0 = 0, m_t1 = 1;
};
