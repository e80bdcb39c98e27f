// The plain play view: the world from the game connection's camera unless the screen is fully
// covered by a flash or a fade, then the overlays; and "snapToggle".
#include "UI/GameView/UIGamePlay.h"

#include "Graphics/Effects/Beam.h"
#include "Graphics/Effects/ScreenFXManager.h"
#include "Graphics/GrafX/GSurface.h"
#include "Script/Console/Console.h"
#include "UI/GameView/GameViewWorld.h"

CUIClass<CUIGamePlay> CUIGamePlay::sClassRecord("CUIGamePlay");
bool CUIGamePlay::sSnapFlag = false;

namespace
{
bool ScriptSnapToggle(CObjectBase*, RHXi32, const char**)
{
    CUIGamePlay::SetSnapFlag(!CUIGamePlay::GetSnapFlag());
    return CUIGamePlay::GetSnapFlag();
}
} // namespace

CClassBase* CUIGamePlay::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIGamePlay::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
}

void CUIGamePlay::InitScriptMethods()
{
    Con::addBoolFunction("snapToggle", ScriptSnapToggle, "snapToggle();", 1, 1);
}

void CUIGamePlay::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!IsProfileAcquired())
        AcquireProfileResources();
    IGameViewWorld& world = IGameViewWorld::Get();
    RHXf32 flash = 0.0f, whiteOut = 0.0f, blackOut = 0.0f;
    // A flash or fade at full strength covers the whole screen: the world is not drawn under it.
    if (world.GetScreenCover(flash, whiteOut, blackOut) && flash < 1.0f && whiteOut < 1.0f && blackOut < 1.0f)
    {
        CUIGameViewBase::OnRender(offset, updateRect);
        RenderChildren(offset, updateRect);
    }
    GSurface::setViewport(updateRect);
    CameraQuery query;
    if (world.GetCameraQuery(query))
        world.RenderCameraOverlays(query);
}

bool CUIGamePlay::GetCameraView(CameraQuery& camera)
{
    IGameViewWorld& world = IGameViewWorld::Get();
    world.UpdateCameraFov();
    return world.GetCameraQuery(camera);
}

void CUIGamePlay::DrawWorldView(const CRectI& updateRect)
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
