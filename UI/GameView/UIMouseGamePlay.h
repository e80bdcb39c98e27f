// CUIMouseGamePlay: the play control, the full-screen game view through which the player sees the
// world and acts on it; the hub that chat, battle, system lines and the floating screen messages
// are posted through.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Core/UIPlayControl.h"
#include "UI/GameView/PlayScreenMessages.h"
#include "UI/GameView/UIGameViewBase.h"

class CGraphicFont;
class CItem;
class CUIStyle;
class CUIControlBase;
class ClientGameplayAction;
class ClientGameplayAction_SkillCast;
class ItemShortcut;
class Player;
struct SpellData;

// Main thread only. Script class "CUIMouseGamePlay", under "CUIGameViewBase"; the interface
// scripts create one by class name as the playing screen's "UiGamePlay". The newest play control
// is the process-wide one (IPlayControl::Instance, Instance()); every posting does nothing while
// there is none.
class CUIMouseGamePlay : public CUIGameViewBase, public IPlayControl, public IControllingBotView
{
  public:
    static constexpr RHXf32 kMinCameraDistance = 0.5f;
    static constexpr RHXf32 kMaxCameraDistance = 17.0f;
    static constexpr RHXf32 kDefaultCameraDistance = 7.4f;
    // Pixels of right-drag per radian of camera turn.
    static constexpr RHXf32 kDefaultMouseSensitivity = 400.0f;
    // Bit n-1 stands for battle channel n (1 to 10).
    static constexpr RHXu32 kBattleChannelCount = 10;
    static constexpr RHXu32 kAllBattleChannels = 0x3FF;
    static constexpr RHXu32 kKeyImageCount = 11;
    static constexpr RHXu32 kAttackerImageCount = 9;

    // The object, point and surface normal a pick found. Copying moves the watch to the new object.
    struct HitRecord
    {
        CObjectRef<CGameObject> object;
        CPoint3F point{0, 0, 0};
        CPoint3F normal{0, 0, 0};
    };

    CUIMouseGamePlay();
    ~CUIMouseGamePlay() override;
    CUIMouseGamePlay(const CUIMouseGamePlay&) = delete;
    CUIMouseGamePlay& operator=(const CUIMouseGamePlay&) = delete;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIGameViewBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIMouseGamePlay> sClassRecord;

    // The play control, or null while none exists.
    static CUIMouseGamePlay* Instance() { return dynamic_cast<CUIMouseGamePlay*>(IPlayControl::Instance()); }

