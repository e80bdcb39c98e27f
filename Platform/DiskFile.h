// Disk files below the streams, and the folder and file-metadata helpers of the platform layer.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"

// Windows' limit on a path, kept so that data written for it fails here the same clean way.
constexpr RHXu32 kMaxDiskPath = 260;
// Longest path CreateDirectoryPath works on; longer ones create nothing.
constexpr RHXu32 kMaxCreatePath = 1023;

// One open operating-system file. Every operation reports through the status (the numbering of
// the streams' status) and never throws. Main thread only.
class CDiskFile
{
  public:
    enum Status : RHXi32
    {
        StreamOk = 0,
        StreamIOError = 1,
        StreamEOS = 2,
        StreamIllegalCall = 3,
        StreamClosed = 4,
        StreamUnknownError = 5,
    };
    enum OpenMode : RHXi32
    {
        ModeRead = 0,      // the file must exist; others may read it too
        ModeWrite = 1,     // created or truncated; exclusive
        ModeReadWrite = 2, // opened or created, contents kept; exclusive
        ModeAppend = 3,    // write access, opened or created, contents kept, position 0; exclusive
    };
    enum Capability : RHXu32
    {
        CanRead = 1,
        CanWrite = 2,
    };

    CDiskFile() = default;
    virtual ~CDiskFile();
    CDiskFile(const CDiskFile&) = delete;
    CDiskFile& operator=(const CDiskFile&) = delete;

    // Opens path ("\" or "/", any letter case of existing components) in a mode; closes an open
    // file first. Sharing is enforced with advisory locks among the files this layer opens: a
    // file held by another open in a conflicting mode fails with StreamIOError. Paths of
    // kMaxDiskPath characters or more fail with StreamUnknownError.
    RHXi32 Open(const char* path, RHXi32 mode);
    // StreamClosed when already closed; otherwise closes and returns StreamClosed, or keeps the
    // handle and returns the error status when the system refuses.
    RHXi32 Close();
    // Reads up to size bytes: StreamOk when all arrived, StreamEOS when fewer did. Returns the
    // status unchanged without reading when it is not StreamOk. bytesRead may be null.
    RHXi32 Read(RHXu32 size, void* buffer, RHXu32* bytesRead = nullptr);
    // Writes size bytes; allowed on StreamOk and StreamEOS only. bytesWritten may be null.
    RHXi32 Write(RHXu32 size, const void* buffer, RHXu32* bytesWritten = nullptr);
    // The current file offset (low 32 bits); 0 while closed.
    RHXu32 GetPosition() const;
    // Seeks from the start (absolute) or from the current offset; allowed on StreamOk and
    // StreamEOS. The status becomes StreamEOS at or beyond the end, else StreamOk.
    RHXi32 SetPosition(RHXi64 offset, bool absolute);
    // Waits until the written bytes reached the disk: StreamOk, or the error status.
    RHXi32 Sync();
    // The file size (low 32 bits) on StreamOk and StreamEOS, else 0.
    RHXu32 GetSize() const;

    RHXi32 GetStatus() const { return m_status; }
    RHXu32 GetCapabilities() const { return m_capabilities; }
    bool IsOpen() const { return m_handle >= 0; }

  private:
    int m_handle = -1;
    RHXi32 m_status = StreamClosed;
    RHXu32 m_capabilities = 0;
};

// One file found by a folder scan: interned folder path ("/"-separated, as given to the scan and
// extended by the real sub-folder names), interned file name and the size's low 32 bits.
struct DiskFileRecord
{
    const char* path;
    const char* fileName;
    RHXu32 size;
};

// The process's current directory with "/" separators, read on the first call and kept. The text
// is interned while the global string table exists.
const char* GetCurrentDirectoryPath();

// Creates every folder named by the part of path before each "/" or "\" (the last component is a
// file name and is not created). Existing folders and failures are ignored; always true.
// Components that exist in another letter case are reused.
bool CreateDirectoryPath(const char* path);

// True when folder holds an entry of exactly this name (letter case counts) that is a folder.
bool DirectoryHasSubfolder(const char* folder, const char* name);

// Appends a record for every plain file whose name matches pattern ("*" and "?", letter case
// ignored) in folder and, recursively, in its sub-folders. Links to folders are not followed,
// so link loops end; entries whose path would reach kMaxDiskPath are skipped. False when the
// folder cannot be read or there is no global string table to intern the names.
bool ScanFolderTree(const char* folder, const char* pattern, CDynamicArray<DiskFileRecord>& files);
bool ScanFolderTreeAll(const char* folder, CDynamicArray<DiskFileRecord>& files);

// File times in the 64-bit form the data compares: 100-nanosecond intervals since 1601-01-01 UTC.
using DiskFileTime = RHXu64;

// False when the file is not found; either output may be null. The creation time is the birth
// time where the file system records one, else the earlier of the change and modification times.
bool GetFileTimes(const char* path, DiskFileTime* creationTime, DiskFileTime* lastWriteTime);
// 1 when a is later, -1 when earlier, 0 when equal.
int CompareFileTimes(DiskFileTime a, DiskFileTime b);

// A modification time at the file system's own resolution (nanoseconds), for comparisons finer
// than DiskFileTime's 100 ns: compiled files are checked against their sources with it.
struct DiskFileStamp
{
    RHXi64 seconds;
    RHXi64 nanoseconds;
    // 1 when this is later, -1 when earlier, 0 when equal.
    int Compare(const DiskFileStamp& other) const
    {
        if (seconds != other.seconds)
            return seconds > other.seconds ? 1 : -1;
        return nanoseconds > other.nanoseconds ? 1 : (nanoseconds < other.nanoseconds ? -1 : 0);
    }
};
// False when the file is not found.
bool GetFileModifyStamp(const char* path, DiskFileStamp& stamp);

// Deletes a file. False for a null path, one of kMaxDiskPath characters or more, or a failure.
bool DeleteDiskFile(const char* path);
// Sets the file's access and modification times to now; true on success.
bool TouchDiskFile(const char* path);
// Deletes a folder with everything in it. Like every write, it is confined to the program's own
// folders: the path must name a folder below one of the mod folders (Client, Config, Data,
// ScreenShot, Log, Packs; never one of them itself), relative, without "." or ".." parts. Links
// inside are removed, never followed; a path that is itself a link is refused. False when refused,
// not a folder, or when anything could not be removed. Nothing in the system calls it yet.
bool DeleteFolderTree(const char* folder);
