// Resource manager: the program's file system of mod folders and the resource package, and its shared resources.
#pragma once

#include <string>

#include "Common/Stream.h"
#include "Common/Types.h"
#include "Platform/ResPackReader.h"
#include "Platform/ResourceKeyTable.h"
#include "Platform/ResourceManagerPath.h"

class CFileStream;
class CFilePatternList;

// Base of every object the manager loads through an extension's loader (bitmaps, fonts, shapes...).
class CVFileBase
{
  public:
    virtual ~CVFileBase() = default;
};

// One file known to the file table. Entries are owned by the manager and live until it is destroyed
// (or, when stale or removed, until then).
struct CResourceEntry
{
    enum Kind : RHXu32
    {
        KindPackage = 1,  // an entry of the resource package
        KindLoose = 2,    // a loose file on disk
        KindStale = 4,    // left over from before the last SetModPaths
        KindInstance = 8, // an instance entered by AddInstance
    };

    CResourceEntry* purgePrev = nullptr;
    CResourceEntry* purgeNext = nullptr;
    CResourceEntry* listPrev = nullptr;
    CResourceEntry* listNext = nullptr;
    CVFileBase* instance = nullptr;
    RHXu32 kind = 0;
    const char* directory = nullptr; // interned, "/"-separated as last looked up; null for none
    const char* fileName = nullptr;  // interned; package entries have none until their first lookup
    RHXu32 hash1 = 0;
    RHXu32 hash2 = 0;
    NS_FileSystem::SharedPtr volume; // the package volume's reader; empty for loose files
    RHXu32 offset = 0;               // of the entry's file header in its volume
    RHXu32 size = 0;
    RHXu32 spare = 0; // copied from the package index (or the size of a loose file); never read
    RHXi32 refCount = 0;
    RHXu32 crc = 0xFFFFFFFFu; // CRC of the file's bytes, or -1 when not computed
    // The names last found plain (no "\\", no "/" in the file name, no "./" in front): while the
    // entry still holds these very names, a lookup by a plain path is known to match them without
    // reading them. Set by Find; names changed anywhere else simply stop matching these.
    const char* plainDirectory = nullptr;
    const char* plainFileName = nullptr;

    bool OnPurgeList() const { return purgePrev != nullptr; }
};

// Builds a resource object from the opened stream of its file; null when the file is unusable.
using ResourceCreateFunction = CVFileBase* (*)(CStream& stream);

struct CResourceExtension
{
    CResourceExtension* next;
    const char* extension; // interned, with its dot: ".png"
    ResourceCreateFunction create;
};

// The file system of the whole program. Main thread only (the package readers below it lock).
class CResourceManager
{
  public:
    // Lengths of the manager's own text buffers; results that point into them are valid until the
    // next call that fills the same buffer.
    static constexpr RHXu32 kPathBufferSize = 1024;
    static constexpr RHXu32 kWritePathListSize = 1024;
    static constexpr RHXu32 kCurrentLoadSize = 512;
    static constexpr RHXu32 kMatchBufferSize = 16384;
    // FindAllMatches stops before a path would end beyond this many bytes of its buffer.
    static constexpr RHXu32 kMatchBufferLimit = 16379;
    // The initial value of the CRCs computed while loading.
    static constexpr RHXu32 kLoadCrcInitial = 13;
    // Extensions whose files get their CRC at every load (an extension is on it when it occurs in
    // this text).
    static constexpr const char* kCrcExtensions = ".ter.dif.dst";

    CResourceManager();
    ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Set-up.
    // The loader of an extension (the text from its last "."); a later registration of the same
    // extension wins.
    void RegisterExtension(const char* extension, ResourceCreateFunction create);
    // Scans the named folders of the current directory into the file table; names that are not
    // folders there are reported and skipped, and when none is kept nothing changes. A rescan keeps
    // the loose files still found, adds new ones and removes those whose files are gone, except
    // entries still loaded or referenced, which stay stale (readable no more) until purged.
    void SetModPaths(RHXu32 count, const char* const* names);
    // The ";"-separated folders to which writes are limited further (up to 1,023 characters).
    void SetWritePaths(const char* paths);
    // Reads the resource package whose index file is at path; false (table unchanged) when the path
    // has no entry, the index is damaged or any of its volumes is missing.
    bool OpenPackage(const char* path);

