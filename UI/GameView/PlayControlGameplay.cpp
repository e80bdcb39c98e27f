// The play control's reach to the gameplay services: the registered one, or by default the
// client's gameplay state itself.
#include "UI/GameView/PlayControlGameplay.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "Graphics/Effects/DecalData.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Objects/ObjectRegistry.h"

namespace
{
// The services as the running client has them: the gameplay state's selection, target, cursor
// images, drag source and mouse-look flag, the navigation map's route, the decal datablocks and
// the player frame's critical-hit animation.
class StatePlayControlGameplay : public IPlayControlGameplay
{
  public:
    void LoadCursorNames() override { GetClientGameplayState().LoadCursorNames(); }
    CGameObject* GetSelectObject() override { return GetClientGameplayState().GetSelectObject(); }
    void SetSelectObject(CGameObject* object) override { GetClientGameplayState().SetSelectObject(object); }
    CGameObject* GetTargetObject() override { return GetClientGameplayState().GetTargetObject(); }
    void SetTargetObject(CGameObject* object) override { GetClientGameplayState().SetTargetObject(object); }
    RHXi32 GetDragSourceSlotType() override { return GetClientGameplayState().GetDragSlotType(); }
    bool IsMouseLookActive() override { return GetClientGameplayState().IsMouseLookActive(); }
    bool HasAutoMoveRoute() override
    {
        const CNavigationMap& map = CNavigationMap::Instance();
        return map.GetCurrentWaypoint() < map.GetRoute().size();
    }
    CObjectBase* FindDecalData(const char* name) override { return dynamic_cast<CDecalData*>(LookupObject(name)); }
    // The player frame is a HUD control, above this library: its critical-hit flag is set through
    // the frame's own script method.
    bool ShowPortraitCriticalHit(CObjectBase* window) override
    {
        const CClassBase* frame = CClassBase::FindByName("CUIPlayerIcon");
        if (!window || !frame || !window->GetClassRecord()->DerivesFrom(*frame))
            return false;
        Con::callMethod(window, 2, "ShowBaoji", "1");
        return true;
    }
};

StatePlayControlGameplay gStateGameplay;
IPlayControlGameplay* gGameplay = &gStateGameplay;
} // namespace

IPlayControlGameplay& IPlayControlGameplay::Get()
{
    return *gGameplay;
}

void IPlayControlGameplay::Set(IPlayControlGameplay* gameplay)
{
    gGameplay = gameplay ? gameplay : &gStateGameplay;
}
