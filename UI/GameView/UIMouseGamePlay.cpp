// The play control: its state, construction and the process-wide pointer, the class record with
// its script methods and functions, the lifecycle, the per-frame render and zoom animation, and
// the small operations the rest of the client calls.
#include "UI/GameView/UIMouseGamePlay.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "Graphics/Effects/Beam.h"
#include "Graphics/Effects/ScreenFXManager.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/GameConn.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIImage2.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIStyle.h"
#include "UI/GameView/GameViewWorld.h"
#include "UI/GameView/PlayControlGameplay.h"

CUIClass<CUIMouseGamePlay> CUIMouseGamePlay::sClassRecord("CUIMouseGamePlay");

namespace
{
constexpr const char* kGenePic = "Client/GUI/Skins_en/Gene_pic_028.png";
constexpr const char* kManaAnimation = "Client/GUI/Skins_en/mp_ani_6.png";
constexpr const char* kMainPic = "Client/GUI/Skins_en/Main_pic_008.png";
constexpr const char* kRangeMarker = "Client/GUI/Skins_en/CUI_Range_001.png";
constexpr const char* kDefaultSelectionRing = "Client/GUI/Skins_en/effect3_003.png";
constexpr const char* kKeyDigitFormat = "Client/GUI/Skins_en/Uikey%d.png";
constexpr const char* kKeyStar = "Client/GUI/Skins_en/Uinum_star.png";
// The play control's images are plain clamped textures; the selection ring is drawn on the
// ground, as a decal texture that repeats.
constexpr RHXu32 kPlainTexture = 0;
constexpr RHXu32 kDecalTexture = 4;

constexpr RHXf32 kZoomFirstStep = 0.06f;
constexpr RHXf32 kZoomStopDistance = 0.06f;
constexpr RHXf32 kZoomRatePerMs = 0.001f;
constexpr std::size_t kFpsTextBytes = 10;
constexpr std::size_t kDistanceTextBytes = 40;

RHXu32 (*gTickClock)() = nullptr;
RHXu32 (*gGameClock)() = nullptr;

RHXf32 ClampDistance(RHXf32 distance)
{
    if (!(distance >= CUIMouseGamePlay::kMinCameraDistance))
        return CUIMouseGamePlay::kMinCameraDistance;
    return distance > CUIMouseGamePlay::kMaxCameraDistance ? CUIMouseGamePlay::kMaxCameraDistance : distance;
}

// A control looked up again by name while the watched one is gone.
template <class T> T* Watched(CObjectRef<CObjectBase>& ref, const char* name)
{
    if (!ref)
        ref = LookupObject(name);
    return dynamic_cast<T*>(ref.Get());
}

// ---- Script methods and functions ----

CUIMouseGamePlay* Play()
{
    return CUIMouseGamePlay::Instance();
}

void ScriptShowFps(CObjectBase*, RHXi32, const char**)
{
    if (CUIMouseGamePlay* play = Play())
        play->ToggleFps();
}

void ScriptShowHpBar(CObjectBase*, RHXi32, const char**)
{
    if (CUIMouseGamePlay* play = Play())
        play->ToggleHpBars();
}

// The confirmation answers and the camera, pick, navigation and query functions belong to the
// play control's input, camera, confirmation and navigation parts; until those are built they
// are registered here and do nothing.
void ScriptNotBuilt(CObjectBase*, RHXi32, const char**) {}

void ScriptTestGmMessage(CObjectBase*, RHXi32, const char** argv)
{
    if (CUIMouseGamePlay* play = Play())
        play->AddGMMessage(argv[1]);
}

void ScriptAddWordMessage(CObjectBase*, RHXi32, const char** argv)
{
    CUIMouseGamePlay* play = Play();
    Player* player = ClientGameplayState::GetControlPlayer();
    if (play && player)
        play->AddWordMessage(argv[1], player, CColorF{0, 1, 0, 1});
}

void ScriptAddSysMessage(CObjectBase*, RHXi32, const char** argv)
{
    CUIMouseGamePlay* play = Play();
    if (play && ClientGameplayState::GetControlPlayer())
        play->AddSystemChatMessage(argv[1], 0xFF6414FFu);
}

// The methods in their registration order.
constexpr const char* kMethodOrder[] = {
    "YesToDrop",           "CancelToDrop",           "ShowFPS",            "ShowHpBar",
    "YesToExtend",         "CancelToExtend",         "YesToAddProperty",   "CancelToAddProperty",
    "YesToChangePicture",  "CancelToChangePicture",  "YesToBindingItem",   "CancelToBindingItem",
    "YesToEraseExt",       "CancelToEraseExt",       "YesToAddBag",        "CancelToAddBag",
    "YesToResetProPoint",  "CancelToResetProPoint",  "YesToResetSkillPoint", "CancelToResetSkillPoint",
    "YesToClearPKPoint",   "CancelToClearPKPoint",   "YesToDoubleExp",     "CancelToDoubleExp",
};

struct GlobalFunction
{
    const char* name;
    const char* usage;
    RHXi32 args;
    VoidCallback callback;
};

const GlobalFunction kFunctions[] = {
    {"CameraZoomIn", "CameraZoomIn(b)", 2, ScriptNotBuilt},
    {"CameraZoomOut", "CameraZoomOut(b)", 2, ScriptNotBuilt},
    {"CameraUp", "CameraUp(b)", 2, ScriptNotBuilt},
    {"CameraDown", "CameraDown(b)", 2, ScriptNotBuilt},
    {"CameraLeft", "CameraLeft(b)", 2, ScriptNotBuilt},
    {"CameraRight", "CameraRight(b)", 2, ScriptNotBuilt},
    {"CameraFirstPerson", "CameraFirstPerson()", 1, ScriptNotBuilt},
    {"SetFirstPersonMouse", "SetFirstPersonMouse()", 1, ScriptNotBuilt},
    {"SetAutoAttackX", "SetAutoAttackX()", 1, ScriptNotBuilt},
    {"SetAutoPickupX", "SetAutoPickupX()", 1, ScriptNotBuilt},
    {"UpdateNpcAndPlayerInfosX", "UpdateNpcAndPlayerInfosX()", 1, ScriptNotBuilt},
    {"SelectedNpcAndPlayerInfosX", "SelectedNpcAndPlayerInfosX(b)", 2, ScriptNotBuilt},
    {"AutoSetPlayerYaw", "AutoSetPlayerYaw()", 1, ScriptNotBuilt},
    {"SetCameraDiffYaw", "SetCameraDiffYaw()", 1, ScriptNotBuilt},
    {"TestGMMessage", "TestGMMessage(%msg)", 2, ScriptTestGmMessage},
    {"AddWordMessage", "AddWordMessage(%msg)", 2, ScriptAddWordMessage},
    {"AddSysMessage", "AddSysMessage(%msg)", 2, ScriptAddSysMessage},
};
} // namespace