    // Lookups. A null path gives null, 0 or false. Paths that are absolute, name a drive or climb
    // out with ".." find nothing.
    // The entry of a path; a hit takes this lookup's directory and file name as the entry's names.
    CResourceEntry* Find(const char* path);
    bool IsFile(const char* path) { return Find(path) != nullptr; }
    // True when a loose file or a package entry has the path.
    bool Exists(const char* path) { return Find(path) != nullptr; }
    RHXu32 GetSize(const char* path);
    // directory + "/" + file name of the path's entry, or the path itself when it has none.
    void GetFullPath(const char* path, char* buffer, RHXu32 bufferSize);
    const char* GetDirectory(const char* path);
    // The last element of the mod-path list (null when none is set).
    const char* GetLastModPath();
    // The first mod path that begins the entry's directory (case counts); null when none.
    const char* GetModPathOf(const char* path);
    // The next entry after `after` (from the first when null) whose full path matches the wildcard
    // pattern without regard to case; its full path goes to *fullPath (a buffer of the manager).
    CResourceEntry* FindMatch(const char* pattern, const char** fullPath, CResourceEntry* after);
    // Offers every entry's full path to the list (which keeps pointers into a buffer of the
    // manager); returns the list's count.
    RHXu32 FindAllMatches(CFilePatternList& list);

    // Streams. Every stream returned here is given back with CloseStream.
    CStream* OpenStream(const char* path);
    // A loose file gives a file stream even when its open failed (its status tells); a package
    // entry gives a stream over its reader, or null when the entry is damaged.
    CStream* OpenEntryStream(CResourceEntry* entry);
    // Deletes a stream from OpenStream, and the streams below a filter.
    void CloseStream(CStream* stream);
    // "%s/%s" of directory and file name, or the file name alone, in a buffer of the manager.
    const char* JoinPath(const char* fileName, const char* directory);

    // Resources.
    // The shared load: the entry with one more reference and its instance built once; null when
    // the path has no entry or the loader fails. forceCRC rebuilds an unreferenced instance and
    // computes the file's CRC.
    CResourceEntry* Load(const char* path, bool forceCRC = false);
    // Gives one reference back; at 0 the entry waits on the purge list with its instance.
    void Release(CResourceEntry* entry);
    // A fresh instance that the caller owns and deletes; null when there is none.
    CVFileBase* CreateInstance(const char* path, bool forceCRC = false);
    // Enters an instance built by the caller under a path (ownership passes on success); false
    // when the path's entry already holds an instance.
    bool AddInstance(const char* path, CVFileBase* instance, bool keepReference);
    // Deletes the instances of every entry on the purge list; stale entries go as well.
    void Purge();
    // CRC-32 of the file's bytes continued from initial; false when there is no file, it is
    // referenced, or it cannot be read.
    bool GetFileCRC(const char* path, RHXu32& crc, RHXu32 initial);
    // Deletes the entry's instance and the entry itself. False (nothing changes) for a null entry
    // or one that is still referenced, whose holders would otherwise keep a dangling pointer.
    bool RemoveEntry(CResourceEntry* entry);

    // Writing.
    // True when the program may write the path: it must have the canonical form of
    // CanonicalizeWritePath (below one of the mod folders, no "..", no drive, not absolute) and,
    // when a write-path list is set, its folder must be on the list and its file name have a ".".
    bool IsValidWritePath(const char* path);
    // Opens the caller's stream on the canonical form of the path (mode 1 write, 3 keep contents),
    // creating its folders. The path's entry becomes a loose file, so later reads see what was
    // written. In mode 1 the new contents go to a temporary file that replaces the old file when
    // the stream is closed after a successful flush (CFileStream::OpenReplacing): a failed write,
    // a crash or a kill leaves the old file whole. False for a refused path or a failed open.
    bool OpenFileForWrite(CFileStream& stream, const char* path, RHXi32 mode);

    // Splits at the last "/" into interned directory (null without one) and file name.
    static void SplitPath(const char* path, const char** directory, const char** fileName);
    // Orders paths by the location of their entries (directory, file name, offset).
    void SortByLocation(const char** paths, RHXu32 count);

    // The loader of a file name's extension, or null.
    ResourceCreateFunction FindLoader(const char* fileName) const;
    CVFileBase* LoadInstance(CResourceEntry* entry, bool forceCRC);
    bool ReadPackageIndex(CResourceEntry* indexEntry);
    // The reader of a loose or package entry; empty when it cannot be opened.
    NS_FileSystem::SharedPtr OpenReader(CResourceEntry* entry);

