// The shell's OK box on SDL, with standard error where no display exists.
#include "Client/AlertBox.h"

#include <SDL.h>

#include <cstdio>

void AlertOK(const char* caption, const char* text)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0)
        return;
    std::fprintf(stderr, "%s %s\n", caption, text);
    std::fflush(stderr);
}
