// The map aim register and its four script functions.
#include "UI/GameView/AimRegister.h"

#include <cstring>

#include "Common/StringTable.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

std::vector<AimRegister::Entry>& AimRegister::Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

const AimRegister::Entry* AimRegister::Find(const char* mapName)
{
    const std::string_view name = mapName ? mapName : "";
    for (const Entry& entry : Entries())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

RHXi32 AimRegister::GetAimCount(const char* mapName)
{
    const Entry* entry = Find(mapName);
    return entry ? static_cast<RHXi32>(entry->records.size()) : 0;
}

void AimRegister::GetAimPosition(const char* mapName, RHXi32 id, RHXi32& x, RHXi32& y)
{
    if (const Entry* entry = Find(mapName))
        for (const AimRecord& record : entry->records)
            if (record.Id == id)
            {
                x = record.X;
                y = record.Y;
                return;
            }
}

const char* AimRegister::GetAimInfo(const char* mapName, RHXi32 id)
{
    if (const Entry* entry = Find(mapName))
        for (const AimRecord& record : entry->records)
            if (record.Id == id)
                return gStringTable->Intern(record.Info.c_str(), true);
    return nullptr;
}

void AimRegister::AddAim(const char* mapName, RHXi32 x, RHXi32 y, const char* info)
{
    const std::string name = mapName ? mapName : "";
    Entry* entry = const_cast<Entry*>(Find(name.c_str()));
    if (!entry)
    {
        Entries().push_back({name, {}});
        entry = &Entries().back();
    }
    AimRecord record;
    record.Id = static_cast<RHXi32>(entry->records.size()) + 1;
    record.X = x;
    record.Y = y;
    record.Info = info ? info : "";
    entry->records.push_back(std::move(record));
}

void AimRegister::Clear()
{
    Entries().clear();
}

std::string AimRegister::GetAllInfo(const char* mapName)
{
    std::string text;
    const Entry* entry = Find(mapName);
    if (!entry)
        return text;
    for (const AimRecord& record : entry->records)
    {
        text += record.Info;
        text += '\n';
    }
    if (text.size() > kAllInfoLimit)
    {
        // Cut on a whole character: walk the GBK text and stop before a pair that would not fit.
        std::size_t end = 0;
        while (end < kAllInfoLimit)
        {
            const auto lead = static_cast<unsigned char>(text[end]);
            const std::size_t width = (lead >= 0x81 && lead <= 0xFE && end + 1 < text.size()) ? 2 : 1;
            if (end + width > kAllInfoLimit)
                break;
            end += width;
        }
        text.resize(end);
    }
    return text;
}

namespace
{
bool AddReInfoFn(CObjectBase*, RHXi32, const char** argv)
{
    if (AimRegister::GetAimCount(argv[1]) >= AimRegister::kMaxAimsPerMap)
        return false;
    AimRegister::AddAim(argv[1], Con::readInt(argv[2]), Con::readInt(argv[3]), argv[4]);
    return true;
}

void ClearAimRegisterFn(CObjectBase*, RHXi32, const char**)
{
    AimRegister::Clear();
}

RHXi32 GetCurAimCountFn(CObjectBase*, RHXi32, const char** argv)
{
    return AimRegister::GetAimCount(argv[1]);
}

const char* GetMapAllAimInfoFn(CObjectBase*, RHXi32, const char** argv)
{
    return gStringTable->Intern(AimRegister::GetAllInfo(argv[1]).c_str(), true);
}

CConsoleFunctionDecl gAddReInfoDecl(nullptr, "AddReInfo", AddReInfoFn, "AddReInfo(%mapname, %x, %y, %rInfo);", 5, 5);
CConsoleFunctionDecl gClearAimRegisterDecl(nullptr, "ClearAimRegister", ClearAimRegisterFn, "ClearAimRegister();", 1,
                                           1);
CConsoleFunctionDecl gGetCurAimCountDecl(nullptr, "GetCurAimCount", GetCurAimCountFn, "GetCurAimCount(%mapname);", 2,
                                         2);
CConsoleFunctionDecl gGetMapAllAimInfoDecl(nullptr, "GetMapAllAimInfo", GetMapAllAimInfoFn,
                                           "GetMapAllAimInfo(%mapname)", 2, 2);
} // namespace
