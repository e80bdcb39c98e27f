// The play control: its state, construction and the process-wide pointer, the class record with
// its script methods and functions, the lifecycle, the per-frame render and zoom animation, and
// the small operations the rest of the client calls.
#include "UI/GameView/UIMouseGamePlay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/InterfaceScript.h"
#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/ItemShortcut.h"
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
#include "UI/Core/UIMainWnd.h"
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

// The callback of a listed method that has none of its own: it does nothing.
void ScriptNotBuilt(CObjectBase*, RHXi32, const char**) {}

void ScriptToggleAutoAttack(CObjectBase*, RHXi32, const char**)
{
    CUIMouseGamePlay* play = CUIMouseGamePlay::Instance();
    if (play && ClientGameplayState::GetControlPlayer())
        play->SetAutoAttack(!GetClientGameplayState().IsAutoAttack());
}

// A camera key's value: "true" in any case, or a non-zero number.
bool ScriptFlag(const char* text)
{
    return text && (strcasecmp(text, "true") == 0 || std::atof(text) != 0.0);
}

template <CUIMouseGamePlay::CameraKey Key> void ScriptCameraKey(CObjectBase*, RHXi32, const char** argv)
{
    if (CUIMouseGamePlay* play = Play())
        play->SetCameraKey(Key, ScriptFlag(argv[1]));
}

template <void (CUIMouseGamePlay::*Operation)()> void ScriptPlayOperation(CObjectBase*, RHXi32, const char**)
{
    if (CUIMouseGamePlay* play = Play())
        (play->*Operation)();
}

void ScriptSelectedNpcAndPlayerInfos(CObjectBase*, RHXi32, const char** argv)
{
    if (CUIMouseGamePlay* play = Play())
        play->SelectedNpcAndPlayerInfos(Con::readInt(argv[1]));
}

void ScriptAutoPickup(CObjectBase*, RHXi32, const char**)
{
    GetClientGameplayState().PickUpNearest();
}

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

// The yes buttons of the item dialogs: each confirms the remembered drag through the gameplay
// state; every cancel button only clears it.
template <void (ClientGameplayState::*Confirm)()> void ScriptConfirm(CObjectBase*, RHXi32, const char**)
{
    (GetClientGameplayState().*Confirm)();
}

void ScriptCancelDrag(CObjectBase*, RHXi32, const char**)
{
    GetClientGameplayState().ClearDragShortcut();
}

struct ConfirmMethod
{
    const char* name;
    VoidCallback callback;
};

const ConfirmMethod kConfirmMethods[] = {
    {"YesToDrop", ScriptConfirm<&ClientGameplayState::ConfirmDrop>},
    {"YesToExtend", ScriptConfirm<&ClientGameplayState::ConfirmExtend>},
    {"YesToAddProperty", ScriptConfirm<&ClientGameplayState::ConfirmAddProperty>},
    {"YesToChangePicture", ScriptConfirm<&ClientGameplayState::ConfirmChangePicture>},
    {"YesToBindingItem", ScriptConfirm<&ClientGameplayState::ConfirmBindingItem>},
    {"YesToEraseExt", ScriptConfirm<&ClientGameplayState::ConfirmEraseExt>},
    {"YesToAddBag", ScriptConfirm<&ClientGameplayState::ConfirmAddBag>},
    {"YesToResetProPoint", ScriptConfirm<&ClientGameplayState::ConfirmResetProPoint>},
    {"YesToResetSkillPoint", ScriptConfirm<&ClientGameplayState::ConfirmResetSkillPoint>},
    {"YesToClearPKPoint", ScriptConfirm<&ClientGameplayState::ConfirmClearPKPoint>},
    {"YesToDoubleExp", ScriptConfirm<&ClientGameplayState::ConfirmUseOnSelf>},
};

