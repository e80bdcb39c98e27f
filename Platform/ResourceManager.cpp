// Resource manager: the file table of mod folders and package entries, shared resources and writes.
#include "Platform/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

#include <zlib.h>

#include "Common/DynamicArray.h"
#include "Common/FilePatternList.h"
#include "Common/FileStream.h"
#include "Common/FilterStream.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/DiskFile.h"
#include "Platform/ResPackFormat.h"
#include "Platform/ResPackStream.h"
#include "Platform/ConsoleOutput.h"

CResourceManager* gResourceManager = nullptr;

void CreateResourceManager()
{
    delete gResourceManager;
    gResourceManager = new CResourceManager();
}

void DestroyResourceManager()
{
    delete gResourceManager;
    gResourceManager = nullptr;
}

namespace
{
// getFileCRC reads a file through a block of this size.
constexpr RHXu32 kCrcBlockSize = 64 * 1024;
const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text) : nullptr;
}

// Reads only: lookups of absolute paths, drive names or paths that climb out with ".." find
// nothing, so a hash that happens to match never sends a read outside the mod folders.
bool IsReadablePath(const char* path)
{
    if (path[0] == '/' || path[0] == '\\' || std::strchr(path, ':'))
        return false;
    const char* segment = path;
    for (const char* p = path;; ++p)
    {
        if (*p == '/' || *p == '\\' || *p == '\0')
        {
            if (p - segment == 2 && segment[0] == '.' && segment[1] == '.')
                return false;
            if (*p == '\0')
                return true;
            segment = p + 1;
        }
    }
}

// Interning ignores letter case, so a lookup whose parts equal the entry's names without regard to
// case would intern to the very names the entry holds: the split can be skipped.
bool NamesMatch(const CResourceEntry* entry, const char* path)
{
    if (!entry->fileName)
        return false;
    const char* slash = std::strrchr(path, '/');
    if (!slash)
        return !entry->directory && strcasecmp(path, entry->fileName) == 0;
    if (!entry->directory)
        return false;
    const std::size_t dirLength = static_cast<std::size_t>(slash - path);
    return std::strlen(entry->directory) == dirLength && strncasecmp(path, entry->directory, dirLength) == 0 &&
           strcasecmp(slash + 1, entry->fileName) == 0;
}

// A path with no "\\" and no "./" in front: it normalises by turning each "/" into "\\" and
// folding case, and that is undone by turning "\\" back, so two plain paths with one normalised
// form differ in letter case only.
bool IsPlainPath(const char* path)
{
    return !(path[0] == '.' && (path[1] == '/' || path[1] == '\0')) && !std::strchr(path, '\\');
}

// Remembers the entry's names when, joined with "/", they make a plain path whose last "/" is the
// one between them: a plain path with the same key then differs from them in letter case only,
// which is what NamesMatch would find.
void NotePlainNames(CResourceEntry* entry)
{
    const bool plain = entry->fileName && !std::strchr(entry->fileName, '/') &&
                       (entry->directory ? IsPlainPath(entry->directory) : IsPlainPath(entry->fileName)) &&
                       !std::strchr(entry->fileName, '\\');
    entry->plainDirectory = plain ? entry->directory : nullptr;
    entry->plainFileName = plain ? entry->fileName : nullptr;
}

// The extension of a file name: the text from its last ".", or null.
const char* ExtensionOf(const char* fileName)
{
    return fileName ? std::strrchr(fileName, '.') : nullptr;
}
} // namespace

// Counts the managers made, so each gets a number no later one shares.
static RHXu32 gManagerSerial = 0;

CResourceManager::CResourceManager() : m_serial(++gManagerSerial)
{
    m_purgeHead.purgeNext = m_purgeHead.purgePrev = &m_purgeHead;
    m_listHead.listNext = m_listHead.listPrev = &m_listHead;
}

