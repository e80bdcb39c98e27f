// The model preload: mission scans, the preload table and its file, and the shape loads.
#include "Client/ModelPreload.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Client/ShellWorldServices.h"
#include "Common/FilePath.h"
#include "Common/FileStream.h"
#include "Platform/DiskFile.h"
#include "Platform/ResourceManager.h"
#include "Platform/ResourceManagerPath.h"
#include "Script/Console/ConsoleFunctionDecl.h"

namespace
{
std::vector<std::string> gPreloadedMissions;
bool gPlayerPreloadPending = true;

// What a mission file places: the marker of an object kind, then the datablock name in quotes.
constexpr std::string_view kMonsterMarker = "CMonsterObject";
constexpr std::string_view kNpcMarker = "CNpcObject";
constexpr std::string_view kDataNameMarker = "DataName = \"";

// The smallest record on disk (an empty name and two zero counts) and the smallest name.
constexpr RHXu32 kMinRecordBytes = 1 + 4 + 4;
constexpr RHXu32 kMinNameBytes = 1;

// One pass over the text: every datablock name after a marker, until a marker has no data name
// after it or a name has no closing quote. Each search starts where the last one ended, so the
// pass reads the text once.
template <typename Visit> void ScanObjects(std::string_view text, std::string_view marker, Visit visit)
{
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t object = text.find(marker, at);
        if (object == std::string_view::npos)
            return;
        const std::size_t data = text.find(kDataNameMarker, object + marker.size());
        if (data == std::string_view::npos)
            return;
        const std::size_t start = data + kDataNameMarker.size();
        const std::size_t close = text.find('"', start);
        if (close == std::string_view::npos)
            return;
        visit(std::string(text.substr(start, close - start)));
        at = close;
    }
}

bool AddUnique(std::vector<std::string>& list, const std::string& name)
{
    if (std::find(list.begin(), list.end(), name) != list.end())
        return false;
    list.push_back(name);
    return true;
}

bool WriteNames(CStream& stream, const std::vector<std::string>& names)
{
    if (!stream.WriteUInt32(static_cast<RHXu32>(names.size())))
        return false;
    for (const std::string& name : names)
        if (!stream.WriteString(name.c_str(), CStream::kMaxStringLength))
            return false;
    return true;
}

RHXu32 BytesLeft(const CStream& stream)
{
    const RHXu32 size = stream.GetStreamSize();
    const RHXu32 position = stream.GetPosition();
    return size > position ? size - position : 0;
}

bool ReadNames(CStream& stream, std::vector<std::string>& names)
{
    RHXi32 count = 0;
    if (!stream.ReadInt32(count) || count < 0 || static_cast<RHXu32>(count) > BytesLeft(stream) / kMinNameBytes)
        return false;
    for (RHXi32 i = 0; i < count; ++i)
    {
        char name[CStream::kStringBufferSize];
        if (!stream.ReadString(name))
            return false;
        names.emplace_back(name);
    }
    return true;
}

void PreLoadDataSaveFunction(CObjectBase*, RHXi32, const char** argv)
{
    ScanMissionModels(argv[1]);
    SavePreloadTable(kPreloadFile);
}

void MonsterNpcModelPreloadFunction(CObjectBase*, RHXi32, const char** argv)
{
    PreloadMissionModels(argv[1]);
}

void PlayerPreloadFunction(CObjectBase*, RHXi32, const char**)
{
    PreloadPlayerModels();
}

CConsoleFunctionDecl gPreLoadDataSaveDecl(nullptr, "PreLoadDataSave", PreLoadDataSaveFunction,
                                          "PreLoadDataSave(missFile)", 2, 2);
CConsoleFunctionDecl gMonsterNpcModelPreloadDecl(nullptr, "MonsterNpcModelPreload", MonsterNpcModelPreloadFunction,
                                                 "MonsterNpcModelPreload(missFileName)", 2, 2);
CConsoleFunctionDecl gPlayerPreloadDecl(nullptr, "PlayerPreload", PlayerPreloadFunction, "PlayerPreload()", 1, 1);
} // namespace

bool CModelPreLoadData::AddMonsterModel(const std::string& name)
{
    return AddUnique(m_monsterModels, name);
}

bool CModelPreLoadData::AddNpcModel(const std::string& name)
{
    return AddUnique(m_npcModels, name);
}

CModelPreLoadData* CModelPreLoadTable::Find(const std::string& missionName) const
{
    auto hit = m_byName.find(missionName);
    return hit == m_byName.end() ? nullptr : hit->second;
}

bool CModelPreLoadTable::Add(std::unique_ptr<CModelPreLoadData> record)
{
    if (!record || m_byName.count(record->m_missionName))
        return false;
    m_byName.emplace(record->m_missionName, record.get());
    m_records.push_back(std::move(record));
    return true;
}

void CModelPreLoadTable::Clear()
{
    m_byName.clear();
    m_records.clear();
}

CModelPreLoadTable& CModelPreLoadTable::Instance()
{
    static CModelPreLoadTable table;
    return table;
}

void ScanMissionText(std::string_view text, CModelPreLoadData& record)
{
    CShellWorldServices& services = ShellWorldServices();
    ScanObjects(text, kMonsterMarker, [&](const std::string& dataName) {
        if (const char* shape = services.FindMonsterShape(dataName.c_str()))
            record.AddMonsterModel(shape);
    });
    ScanObjects(text, kNpcMarker, [&](const std::string& dataName) {
        if (const char* shape = services.FindNpcShape(dataName.c_str()))
            record.AddNpcModel(shape);
    });
}