    // ---- Lifecycle and frame ----
    bool OnAdd() override;
    bool OnWakeUp() override;
    void OnSleep() override;
    void OnShow() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseLeave(const UIEvent& event) override;
    // A left click in the world: on an NPC the player walks to it and talks, on a monster it turns
    // to it and attacks, on the ground it walks to the point (through the controlling bot); the
    // button held keeps the walk going.
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnMouseUp(const UIEvent& event) override;
    // The hover: the mouse-over object, the tooltip and the cursor mode by target and reach.
    void OnMouseMove(const UIEvent& event) override;
    // The right button turns the camera: the press anchors the drag (and turns the character to
    // the camera), each drag step turns the camera by the cursor's offset from the anchor, the
    // release without a drag is a right click: opens a body, collects from a treasure box, selects
    // and faces an NPC, selects a monster or a player.
    void OnRightMouseDown(const UIEvent& event) override;
    void OnRightMouseDragged(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    // The middle button walks the player to the ground under the cursor (objects under it are only
    // picked), with the destination mark placed there; nothing in the first-person option.
    void OnMiddleMouseDown(const UIEvent& event) override;
    void OnMiddleMouseUp(const UIEvent& event) override;
    // One zoom step a notch; the wheel is always consumed.
    bool OnWheelUp(const UIEvent& event) override;
    bool OnWheelDown(const UIEvent& event) override;
    // The pick of a click at canvas (x, y): the object (players, monsters, NPCs, bodies; never the
    // control object) or else the ground (terrain, interiors, static shapes) under it. False when
    // the ray hits nothing.
    bool PickAt(const CPoint2I& point, HitRecord& hit);
    // What the click does with the pick; false when it starts nothing (no living control player).
    bool ClickWorld(const HitRecord& hit);
    // A dragged shortcut let go over the world (not over a player): the bar's shortcut is dropped,
    // an unlocked inventory or ammunition item asks "Do you really want to discard this item?", any
    // other drag ends. False when no drag is let go here.
    bool DropDraggedShortcut(const HitRecord& hit);
    // The item use a slot prepared for a target, completed by the click: a fitting hit object
    // within reach, or the player itself for items that may target their user. Every outcome ends
    // the targeting. False when no item use was prepared.
    bool CompletePreparedItem(const HitRecord& hit);

    // ---- Picking ----
    // The object kinds a click or hover can hit: players, monsters, NPCs and the game's own kinds.
    static constexpr RHXu32 kPickMask = 0xa0068000;
    // Terrain, interiors and static shapes: the ground under the cursor.
    static constexpr RHXu32 kGroundMask = 0x400000c;
    // Both together: the first thing under the cursor when walking.
    static constexpr RHXu32 kWalkMask = 0xa406800c;
    // Players, monsters and NPCs.
    static constexpr RHXu32 kCharacterMask = 0x68000;
    // The kind bit of bodies that hold loot.
    static constexpr RHXu32 kBodyKindBit = 0x20000000;
    static constexpr RHXf32 kPickDistance = 500.0f;
    // Stores the ray from the camera through canvas point (x, y) on the far plane; false when the
    // view has no camera.
    bool BuildPickRay(const CPoint2I& point);
    // Casts the stored ray kPickDistance units against the mask with the control object's
    // collision off; false without a hit (the hit is then emptied).
    bool CastPickRay(RHXu32 mask, bool boxTest, HitRecord& hit);
    bool CastRay(const CPoint3F& start, const CPoint3F& direction, RHXu32 mask, bool boxTest, HitRecord& hit);
    // Whether the first character on the stored ray is the given one.
    bool IsCharacterUnderRay(const CGameObject* character);
    // The first point under the stored ray against the walk mask.
    bool GroundPointUnderCursor(CPoint3F& out);
    // ---- Targeting (the skill or item that waits for its target as the prepared action) ----
    // The waiting skill cast (cast set, spell null when the player lacks its spell data) or null.
    const SpellData* WaitingSkill(Player& player, ClientGameplayAction_SkillCast*& cast);
    // The waiting item use's item (waiting set even when its slot holds no item any more).
    ItemShortcut* WaitingItem(Player& player, bool& waiting);
    // The item in the slot a prepared item use names by its shortcut parameter; null without one.
    ItemShortcut* PreparedSlotItem(Player& player, ClientGameplayAction& action);
    // A monster, another player for items usable on players, or oneself (first under the cursor)
    // for items usable on oneself.
    bool ItemFitsTarget(Player& player, const CItem& item, CGameObject* object);
    bool GroundUnderCursor(HitRecord& ground);
    // The hover's cursor while a target is awaited (object: the hovered game object or null);
    // false when nothing waits, and the hover goes on as usual.
    bool UpdateTargetingCursor(Player& player, CGameObject* object);
    // The left click while a skill awaits its target: sends it when it fits and is in reach, tells
    // why not otherwise, and always ends the targeting; false when no skill waits. Object skills
    // are refused when the sight line to the target is blocked, unless sightTest is off
    // (mouse-look).
    bool ClickTargeting(Player& player, CGameObject* object, const HitRecord& hit, bool sightTest = true);
    // Automatic attack on (refused, with "GetIsActtck(0)", in the first-person option without
    // mouse-look or while the weapon is not ready) or off (the bot's action stops); the hover
    // follows at once. False when refused or without a connection and local player.
    bool SetAutoAttack(bool on);
    // Camera yaw and pitch by the offset in pixels over the mouse sensitivity; with turnCharacter
    // the character's turn input ("mvYaw") follows the yaw.
    void TurnCameraBy(const CPoint2I& offset, bool turnCharacter);
    // Puts the cursor back at the canvas point, where the shell can move it.
    void KeepCursorAt(const CPoint2I& point);
    // The canvas point at the centre of the crosshair window "GUIWindow01_BGPost".
    bool CrosshairCentre(CPoint2I& centre);
    // In mouse-look: turns the camera (and the living character's turn input) by the cursor's offset
    // from the crosshair's centre and keeps the cursor there; false when mouse-look is off.
    bool MouseLookTurn(const CPoint2I& point, CPoint2I& centre);
    // The right button's cancel of a waiting skill (or an item holding its slot); false when none.
    bool CancelTargeting();
    // The ground marker of an area skill: the marker datablock's decals are replaced by one of the
    // radius where the ray along direction from point meets the ground; false when none is placed.
    bool PlaceTargetMarker(const CPoint3F& point, const CPoint3F& direction, RHXf32 radius);
    void RemoveTargetMarkers();
    RHXi32 GetMarkerRadius() const { return m_markerRadius; }

    // Walks the control player to the point (the follow object let go); false without a living
    // control object.
    bool MoveToPoint(const CPoint3F& point);
    // The middle click's walk: the same goal as a held walk's, for a point the pick found.
    bool WalkToPoint(const CPoint3F& point);
    // Turns the control player to the hit's point.
    bool FaceHit(const HitRecord& hit);
    // The cursor mode the hover shows over the object when nothing waits for a target: 0-7, 10, 11.
    RHXi32 HoverCursorMode(CGameObject* object);
    bool IsHoldingAction() const { return m_holdAction; }
    // What a right click does with the pick; false when it acts on nothing.
    bool RightClickObject(const HitRecord& hit);

    // ---- The world object tooltip ----
    // Fills and shows the "PlayerMsg" box for a player, a player's body, a monster or an NPC:
    // "GUIPlayerMsgText2" takes the text (only while $IsScreenShotMode reads true), the image
    // "Tip_objAttackMode" the attack mode and "Tip_Fn" the composition bar (ShowObjFn). Nothing
    // without a game connection, a local player, an object or the text label.
    void ShowObjectTooltip(CGameObject* object);
    // The composition bar's three widths out of 69 pixels; all 0 when the values sum to 0.
    static void ObjectFnWidths(RHXi64 a, RHXi64 b, RHXi64 c, RHXi32 (&widths)[3]);

    // ---- IControllingBotView ----
    CGameObject* GetHoverObject() override { return m_hoverObject.Get(); }
    bool GetCursorWorldPoint(CPoint3F& out) override;
    // As the plain play view: the field of view's step, then the game connection's camera.
    bool GetCameraView(CameraQuery& camera) override;
    // The world, then (with a local player) the screen effects, the name plates and the beams.
    void DrawWorldView(const CRectI& updateRect) override;

    // ---- Name plates ----
    // The control player's plate, and with showOthers (the player's title switch) the plates of
    // the monsters, NPCs and players drawn this frame that the camera sees.
    void DrawNamePlates(bool showOthers);
    // The texts and colours of an object's plate; false when it gets none (no connection or local
    // player, dead, a body, not a player, monster or NPC, an NPC of the hidden kind).
    struct NamePlate
    {
        enum Kind
        {
            PlayerPlate,
            MonsterPlate,
            NpcPlate
        } kind = PlayerPlate;
        // Bytes of a line with its terminating zero; longer texts are cut on a character boundary.
        static constexpr std::size_t kLineBytes = 128;
        // Fixed buffers, so that composing the plates of a frame takes nothing from the heap.
        char name[kLineBytes] = {}, legion[kLineBytes] = {}, title[kLineBytes] = {};
        CColorF nameColour{1, 1, 1, 1}, legionColour{1, 1, 1, 1}, titleColour{1, 1, 1, 1};
    };
    bool ComposeNamePlate(const CGameObject* object, NamePlate& plate) const;
    // One object's name, legion and title lines over its head, with its health and energy bars
    // below when showBars (and the health-bar switch) is on.
    void DrawNamePlate(CGameObject* object, bool showBars);
    // Whether terrain, an interior or a static shape lies between the camera and the object's top.
    bool IsHiddenFromCamera(CGameObject* object);
    // The shadow's alpha by distance: 1 under 10 units, 0.1 less for each further 10, 0 from 100.
    static RHXf32 PlateShadowAlpha(RHXf32 distance);
    // With the quest view, $IsScreenShotMode and the profile "style_text_st_12_w_center": the
    // followed quests at the right of the screen, titles at 0.8 and lines at 0.82 of its width.
    void DrawQuestTracker();
    // The tracker's line breaking: a title wider than 0.2 of the screen width breaks at blanks
    // (a word wider than 0.195 goes on a line of its own); a quest line wider than 0.18 breaks at
    // blanks and at every line feed, never inside a word.
    static std::vector<std::string> BreakTrackerTitle(const CGraphicFont* font, const std::string& title,
                                                      RHXf32 screenWidth);
    static std::vector<std::string> BreakTrackerLine(const CGraphicFont* font, const std::string& text,
                                                     RHXf32 screenWidth);
    RHXf32 GetLastEnergyRatio() const { return m_lastEnergyRatio; }
    RHXf32 GetLastHealthRatio() const { return m_lastHealthRatio; }

    // ---- IPlayControl ----
    void PeriodicUpdate() override;
    void RenderLowerMessages() override;
    void RenderMiddleMessages() override;
    void RenderUpperMessages() override;
    void RenderWordMessages() override;
    void UpdateAutoMoveIndicator() override;
    void UpdateFpsText() override;
    void ClearSelectedObject() override;
    // A route from the control object to the world point (with its height), its first leg walked
    // at once; "No navigation point." in yellow in the middle band when none is found.
    bool NavigateToPoint(RHXf32 x, RHXf32 y, RHXf32 z) override;
    void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 placement) override;
    // ---- Navigation and the query lists ----
    // The same for a point of the map (without height): the big map's click.
    bool NavigateToMapPoint(RHXf32 x, RHXf32 y);
    // Refills "GUIWindow04_Qurey_List2" with the current map's NPCs and "GUIWindow04_Qurey_List1"
    // with the other players the client knows.
    void UpdateNpcAndPlayerInfos();
    // Walks to the player (list 1) or NPC (list 2) of the list's selected row.
    void SelectedNpcAndPlayerInfos(RHXi32 list);
    const std::map<RHXi32, std::string>& GetNpcQueryMap() const { return m_npcQueryMap; }