CResourceManager::~CResourceManager()
{
    Purge();
    while (CResourceEntry* entry = FirstEntry())
    {
        delete entry->instance;
        entry->instance = nullptr;
        DestroyEntry(entry);
    }
    while (m_extensions)
    {
        CResourceExtension* next = m_extensions->next;
        delete m_extensions;
        m_extensions = next;
    }
    m_table.Clear();
}

CResourceEntry* CResourceManager::FindKey(const ResourceKey& key) const
{
    return m_table.Find(key);
}

CResourceEntry* CResourceManager::AddEntry(const ResourceKey& key, RHXu32 kind)
{
    auto* entry = new CResourceEntry();
    entry->kind = kind;
    entry->hash1 = key.hash1;
    entry->hash2 = key.hash2;
    entry->listNext = m_listHead.listNext;
    entry->listPrev = &m_listHead;
    m_listHead.listNext->listPrev = entry;
    m_listHead.listNext = entry;
    m_table.Set(key, entry);
    return entry;
}

void CResourceManager::UnlinkPurge(CResourceEntry* entry)
{
    if (!entry->OnPurgeList())
        return;
    entry->purgePrev->purgeNext = entry->purgeNext;
    entry->purgeNext->purgePrev = entry->purgePrev;
    entry->purgePrev = entry->purgeNext = nullptr;
}

void CResourceManager::PushPurge(CResourceEntry* entry)
{
    UnlinkPurge(entry);
    entry->purgeNext = m_purgeHead.purgeNext;
    entry->purgePrev = &m_purgeHead;
    m_purgeHead.purgeNext->purgePrev = entry;
    m_purgeHead.purgeNext = entry;
}

void CResourceManager::DestroyEntry(CResourceEntry* entry)
{
    UnlinkPurge(entry);
    entry->listPrev->listNext = entry->listNext;
    entry->listNext->listPrev = entry->listPrev;
    m_table.Remove(ResourceKey{entry->hash1, entry->hash2}, entry);
    delete entry;
}

void CResourceManager::RegisterExtension(const char* extension, ResourceCreateFunction create)
{
    const char* dot = std::strrchr(extension, '.');
    auto* row = new CResourceExtension{m_extensions, Intern(dot ? dot : extension), create};
    m_extensions = row;
}

ResourceCreateFunction CResourceManager::FindLoader(const char* fileName) const
{
    const char* extension = ExtensionOf(fileName);
    if (!extension)
        return nullptr;
    for (const CResourceExtension* row = m_extensions; row; row = row->next)
        if (row->extension && strcasecmp(row->extension, extension) == 0)
            return row->create;
    return nullptr;
}

void CResourceManager::SetModPaths(RHXu32 count, const char* const* names)
{
    // The names are checked first: a call that keeps none changes nothing, so the files already
    // known stay readable.
    std::vector<const char*> accepted;
    std::string kept;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const char* name = names[i];
        // "." is the process's current directory, whichever it is when the paths are set.
        if (name && *name && DirectoryHasSubfolder(".", name))
        {
            accepted.push_back(name);
            if (!kept.empty())
                kept += ';';
            kept += name;
        }
        else
            Con::error("Error! invalid mod path directory name: '%s'", name ? name : "");
    }
    if (accepted.empty())
        return;

    // Only loose files depend on the folders: they are marked stale and the scan takes back every
    // one whose file is still there. Package entries read through their volumes and instances
    // entered by AddInstance have no file of their own, so a rescan leaves them alone.
    for (CResourceEntry* entry = FirstEntry(); entry; entry = NextEntry(entry))
        if (entry->kind == CResourceEntry::KindLoose)
            entry->kind = CResourceEntry::KindStale;
    for (const char* name : accepted)
        AddDirectory(name);
    m_modPaths = kept;
    m_modPathsSet = true;
    // What is still stale has no file below the mod paths any more. An entry that is loaded or
    // referenced stays (stale, so it reads nothing) until its holders let it go and it is purged.
    for (CResourceEntry* entry = FirstEntry(); entry;)
    {
        CResourceEntry* next = NextEntry(entry);
        if (entry->kind == CResourceEntry::KindStale && !entry->instance && entry->refCount == 0)
            DestroyEntry(entry);
        entry = next;
    }
}