bool ScanMissionModels(const char* missionFile)
{
    if (!missionFile || !gResourceManager)
        return false;
    CStream* stream = gResourceManager->OpenStream(missionFile);
    if (!stream)
        return false;
    // One read of the whole file; the text ends at its first zero byte.
    const RHXu32 start = stream->GetPosition();
    std::string bytes(stream->GetStreamSize(), '\0');
    stream->Read(static_cast<RHXu32>(bytes.size()), bytes.data());
    bytes.resize(std::min<std::size_t>(bytes.size(), stream->GetPosition() - start));
    gResourceManager->CloseStream(stream);
    std::string_view text(bytes);
    text = text.substr(0, std::min(text.size(), text.find('\0')));

    CModelPreLoadTable& table = CModelPreLoadTable::Instance();
    if (!table.Find(missionFile))
        table.Add(std::make_unique<CModelPreLoadData>(missionFile));
    CModelPreLoadData* record = table.Find(missionFile);
    if (!record)
        return false;
    ScanMissionText(text, *record);
    return true;
}

bool WritePreloadTable(CStream& stream, const CModelPreLoadTable& table)
{
    if (!stream.WriteUInt32(kPreloadFileVersion) || !stream.WriteUInt32(table.Count()))
        return false;
    for (const auto& record : table.Records())
        if (!stream.WriteString(record->m_missionName.c_str(), CStream::kMaxStringLength) ||
            !WriteNames(stream, record->m_monsterModels) || !WriteNames(stream, record->m_npcModels))
            return false;
    return true;
}

bool SavePreloadTable(const char* path)
{
    CFileStream stream;
    if (!path || !gResourceManager || !gResourceManager->OpenFileForWrite(stream, path, CFileStream::ModeWrite))
        return false;
    // A failed write leaves the old table in place (the stream replaces it only when whole); a
    // table that did not exist before leaves no entry behind.
    const bool written = WritePreloadTable(stream, CModelPreLoadTable::Instance());
    if (stream.Close() && written)
        return true;
    std::string canonical;
    DiskFileStamp stamp;
    if (CanonicalizeWritePath(path, canonical) && !GetFileModifyStamp(ResolveFilePath(canonical).c_str(), stamp))
        gResourceManager->RemoveEntry(gResourceManager->Find(canonical.c_str()));
    return false;
}

bool ReadPreloadTable(CStream& stream, CModelPreLoadTable& table)
{
    RHXu32 version = 0;
    RHXi32 count = 0;
    if (!stream.ReadUInt32(version) || version != kPreloadFileVersion || !stream.ReadInt32(count))
        return false;
    if (count <= 0)
        return true;
    if (static_cast<RHXu32>(count) > BytesLeft(stream) / kMinRecordBytes)
        return false;
    for (RHXi32 i = 0; i < count; ++i)
    {
        char name[CStream::kStringBufferSize];
        if (!stream.ReadString(name))
            return false;
        auto record = std::make_unique<CModelPreLoadData>(name);
        if (!ReadNames(stream, record->m_monsterModels) || !ReadNames(stream, record->m_npcModels))
            return false;
        table.Add(std::move(record));
    }
    return true;
}

bool LoadPreloadTable(const char* path)
{
    if (!path || !gResourceManager)
        return false;
    CStream* stream = gResourceManager->OpenStream(path);
    if (!stream)
        return false;
    const bool read = ReadPreloadTable(*stream, CModelPreLoadTable::Instance());
    gResourceManager->CloseStream(stream);
    return read;
}

bool CModelPreLoadTable::LoadFile(const char* path)
{
    if (!path || !gResourceManager)
        return false;
    CStream* stream = gResourceManager->OpenStream(path);
    if (!stream)
        return false;
    // The answer tells only that the file opened: what it held (all, part or nothing) is what
    // the table now has.
    ReadPreloadTable(*stream, *this);
    gResourceManager->CloseStream(stream);
    return true;
}

CModelPreLoadData* FindPreloadData(const char* missionName)
{
    return missionName ? CModelPreLoadTable::Instance().Find(missionName) : nullptr;
}

void PreloadMissionModels(const char* missionName)
{
    if (!missionName || IsMissionPreloaded(missionName))
        return;
    const CModelPreLoadData* record = FindPreloadData(missionName);
    if (!record)
        return;
    CShellWorldServices& services = ShellWorldServices();
    for (const std::vector<std::string>* list : {&record->m_monsterModels, &record->m_npcModels})
        for (const std::string& name : *list)
        {
            if (services.InitializeActor(name.c_str(), true))
                services.InstantiateActorShape(name.c_str());
            // Sound keeps playing while the shapes load.
            services.UpdateAudioChannels();
        }
    gPreloadedMissions.emplace_back(missionName);
}

void PreloadPlayerModels()
{
    if (!gPlayerPreloadPending)
        return;
    gPlayerPreloadPending = false;
    CShellWorldServices& services = ShellWorldServices();
    std::vector<PlayerPreloadModels> players;
    services.GetPlayerModels(players);
    for (const PlayerPreloadModels& player : players)
    {
        if (services.WaitPreloadEvent(0))
            return;
        services.InitializeActor(player.shapeName.c_str(), false);
        for (const std::vector<std::string>& list : player.lists)
            for (const std::string& name : list)
            {
                if (services.WaitPreloadEvent(kPlayerPreloadWaitMs))
                    return;
                services.InitializeActor(name.c_str(), false);
            }
    }
}

void ClearPreloadList()
{
    CModelPreLoadTable::Instance().Clear();
    gPreloadedMissions.clear();
}

bool IsMissionPreloaded(const char* missionName)
{
    return missionName &&
           std::find(gPreloadedMissions.begin(), gPreloadedMissions.end(), missionName) != gPreloadedMissions.end();
}

void ResetPlayerPreload()
{
    gPlayerPreloadPending = true;
}