// The methods in their registration order.
constexpr const char* kMethodOrder[] = {
    "YesToDrop",
    "CancelToDrop",
    "ShowFPS",
    "ShowHpBar",
    "YesToExtend",
    "CancelToExtend",
    "YesToAddProperty",
    "CancelToAddProperty",
    "YesToChangePicture",
    "CancelToChangePicture",
    "YesToBindingItem",
    "CancelToBindingItem",
    "YesToEraseExt",
    "CancelToEraseExt",
    "YesToAddBag",
    "CancelToAddBag",
    "YesToResetProPoint",
    "CancelToResetProPoint",
    "YesToResetSkillPoint",
    "CancelToResetSkillPoint",
    "YesToClearPKPoint",
    "CancelToClearPKPoint",
    "YesToDoubleExp",
    "CancelToDoubleExp",
};

struct GlobalFunction
{
    const char* name;
    const char* usage;
    RHXi32 args;
    VoidCallback callback;
};

const GlobalFunction kFunctions[] = {
    {"CameraZoomIn", "CameraZoomIn(b)", 2, ScriptCameraKey<CUIMouseGamePlay::kCameraZoomInKey>},
    {"CameraZoomOut", "CameraZoomOut(b)", 2, ScriptCameraKey<CUIMouseGamePlay::kCameraZoomOutKey>},
    {"CameraUp", "CameraUp(b)", 2, ScriptCameraKey<CUIMouseGamePlay::kCameraUpKey>},
    {"CameraDown", "CameraDown(b)", 2, ScriptCameraKey<CUIMouseGamePlay::kCameraDownKey>},
    {"CameraLeft", "CameraLeft(b)", 2, ScriptCameraKey<CUIMouseGamePlay::kCameraLeftKey>},
    {"CameraRight", "CameraRight(b)", 2, ScriptCameraKey<CUIMouseGamePlay::kCameraRightKey>},
    {"CameraFirstPerson", "CameraFirstPerson()", 1, ScriptPlayOperation<&CUIMouseGamePlay::RequestFirstPersonView>},
    {"SetFirstPersonMouse", "SetFirstPersonMouse()", 1, ScriptPlayOperation<&CUIMouseGamePlay::ToggleFirstPersonMouse>},
    {"SetAutoAttackX", "SetAutoAttackX()", 1, ScriptToggleAutoAttack},
    {"SetAutoPickupX", "SetAutoPickupX()", 1, ScriptAutoPickup},
    {"UpdateNpcAndPlayerInfosX", "UpdateNpcAndPlayerInfosX()", 1,
     ScriptPlayOperation<&CUIMouseGamePlay::UpdateNpcAndPlayerInfos>},
    {"SelectedNpcAndPlayerInfosX", "SelectedNpcAndPlayerInfosX(b)", 2, ScriptSelectedNpcAndPlayerInfos},
    {"AutoSetPlayerYaw", "AutoSetPlayerYaw()", 1, ScriptPlayOperation<&CUIMouseGamePlay::AutoSetPlayerYaw>},
    {"SetCameraDiffYaw", "SetCameraDiffYaw()", 1, ScriptPlayOperation<&CUIMouseGamePlay::SetCameraDiffYaw>},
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
    if (m_trackerStyle && CUIStyle::IsLive(m_trackerStyle))
        m_trackerStyle->ReleaseResources();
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
        else if (std::strncmp(name, "CancelTo", 8) == 0)
            callback = ScriptCancelDrag;
        for (const ConfirmMethod& m : kConfirmMethods)
            if (std::strcmp(name, m.name) == 0)
                callback = m.callback;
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
    if (m_trackerStyle && CUIStyle::IsLive(m_trackerStyle))
        m_trackerStyle->ReleaseResources();
    m_trackerStyle = nullptr;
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
constexpr RHXi32 kMiddleRed = 2;
constexpr RHXi32 kCursorWalk = 3;
constexpr RHXf32 kGatherTime = 5000.0f;
constexpr RHXi32 kMessageTooFar = 3;
constexpr RHXi32 kMessageBusy = 4;
constexpr RHXi32 kMessageTargetTooFar = 49;
// The busy-word bit that keeps the player from collecting.
constexpr RHXu32 kBusyCollecting = 0x100;

void OfferPosition(ClientGameplayState& state, std::unique_ptr<ClientGameplayAction> action, const CPoint3F& at)
{
    state.SetAction(std::move(action));
    auto param = std::make_unique<ClientGameplayParam_Position>();
    param->x = at.x;
    param->y = at.y;
    param->z = at.z;
    state.AddParam(std::move(param));
}

void PostRed(const char* text)
{
    if (IPlayControl* play = IPlayControl::Instance())
        play->PostMiddleScreenMessage(text, kMiddleRed, 0);
}

// A hit counts only when its class matches the kind bits it carries: a ghost of another class
// under a character's bits is no target.
bool ClassMatchesKind(const CObjectBase* object)
{
    const RHXu32 mask = object->GetTypeMask();
    if ((mask & TypeMasks::PlayerObject) && !dynamic_cast<const Player*>(object))
        return false;
    if ((mask & TypeMasks::MonsterObject) && !dynamic_cast<const CMonsterObject*>(object))
        return false;
    if ((mask & CNpcObject::kNpcObjectType) && !dynamic_cast<const CNpcObject*>(object))
        return false;
    if ((mask & TypeMasks::GameObject) && !dynamic_cast<const CGameObject*>(object))
        return false;
    return true;
}

bool IsBody(const CGameObject* object)
{
    return object && (object->GetTypeMask() & CUIMouseGamePlay::kBodyKindBit) != 0 &&
           (object->GetTypeMask() & TypeMasks::MonsterObject) != 0;
}

const CMonsterObjectData* MonsterData(const CMonsterObject* monster)
{
    return monster ? monster->GetMonsterData() : nullptr;
}

bool IsResource(const CMonsterObject* monster)
{
    const CMonsterObjectData* data = MonsterData(monster);
    return data && data->IsResource();
}

// Switches the control object's collision off for the life of the guard.
class ControlCollisionOff
{
  public:
    ControlCollisionOff()
    {
        CGameConn* connection = GetServerGameConn();
        m_control = connection ? dynamic_cast<CRenderableObject*>(connection->GetControlObject()) : nullptr;
        if (m_control)
            m_control->DisableCollision();
    }
    ~ControlCollisionOff()
    {
        if (m_control)
            m_control->EnableCollision();
    }
    ControlCollisionOff(const ControlCollisionOff&) = delete;
    ControlCollisionOff& operator=(const ControlCollisionOff&) = delete;

  private:
    CRenderableObject* m_control;
};
} // namespace