// ---- Construction and the class record ----

CUIMouseGamePlay::CUIMouseGamePlay()
{
    m_genePicName = gStringTable->Intern(kGenePic);
    m_manaAnimationName = gStringTable->Intern(kManaAnimation);
    m_mainPicName = gStringTable->Intern(kMainPic);
    m_rangeMarkerName = gStringTable->Intern(kRangeMarker);
    m_selectionRingFilename = gStringTable->Intern(kDefaultSelectionRing);
    IPlayControl::SetInstance(this);
    IControllingBotView::Set(this);
}

CUIMouseGamePlay::~CUIMouseGamePlay()
{
    if (m_bubbleStyleAcquired && CUIStyle::IsLive(m_bubbleStyle))
        m_bubbleStyle->ReleaseResources();
    IPlayControl::ClearInstance(this);
    IControllingBotView::Clear(this);
}

CClassBase* CUIMouseGamePlay::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIMouseGamePlay::InitPersistFields()
{
    using C = CUIMouseGamePlay;
    CUIControlBase::InitPersistFields();
    CClassBase::AddField("SelectionRingFilename", TypeFilename, OBJECT_FIELD_OFFSET(C, m_selectionRingFilename));
}

void CUIMouseGamePlay::InitScriptMethods()
{
    static constexpr const char* kClass = "CUIMouseGamePlay";
    for (const char* name : kMethodOrder)
    {
        // The usage names the class: the methods act on the play control, whatever they are
        // called on.
        char usage[64];
        std::snprintf(usage, sizeof usage, "%s::%s();", kClass, name);
        VoidCallback callback = ScriptNotBuilt;
        if (std::strcmp(name, "ShowFPS") == 0)
            callback = ScriptShowFps;
        else if (std::strcmp(name, "ShowHpBar") == 0)
            callback = ScriptShowHpBar;
        Con::addVoidMethod(kClass, name, callback, gStringTable->Intern(usage), 1, 2);
    }
    for (const GlobalFunction& f : kFunctions)
        Con::addVoidFunction(f.name, f.callback, f.usage, f.args, f.args);
}

