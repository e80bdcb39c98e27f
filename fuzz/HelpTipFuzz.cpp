// Feeds any bytes to the help tip's text measure: it must end, count no negative lines and keep
// the longest segment within the line width.
#include <cstdint>
#include <cstdlib>

#include "UI/Menus/UIScreenTip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RHXi32 lines = 0, longest = 0;
    UIScreenTip::MeasureText(reinterpret_cast<const char*>(data), static_cast<RHXu32>(size), lines, longest);
    if (lines < 0 || longest < 0 || longest > UIScreenTip::kMaxLineChars)
        std::abort();
    return 0;
}
