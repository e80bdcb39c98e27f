// The message boxes of the gameplay events.
#include "GamePlay/Events/EventDialogs.h"

#include "UI/Core/UIMainWnd.h"

namespace
{
IEventDialogs sCanvasDialogs;
IEventDialogs* sDialogs = nullptr;
} // namespace

void IEventDialogs::ShowYesNoDialog(const char* text, const char* yesScript, const char* noScript)
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->ShowYesNoDialog(text, yesScript, noScript);
}

void IEventDialogs::ShowDeathDialog(const char* text, const char* yesScript, const char* noScript)
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->ShowReviveDialog(text, yesScript, noScript);
}

void IEventDialogs::ShowConfirmDialog(const char* text, const char* yesScript, const char* noScript)
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->ShowConfirmWindow(text, yesScript, noScript);
}

void IEventDialogs::ShowOkDialog(const char* text)
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->ShowOkDialog(text, "");
}

IEventDialogs& IEventDialogs::Get()
{
    return sDialogs ? *sDialogs : sCanvasDialogs;
}

void IEventDialogs::Set(IEventDialogs* dialogs)
{
    sDialogs = dialogs;
}