RHXu32 CUIMouseGamePlay::TickNow()
{
    return gTickClock ? gTickClock() : GetRealTimeMs();
}

RHXu32 CUIMouseGamePlay::GameNow()
{
    return gGameClock ? gGameClock() : GetGameTimeMs();
}

void CUIMouseGamePlay::SetTickClock(Clock clock)
{
    gTickClock = clock;
}

void CUIMouseGamePlay::SetGameClock(Clock clock)
{
    gGameClock = clock;
}

// ---- Watched controls ----

CUIControlBase* CUIMouseGamePlay::PlayerMessageText()
{
    return Watched<CUIControlBase>(m_playerMessageText, "GUIPlayerMsgText2");
}

CUIControlBase* CUIMouseGamePlay::PlayerWindow()
{
    return Watched<CUIControlBase>(m_playerWindow, "GUIWindow01");
}

CUIControlBase* CUIMouseGamePlay::FpsText()
{
    return Watched<CUIControlBase>(m_fpsText, "UIShowFPS");
}

CUIStyle* CUIMouseGamePlay::BubbleStyle()
{
    if (!CUIStyle::IsLive(m_bubbleStyle))
    {
        m_bubbleStyle = nullptr;
        m_bubbleStyleAcquired = false;
        if (IsAwake())
            LoadBubbleStyle();
    }
    return m_bubbleStyle;
}

void CUIMouseGamePlay::LoadBubbleStyle()
{
    CUIStyle* style = nullptr;
    if (!CUIStyle::Find("style_bubble", style))
        return;
    m_bubbleStyle = style;
    if (!m_bubbleStyleAcquired)
    {
        style->AcquireResources();
        m_bubbleStyleAcquired = true;
    }
    style->BuildBitmapArrayRects();
}

// ---- Lifecycle ----

bool CUIMouseGamePlay::OnAdd()
{
    if (!CUIGameViewBase::OnAdd())
        return false;
    IPlayControlGameplay& gameplay = IPlayControlGameplay::Get();
    gameplay.LoadCursorNames();
    m_markerDecal = gameplay.FindDecalData("decal_001");
    char name[64];
    for (RHXu32 i = 0; i < kKeyImageCount - 1; ++i)
    {
        std::snprintf(name, sizeof name, kKeyDigitFormat, static_cast<int>(i));
        m_keyImages[i].set(name, kPlainTexture, true);
    }
    m_keyImages[kKeyImageCount - 1].set(kKeyStar, kPlainTexture, true);
    return true;
}

bool CUIMouseGamePlay::OnWakeUp()
{
    if (!CUIGameViewBase::OnWakeUp())
        return false;
    m_manaAnimation.set(m_manaAnimationName, kPlainTexture, true);
    m_mainPic.set(m_mainPicName, kPlainTexture, true);
    m_genePic.set(m_genePicName, kPlainTexture, true);
    m_rangeMarker.set(m_rangeMarkerName, kPlainTexture, true);
    m_selectionRing.set(m_selectionRingFilename, kDecalTexture, false);
    m_playerMessageText = LookupObject("GUIPlayerMsgText2");
    m_playerWindow = LookupObject("GUIWindow01");
    m_hoverObject = nullptr;
    m_markerDecal = IPlayControlGameplay::Get().FindDecalData("decal_001");
    LoadBubbleStyle();
    return true;
}

void CUIMouseGamePlay::OnSleep()
{
    m_manaAnimation.release();
    m_mainPic.release();
    m_selectionRing.release();
    m_hoverObject = nullptr;
    if (m_bubbleStyleAcquired && CUIStyle::IsLive(m_bubbleStyle))
        m_bubbleStyle->ReleaseResources();
    m_bubbleStyleAcquired = false;
    m_bubbleStyle = nullptr;
    UIControlHooks::SetGameplayCursorMode(0);
    CUIGameViewBase::OnSleep();
}

void CUIMouseGamePlay::OnShow()
{
    m_fpsText = LookupObject("UIShowFPS");
    UIControlHooks::SetGameplayCursorMode(0);
}

void CUIMouseGamePlay::OnHide()
{
    m_hoverObject = nullptr;
    UIControlHooks::SetGameplayCursorMode(0);
    CUIGameViewBase::OnHide();
}