void CResourceManager::AddDirectory(const char* name)
{
    CDynamicArray<DiskFileRecord> files;
    ScanFolderTreeAll(name, files);
    for (RHXu32 i = 0; i < files.Count(); ++i)
    {
        const DiskFileRecord& file = files[i];
        const ResourceKey key = MakeResourceKey(file.path, file.fileName);
        if (CResourceEntry* known = FindKey(key))
        {
            // A file found again by a rescan is a loose file once more; one that appeared where
            // the package has an entry overrides the packaged copy, as at start-up. A loose file
            // already taken back (a folder named twice) or an added instance is left as it is.
            if (known->kind == CResourceEntry::KindStale || known->kind == CResourceEntry::KindPackage)
            {
                MakeLoose(known, file.path, file.fileName);
                known->size = file.size;
                known->spare = file.size;
            }
            continue;
        }
        CResourceEntry* entry = AddEntry(key, CResourceEntry::KindLoose);
        entry->directory = file.path;
        entry->fileName = file.fileName;
        entry->size = file.size;
        entry->spare = file.size;
    }
}

void CResourceManager::MakeLoose(CResourceEntry* entry, const char* directory, const char* fileName)
{
    if (entry->kind == CResourceEntry::KindPackage)
    {
        // The reader of the old volume is let go; the CRC was that of the packaged copy.
        entry->volume.Reset();
        entry->offset = 0;
        entry->crc = 0xFFFFFFFFu;
    }
    entry->kind = CResourceEntry::KindLoose;
    entry->directory = directory;
    entry->fileName = fileName;
}

void CResourceManager::SetWritePaths(const char* paths)
{
    FormatString(m_writePaths, sizeof m_writePaths, "%s", paths ? paths : "");
}

bool CResourceManager::OpenPackage(const char* path)
{
    if (!path || !IsReadablePath(path))
        return false;
    CResourceEntry* entry = Find(path);
    return entry && ReadPackageIndex(entry);
}

void CResourceManager::SplitPath(const char* path, const char** directory, const char** fileName)
{
    const char* slash = std::strrchr(path, '/');
    if (!slash)
    {
        *directory = nullptr;
        *fileName = Intern(path);
        return;
    }
    const std::string dir(path, static_cast<std::size_t>(slash - path));
    *directory = Intern(dir.c_str());
    *fileName = Intern(slash + 1);
}

CResourceEntry* CResourceManager::Find(const char* path)
{
    if (!path || !IsReadablePath(path))
        return nullptr;
    CResourceEntry* entry = FindKey(MakeResourceKey(path));
    if (!entry)
        return nullptr;
    // The common lookup, a plain path of an entry whose names were found plain before, reads no
    // name text; any other takes the names from the path unless they already match it.
    if (entry->fileName && entry->fileName == entry->plainFileName && entry->directory == entry->plainDirectory &&
        IsPlainPath(path))
        return entry;
    if (!NamesMatch(entry, path))
        SplitPath(path, &entry->directory, &entry->fileName);
    NotePlainNames(entry);
    return entry;
}

RHXu32 CResourceManager::GetSize(const char* path)
{
    const CResourceEntry* entry = Find(path);
    return entry ? entry->size : 0;
}

void CResourceManager::FormatFullPath(const CResourceEntry* entry, char* buffer, RHXu32 bufferSize) const
{
    if (entry->directory)
        FormatString(buffer, bufferSize, "%s/%s", entry->directory, entry->fileName ? entry->fileName : "");
    else
        FormatString(buffer, bufferSize, "%s", entry->fileName ? entry->fileName : "");
}

void CResourceManager::GetFullPath(const char* path, char* buffer, RHXu32 bufferSize)
{
    if (!buffer || bufferSize == 0)
        return;
    if (const CResourceEntry* entry = Find(path))
        FormatFullPath(entry, buffer, bufferSize);
    else
        FormatString(buffer, bufferSize, "%s", path ? path : "");
}

