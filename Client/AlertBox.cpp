// The shell's message boxes on SDL, with standard error where no box can or should be shown.
#include "Client/AlertBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Input/GbkText.h"
#include "Input/InputState.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
bool gAlertsToStderr = false;

void WriteAlert(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s %s\n", caption, text);
    std::fflush(stderr);
}

std::string Utf8(const char* gbk)
{
    return GbkToUtf8(gbk, std::strlen(gbk));
}

// Shows a box with the buttons; the index of the chosen button, or -1 when none could be shown.
int ShowBox(const char* caption, const char* text, const SDL_MessageBoxButtonData* buttons, int count)
{
    if (gAlertsToStderr)
        return -1;
    SDL_ShowCursor(IsCursorVisible() ? SDL_ENABLE : SDL_DISABLE);
    const std::string utf8Caption = Utf8(caption);
    const std::string utf8Text = Utf8(text);
    const SDL_MessageBoxData box{
        SDL_MESSAGEBOX_INFORMATION, nullptr, utf8Caption.c_str(), utf8Text.c_str(), count, buttons, nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0)
        return -1;
    return chosen;
}
} // namespace

void AlertOK(const char* caption, const char* text)
{
    static const SDL_MessageBoxButtonData kButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
    if (ShowBox(caption, text, kButtons, 1) < 0)
        WriteAlert(caption, text);
}

bool AlertRetry(const char* caption, const char* text)
{
    static const SDL_MessageBoxButtonData kButtons[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Retry"},
                                                        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"}};
    const int chosen = ShowBox(caption, text, kButtons, 2);
    if (chosen < 0)
    {
        WriteAlert(caption, text);
        return false;
    }
    return chosen == 1;
}

bool GetAlertsToStderr()
{
    return gAlertsToStderr;
}

void SetAlertsToStderr(bool on)
{
    gAlertsToStderr = on;
}

void BindAlertSettings()
{
    Con::bindVariable("Config::Platform::AlertsToStderr", TypeBool, &gAlertsToStderr);
}
