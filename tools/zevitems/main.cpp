// zevitems: writes the item repository "Data/ItemRepository.dat" from a tab-separated text file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ItemTableWriter.h"

namespace
{
using Setter = std::function<bool(ItemRecordFixture&, const std::string&)>;

bool ToNumber(const std::string& text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && end && *end == 0;
}

template <typename T> Setter Number(T ItemRecordFixture::*field)
{
    return [field](ItemRecordFixture& r, const std::string& text)
    {
        long long value = 0;
        if (!ToNumber(text, value))
            return false;
        r.*field = static_cast<T>(value);
        return true;
    };
}

Setter Text(std::string ItemRecordFixture::*field)
{
    return [field](ItemRecordFixture& r, const std::string& text)
    {
        r.*field = text;
        return true;
    };
}

// The columns a source may name; the others of the record stay zero.
std::map<std::string, Setter> Columns()
{
    std::map<std::string, Setter> columns = {
        {"id", Number(&ItemRecordFixture::itemId)},
        {"code", Text(&ItemRecordFixture::code)},
        {"kind", Number(&ItemRecordFixture::kind)},
        {"subkind", Number(&ItemRecordFixture::subKind)},
        {"number", Number(&ItemRecordFixture::number)},
        {"icon", Text(&ItemRecordFixture::icon)},
        {"name", Text(&ItemRecordFixture::name)},
        {"displayname", Text(&ItemRecordFixture::displayName)},
        {"price", Number(&ItemRecordFixture::price)},
        {"stack", Number(&ItemRecordFixture::stackLimit)},
        {"durability", Number(&ItemRecordFixture::maxDurability)},
        {"description", Text(&ItemRecordFixture::description)},
        {"levelvalue", Number(&ItemRecordFixture::levelValue)},
        {"baseprice", Number(&ItemRecordFixture::basePrice)},
        {"useflags", Number(&ItemRecordFixture::useFlags)},
        {"itemlevel", Number(&ItemRecordFixture::itemLevel)},
        {"targetflags", Number(&ItemRecordFixture::useTargetFlags)},
        {"bind", Number(&ItemRecordFixture::defaultBindState)},
        {"classgroup", Number(&ItemRecordFixture::classGroup)},
        {"charges", Number(&ItemRecordFixture::chargeCapacity)},
        {"maxlevel", Number(&ItemRecordFixture::maxLevel)},
        {"haseffect", Number(&ItemRecordFixture::hasEffect)},
        {"quest",
         [](ItemRecordFixture& r, const std::string& text)
         {
             r.questFlag = text == "1";
             return text == "0" || text == "1";
         }},
    };
    for (int i = 0; i < 4; ++i)
        columns["model" + std::to_string(i + 1)] = [i](ItemRecordFixture& r, const std::string& text)
        {
            r.models[static_cast<std::size_t>(i)] = text;
            return true;
        };
    for (int i = 0; i < 23; ++i)
        columns["attr" + std::to_string(i)] = [i](ItemRecordFixture& r, const std::string& text)
        {
            long long value = 0;
            if (!ToNumber(text, value))
                return false;
            r.attributeValue[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value);
            return true;
        };
    return columns;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zevitems INPUT.tsv OUTPUT\n  INPUT: a header line of column names, then one "
                             "item a line, fields separated by tabs; '#' lines are comments.\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "zevitems: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::map<std::string, Setter> columns = Columns();
    std::vector<std::string> header;
    std::vector<ItemRecordFixture> records;
    std::string line;
    for (int number = 1; std::getline(input, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = Split(line);
        if (header.empty())
        {
            header = fields;
            for (const std::string& name : header)
                if (!columns.count(name))
                {
                    std::fprintf(stderr, "zevitems: %s:%d: unknown column \"%s\"\n", argv[1], number, name.c_str());
                    return 1;
                }
            continue;
        }
        ItemRecordFixture record;
        for (std::size_t i = 0; i < fields.size() && i < header.size(); ++i)
            if (!fields[i].empty() && !columns.at(header[i])(record, fields[i]))
            {
                std::fprintf(stderr, "zevitems: %s:%d: bad %s \"%s\"\n", argv[1], number, header[i].c_str(),
                             fields[i].c_str());
                return 1;
            }
        records.push_back(record);
    }
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
    {
        std::fprintf(stderr, "zevitems: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