const char* CResourceManager::GetDirectory(const char* path)
{
    const CResourceEntry* entry = Find(path);
    return entry ? entry->directory : nullptr;
}

const char* CResourceManager::GetLastModPath()
{
    if (!m_modPathsSet)
        return nullptr;
    const std::size_t semicolon = m_modPaths.rfind(';');
    return m_modPaths.c_str() + (semicolon == std::string::npos ? 0 : semicolon + 1);
}

const char* CResourceManager::GetModPathOf(const char* path)
{
    const CResourceEntry* entry = Find(path);
    if (!entry || !entry->directory || !m_modPathsSet)
        return nullptr;
    std::size_t start = 0;
    while (start <= m_modPaths.size())
    {
        std::size_t end = m_modPaths.find(';', start);
        if (end == std::string::npos)
            end = m_modPaths.size();
        const std::string element = m_modPaths.substr(start, end - start);
        if (!element.empty() && std::strncmp(entry->directory, element.c_str(), element.size()) == 0)
            return Intern(element.c_str());
        start = end + 1;
    }
    return nullptr;
}

CResourceEntry* CResourceManager::FindMatch(const char* pattern, const char** fullPath, CResourceEntry* after)
{
    if (!pattern)
        return nullptr;
    for (CResourceEntry* entry = after ? NextEntry(after) : FirstEntry(); entry; entry = NextEntry(entry))
    {
        FormatFullPath(entry, m_matchPath, sizeof m_matchPath);
        if (MatchWildcard(pattern, m_matchPath, false))
        {
            if (fullPath)
                *fullPath = m_matchPath;
            return entry;
        }
    }
    return nullptr;
}

RHXu32 CResourceManager::FindAllMatches(CFilePatternList& list)
{
    // Only the paths the list takes stay in the buffer (it keeps pointers to them); a full list
    // takes no more, so the count is final once the buffer or the entries run out.
    RHXu32 used = 0;
    for (const CResourceEntry* entry = FirstEntry(); entry; entry = NextEntry(entry))
    {
        char path[kPathBufferSize];
        FormatFullPath(entry, path, sizeof path);
        const RHXu32 length = static_cast<RHXu32>(std::strlen(path)) + 1;
        if (used + length > kMatchBufferLimit)
            break;
        std::memcpy(m_matchBuffer + used, path, length);
        if (list.AddIfMatch(m_matchBuffer + used, false))
            used += length;
    }
    return list.Count();
}

CStream* CResourceManager::OpenStream(const char* path)
{
    CResourceEntry* entry = Find(path);
    return entry ? OpenEntryStream(entry) : nullptr;
}

CStream* CResourceManager::OpenEntryStream(CResourceEntry* entry)
{
    if (!entry)
        return nullptr;
    if (m_echoFileLoads)
        Con::printf("FILE ACCESS: %s/%s", entry->directory ? entry->directory : "",
                    entry->fileName ? entry->fileName : "");
    if (entry->kind == CResourceEntry::KindLoose)
    {
        auto* stream = new CFileStream();
        stream->Open(JoinPath(entry->fileName, entry->directory), CFileStream::ModeRead);
        entry->size = stream->GetStreamSize();
        return stream;
    }
    if (entry->kind == CResourceEntry::KindPackage)
    {
        NS_FileSystem::SharedPtr reader = OpenReader(entry);
        if (!reader)
            return nullptr;
        auto* stream = new CFileSystemStream();
        stream->SetReader(reader);
        return stream;
    }
    return nullptr;
}

void CResourceManager::CloseStream(CStream* stream)
{
    if (!stream)
        return;
    auto* filter = dynamic_cast<CFilterStream*>(stream);
    if (!filter)
    {
        delete stream;
        return;
    }
    const bool twoLevels = filter->GetNestingMarker() == 3;
    CStream* inner = filter->GetStream();
    filter->DetachStream();
    delete filter;
    if (twoLevels)
    {
        if (auto* second = dynamic_cast<CFilterStream*>(inner))
        {
            CStream* below = second->GetStream();
            second->DetachStream();
            delete second;
            inner = below;
        }
    }
    delete inner;
}