    // ---- Camera ----
    enum CameraKey
    {
        kCameraZoomInKey,
        kCameraZoomOutKey,
        kCameraUpKey,
        kCameraDownKey,
        kCameraLeftKey,
        kCameraRightKey,
        kCameraKeyCount
    };
    // A held key steps pitch or yaw every kCameraStepMs, zoom every kZoomStepMs.
    static constexpr RHXf32 kCameraPitchStep = 0.03f;
    static constexpr RHXf32 kCameraYawStep = 0.05f;
    static constexpr RHXu32 kCameraStepMs = 50;
    static constexpr RHXu32 kZoomStepMs = 200;
    // A zoom step: the target distance in third person, the field of view (degrees) in first.
    static constexpr RHXf32 kZoomDistanceStep = 3.3f;
    static constexpr RHXf32 kZoomFovStep = 5.0f;
    // The scripts' camera keys: a flag stays as set until it is set again.
    void SetCameraKey(CameraKey key, bool held);
    bool IsCameraKeyHeld(CameraKey key) const;
    // The held keys' steps at system tick now (milliseconds); PeriodicUpdate runs them.
    void StepCameraKeys(RHXu32 now);
    // First-person option: the field of view by 5 degrees within 15-90 and the mouse sensitivity
    // with it. Otherwise the target distance by 3.3 within 0.5-17, which the frame animates
    // towards; zooming out is refused while an obstacle holds the camera closer than the distance
    // the player chose.
    void ZoomStep(bool zoomIn);
    // Mouse-look hides and captures the cursor; it turns on only with the first-person option.
    void SetMouseLook(bool on);
    // The server's view-mode switch: mouse-look on or off whatever the first-person option.
    void SetViewMode(bool on) override;
    void ResetCamera() override { ResetCameraView(); }
    // colour: bytes red, green, blue, alpha from the lowest.
    void QueueWordMessage(const char* text, CObjectBase* object, RHXu32 colour) override;
    // Turns the character to where the camera looks (through the move input's turn).
    void AutoSetPlayerYaw();
    // Swings the camera behind the character.
    void SetCameraDiffYaw();
    // Asks the server to flip the first-person option (request 32 [1024, 0]).
    void RequestFirstPersonView();
    // Flips mouse-look while the first-person option is set.
    void ToggleFirstPersonMouse();
    RHXi32 GetRightDragState() const { return m_rightDragState; }
    const CPoint2I& GetRightDragAnchor() const { return m_rightDragAnchor; }