bool CUIMouseGamePlay::BuildPickRay(const CPoint2I& point)
{
    CPoint3F start, end;
    const RHXf32 x = static_cast<RHXf32>(point.x), y = static_cast<RHXf32>(point.y);
    if (!UnprojectToWorld({x, y, 0.0f}, start) || !UnprojectToWorld({x, y, 1.0f}, end))
        return false;
    CPoint3F direction = end - start;
    const RHXf32 length = direction.Len();
    if (length <= 0.0f)
        return false;
    m_pickEvent[0] = static_cast<RHXu32>(point.x);
    m_pickEvent[1] = static_cast<RHXu32>(point.y);
    m_pickDirection = direction * (1.0f / length);
    m_pickStart = start;
    m_hasPickRay = true;
    return true;
}

bool CUIMouseGamePlay::CastRay(const CPoint3F& start, const CPoint3F& direction, RHXu32 mask, bool boxTest,
                               HitRecord& hit)
{
    hit = HitRecord{};
    const CPoint3F end = start + direction * kPickDistance;
    CRayInfo info;
    bool found = false;
    {
        ControlCollisionOff off;
        found = boxTest ? gClientObjectDB.CastRayBox(start, end, mask, &info)
                        : gClientObjectDB.CastRay(start, end, mask, &info);
    }
    if (!found)
        return false;
    if (info.object && !ClassMatchesKind(info.object))
        return false;
    // The box test meets the object's bounds; its position is the point acted on.
    auto* object = dynamic_cast<CGameObject*>(info.object);
    hit.object = object;
    hit.point = (object && boxTest) ? object->GetPosition() : info.point;
    hit.normal = info.normal;
    return true;
}

bool CUIMouseGamePlay::CastPickRay(RHXu32 mask, bool boxTest, HitRecord& hit)
{
    if (!m_hasPickRay)
    {
        hit = HitRecord{};
        return false;
    }
    return CastRay(m_pickStart, m_pickDirection, mask, boxTest, hit);
}

