// zevskills: writes the spell table "Data/spell.dat" or the status table "Data/Status.dat" from a
// tab-separated text file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SpellTableWriter.h"

namespace
{
template <class Record> using Setter = std::function<bool(Record&, const std::string&)>;

bool ToNumber(const std::string& text, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && end && *end == 0;
}

template <class Record, typename T> Setter<Record> Number(T Record::*field)
{
    return [field](Record& r, const std::string& text)
    {
        long long value = 0;
        if (!ToNumber(text, value))
            return false;
        r.*field = static_cast<T>(value);
        return true;
    };
}

template <class Record> Setter<Record> Decimal(float Record::*field)
{
    return [field](Record& r, const std::string& text)
    {
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        if (text.empty() || !end || *end != 0 || !(value >= 0.0f))
            return false;
        r.*field = value;
        return true;
    };
}

template <class Record> Setter<Record> Text(std::string Record::*field)
{
    return [field](Record& r, const std::string& text)
    {
        r.*field = text;
        return true;
    };
}

// A list of status ids separated by commas.
Setter<SpellRecordFixture> IdList(std::vector<std::int32_t> SpellRecordFixture::*field)
{
    return [field](SpellRecordFixture& r, const std::string& text)
    {
        std::istringstream in(text);
        std::string item;
        long long value = 0;
        while (std::getline(in, item, ','))
        {
            if (!ToNumber(item, value))
                return false;
            (r.*field).push_back(static_cast<std::int32_t>(value));
        }
        return (r.*field).size() <= 50;
    };
}

std::map<std::string, Setter<SpellRecordFixture>> SpellColumns()
{
    using S = SpellRecordFixture;
    return {
        {"id", Number(&S::id)},
        {"level", Number(&S::level)},
        {"kind", Number(&S::kind)},
        {"weaponslot", Number(&S::weaponSlot)},
        {"casttime", Number(&S::castTime)},
        {"cooldown", Number(&S::coolDown)},
        {"range", Number(&S::range)},
        {"targetflags", Number(&S::targetFlags)},
        {"arearadius", Decimal(&S::areaRadius)},
        {"requiredlevel", Number(&S::requiredLevel)},
        {"nextlevel", Number(&S::nextLevel)},
        {"mpcost", Number(&S::mpCost)},
        {"hpdamage", Number(&S::hpDamage)},
        {"casterstatus", IdList(&S::casterStatus)},
        {"targetstatus", IdList(&S::targetStatus)},
        {"name", Text(&S::name)},
        {"description", Text(&S::description)},
        {"icon", Text(&S::icon)},
        {"page", Number(&S::page)},
        {"animation", Number(&S::animation)},
        {"areashape", Number(&S::areaShape)},
        {"castsound", Text(&S::castSound)},
    };
}

std::map<std::string, Setter<StatusRecordFixture>> StatusColumns()
{
    using S = StatusRecordFixture;
    return {
        {"id", Number(&S::id)},
        {"kind", Number(&S::kind)},
        {"flags", Number(&S::behaviourFlags)},
        {"effectflags", Number(&S::effectFlags)},
        {"name", Text(&S::name)},
        {"description", Text(&S::description)},
        {"equipamount", Number(&S::equipAmount)},
    };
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

// Reads the records of a source: a header line of column names, then one record a line.
template <class Record>
bool ReadSource(const char* path, const std::map<std::string, Setter<Record>>& columns, std::vector<Record>& records)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "zevskills: cannot read %s\n", path);
        return false;
    }
    std::vector<std::string> header;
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
                    std::fprintf(stderr, "zevskills: %s:%d: unknown column \"%s\"\n", path, number, name.c_str());
                    return false;
                }
            continue;
        }
        Record record;
        for (std::size_t i = 0; i < fields.size() && i < header.size(); ++i)
            if (!fields[i].empty() && !columns.at(header[i])(record, fields[i]))
            {
                std::fprintf(stderr, "zevskills: %s:%d: bad %s \"%s\"\n", path, number, header[i].c_str(),
                             fields[i].c_str());
                return false;
            }
        records.push_back(record);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string table = argc == 4 ? argv[1] : "";
    if (table != "spell" && table != "status")
    {
        std::fprintf(stderr, "usage: zevskills spell|status INPUT.tsv OUTPUT\n  INPUT: a header line of column "
                             "names, then one record a line, fields separated by tabs; '#' lines are comments.\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    if (table == "spell")
    {
        std::vector<SpellRecordFixture> records;
        if (!ReadSource(argv[2], SpellColumns(), records))
            return 1;
        bytes = WriteSpellTable(records);
    }
    else
    {
        std::vector<StatusRecordFixture> records;
        if (!ReadSource(argv[2], StatusColumns(), records))
            return 1;
        bytes = WriteStatusTable(records);
    }
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!output)
    {
        std::fprintf(stderr, "zevskills: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