    // ---- Operations for the rest of the client ----
    // Flips battle channel 1-10; the bit when it is now set, the remaining mask when it was
    // cleared; 0 without a local player; another number is returned unchanged.
    RHXu32 ToggleBattleChannel(RHXi32 channel);
    // Shows an "Attacker_%d" image on the circle around the crosshair towards the attacker at
    // horizontal world position (x, y).
    void ShowAttackerIndicator(RHXf32 x, RHXf32 y);
    // An object leaves the world: the pick, the selection and the target let it go.
    void ForgetObject(CGameObject* object);
    // Clamped to 0.5 - 17.
    void SetTargetCameraDistance(RHXf32 distance);
    // One step of the zoom animation at game time now (milliseconds).
    void StepZoomAnimation(RHXu32 now);
    void StartZoomAnimation() { m_zoomAnimating = true; }

    // ---- Chat, battle and system lines ----
    void AddNoticeToChat(const char* text);
    // A plain line to the chat and custom pairs, without the game-tip test.
    void AddChatLine(const char* text);
    void AddGMMessage(const char* text);
    void AddScreenMsgLine(const char* text);
    void AddBattleMessage(RHXu32 channelBit, const char* text) override;
    // The combat lines' attacker: ShowAttackerIndicator.
    void ShowAttackerMark(RHXf32 x, RHXf32 y) override { ShowAttackerIndicator(x, y); }
    // colour: bytes red, green, blue, alpha from the lowest.
    void AddSystemChatMessage(const char* text, RHXu32 colour);
    void ShowPortraitCriticalHit();
    // The field of view back to its default and the mouse sensitivity to 400; the distance stays.
    void ResetCameraView();