bool CUIMouseGamePlay::IsCharacterUnderRay(const CGameObject* character)
{
    HitRecord hit;
    // The control object's own collision is off during a cast: test it as the ray's first box.
    CGameConn* connection = GetServerGameConn();
    if (connection && character == connection->GetControlObject())
    {
        CRayInfo info;
        const CPoint3F end = m_pickStart + m_pickDirection * kPickDistance;
        if (!m_hasPickRay || !gClientObjectDB.CastRayBox(m_pickStart, end, kCharacterMask, &info))
            return false;
        return info.object == character;
    }
    return CastPickRay(kCharacterMask, true, hit) && hit.object.Get() == character;
}

bool CUIMouseGamePlay::GroundPointUnderCursor(CPoint3F& out)
{
    HitRecord hit;
    if (!CastPickRay(kWalkMask, false, hit))
        return false;
    out = hit.point;
    return true;
}

bool CUIMouseGamePlay::MoveToPoint(const CPoint3F& point)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player || player->GetLifeState() == CControlObject::kDead)
        return false;
    ClientGameplayState& state = GetClientGameplayState();
    if (state.GetFollowObject())
        state.SetFollowObject(nullptr);
    // A quiet walk goal: the bot walks there and the held move renews it.
    auto walk = std::make_unique<ClientGameplayAction_SetMoveDestination>();
    walk->m_walkFlag = 1;
    OfferPosition(state, std::move(walk), point);
    m_pickedHit.point = point;
    m_hasPickedPoint = true;
    return true;
}

bool CUIMouseGamePlay::WalkToPoint(const CPoint3F& point)
{
    return MoveToPoint(point);
}

bool CUIMouseGamePlay::FaceHit(const HitRecord& hit)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player || player->GetLifeState() == CControlObject::kDead)
        return false;
    ClientGameplayState& state = GetClientGameplayState();
    if (state.GetFollowObject())
        state.SetFollowObject(nullptr);
    OfferPosition(state, std::make_unique<ClientGameplayAction_SetFaceDestination>(), hit.point);
    return true;
}

RHXi32 CUIMouseGamePlay::HoverCursorMode(CGameObject* object)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player || !object)
        return 0;
    const bool near = player->IsWithinRange(object, 0.0f);
    const bool firstPerson = player->GetFirstPersonOption();
    if (IsBody(object))
        return near ? 6 : 7;
    if (auto* monster = dynamic_cast<CMonsterObject*>(object))
    {
        if (const CMonsterObjectData* data = MonsterData(monster); data && data->IsResource())
        {
            if (data->m_kind == CMonsterObjectData::kKindOre)
                return near ? 10 : 11;
            return 0;
        }
        if (monster->IsDead())
            return monster->IsLootOwner() ? (near ? 6 : 7) : 0;
        if (!firstPerson && player->CanAttackMonster(monster))
            return near ? 1 : 2;
        return 0;
    }
    if (auto* other = dynamic_cast<Player*>(object))
        return (!firstPerson && player->CanAttackPlayer(other)) ? (near ? 1 : 2) : 0;
    if (dynamic_cast<CNpcObject*>(object))
        return near ? 4 : 5;
    return 0;
}

void CUIMouseGamePlay::SetHover(CGameObject* object)
{
    CGameObject* old = m_hoverObject.Get();
    if (old == object)
        return;
    if (old)
        old->SetMouseOver(false);
    if (object)
        object->SetMouseOver(true);
    m_hoverObject = object;
}

void CUIMouseGamePlay::HidePlayerMessage()
{
    // The box the tooltip shows in, once its text label exists.
    if (!PlayerMessageText())
        return;
    if (auto* box = dynamic_cast<CUIControlBase*>(LookupObject("PlayerMsg")))
        box->ApplyVisible(false);
}

