// The mission lighting cache file of a run: loading it into the proxies, saving them into it, and
// the purge that keeps all missions' cache files under a size budget.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "Common/FileStream.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/PersistInfo.h"
#include "Graphics/Lighting/SceneLighting.h"
#include "Graphics/Lighting/SceneLightingInteriorProxy.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"

namespace
{
RHXu32 MissionWord()
{
    return PersistInfo::kVersion ^ RHXu32(CSceneLighting::getMissionChecksum());
}

struct PurgeCandidate
{
    CResourceEntry* entry;
    std::string name;
    RHXu32 size;
    bool hasTimes;
    DiskFileTime created;
    DiskFileTime written;
};
} // namespace

bool CSceneLighting::loadCacheFile(CSceneLighting& run, const char* path)
{
    if (gResourceManager == nullptr || path == nullptr || path[0] == '\0')
        return false;
    CStream* stream = gResourceManager->OpenStream(path);
    if (stream == nullptr)
        return false;
    PersistInfo info;
    info.vertexLighting = run.getVertexLighting();
    info.rawImages = gLightManagerPreferences.lightingProfileQuality != 0;
    const bool read = stream->GetStatus() == CStream::StreamOk && info.read(*stream);
    gResourceManager->CloseStream(stream);
    if (!read || info.chunks.empty() || info.chunks[0]->chunkType != PersistInfo::kMissionChunk ||
        info.chunks[0]->validationWord != MissionWord())
        return false;
    if (info.chunks.size() != std::size_t(run.proxies.Count()) + 1)
        return false;
    for (RHXu32 i = 0; i < run.proxies.Count(); ++i)
        if (!run.proxies[i]->restoreFromChunk(info.chunks[i + 1].get()))
            return false;
    return true;
}

bool CSceneLighting::saveCacheFile(CSceneLighting& run, const char* path)
{
    if (gResourceManager == nullptr || path == nullptr || path[0] == '\0')
        return false;
    CFileStream stream;
    if (!gResourceManager->OpenFileForWrite(stream, path, 1))
        return false;
    PersistInfo info;
    info.vertexLighting = run.getVertexLighting();
    info.rawImages = gLightManagerPreferences.lightingProfileQuality != 0;
    auto mission = std::make_unique<PersistInfo::MissionChunk>();
    mission->validationWord = MissionWord();
    info.chunks.push_back(std::move(mission));
    for (ObjectProxy* proxy : run.proxies)
    {
        auto* object = dynamic_cast<CRenderableObject*>(proxy->getObject());
        if (object == nullptr)
            return false;
        std::unique_ptr<PersistInfo::PersistChunk> chunk;
        if (object->GetTypeMask() & kInteriorTypeBit)
            chunk = std::make_unique<PersistInfo::InteriorChunk>();
        else if (object->GetTypeMask() & kTerrainTypeBit)
            chunk = std::make_unique<PersistInfo::TerrainChunk>();
        else
            return false;
        if (!proxy->storeToChunk(chunk.get()))
            return false;
        info.chunks.push_back(std::move(chunk));
    }
    if (!info.write(stream))
        return false;
    stream.Close();
    // Opened once through the resource manager, so that its entry is known.
    if (CStream* check = gResourceManager->OpenStream(path))
        gResourceManager->CloseStream(check);
    return true;
}

void CSceneLighting::purgeCacheFileList(CSceneLighting& run)
{
    if (gResourceManager == nullptr)
        return;
    RHXu64 total = 0;
    std::vector<PurgeCandidate> candidates;
    const char* fullPath = nullptr;
    for (CResourceEntry* entry = gResourceManager->FindMatch("*.ml", &fullPath, nullptr); entry != nullptr;
         entry = gResourceManager->FindMatch("*.ml", &fullPath, entry))
    {
        if ((entry->kind & CResourceEntry::KindLoose) == 0)
            continue;
        if (run.cachePath[0] != '\0' && fullPath != nullptr && std::strstr(fullPath, run.cachePath) != nullptr)
        {
            total += entry->size;
            continue;
        }
        char name[1024];
        if (entry->directory != nullptr)
            std::snprintf(name, sizeof(name), "%s/%s", entry->directory, entry->fileName ? entry->fileName : "");
        else
            std::snprintf(name, sizeof(name), "%s", entry->fileName ? entry->fileName : "");
        candidates.push_back({entry, name, entry->size, false, 0, 0});
    }
    const auto remove = [](const PurgeCandidate& candidate, const char* message) {
        gResourceManager->RemoveEntry(candidate.entry);
        if (candidate.name.find("..") == std::string::npos)
        {
            Con::warn(message, candidate.name.c_str());
            DeleteDiskFile(candidate.name.c_str());
        }
    };
    // Files of another version go first, whatever their size.
    for (std::size_t i = candidates.size(); i-- > 0;)
    {
        RHXu32 version = 0;
        bool ok = false;
        if (CStream* stream = gResourceManager->OpenEntryStream(candidates[i].entry))
        {
            ok = stream->GetStatus() == CStream::StreamOk && stream->ReadUInt32(version);
            gResourceManager->CloseStream(stream);
        }
        if (!ok || version != PersistInfo::kVersion)
        {
            remove(candidates[i], "Removing old lighting file '%s'.");
            candidates.erase(candidates.begin() + RHXi64(i));
        }
    }
    for (const PurgeCandidate& candidate : candidates)
        total += candidate.size;
    if (total / 1024 < kPurgeLimitKB)
        return;

    const char* method = Con::getVariable("$Config::sceneLighting::purgeMethod");
    if (method == nullptr || method[0] == '\0')
        method = "lastCreated";
    for (PurgeCandidate& candidate : candidates)
        candidate.hasTimes = GetFileTimes(candidate.name.c_str(), &candidate.created, &candidate.written);
    // Sorted so that the file to delete first is last.
    const auto byTime = [](bool created) {
        return [created](const PurgeCandidate& a, const PurgeCandidate& b) {
            if (a.hasTimes != b.hasTimes)
                return a.hasTimes;
            if (!a.hasTimes)
                return false;
            return CompareFileTimes(created ? a.created : a.written, created ? b.created : b.written) > 0;
        };
    };
    if (strcasecmp(method, "minSize") == 0)
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const PurgeCandidate& a, const PurgeCandidate& b) { return a.size > b.size; });
    else if (strcasecmp(method, "maxSize") == 0)
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const PurgeCandidate& a, const PurgeCandidate& b) { return a.size < b.size; });
    else if (strcasecmp(method, "lastCreated") == 0)
        std::stable_sort(candidates.begin(), candidates.end(), byTime(true));
    else
        std::stable_sort(candidates.begin(), candidates.end(), byTime(false));
    while (total / 1024 > kPurgeLimitKB && !candidates.empty())
    {
        const PurgeCandidate candidate = candidates.back();
        candidates.pop_back();
        total -= candidate.size;
        remove(candidate, "Removing lighting file '%s'.");
    }
}
