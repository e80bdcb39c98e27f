// What the list and menu fuzz targets share: the input cut into lines, and a fixed-advance font
// registered under the name their style asks for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ResourceManager.h"
#include "SyntheticFont.h"

// The bytes cut at each newline (NUL bytes dropped, so every line is a C string); always at least
// one line, the last one after the final newline.
inline std::vector<std::string> SplitFuzzLines(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == '\n')
        {
            lines.push_back(current);
            current.clear();
        }
        else if (data[i] != 0)
            current += static_cast<char>(data[i]);
    }
    lines.push_back(current);
    return lines;
}

// Registers a font of 16-pixel lines with 6x10 boxes and 8-pixel advances, ASCII only, as path.
inline void AddFuzzListFont(const char* path)
{
    SyntheticFontSpec layout;
    layout.wideChars = nullptr;
    gResourceManager->AddInstance(path, MakeSyntheticFont(layout).release(), false);
}