bool CUIMouseGamePlay::PickAt(const CPoint2I& point, HitRecord& hit)
{
    if (!BuildPickRay(point))
        return false;
    if (CastPickRay(kPickMask, true, hit) && hit.object.Get())
        return true;
    HitRecord ground;
    if (!CastPickRay(kGroundMask, false, ground))
        return false;
    hit = ground;
    hit.object = nullptr;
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
    if (DropDraggedShortcut(hit))
    {
        m_pickedHit = HitRecord{};
        return true;
    }
    if (CompletePreparedItem(hit))
        return true;
    CGameObject* object = hit.object.Get();
    if (ClickTargeting(*player, object, hit, !IPlayControlGameplay::Get().IsMouseLookActive()))
        return true;
    if (dynamic_cast<CNpcObject*>(object))
    {
        // Walk to the NPC; the bot touches it on arrival.
        state.SetTargetObject(object);
        OfferPosition(state, std::make_unique<ClientGameplayAction_SetMoveDestination>(), hit.point);
        return true;
    }
    if (dynamic_cast<Player*>(object) && state.HasDragShortcut())
        state.ClearDragShortcut();
    // A click walks or attacks only with the main-hand weapon ready (the check tells the player
    // why not), and never in first person, where the mouse turns the view.
    if (player->GetFirstPersonOption() || !player->CheckWeaponReady())
        return false;
    if (auto* monster = dynamic_cast<CMonsterObject*>(object); monster && !IsResource(monster) && !monster->IsDead())
    {
        // Turn to the monster; the bot attacks what is under the cursor.
        SetHover(object);
        auto face = std::make_unique<ClientGameplayAction_SetFaceDestination>();
        face->m_attackFlag = 1;
        OfferPosition(state, std::move(face), hit.point);
        return true;
    }
    if (!MoveToPoint(hit.point))
        return false;
    m_holdAction = true;
    state.SetCursorMode(kCursorWalk);
    return true;
}

bool CUIMouseGamePlay::DropDraggedShortcut(const HitRecord& hit)
{
    ClientGameplayState& state = GetClientGameplayState();
    Player* player = ClientGameplayState::GetControlPlayer();
    CGameObject* object = hit.object.Get();
    const RHXi32 kind = state.GetDragKind();
    // In mouse-look nothing is dropped on the world.
    if (!player || !state.HasDragShortcut() || (object && object->GetTypeMask() & Player::kPlayerObjectType) ||
        kind == 4 || kind == 9 || IPlayControlGameplay::Get().IsMouseLookActive())
        return false;
    const RHXi32 type = state.GetDragSlotType();
    if (type == 0)
        state.ConfirmDrop();
    else if (type == 1 || type == 31)
    {
        const RHXi32 cell = type == 31 ? state.GetDragSlotIndex() + 100 : state.GetDragSlotIndex();
        const ItemShortcut* item = player->GetInventorySlot(cell);
        if (player->GetLifeState() == CControlObject::kAlive && item && item->Item && item->State == 0)
        {
            state.EnableCursorModes();
            state.SetCursorMode(0);
            IEventDialogs::Get().ShowYesNoDialog("Do you really want to discard this item?", "YesToDropItem();",
                                                 "CancelToDropItem();");
        }
    }
    else
        state.ClearDragShortcut();
    return true;
}

bool CUIMouseGamePlay::CompletePreparedItem(const HitRecord& hit)
{
    ClientGameplayState& state = GetClientGameplayState();
    Player* player = ClientGameplayState::GetControlPlayer();
    auto* prepared = dynamic_cast<ClientGameplayAction_ItemUse*>(state.GetPrepareAction());
    if (!player || !prepared || state.GetResetCursorValue() != 1)
        return false;
    const ItemShortcut* shortcut = prepared->GetParamCount() == 1 ? PreparedSlotItem(*player, *prepared) : nullptr;
    const CItem* item = shortcut && shortcut->Item->Template ? shortcut->Item : nullptr;
    CGameObject* target = nullptr;
    if (item)
    {
        CGameObject* object = hit.object.Get();
        if (object)
        {
            if (ItemFitsTarget(*player, *item, object) && player->IsWithinRange(object, 0.0f))
                target = object;
        }
        else if (item->TestUseFlags(1) && IsCharacterUnderRay(player))
            target = player;
    }
    if (target)
    {
        auto info = std::make_unique<ClientGameplayParam_ObjectInfo>();
        CGameConn* connection = GetServerGameConn();
        info->ghostIndex = connection ? connection->GetGhostIndex(target) : -1;
        const RHXi32 seconds = item->GetUseSeconds();
        if (state.AddPrepareParam(std::move(info)))
        {
            state.CommitPrepareAction();
            // A progress of no time would hold the timed-operation slot for nothing.
            if (seconds > 0)
            {
                char text[16];
                std::snprintf(text, sizeof text, "%d", seconds * 1000);
                RunInterfaceScript("InitFetchTimeProgress", text, "Item Use");
                state.TryBeginOperation(1, 1);
            }
        }
    }
    state.ClearPrepareAction();
    if (state.GetAction())
        state.CancelAction();
    state.ResetCursor(0);
    state.SetCursorMode(0);
    return true;
}

