// The dialog-text file writer.
#include "DialogTableWriter.h"

namespace
{
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
} // namespace

std::vector<std::uint8_t> WriteDialogTable(const std::vector<std::pair<std::string, std::string>>& texts)
{
    return WriteDialogTable(texts, static_cast<std::int32_t>(texts.size()));
}

std::vector<std::uint8_t> WriteDialogTable(const std::vector<std::pair<std::string, std::string>>& texts,
                                           std::int32_t count)
{
    std::vector<std::uint8_t> out;
    PutU32(out, static_cast<std::uint32_t>(count));
    for (const auto& [name, text] : texts)
    {
        for (std::size_t i = 0; i < 20; ++i)
            out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
        PutU32(out, static_cast<std::uint32_t>(text.size()));
    }
    for (const auto& entry : texts)
        out.insert(out.end(), entry.second.begin(), entry.second.end());
    return out;
}
