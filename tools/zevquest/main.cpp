// zevquest: writes a quest step file "Data/Mission/<id>.mi" or the quest query list
// "Data/Mission/MissionQuery.miq" from a tab-separated text file (one record a line, "#" lines
// and empty lines skipped; "\n" in a text stands for a line break).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QuestFileWriter.h"

namespace
{
bool ToNumber(const std::string& text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && end && *end == 0;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            out += '\n';
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

std::vector<std::vector<std::string>> ReadLines(const char* path, bool& ok)
{
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::string line;
    while (ok && std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t'))
            fields.push_back(Unescape(cell));
        lines.push_back(fields);
    }
    return lines;
}

// Numbers first, then texts, then up to five item code and count pairs.
bool Fill(const std::vector<std::string>& f, std::size_t numbers, std::size_t texts, std::vector<long long>& values,
          std::array<QuestItemFixture, 5>& items)
{
    if (f.size() < numbers + texts)
        return false;
    values.resize(numbers);
    for (std::size_t i = 0; i < numbers; ++i)
        if (!ToNumber(f[i], values[i]))
            return false;
    std::size_t item = 0;
    for (std::size_t i = numbers + texts; i + 1 < f.size() && item < items.size(); i += 2, ++item)
    {
        long long count = 0;
        if (!ToNumber(f[i + 1], count))
            return false;
        items[item] = {f[i], static_cast<std::int32_t>(count)};
    }
    return true;
}

int Fail(const char* what, const char* path, std::size_t line)
{
    std::fprintf(stderr, "zevquest: %s: %s (record %zu)\n", path, what, line);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::string(argv[1]) != "step" && std::string(argv[1]) != "query"))
    {
        std::fprintf(stderr, "usage: zevquest step|query <source.tsv> <output>\n");
        return 2;
    }
    bool ok = false;
    const auto lines = ReadLines(argv[2], ok);
    if (!ok)
        return Fail("cannot be read", argv[2], 0);
    std::string bytes;
    if (std::string(argv[1]) == "step")
    {
        // experience, ec, quest id, difficulty, level, map id; name, description, objective,
        // tracking, condition name, condition value, NPC; items.
        std::vector<QuestStepFixture> steps;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const auto& f = lines[i];
            QuestStepFixture s;
            std::vector<long long> v;
            if (!Fill(f, 6, 7, v, s.items))
                return Fail("a step needs 6 numbers and 7 texts", argv[2], i + 1);
            s.experience = static_cast<std::int32_t>(v[0]);
            s.ec = static_cast<std::int32_t>(v[1]);
            s.questId = static_cast<std::int16_t>(v[2]);
            s.difficulty = static_cast<std::uint8_t>(v[3]);
            s.level = static_cast<std::int16_t>(v[4]);
            s.mapId = static_cast<std::int16_t>(v[5]);
            s.name = f[6];
            s.description = f[7];
            s.objective = f[8];
            s.tracking = f[9];
            s.conditionName = f[10];
            s.conditionValue = f[11];
            s.npcName = f[12];
            steps.push_back(s);
        }
        bytes = QuestFileWriter::StepFile(steps);
    }
    else
    {
        // experience, ec, quest id, map id, level, difficulty, category; name, description, NPC;
        // items.
        std::vector<QuestQueryFixture> queries;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const auto& f = lines[i];
            QuestQueryFixture q;
            std::vector<long long> v;
            if (!Fill(f, 7, 3, v, q.items))
                return Fail("a query record needs 7 numbers and 3 texts", argv[2], i + 1);
            q.experience = static_cast<std::int32_t>(v[0]);
            q.ec = static_cast<std::int32_t>(v[1]);
            q.questId = static_cast<std::int16_t>(v[2]);
            q.mapId = static_cast<std::int16_t>(v[3]);
            q.level = static_cast<std::int16_t>(v[4]);
            q.difficulty = static_cast<std::uint8_t>(v[5]);
            q.category = static_cast<std::uint8_t>(v[6]);
            q.name = f[7];
            q.description = f[8];
            q.npcName = f[9];
            queries.push_back(q);
        }
        bytes = QuestFileWriter::QueryFile(queries);
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        return Fail("cannot be written", argv[3], 0);
    return 0;
}