void CUIMouseGamePlay::OnMouseDown(const UIEvent& event)
{
    CUIGameViewBase::OnMouseDown(event);
    // A click on a control over the view that takes the mouse (a slot, a list, a window) is not a
    // click in the world; controls that take no mouse (labels, the tooltip window) let it through.
    if (FindControlAt(GlobalToLocal(event.point), -1) != this)
        return;
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player || player->GetLifeState() == CControlObject::kDead)
    {
        BuildPickRay(event.point);
        return;
    }
    ++m_mouseButtonsDown;
    m_holdAction = false;
    GetClientGameplayState().SetAutoAttack(false);
    if (player->m_windowMode == 1)
    {
        player->m_windowMode = 0;
        RunInterfaceScript("CloseCharacterWnd");
        RunInterfaceScript("CloseItemWnd");
        GetClientGameplayState().SetCursorMode(0);
    }
    m_pickedHit = HitRecord{};
    // In mouse-look the click picks through the crosshair's centre and drops nothing on the world.
    CPoint2I pickPoint = event.point;
    const bool mouseLook = IPlayControlGameplay::Get().IsMouseLookActive() && CrosshairCentre(pickPoint);
    if (!mouseLook)
        pickPoint = event.point;
    HitRecord hit;
    if (PickAt(pickPoint, hit))
    {
        ClickWorld(hit);
        return;
    }
    // Nothing under the cursor: a target that was waited for is not found, which ends the waiting
    // as every click does.
    if (!CompletePreparedItem(hit))
        ClickTargeting(*player, nullptr, hit, !mouseLook);
}

void CUIMouseGamePlay::OnMouseDragged(const UIEvent& event)
{
    CUIGameViewBase::OnMouseDragged(event);
    Player* player = ClientGameplayState::GetControlPlayer();
    // The mouse-look hold turns the camera first and picks through the crosshair's centre.
    CPoint2I pickPoint = event.point;
    CPoint2I centre;
    if (player && MouseLookTurn(event.point, centre))
        pickPoint = centre;
    if (!BuildPickRay(pickPoint) || !player)
        return;
    ClientGameplayState& state = GetClientGameplayState();
    state.SetCursorMode(kCursorWalk);
    // The old hover object keeps its highlight until the next plain hover.
    m_hoverObject = nullptr;
    m_pickedHit = HitRecord{};
    const bool firstPerson = player->GetFirstPersonOption();
    CPoint3F walkPoint;
    bool hasPoint = false;
    HitRecord hit;
    if (CastPickRay(kPickMask, true, hit))
    {
        m_pickedHit = hit;
        walkPoint = hit.point;
        hasPoint = true;
        if (CGameObject* object = hit.object.Get())
        {
            m_hoverObject = object;
            const RHXi32 mode = HoverCursorMode(object);
            if (mode == 1 || mode == 2)
                state.SetCursorMode(mode);
        }
    }
    else if (!firstPerson)
        hasPoint = GroundPointUnderCursor(walkPoint);
    if (CGameObject* hover = m_hoverObject.Get())
        ShowObjectTooltip(hover);
    else
        HidePlayerMessage();
    if (m_holdAction && !firstPerson && hasPoint && player->GetLifeState() != CControlObject::kDead)
    {
        MoveToPoint(walkPoint);
        state.SetCursorMode(kCursorWalk);
    }
}

