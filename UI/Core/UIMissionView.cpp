// The quest view's least form (not built yet): none exists.
#include "UI/Core/UIMissionView.h"

CUIMissionView* CUIMissionView::Instance()
{
    return nullptr;
}

void CUIMissionView::TickTimedMissions() {}
void CUIMissionView::CollectMissionNpcs() {}
void CUIMissionView::RefreshMissionLog(int, int) {}
void CUIMissionView::ClearMissionLists(bool) {}
void CUIMissionView::DeleteMissionFromLog(int) {}
void CUIMissionView::AutoTraceMission(int) {}