const char* CResourceManager::JoinPath(const char* fileName, const char* directory)
{
    if (directory)
        FormatString(m_joinBuffer, sizeof m_joinBuffer, "%s/%s", directory, fileName ? fileName : "");
    else
        FormatString(m_joinBuffer, sizeof m_joinBuffer, "%s", fileName ? fileName : "");
    return m_joinBuffer;
}

CResourceEntry* CResourceManager::Load(const char* path, bool forceCRC)
{
    CResourceEntry* entry = Find(path);
    if (!entry)
        return nullptr;
    if (entry->refCount == 0 && forceCRC)
    {
        delete entry->instance;
        entry->instance = nullptr;
    }
    ++entry->refCount;
    UnlinkPurge(entry);
    if (entry->instance)
        return entry;
    entry->instance = LoadInstance(entry, forceCRC);
    if (!entry->instance)
    {
        Release(entry);
        return nullptr;
    }
    return entry;
}

void CResourceManager::Release(CResourceEntry* entry)
{
    if (!entry || entry->refCount <= 0)
        return;
    if (--entry->refCount == 0)
        PushPurge(entry);
}

CVFileBase* CResourceManager::LoadInstance(CResourceEntry* entry, bool forceCRC)
{
    CStream* stream = OpenEntryStream(entry);
    if (!stream)
        return nullptr;
    const char* extension = ExtensionOf(entry->fileName);
    if (forceCRC || (extension && std::strstr(kCrcExtensions, extension)))
        entry->crc = ComputeStreamCRC(*stream, kLoadCrcInitial);
    else
        entry->crc = 0xFFFFFFFFu;
    ResourceCreateFunction create = FindLoader(entry->fileName);
    FormatFullPath(entry, m_currentLoad, sizeof m_currentLoad);
    CVFileBase* instance = create ? create(*stream) : nullptr;
    CloseStream(stream);
    return instance;
}

CVFileBase* CResourceManager::CreateInstance(const char* path, bool forceCRC)
{
    CResourceEntry* entry = Find(path);
    return entry ? LoadInstance(entry, forceCRC) : nullptr;
}

bool CResourceManager::AddInstance(const char* path, CVFileBase* instance, bool keepReference)
{
    if (!path || !instance || !IsReadablePath(path))
        return false;
    const ResourceKey key = MakeResourceKey(path);
    if (CResourceEntry* old = FindKey(key))
    {
        if (old->instance)
            return false;
        DestroyEntry(old);
    }
    CResourceEntry* entry = AddEntry(key, CResourceEntry::KindInstance);
    SplitPath(path, &entry->directory, &entry->fileName);
    entry->instance = instance;
    entry->refCount = keepReference ? 2 : 1;
    Release(entry);
    return true;
}

void CResourceManager::Purge()
{
    while (CResourceEntry* entry = FirstPurged())
    {
        UnlinkPurge(entry);
        delete entry->instance;
        entry->instance = nullptr;
        if (entry->kind == CResourceEntry::KindStale)
            DestroyEntry(entry);
    }
}

bool CResourceManager::GetFileCRC(const char* path, RHXu32& crc, RHXu32 initial)
{
    CResourceEntry* entry = Find(path);
    if (!entry || (entry->kind != CResourceEntry::KindLoose && entry->kind != CResourceEntry::KindPackage) ||
        entry->refCount != 0)
        return false;
    UnlinkPurge(entry);
    delete entry->instance;
    entry->instance = nullptr;
    CStream* stream = OpenEntryStream(entry);
    if (!stream)
        return false;
    // A loose file gives a stream even when it could not be opened; its status says so.
    const RHXu32 size = stream->GetStreamSize();
    bool ok = stream->GetStatus() == CStream::StreamOk;
    if (ok)
    {
        // Read in fixed blocks, so that a huge file never needs a buffer of its own size.
        CScratchMark mark;
        std::vector<RHXu8> heap;
        RHXu8* block = nullptr;
        if (ScratchGetSize() > ScratchGetMark() && kCrcBlockSize <= ScratchGetSize() - ScratchGetMark())
            block = static_cast<RHXu8*>(ScratchAlloc(kCrcBlockSize));
        if (!block)
        {
            heap.resize(kCrcBlockSize);
            block = heap.data();
        }
        uLong sum = initial;
        for (RHXu32 remaining = size; ok && remaining > 0;)
        {
            const RHXu32 n = remaining < kCrcBlockSize ? remaining : kCrcBlockSize;
            ok = stream->Read(n, block);
            if (ok)
                sum = crc32(sum, block, n);
            remaining -= n;
        }
        if (ok)
            crc = static_cast<RHXu32>(sum);
    }
    CloseStream(stream);
    return ok;
}

