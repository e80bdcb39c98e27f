// The camera distance control over the play control.
#include "UI/GameView/PlayCameraDistance.h"

#include "Network/GameConn.h"
#include "UI/GameView/UIMouseGamePlay.h"

RHXf32 CPlayCameraDistance::GetTargetCameraDistance() const
{
    const CUIMouseGamePlay* play = CUIMouseGamePlay::Instance();
    return play ? play->GetTargetCameraDistance() : CGameConn::GetCameraZoom();
}

void CPlayCameraDistance::SetTargetCameraDistance(RHXf32 distance)
{
    if (CUIMouseGamePlay* play = CUIMouseGamePlay::Instance())
        play->SetTargetCameraDistance(distance);
}

RHXf32 CPlayCameraDistance::GetRestoreCameraDistance() const
{
    const CUIMouseGamePlay* play = CUIMouseGamePlay::Instance();
    return play ? play->GetRestoreCameraDistance() : 0.0f;
}

void CPlayCameraDistance::SetRestoreCameraDistance(RHXf32 distance)
{
    if (CUIMouseGamePlay* play = CUIMouseGamePlay::Instance())
        play->SetRestoreCameraDistance(distance);
}
