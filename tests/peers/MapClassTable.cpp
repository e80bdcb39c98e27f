// The class table the stand-in map server takes class ids from.
#include "MapClassTable.h"

#include <fstream>
#include <limits.h>
#include <sstream>
#include <unistd.h>

#include "Script/Objects/ClassBase.h"

namespace
{
// Ids run from 0 (ghostable objects) through 128 (datablocks) to the events from 255; 64 event
// classes at most.
constexpr RHXi32 kLastClassId = kClassIdGroupEvent + 63;
constexpr const char* kTableFileName = "ClassTable.txt";
} // namespace

bool MapClassTable::Load(const std::string& fileName, std::string& error)
{
    std::ifstream in(fileName);
    if (!in)
    {
        error = "cannot read the class table " + fileName;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), error))
    {
        error = fileName + ": " + error;
        return false;
    }
    return true;
}

bool MapClassTable::Parse(const std::string& text, std::string& error)
{
    rows.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Row row;
        std::string rest;
        if (!(fields >> row.name >> row.idGroup >> row.classGroup >> row.classId) || (fields >> rest) ||
            row.classId < 0 || row.classId > kLastClassId || Find(row.name))
        {
            error = "line " + std::to_string(number) + " is not \"name idGroup classGroup classId\" of a new class";
            rows.clear();
            return false;
        }
        rows.push_back(row);
    }
    return true;
}

const MapClassTable::Row* MapClassTable::Find(const std::string& name) const
{
    for (const Row& row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

std::string MapClassTable::DescribeThisProcess()
{
    std::string text = "# name idGroup classGroup classId\n";
    for (RHXi32 id = 0; id <= kLastClassId; ++id)
        if (const CClassBase* record = CClassBase::FindByClassId(id))
            text += std::string(record->m_className) + " " + std::to_string(record->m_idGroup) + " " +
                    std::to_string(record->m_classGroup) + " " + std::to_string(record->m_classId) + "\n";
    return text;
}

std::string MapClassTable::BesideProgram()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return kTableFileName;
    std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + kTableFileName;
}