bool CResourceManager::RemoveEntry(CResourceEntry* entry)
{
    if (!entry || entry == &m_listHead || entry == &m_purgeHead || entry->refCount > 0)
        return false;
    delete entry->instance;
    entry->instance = nullptr;
    DestroyEntry(entry);
    return true;
}

bool CResourceManager::IsValidWritePath(const char* path)
{
    std::string canonical;
    if (!path || !CanonicalizeWritePath(path, canonical))
        return false;
    if (m_writePaths[0] == '\0')
        return true;
    const std::size_t slash = canonical.rfind('/');
    if (canonical.find('.', slash + 1) == std::string::npos)
        return false;
    const std::string directory = canonical.substr(0, slash);
    for (const char* start = m_writePaths;;)
    {
        const char* end = std::strchr(start, ';');
        const std::size_t length = end ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (length == directory.size() && strncasecmp(start, directory.c_str(), length) == 0)
            return true;
        if (!end)
            return false;
        start = end + 1;
    }
}

bool CResourceManager::OpenFileForWrite(CFileStream& stream, const char* path, RHXi32 mode)
{
    std::string canonical;
    if (!IsValidWritePath(path) || !CanonicalizeWritePath(path, canonical))
        return false;
    CreateDirectoryPath(canonical.c_str());
    // A file written from the start replaces the old one only once it is whole.
    const bool opened =
        mode == CFileStream::ModeWrite ? stream.OpenReplacing(canonical.c_str()) : stream.Open(canonical.c_str(), mode);
    if (!opened)
        return false;
    const ResourceKey key = MakeResourceKey(canonical.c_str());
    CResourceEntry* entry = FindKey(key);
    if (!entry)
    {
        entry = AddEntry(key, CResourceEntry::KindLoose);
        SplitPath(canonical.c_str(), &entry->directory, &entry->fileName);
    }
    else if (entry->kind == CResourceEntry::KindPackage || entry->kind == CResourceEntry::KindStale)
    {
        // The file now exists on disk: it overrides the packaged copy, for the rest of this run as
        // after a restart, and a stale entry (its file had gone) reads it again.
        const char* directory = nullptr;
        const char* fileName = nullptr;
        SplitPath(canonical.c_str(), &directory, &fileName);
        if (entry->kind == CResourceEntry::KindPackage)
            entry->size = 0;
        MakeLoose(entry, directory, fileName);
    }
    return true;
}

void CResourceManager::SortByLocation(const char** paths, RHXu32 count)
{
    struct Located
    {
        const char* path;
        const char* directory;
        const char* fileName;
        RHXu32 offset;
    };
    std::vector<Located> located;
    located.reserve(count);
    for (RHXu32 i = 0; i < count; ++i)
    {
        const CResourceEntry* entry = Find(paths[i]);
        located.push_back(entry ? Located{paths[i], entry->directory, entry->fileName, entry->offset}
                                : Located{paths[i], nullptr, nullptr, 0});
    }
    // Interned texts compare by address: the order groups one folder's files without string work.
    std::stable_sort(located.begin(), located.end(), [](const Located& a, const Located& b) {
        if (a.directory != b.directory)
            return std::less<const char*>()(a.directory, b.directory);
        if (a.fileName != b.fileName)
            return std::less<const char*>()(a.fileName, b.fileName);
        return a.offset < b.offset;
    });
    for (RHXu32 i = 0; i < count; ++i)
        paths[i] = located[i].path;
}