void CUIMouseGamePlay::OnMouseUp(const UIEvent& event)
{
    CUIGameViewBase::OnMouseUp(event);
    BuildPickRay(event.point);
    if (m_mouseButtonsDown > 0)
        --m_mouseButtonsDown;
    if (GetClientGameplayState().IsAutoAttack())
        SetAutoAttack(false);
    m_holdAction = false;
}

bool CUIMouseGamePlay::SetAutoAttack(bool on)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!GetServerGameConn() || !player)
        return false;
    ClientGameplayState& state = GetClientGameplayState();
    if (on)
    {
        const bool mouseLook = IPlayControlGameplay::Get().IsMouseLookActive();
        if ((player->GetFirstPersonOption() && !mouseLook) || !player->CheckWeaponReady())
        {
            RunInterfaceScript("GetIsActtck", "0");
            return false;
        }
        state.SetAutoAttack(true);
        RunInterfaceScript("GetIsActtck", "1");
    }
    else
    {
        GetControllingBot().ClearAction();
        state.SetAutoAttack(false);
        m_holdAction = false;
        RunInterfaceScript("GetIsActtck", "0");
    }
    // The cursor and the hover follow at once.
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
    {
        const CPoint2F cursor = canvas->GetCursorPosition();
        canvas->ProcessMousePosition(static_cast<RHXi32>(cursor.x), static_cast<RHXi32>(cursor.y), 0);
    }
    return true;
}

bool CUIMouseGamePlay::CrosshairCentre(CPoint2I& centre)
{
    auto* crosshair = dynamic_cast<CUIControlBase*>(LookupObject("GUIWindow01_BGPost"));
    if (!crosshair)
        return false;
    const CPoint2I corner = crosshair->LocalToGlobal({0, 0});
    centre = {corner.x + crosshair->GetExtent().x / 2, corner.y + crosshair->GetExtent().y / 2};
    return true;
}

bool CUIMouseGamePlay::MouseLookTurn(const CPoint2I& point, CPoint2I& centre)
{
    if (!IPlayControlGameplay::Get().IsMouseLookActive() || !CrosshairCentre(centre))
        return false;
    const Player* player = ClientGameplayState::GetControlPlayer();
    const bool alive = player && player->GetLifeState() != CControlObject::kDead;
    TurnCameraBy({point.x - centre.x, point.y - centre.y}, alive);
    // The cursor stays at the crosshair's centre, so the next move measures from it.
    KeepCursorAt(centre);
    GetClientGameplayState().SetCursorMode(kCursorWalk);
    return true;
}

void CUIMouseGamePlay::OnMouseMove(const UIEvent& event)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    // Automatic attack: the mouse keeps walking and attacking as with the button held.
    if (player && GetClientGameplayState().IsAutoAttack())
    {
        m_holdAction = true;
        OnMouseDragged(event);
        return;
    }
    CUIGameViewBase::OnMouseMove(event);
    if (!player)
        return;
    // In mouse-look the camera turns first and the pick goes through the crosshair's centre.
    CPoint2I pickPoint = event.point;
    CPoint2I centre;
    if (MouseLookTurn(event.point, centre))
        pickPoint = centre;
    if (!BuildPickRay(pickPoint) || player->m_windowMode == 1)
        return;
    ClientGameplayState& state = GetClientGameplayState();
    m_pickedHit = HitRecord{};
    HitRecord hit;
    const bool hitObject = CastPickRay(kPickMask, true, hit) && hit.object.Get();
    if (hitObject)
    {
        SetHover(hit.object.Get());
        ShowObjectTooltip(hit.object.Get());
        m_pickedHit = hit;
    }
    // A skill or item waiting for its target shows whether the cursor's target fits.
    if (UpdateTargetingCursor(*player, hitObject ? hit.object.Get() : nullptr))
    {
        if (!hitObject)
            HidePlayerMessage();
        return;
    }
    if (hitObject)
    {
        if (!state.GetPrepareAction())
            state.SetCursorMode(HoverCursorMode(hit.object.Get()));
        return;
    }
    SetHover(nullptr);
    if (!state.GetPrepareAction())
        state.SetCursorMode(0);
    HidePlayerMessage();
}