    // The path of the file being loaded (read by loaders for their reports, written by some).
    char* CurrentLoadPath() { return m_currentLoad; }
    void SetEchoFileLoads(bool echo) { m_echoFileLoads = echo; }
    bool GetEchoFileLoads() const { return m_echoFileLoads; }

    // A number no other manager of this run has: holders of entries tell a new manager from an
    // old one at the same address by it.
    RHXu32 GetSerial() const { return m_serial; }

    // For tests and diagnostics.
    RHXu32 EntryCount() const { return m_table.Size(); }
    // The first entry of the entry list (newest first) and the next one; null at the end.
    CResourceEntry* FirstEntry() const { return Next(&m_listHead); }
    CResourceEntry* NextEntry(const CResourceEntry* entry) const { return Next(entry); }
    CResourceEntry* FirstPurged() const
    {
        return m_purgeHead.purgeNext == &m_purgeHead ? nullptr : m_purgeHead.purgeNext;
    }

  private:
    CResourceEntry* Next(const CResourceEntry* entry) const
    {
        return entry->listNext == &m_listHead ? nullptr : entry->listNext;
    }
    CResourceEntry* FindKey(const ResourceKey& key) const;
    // Makes an entry at the head of the entry list and in the table.
    CResourceEntry* AddEntry(const ResourceKey& key, RHXu32 kind);
    void UnlinkPurge(CResourceEntry* entry);
    void PushPurge(CResourceEntry* entry);
    void DestroyEntry(CResourceEntry* entry);
    void AddDirectory(const char* name);
    // Turns a package or stale entry into the loose file at directory/fileName (both interned).
    void MakeLoose(CResourceEntry* entry, const char* directory, const char* fileName);
    void FormatFullPath(const CResourceEntry* entry, char* buffer, RHXu32 bufferSize) const;

    RHXu32 m_serial;
    char m_writePaths[kWritePathListSize] = {};
    std::string m_modPaths; // accepted mod paths joined with ";"
    bool m_modPathsSet = false;
    mutable CResourceEntry m_purgeHead;
    mutable CResourceEntry m_listHead;
    // One entry per key. Nothing walks the table in key order (enumeration follows the entry list),
    // so it is hashed: a lookup costs one bucket instead of a descent through 50,000 tree nodes.
    CResourceKeyTable m_table;
    bool m_echoFileLoads = false;
    CResourceExtension* m_extensions = nullptr;
    char m_joinBuffer[kPathBufferSize] = {};
    char m_matchPath[kPathBufferSize] = {};
    char m_matchBuffer[kMatchBufferSize] = {};
    char m_currentLoad[kCurrentLoadSize] = {};
};

// A handle holding one reference of an entry whose instance is in use. Copying adds a reference;
// destroying or releasing gives it back.
class CResourceRef
{
  public:
    CResourceRef() = default;
    // Takes over the reference that CResourceManager::Load counted.
    explicit CResourceRef(CResourceEntry* entry) : m_entry(entry) {}
    CResourceRef(const CResourceRef& other);
    CResourceRef& operator=(const CResourceRef& other);
    ~CResourceRef() { Release(); }

    // Gives the reference back and empties the handle; a second release does nothing.
    void Release();
    // Releases the entry held before and takes over the new one's counted reference.
    void Assign(CResourceEntry* entry);

    CResourceEntry* GetEntry() const { return m_entry; }
    CVFileBase* GetInstance() const { return m_entry ? m_entry->instance : nullptr; }
    template <typename T> T* Get() const { return dynamic_cast<T*>(GetInstance()); }
    explicit operator bool() const { return m_entry != nullptr; }

  private:
    CResourceEntry* m_entry = nullptr;
};

// The one manager: created early in start-up, destroyed late in shutdown.
extern CResourceManager* gResourceManager;
void CreateResourceManager();
void DestroyResourceManager();

// Holds one stream from CResourceManager::OpenStream for a scope and gives it back to
// CResourceManager::CloseStream when the scope ends.
class CStreamGuard
{
  public:
    explicit CStreamGuard(CStream* stream) : m_stream(stream) {}
    ~CStreamGuard()
    {
        if (gResourceManager)
            gResourceManager->CloseStream(m_stream);
        else
            delete m_stream; // the manager is gone: only a plain stream can be left
        m_stream = nullptr;
    }
    CStreamGuard(const CStreamGuard&) = delete;
    CStreamGuard& operator=(const CStreamGuard&) = delete;

    CStream* Get() const { return m_stream; }
    CStream* operator->() const { return m_stream; }
    explicit operator bool() const { return m_stream != nullptr; }

  private:
    CStream* m_stream;
};