void CUIMouseGamePlay::OnMouseLeave(const UIEvent& event)
{
    CUIGameViewBase::OnMouseLeave(event);
    IPlayControlGameplay& gameplay = IPlayControlGameplay::Get();
    if (ClientGameplayState::GetControlPlayer() && !gameplay.IsMouseLookActive() &&
        gameplay.GetDragSourceSlotType() == -1)
        UIControlHooks::SetGameplayCursorMode(0);
}

// ---- Clicks in the world ----

namespace
{
// What a click can pick before the ground: players, monsters and NPCs, tested as boxes.
constexpr RHXu32 kPickObjectMask = TypeMasks::PlayerObject | TypeMasks::MonsterObject | CNpcObject::kNpcObjectType;
constexpr RHXu32 kGroundMask = TypeMasks::TerrainObject | TypeMasks::InteriorObject;

void OfferPosition(ClientGameplayState& state, std::unique_ptr<ClientGameplayAction> action, const CPoint3F& at)
{
    state.SetAction(std::move(action));
    auto param = std::make_unique<ClientGameplayParam_Position>();
    param->x = at.x;
    param->y = at.y;
    param->z = at.z;
    state.AddParam(std::move(param));
}
} // namespace

bool CUIMouseGamePlay::PickAt(const CPoint2I& point, HitRecord& hit)
{
    CPoint3F start, end;
    const RHXf32 x = static_cast<RHXf32>(point.x), y = static_cast<RHXf32>(point.y);
    if (!UnprojectToWorld({x, y, 0.0f}, start) || !UnprojectToWorld({x, y, 1.0f}, end))
        return false;
    CGameConn* connection = GetServerGameConn();
    CObjectBase* control = connection ? connection->GetControlObject() : nullptr;
    CRayInfo info;
    // The camera looks past the player: a ray that meets the player first starts again behind it.
    CPoint3F from = start;
    for (RHXi32 tries = 0; tries < 2 && gClientObjectDB.CastRayBox(from, end, kPickObjectMask, &info); ++tries)
    {
        auto* object = dynamic_cast<CGameObject*>(info.object);
        if (object && object != control)
        {
            hit.object = object;
            hit.point = object->GetPosition();
            hit.normal = info.normal;
            return true;
        }
        from = info.point + (end - start) * 1e-4f;
    }
    if (!gClientObjectDB.CastRay(start, end, kGroundMask, &info))
        return false;
    hit.object = nullptr;
    hit.point = info.point;
    hit.normal = info.normal;
    return true;
}

bool CUIMouseGamePlay::ClickWorld(const HitRecord& hit)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player || player->GetLifeState() == CControlObject::kDead)
        return false;
    ClientGameplayState& state = GetClientGameplayState();
    m_pickedHit = hit;
    m_hasPickedPoint = true;
    CGameObject* object = hit.object.Get();
    if (dynamic_cast<CNpcObject*>(object))
    {
        // Walk to the NPC; the bot touches it on arrival.
        state.SetTargetObject(object);
        OfferPosition(state, std::make_unique<ClientGameplayAction_SetMoveDestination>(), hit.point);
        return true;
    }
    if (dynamic_cast<CMonsterObject*>(object))
    {
        // Turn to the monster; the bot attacks what is under the cursor.
        SetHoverObject(object);
        auto face = std::make_unique<ClientGameplayAction_SetFaceDestination>();
        face->m_attackFlag = 1;
        OfferPosition(state, std::move(face), hit.point);
        return true;
    }
    auto walk = std::make_unique<ClientGameplayAction_SetMoveDestination>();
    walk->m_walkFlag = 1;
    OfferPosition(state, std::move(walk), hit.point);
    return true;
}

void CUIMouseGamePlay::OnMouseDown(const UIEvent& event)
{
    CUIGameViewBase::OnMouseDown(event);
    // A click on a control over the view that takes the mouse (a slot, a list, a window) is not a
    // click in the world; controls that take no mouse (labels, the tooltip window) let it through.
    if (FindControlAt(GlobalToLocal(event.point), -1) != this)
        return;
    HitRecord hit;
    if (PickAt(event.point, hit))
        ClickWorld(hit);
}

bool CUIMouseGamePlay::GetCursorWorldPoint(CPoint3F& out)
{
    if (!m_hasPickedPoint)
        return false;
    out = m_pickedHit.point;
    return true;
}

// ---- The frame ----

bool CUIMouseGamePlay::GetCameraView(CameraQuery& camera)
{
    IGameViewWorld& world = IGameViewWorld::Get();
    world.UpdateCameraFov();
    return world.GetCameraQuery(camera);
}