void CUIMouseGamePlay::OnMiddleMouseDown(const UIEvent& event)
{
    CUIGameViewBase::OnMiddleMouseDown(event);
    if (FindControlAt(GlobalToLocal(event.point), -1) != this)
        return;
    RunInterfaceScript("DisableChatText");
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player || player->GetLifeState() == CControlObject::kDead || IPlayControlGameplay::Get().IsMouseLookActive() ||
        player->GetFirstPersonOption())
        return;
    ++m_mouseButtonsDown;
    m_pickedHit = HitRecord{};
    if (BuildPickRay(event.point))
    {
        HitRecord hit;
        if (CastPickRay(kPickMask, true, hit) && hit.object.Get())
            m_pickedHit = hit;
        else if (CastPickRay(kWalkMask, false, hit))
        {
            m_pickedHit = hit;
            player->RefreshStandAction();
            player->PlaceAddonAtPoint(hit.point);
            WalkToPoint(hit.point);
        }
    }
    CaptureMouse();
}

void CUIMouseGamePlay::OnMiddleMouseUp(const UIEvent& event)
{
    CUIGameViewBase::OnMiddleMouseUp(event);
    Player* player = ClientGameplayState::GetControlPlayer();
    if (IPlayControlGameplay::Get().IsMouseLookActive() || (player && player->GetFirstPersonOption()))
        return;
    if (m_mouseButtonsDown > 0)
        --m_mouseButtonsDown;
    BuildPickRay(event.point);
    ReleaseMouse();
}

bool CUIMouseGamePlay::RightClickObject(const HitRecord& hit)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    CGameObject* object = hit.object.Get();
    if (!player || !object || player->GetLifeState() == CControlObject::kDead)
        return false;
    ClientGameplayState& state = GetClientGameplayState();
    const bool near = player->IsWithinRange(object, 0.0f);
    if (IsBody(object))
    {
        state.ClearPrepareAction();
        if (player->m_busyFlags != 0)
            PostRed(gSystemMessages.Fixed(kMessageBusy));
        else if (near)
            player->OpenLoot(object);
        else
            PostRed(gSystemMessages.Fixed(kMessageTargetTooFar));
        return true;
    }
    if (auto* monster = dynamic_cast<CMonsterObject*>(object))
    {
        const CMonsterObjectData* data = MonsterData(monster);
        if (!data || !data->IsResource())
        {
            state.SetSelectObject(monster);
            return true;
        }
        if (!near)
        {
            PostRed(gSystemMessages.Fixed(kMessageTooFar));
            return true;
        }
        if (state.IsBusy() || (player->m_busyFlags & kBusyCollecting) != 0 || state.GetOperationKind() != 0)
        {
            PostRed(gSystemMessages.Fixed(kMessageBusy));
            return true;
        }
        if (data->m_kind == CMonsterObjectData::kKindTreasureBox)
        {
            auto gather = std::make_unique<ClientGameplayParam_GatherInfo>();
            CGameConn* connection = GetServerGameConn();
            gather->ghostIndex = connection ? connection->GetGhostIndex(monster) : -1;
            gather->flag = 0;
            state.SetAction(std::make_unique<ClientGameplayAction_Gather>());
            state.AddParam(std::move(gather));
            char time[16];
            std::snprintf(time, sizeof(time), "%d", static_cast<RHXi32>(kGatherTime));
            RunInterfaceScript("InitFetchTimeProgress", time, "Collect");
            state.TryBeginOperation(3, 1);
            player->SetInteractObject(monster);
        }
        else if (player->m_level < monster->m_level)
            AddNoticeToChat("Your level is low, please have another try when you reach higher level.");
        return true;
    }
    if (dynamic_cast<CNpcObject*>(object))
    {
        state.SetSelectObject(object);
        if (near)
        {
            state.SetTargetObject(object);
            FaceHit(hit);
        }
        return true;
    }
    if (dynamic_cast<Player*>(object))
    {
        if (!state.HasDragShortcut())
            state.SetSelectObject(object);
        else
            state.ClearDragShortcut();
        return true;
    }
    return false;
}

bool CUIMouseGamePlay::GetCursorWorldPoint(CPoint3F& out)
{
    // The ground under the last pick ray; before any ray, the point of the last click.
    if (m_hasPickRay && GroundPointUnderCursor(out))
        return true;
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
