// The play control's reach to the gameplay services: the registered one, or by default the
// client's gameplay state itself.
#include "UI/GameView/PlayControlGameplay.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "Graphics/Effects/DecalData.h"
#include "Script/Objects/ObjectRegistry.h"

namespace
{
// The services as the running client has them: the gameplay state's selection, target, cursor
// images, drag source and mouse-look flag, the navigation map's route and the decal datablocks.
// The player frame lives in the HUD above this library; it registers its own answer.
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
