// Actor repository: lists of the file table's shapes by path and base name, and the shapes loaded by name.
#include "Graphics/Actor/ActorRepository.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "Graphics/Actor/ActorGeometry.h"
#include "Platform/ResourceManager.h"

namespace
{
constexpr const char* kShapeExtension = ".dts";

struct Actor
{
    CResourceEntry* entry = nullptr; // one counted reference, given back by a reset
    bool importAnimations = false;
};

struct Repository
{
    std::string prefix;
    std::string suffix;
    // The serial of the manager the lists and references belong to (0: none); another manager (a
    // restart) drops them unreleased. A new manager may live at the old one's address, so the
    // serial tells them apart, not the pointer.
    RHXu32 manager = 0;
    bool built = false;
    std::unordered_map<std::string, std::string> byPath;     // lower-cased path -> path
    std::unordered_map<std::string, std::string> byBaseName; // lower-cased base name -> path
    std::unordered_map<std::string, Actor> actors;           // lower-cased path -> loaded actor
};

// Never destroyed: a repository still holding shapes at exit must not release them into a
// resource manager that is gone.
Repository& State()
{
    static Repository* repository = new Repository();
    return *repository;
}

bool EndsWithShapeExtension(const std::string& path)
{
    const std::size_t length = std::strlen(kShapeExtension);
    if (path.size() < length)
        return false;
    std::string tail = path.substr(path.size() - length);
    CActorGeometry::LowerCaseName(tail);
    return tail == kShapeExtension;
}

// The file name without its folder and its ".dts", of a "/"-separated path ("/" is never the
// second byte of a GBK character).
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (EndsWithShapeExtension(name))
        name.resize(name.size() - std::strlen(kShapeExtension));
    return name;
}

// The key of a path or name: lower-cased, with "/" for "\\" as the file table reads it (a "\\"
// that is the second byte of a GBK character stays).
std::string Lower(std::string text)
{
    CActorGeometry::LowerCaseName(text);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && c <= 0xFE)
            ++i;
        else if (c == '\\')
            text[i] = '/';
    }
    return text;
}

void AddKnownPath(Repository& repository, const std::string& path)
{
    repository.byPath.emplace(Lower(path), path);
    // Two files of one base name in different folders: the first listed keeps the name; the other
    // is still known by its path.
    repository.byBaseName.emplace(Lower(BaseName(path)), path);
}

void Drop(Repository& repository, bool release)
{
    if (release && gResourceManager && repository.manager == gResourceManager->GetSerial())
        for (auto& [path, actor] : repository.actors)
            gResourceManager->Release(actor.entry);
    repository.actors.clear();
    repository.byPath.clear();
    repository.byBaseName.clear();
    repository.built = false;
    repository.manager = 0;
}

// Builds the lists from the file table when they are not built (or belong to an old manager).
bool EnsureLists(Repository& repository)
{
    if (!gResourceManager)
        return false;
    if (repository.manager != gResourceManager->GetSerial())
        Drop(repository, false);
    if (repository.built)
        return true;
    repository.manager = gResourceManager->GetSerial();
    for (const CResourceEntry* entry = gResourceManager->FirstEntry(); entry; entry = gResourceManager->NextEntry(entry))
    {
        if (!entry->fileName || (entry->kind & CResourceEntry::KindStale) != 0)
            continue;
        std::string path = entry->directory ? std::string(entry->directory) + "/" + entry->fileName : entry->fileName;
        if (EndsWithShapeExtension(path))
            AddKnownPath(repository, path);
    }
    repository.built = true;
    return true;
}

// The path of a shape known under the name (already resolved through prefix and suffix); empty
// when the repository does not know it.
std::string Resolve(Repository& repository, const char* name)
{
    if (!name || !EnsureLists(repository))
        return {};
    const std::string key = Lower(repository.prefix + name + repository.suffix);
    if (key.empty())
        return {};
    if (auto hit = repository.byPath.find(key); hit != repository.byPath.end())
        return hit->second;
    // A package entry is found by path before the table holds its name.
    if (EndsWithShapeExtension(key) && gResourceManager->Find(key.c_str()))
    {
        char full[CResourceManager::kPathBufferSize];
        gResourceManager->GetFullPath(key.c_str(), full, sizeof full);
        AddKnownPath(repository, full);
        return full;
    }
    if (auto hit = repository.byBaseName.find(Lower(BaseName(key))); hit != repository.byBaseName.end())
        return hit->second;
    return {};
}

Actor* FindActor(Repository& repository, const char* name)
{
    const std::string path = Resolve(repository, name);
    if (path.empty())
        return nullptr;
    auto hit = repository.actors.find(Lower(path));
    return hit == repository.actors.end() ? nullptr : &hit->second;
}
} // namespace

bool ActorRepository::InitializeActor(const char* name, bool importAnimations)
{
    Repository& repository = State();
    const std::string path = Resolve(repository, name);
    if (path.empty())
        return false;
    const std::string key = Lower(path);
    if (auto hit = repository.actors.find(key); hit != repository.actors.end())
    {
        hit->second.importAnimations = importAnimations;
        return true;
    }
    CResourceEntry* entry = gResourceManager->Load(path.c_str());
    if (!entry)
        return false;
    if (!dynamic_cast<CActorGeometry*>(entry->instance))
    {
        gResourceManager->Release(entry);
        return false;
    }
    repository.actors.emplace(key, Actor{entry, importAnimations});
    return true;
}

RHXi32 ActorRepository::FindSequence(const char* animationName, const char* shapePath)
{
    if (!InitializeActor(shapePath, true))
        return -1;
    return CActorGeometry::FindSequenceByName(FindShape(shapePath), animationName);
}

const CActorGeometry* ActorRepository::FindShape(const char* name)
{
    const Actor* actor = FindActor(State(), name);
    return actor ? dynamic_cast<const CActorGeometry*>(actor->entry->instance) : nullptr;
}

std::string ActorRepository::FindShapePath(const char* name)
{
    return Resolve(State(), name);
}

std::string ActorRepository::FindShapeFolder(const char* name)
{
    const std::string path = FindShapePath(name);
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool ActorRepository::AnimationsImported(const char* name)
{
    const Actor* actor = FindActor(State(), name);
    return actor && actor->importAnimations;
}

void ActorRepository::SetPathPrefix(const char* prefix)
{
    State().prefix = prefix ? prefix : "";
}

void ActorRepository::SetPathSuffix(const char* suffix)
{
    State().suffix = suffix ? suffix : "";
}

const char* ActorRepository::GetPathPrefix()
{
    return State().prefix.c_str();
}

const char* ActorRepository::GetPathSuffix()
{
    return State().suffix.c_str();
}

RHXu32 ActorRepository::KnownShapeCount()
{
    Repository& repository = State();
    return EnsureLists(repository) ? RHXu32(repository.byPath.size()) : 0;
}

void ResetActorRepository()
{
    Drop(State(), true);
}