    // ---- Floating screen messages ----
    void PostUpperScreenMessage(const char* text, RHXi32 colourCode, RHXi32 placement) override;
    void PostLowerScreenMessage(const char* text, RHXi32 colourCode, RHXi32 placement) override;
    void AddWordMessage(const char* text, CGameObject* object, const CColorF& colour);
    CPlayScreenMessages& ScreenMessages() { return m_screenMessages; }
    // Draws the four queues through the painter (the canvas frame draws through GSurface).
    void RenderScreenMessages(IScreenMessagePainter& painter);

    // The system tick (bands, bubbles) and the game time (zoom); tests install their own.
    using Clock = RHXu32 (*)();
    static void SetTickClock(Clock clock);     // null: GetRealTimeMs
    static void SetGameClock(Clock clock);     // null: GetGameTimeMs
    static RHXu32 TickNow();
    static RHXu32 GameNow();

    // ---- State the tests and the other parts of the play control read ----
    bool IsShowingFps() const { return m_showFps; }
    void ToggleFps();
    bool IsShowingHpBars() const { return m_showHpBars; }
    void ToggleHpBars() { m_showHpBars = !m_showHpBars; }
    bool IsShowingMonsterNames() const { return m_showMonsterNames; }
    void SetShowMonsterNames(bool on) override { m_showMonsterNames = on; }
    RHXu32 GetBattleMessageMask() const { return m_battleMessageMask; }
    RHXf32 GetTargetCameraDistance() const { return m_targetCameraDistance; }
    // The distance the player chose while an obstacle holds the camera closer; 0 when none.
    RHXf32 GetRestoreCameraDistance() const { return m_restoreCameraDistance; }
    void SetRestoreCameraDistance(RHXf32 distance) { m_restoreCameraDistance = distance; }
    bool IsZoomAnimating() const { return m_zoomAnimating; }
    RHXf32 GetMouseSensitivity() const { return m_mouseSensitivity; }
    void SetMouseSensitivity(RHXf32 value) { m_mouseSensitivity = value; }
    HitRecord& PickedHit() { return m_pickedHit; }
    void SetHoverObject(CGameObject* object) { m_hoverObject = object; }
    const CTextureRef& KeyImage(RHXu32 index) const { return m_keyImages[index]; }
    const char* GetSelectionRingFilename() const { return m_selectionRingFilename; }

