// The clipboard's plain text, in GBK, for the text-edit controls and scripts.
#include "Input/Clipboard.h"

#include <SDL.h>
#include <cstring>
#include <string>

#include "Input/GbkText.h"
#include "Script/Runtime/Interpreter.h"

const char* GetClipboardText()
{
    std::string gbk;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        char* utf8 = SDL_GetClipboardText();
        if (utf8 != nullptr)
        {
            gbk = Utf8ToGbk(utf8, std::strlen(utf8));
            SDL_free(utf8);
        }
    }
    char* buffer = Con::returnBuffer(static_cast<RHXu32>(gbk.size() + 1));
    std::memcpy(buffer, gbk.c_str(), gbk.size() + 1);
    return buffer;
}

bool SetClipboardText(const char* text)
{
    if (text == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    const std::string utf8 = GbkToUtf8(text, std::strlen(text));
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}