void CUIMouseGamePlay::DrawWorldView(const CRectI& updateRect)
{
    IGameViewWorld::Get().RenderGameWorld();
    GSurface::setClipRect(updateRect);
    // Bloom and motion blur work on the finished world, under the overlays drawn after it.
    if (gScreenFXManager)
        gScreenFXManager->Render(updateRect);
    // The beams: window-coordinate bands over the finished world, at their points' depths.
    BeamList::SetProjection(SavedBeamProjection());
    BeamList::Render();
}

void CUIMouseGamePlay::StepZoomAnimation(RHXu32 now)
{
    if (!m_zoomAnimating)
        return;
    const RHXf32 d = CGameConn::GetCameraZoom();
    const RHXf32 t = m_targetCameraDistance;
    if (std::fabs(d - t) <= kZoomStopDistance)
    {
        m_zoomAnimating = false;
        m_lastZoomAnimationTime = 0;
        return;
    }
    // The first step moves a fixed amount; later ones cover the remaining difference in
    // proportion to the game time since the last.
    RHXf32 step = t > d ? kZoomFirstStep : -kZoomFirstStep;
    if (m_lastZoomAnimationTime != 0)
        step = (t - d) * static_cast<RHXf32>(now - m_lastZoomAnimationTime) * kZoomRatePerMs;
    CGameConn::SetCameraZoom(d + step);
    m_lastZoomAnimationTime = now;
}

void CUIMouseGamePlay::UpdateMouseDistanceLabel()
{
    auto* label = dynamic_cast<CUITextLabel*>(LookupObject("GUIWindow01_MouseDistance"));
    if (!label)
        return;
    const CPoint3F& picked = m_pickedHit.point;
    CGameConn* connection = GetServerGameConn();
    CControlObject* control = connection ? connection->GetControlPlayer() : nullptr;
    auto* controlObject = dynamic_cast<CGameObject*>(control);
    if ((picked.x != 0.0f || picked.y != 0.0f || picked.z != 0.0f) && controlObject)
    {
        const CPoint3F at = controlObject->GetPosition();
        const RHXf32 dx = picked.x - at.x, dy = picked.y - at.y, dz = picked.z - at.z;
        char text[kDistanceTextBytes];
        std::snprintf(text, sizeof text, "<just:center>%s:%.0f", "Distance to the object",
                      static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz)));
        label->SetScriptValue(text);
        label->ApplyVisible(true);
    }
    else
    {
        label->SetScriptValue("");
        label->ApplyVisible(false);
    }
}

void CUIMouseGamePlay::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!IsProfileAcquired())
        AcquireProfileResources();
    IGameViewWorld& world = IGameViewWorld::Get();
    RHXf32 flash = 0.0f, whiteOut = 0.0f, blackOut = 0.0f;
    if (!world.GetScreenCover(flash, whiteOut, blackOut))
        return;
    const bool covered = flash >= 1.0f || whiteOut >= 1.0f || blackOut >= 1.0f;
    StepZoomAnimation(GameNow());
    UpdateMouseDistanceLabel();
    if (!covered)
    {
        CUIGameViewBase::OnRender(offset, updateRect);
        RenderChildren(offset, updateRect);
    }
    GSurface::setViewport(updateRect);
    CameraQuery query;
    if (world.GetCameraQuery(query))
        world.RenderCameraOverlays(query);
}

// ---- Small operations ----

void CUIMouseGamePlay::PeriodicUpdate()
{
    // The held camera keys step with the camera control, which is not built yet: nothing moves.
}

bool CUIMouseGamePlay::NavigateToPoint(RHXf32 x, RHXf32 y, RHXf32)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return false;
    CNavigationMap& map = CNavigationMap::Instance();
    const CPoint3F at = player->GetPosition();
    CPoint3F first{0, 0, 0};
    if (!map.FindRouteToPoint(at.x, at.y, at.z, x, y) || !map.PopWaypoint(first))
        return false;
    // The first leg of the route; the controlling bot takes the further way points from the map.
    auto leg = std::make_unique<ClientGameplayAction_SetMoveDestination>();
    leg->m_routeFlag = 1;
    OfferPosition(GetClientGameplayState(), std::move(leg), first);
    return true;
}

void CUIMouseGamePlay::ToggleFps()
{
    m_showFps = !m_showFps;
    if (CUIControlBase* text = FpsText())
        text->ApplyVisible(m_showFps);
}