  private:
    // Starts walking the route the navigation map found (or posts that there is none).
    bool StartRoute(bool found);
    // The NPC list's row ids and the game link ids of their NPCs.
    std::map<RHXi32, std::string> m_npcQueryMap;
    CUIControlBase* PlayerMessageText();
    CUIControlBase* PlayerWindow();
    CUIControlBase* FpsText();
    CUIStyle* BubbleStyle();
    void LoadBubbleStyle();
    void UpdateMouseDistanceLabel();
    // The hover object, told when the cursor leaves it and when it comes over the new one.
    void SetHover(CGameObject* object);
    void HidePlayerMessage();

    // 1-3: the held camera keys and the tick of their next steps.
    bool m_cameraKeys[kCameraKeyCount] = {};
    RHXu32 m_nextCameraStepTime = 0;
    RHXu32 m_nextZoomStepTime = 0;
    // 4: "GUIWindow01", watched: scripts delete and recreate windows.
    CObjectRef<CObjectBase> m_playerWindow;
    // 5-8: the zoom animation towards the target distance; the distance an obstacle displaced.
    bool m_zoomAnimating = false;
    RHXf32 m_targetCameraDistance = kDefaultCameraDistance;
    RHXu32 m_lastZoomAnimationTime = 0;
    RHXf32 m_restoreCameraDistance = 0.0f;
    // 9-13: the pick, the hovered object, the right drag and the held move.
    HitRecord m_pickedHit;
    bool m_hasPickedPoint = false;
    CObjectRef<CGameObject> m_hoverObject;
    RHXi32 m_rightDragState = 0;
    bool m_holdAction = false;
    CPoint2I m_rightDragAnchor{0, 0};
    // 14: the named images.
    const char* m_genePicName;
    const char* m_manaAnimationName;
    const char* m_mainPicName;
    const char* m_rangeMarkerName;
    const char* m_selectionRingFilename;
    CTextureRef m_genePic, m_manaAnimation, m_mainPic, m_rangeMarker, m_selectionRing;
    // 15-17: the ground marker and the last drawn bars.
    RHXi32 m_markerRadius = 0;
    CObjectRef<CObjectBase> m_markerDecal;
    RHXf32 m_lastEnergyRatio = 0.0f;
    RHXf32 m_lastHealthRatio = 0.0f;
    // The quest tracker's profile while its resources are held.
    CUIStyle* m_trackerStyle = nullptr;
    // Where the control player's name, legion and title lines were last drawn.
    RHXi32 m_steadiedPlateX[3] = {-1000, -1000, -1000};
    // The objects whose plates a frame draws, copied from the watched list (drawing may run
    // scripts that change it); emptied after the drawing, its storage kept for the next frame.
    std::vector<CObjectRef<CGameObject>> m_plateObjects;
    // 18-19.
    CObjectRef<CObjectBase> m_playerMessageText;
    RHXf32 m_mouseSensitivity = kDefaultMouseSensitivity;
    // 20: the last pick ray: the first five words of its mouse event, direction and start.
    RHXu32 m_pickEvent[5] = {};
    CPoint3F m_pickDirection{0, 0, 0};
    CPoint3F m_pickStart{0, 0, 0};
    bool m_hasPickRay = false;
    // 21-22: the shortcut slots' key digits; the speech bubbles' profile, watched by liveness.
    CTextureRef m_keyImages[kKeyImageCount];
    CUIStyle* m_bubbleStyle = nullptr;
    bool m_bubbleStyleAcquired = false;
    // 23-25.
    RHXi32 m_mouseButtonsDown = 0;
    CObjectRef<CObjectBase> m_fpsText;
    bool m_showFps = false;
    bool m_showMonsterNames = true;
    bool m_showHpBars = true;
    // 26: the bands and the bubbles (the quest tracker and name plates draw over the view).
    CPlayScreenMessages m_screenMessages;
    bool m_questTrackerShown = false;
    // 27.
    RHXu32 m_battleMessageMask = kAllBattleChannels;
};
