// The window's outside input: text as the window system hands it over (clipboard, typed and
// composed text) through the UTF-8 and GBK conversions and the composition copy, and message
// records of any kind through the window procedure, its replay and the IME manager's character
// path. Events reach a handler that drops them.
#include <cstdint>
#include <cstring>
#include <string>

#include "Client/MainWindow.h"
#include "Input/GbkText.h"
#include "Input/ImeManager.h"
#include "Input/KeyboardLayout.h"
#include "Input/WindowMessage.h"
#include "Platform/GameEvent.h"

namespace
{
void DropEvent(const CGameEvent*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        SetGameEventHandler(DropEvent);
        BuildKeyboardLayoutFrom(UsLayoutKeySyms, nullptr);
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    if (data[0] & 1)
    {
        const std::string gbk = Utf8ToGbk(text, length);
        const std::string utf8 = GbkToUtf8(gbk.data(), gbk.size());
        GbkToUtf8(text, length);
        SetImeContextComposition(gbk.c_str(), static_cast<RHXu32>(length));
        SetImeContextResult(gbk.c_str());
        if (CImeManager* ime = CImeManager::Get())
            ime->OnComposition(kCompString | kCompCursorPos | kCompResultString);
        char cut[kImeTextSize];
        CopyGbkCut(cut, sizeof cut, gbk.c_str());
    }
    else
    {
        for (std::size_t at = 0; at + 12 <= length; at += 12)
        {
            WindowMessage record;
            std::memcpy(&record, text + at, 12);
            // The quit record only ends the pump; everything else is dispatched.
            PostWindowMessage(record.message, record.wParam, record.lParam);
        }
    }
    while (!PumpMessages())
    {
    }
    ClearWindowMessages();
    ClearImeContext();
    return 0;
}