RHXu32 CUIMouseGamePlay::ToggleBattleChannel(RHXi32 channel)
{
    if (!ClientGameplayState::GetControlPlayer())
        return 0;
    if (channel < 1 || channel > static_cast<RHXi32>(kBattleChannelCount))
        return static_cast<RHXu32>(channel);
    const RHXu32 bit = 1u << (channel - 1);
    m_battleMessageMask ^= bit;
    return (m_battleMessageMask & bit) ? bit : m_battleMessageMask;
}

void CUIMouseGamePlay::UpdateAutoMoveIndicator()
{
    if (!Con::isFunction("ShowAutoMove"))
        return;
    Con::callFunction(2, "ShowAutoMove", IPlayControlGameplay::Get().HasAutoMoveRoute() ? "true" : "false");
}

void CUIMouseGamePlay::UpdateFpsText()
{
    if (!m_showFps)
        return;
    CUIControlBase* text = FpsText();
    if (!text)
        return;
    char buffer[kFpsTextBytes];
    std::snprintf(buffer, sizeof buffer, "%4.2f", static_cast<double>(IGameViewWorld::Get().GetFrameRate()));
    text->SetScriptValue(buffer);
}

void CUIMouseGamePlay::ShowAttackerIndicator(RHXf32 x, RHXf32 y)
{
    CUIImage2* image = nullptr;
    char name[32];
    for (RHXu32 i = 0; i < kAttackerImageCount && !image; ++i)
    {
        std::snprintf(name, sizeof name, "Attacker_%d", static_cast<int>(i));
        auto* candidate = dynamic_cast<CUIImage2*>(LookupObject(name));
        if (candidate && !candidate->IsVisible())
            image = candidate;
    }
    if (!image)
        image = dynamic_cast<CUIImage2*>(LookupObject("Attacker_0"));
    Player* player = ClientGameplayState::GetControlPlayer();
    auto* crosshair = dynamic_cast<CUIControlBase*>(LookupObject("GUIWindow01_BGPost"));
    if (!image || !player || !crosshair || !crosshair->IsVisible())
        return;
    const CPoint3F at = player->GetPosition();
    CPoint3F direction{x - at.x, y - at.y, 0.0f};
    direction.Normalize();
    // Into the player's own frame: the inverse of its rotation.
    CMatrixF toPlayer = player->GetTransform();
    toPlayer.AffineInverse();
    const CPoint3F d = toPlayer.MulV(direction);
    const RHXi32 W = crosshair->GetExtent().x, H = crosshair->GetExtent().y;
    const RHXi32 w = image->GetExtent().x, h = image->GetExtent().y;
    const RHXi32 r = W / 2 - w / 2;
    const RHXi32 px = static_cast<RHXi32>(d.x * static_cast<RHXf32>(r) + 0.55f) + W / 2 - w / 2;
    const RHXi32 py = -h / 2 + H / 2 - static_cast<RHXi32>(d.y * static_cast<RHXf32>(r) + 0.55f);
    image->SetPositionRaw(px, py);
    image->ApplyVisible(true);
    image->m_userAttenuation = true;
}

void CUIMouseGamePlay::ForgetObject(CGameObject* object)
{
    if (!object || (!dynamic_cast<Player*>(object) && !dynamic_cast<CMonsterObject*>(object)))
        return;
    if (m_pickedHit.object.Get() == object)
        m_pickedHit = HitRecord{};
    IPlayControlGameplay& gameplay = IPlayControlGameplay::Get();
    if (gameplay.GetSelectObject() == object)
        gameplay.SetSelectObject(nullptr);
    if (gameplay.GetTargetObject() == object)
        gameplay.SetTargetObject(nullptr);
}

void CUIMouseGamePlay::ClearSelectedObject()
{
    m_pickedHit = HitRecord{};
    m_hoverObject = nullptr;
    IPlayControlGameplay::Get().SetSelectObject(nullptr);
}

void CUIMouseGamePlay::SetTargetCameraDistance(RHXf32 distance)
{
    m_targetCameraDistance = ClampDistance(distance);
}

void CUIMouseGamePlay::ResetCameraView()
{
    IGameViewWorld::Get().ResetCameraFov();
    m_mouseSensitivity = kDefaultMouseSensitivity;
}

void CUIMouseGamePlay::ShowPortraitCriticalHit()
{
    if (CObjectBase* window = LookupObject("GUIWindow02"))
        IPlayControlGameplay::Get().ShowPortraitCriticalHit(window);
}