NS_FileSystem::SharedPtr CResourceManager::OpenReader(CResourceEntry* entry)
{
    if (!entry)
        return NS_FileSystem::SharedPtr();
    if (entry->kind == CResourceEntry::KindLoose)
    {
        char path[kPathBufferSize];
        if (entry->directory)
            FormatString(path, sizeof path, "%s\\%s", entry->directory, entry->fileName ? entry->fileName : "");
        else
            FormatString(path, sizeof path, "%s", entry->fileName ? entry->fileName : "");
        return NS_FileSystem::SharedPtr(NS_FileSystem::NFileReader::Open(path));
    }
    if (entry->kind == CResourceEntry::KindPackage)
        return NS_FileSystem::OpenPackageEntry(entry->volume, entry->offset);
    return NS_FileSystem::SharedPtr();
}

bool CResourceManager::ReadPackageIndex(CResourceEntry* indexEntry)
{
    NS_FileSystem::SharedPtr index = OpenReader(indexEntry);
    if (!index)
        return false;
    RHXu8 bytes[ResPack::kLongRecordSize];
    ResPack::IndexHeader header;
    if (index->Read(bytes, ResPack::kIndexHeaderSize, 1) != 1 || !ResPack::ParseIndexHeader(bytes, header))
        return false;
    // Every volume listed must be there; a package with one missing is refused whole.
    std::string base = indexEntry->fileName ? indexEntry->fileName : "";
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.resize(dot);
    if (indexEntry->directory)
        base = std::string(indexEntry->directory) + "\\" + base;
    std::vector<NS_FileSystem::SharedPtr> volumes;
    for (RHXu32 n = 1; n <= header.volumeCount; ++n)
    {
        const std::string volumePath = base + std::to_string(n) + ".zevpf";
        CResourceEntry* volumeEntry = FindKey(MakeResourceKey(volumePath.c_str()));
        NS_FileSystem::SharedPtr volume = volumeEntry ? OpenReader(volumeEntry) : NS_FileSystem::SharedPtr();
        if (!volume)
            return false;
        volumes.push_back(volume);
    }
    if (!index->SeekTo(header.directoryOffset))
        return true; // the records lie beyond the index: none can be read whole
    const RHXu32 recordSize = header.RecordSize();
    for (RHXu32 i = 0; i < header.entryCount; ++i)
    {
        if (index->Read(bytes, recordSize, 1) != 1)
            break; // the index ends: no later record can be read whole either
        ResPack::EntryRecord record;
        ResPack::ParseEntryRecord(bytes, record);
        // A record naming a volume the package does not have is skipped.
        if (record.volumeIndex >= header.volumeCount)
            continue;
        const ResourceKey key{record.hash1, record.hash2};
        if (FindKey(key))
            continue;
        CResourceEntry* entry = AddEntry(key, CResourceEntry::KindPackage);
        entry->volume = volumes[record.volumeIndex];
        entry->offset = record.headerOffset;
        entry->spare = record.spare;
        entry->size = record.size;
        entry->crc = record.crc;
    }
    return true;
}

CResourceRef::CResourceRef(const CResourceRef& other) : m_entry(other.m_entry)
{
    if (m_entry)
        ++m_entry->refCount;
}

CResourceRef& CResourceRef::operator=(const CResourceRef& other)
{
    if (this != &other)
    {
        if (other.m_entry)
            ++other.m_entry->refCount;
        Assign(other.m_entry);
    }
    return *this;
}

void CResourceRef::Release()
{
    if (m_entry && gResourceManager)
        gResourceManager->Release(m_entry);
    m_entry = nullptr;
}

void CResourceRef::Assign(CResourceEntry* entry)
{
    CResourceEntry* previous = m_entry;
    m_entry = entry;
    if (previous && gResourceManager)
        gResourceManager->Release(previous);
}
