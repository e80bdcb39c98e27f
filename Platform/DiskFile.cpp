// Disk files below the streams, and the folder and file-metadata helpers of the platform layer.
#include "Platform/DiskFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "Common/FilePath.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/ResourceManagerPath.h"

namespace
{
// The status a failed system call leaves. Missing files, too many open files, a bad handle, a
// sharing conflict and a full disk are input/output errors; everything else is unknown.
RHXi32 StatusFromErrno(int error)
{
    switch (error)
    {
    case ENOENT:
    case EMFILE:
    case ENFILE:
    case EBADF:
    case EWOULDBLOCK:
    case ENOSPC:
    case EDQUOT:
        return CDiskFile::StreamIOError;
    default:
        return CDiskFile::StreamUnknownError;
    }
}

bool PathTooLong(const char* path)
{
    return std::strlen(path) >= kMaxDiskPath;
}

constexpr RHXu64 kUnixEpochIn100ns = 116444736000000000ull; // 1970-01-01 counted from 1601-01-01
constexpr RHXu64 k100nsPerSecond = 10000000ull;

DiskFileTime ToDiskFileTime(RHXi64 seconds, RHXi64 nanoseconds)
{
    return kUnixEpochIn100ns + static_cast<RHXu64>(seconds) * k100nsPerSecond + static_cast<RHXu64>(nanoseconds / 100);
}

bool ScanFolder(const std::string& given, const std::string& real, const char* pattern,
                CDynamicArray<DiskFileRecord>& files)
{
    DIR* dir = ::opendir(real.empty() ? "." : real.c_str());
    if (!dir)
        return false;
    const char* internedFolder = nullptr;
    while (const dirent* entry = ::readdir(dir))
    {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        const std::string realChild = real + "/" + name;
        if (given.size() + 1 + std::strlen(name) >= kMaxDiskPath || realChild.size() >= kMaxDiskPath)
            continue;
        // lstat: a link to a folder is neither entered nor listed, so link loops cannot recurse.
        struct stat st;
        if (::lstat(realChild.c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode))
        {
            if (::stat(realChild.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
        }
        if (S_ISDIR(st.st_mode))
        {
            ScanFolder(given + "/" + name, realChild, pattern, files);
            continue;
        }
        if (!S_ISREG(st.st_mode) || !MatchWildcard(pattern, name, false))
            continue;
        if (!internedFolder)
            internedFolder = gStringTable->Intern(given.c_str());
        files.PushBack({internedFolder, gStringTable->Intern(name), static_cast<RHXu32>(st.st_size)});
    }
    ::closedir(dir);
    return true;
}
} // namespace

CDiskFile::~CDiskFile()
{
    Close();
}

RHXi32 CDiskFile::Open(const char* path, RHXi32 mode)
{
    if (IsOpen())
        Close();
    if (!path || PathTooLong(path) || mode < ModeRead || mode > ModeAppend)
        return m_status = StreamUnknownError;

    const std::string real = mode == ModeRead ? ResolveFilePath(path) : ResolveFilePathForWrite(path);
    int flags = O_CLOEXEC;
    RHXu32 capabilities = 0;
    switch (mode)
    {
    case ModeRead:
        flags |= O_RDONLY;
        capabilities = CanRead;
        break;
    case ModeWrite:
    case ModeAppend:
        flags |= O_WRONLY | O_CREAT;
        capabilities = CanWrite;
        break;
    default:
        flags |= O_RDWR | O_CREAT;
        capabilities = CanRead | CanWrite;
        break;
    }
    const int fd = ::open(real.c_str(), flags, 0644);
    if (fd < 0)
        return m_status = StatusFromErrno(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
    {
        ::close(fd);
        return m_status = StreamUnknownError; // a folder is not a file (access denied on Windows)
    }
    // Readers share with readers; writers share with nobody. The file is truncated only once the
    // lock is held, so a refused writer never empties another's file.
    if (::flock(fd, (mode == ModeRead ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
    {
        const int error = errno;
        ::close(fd);
        return m_status = StatusFromErrno(error);
    }
    if (mode == ModeWrite && ::ftruncate(fd, 0) != 0)
    {
        const int error = errno;
        ::close(fd);
        return m_status = StatusFromErrno(error);
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_handle = fd;
    m_capabilities = capabilities;
    return m_status = StreamOk;
}

RHXi32 CDiskFile::Close()
{
    if (!IsOpen())
        return m_status = StreamClosed;
    if (::close(m_handle) != 0 && errno != EINTR)
        return m_status = StatusFromErrno(errno);
    m_handle = -1;
    m_capabilities = 0;
    return m_status = StreamClosed;
}

RHXi32 CDiskFile::Sync()
{
    if (!IsOpen())
        return m_status = StreamClosed;
    if (::fsync(m_handle) != 0)
        return m_status = StatusFromErrno(errno);
    return StreamOk;
}

RHXi32 CDiskFile::Read(RHXu32 size, void* buffer, RHXu32* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (m_status != StreamOk)
        return m_status;
    if (size == 0)
        return StreamOk;
    if (!(m_capabilities & CanRead))
        return m_status = StreamUnknownError; // the system refuses access
    RHXu32 done = 0;
    while (done < size)
    {
        const ssize_t got = ::read(m_handle, static_cast<char*>(buffer) + done, size - done);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            if (bytesRead)
                *bytesRead = done;
            return m_status = StatusFromErrno(errno);
        }
        if (got == 0)
            break;
        done += static_cast<RHXu32>(got);
    }
    if (bytesRead)
        *bytesRead = done;
    return m_status = done == size ? StreamOk : StreamEOS;
}

RHXi32 CDiskFile::Write(RHXu32 size, const void* buffer, RHXu32* bytesWritten)
{
    if (bytesWritten)
        *bytesWritten = 0;
    if (m_status != StreamOk && m_status != StreamEOS)
        return m_status;
    if (size == 0)
        return m_status;
    if (!(m_capabilities & CanWrite))
        return m_status = StreamUnknownError;
    RHXu32 done = 0;
    while (done < size)
    {
        const ssize_t put = ::write(m_handle, static_cast<const char*>(buffer) + done, size - done);
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            if (bytesWritten)
                *bytesWritten = done;
            return m_status = StatusFromErrno(errno);
        }
        done += static_cast<RHXu32>(put);
    }
    if (bytesWritten)
        *bytesWritten = done;
    return m_status = StreamOk;
}

RHXu32 CDiskFile::GetPosition() const
{
    if (!IsOpen())
        return 0;
    const off_t at = ::lseek(m_handle, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<RHXu32>(at);
}

RHXi32 CDiskFile::SetPosition(RHXi64 offset, bool absolute)
{
    if (m_status != StreamOk && m_status != StreamEOS)
        return m_status;
    const off_t at = ::lseek(m_handle, static_cast<off_t>(offset), absolute ? SEEK_SET : SEEK_CUR);
    if (at < 0)
        return m_status = StatusFromErrno(errno);
    struct stat st;
    if (::fstat(m_handle, &st) != 0)
        return m_status = StatusFromErrno(errno);
    return m_status = at >= st.st_size ? StreamEOS : StreamOk;
}

RHXu32 CDiskFile::GetSize() const
{
    if (m_status != StreamOk && m_status != StreamEOS)
        return 0;
    struct stat st;
    if (::fstat(m_handle, &st) != 0)
        return 0;
    return static_cast<RHXu32>(st.st_size);
}

const char* GetCurrentDirectoryPath()
{
    static char directory[PATH_MAX + 1];
    static bool read = false;
    if (!read)
    {
        if (!::getcwd(directory, sizeof directory))
            directory[0] = 0;
        read = true;
    }
    return gStringTable ? gStringTable->Intern(directory) : directory;
}

bool CreateDirectoryPath(const char* path)
{
    if (!path || std::strlen(path) > kMaxCreatePath)
        return true;
    const std::string normal = NormalizeSlashes(path);
    for (std::size_t slash = normal.find('/'); slash != std::string::npos; slash = normal.find('/', slash + 1))
    {
        if (slash == 0)
            continue; // the root of an absolute path
        const std::string folder = ResolveFilePathForWrite(normal.substr(0, slash));
        ::mkdir(folder.c_str(), 0755);
    }
    return true;
}

bool DirectoryHasSubfolder(const char* folder, const char* name)
{
    if (!folder || !name || !*name)
        return false;
    const std::string full = ResolveFilePath(folder) + "/" + name;
    struct stat st;
    if (::stat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // stat matched exactly on a case-sensitive file system; on a case-blind one check the entry.
    DIR* dir = ::opendir(ResolveFilePath(folder).c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, name) == 0)
        {
            found = true;
            break;
        }
    ::closedir(dir);
    return found;
}

bool ScanFolderTree(const char* folder, const char* pattern, CDynamicArray<DiskFileRecord>& files)
{
    if (!folder || !pattern || !gStringTable || std::strlen(folder) >= kMaxDiskPath)
        return false;
    std::string given = NormalizeSlashes(folder);
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    // Windows patterns: "*.*" matches names without a dot too.
    const char* effective = std::strcmp(pattern, "*.*") == 0 ? "*" : pattern;
    return ScanFolder(given, ResolveFilePath(given), effective, files);
}

bool ScanFolderTreeAll(const char* folder, CDynamicArray<DiskFileRecord>& files)
{
    return ScanFolderTree(folder, "*", files);
}

bool GetFileTimes(const char* path, DiskFileTime* creationTime, DiskFileTime* lastWriteTime)
{
    if (!path)
        return false;
    const std::string real = ResolveFilePath(path);
    struct statx sx;
    if (::statx(AT_FDCWD, real.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    if (creationTime)
    {
        if (sx.stx_mask & STATX_BTIME)
            *creationTime = ToDiskFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
        else
        {
            const DiskFileTime changed = ToDiskFileTime(sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec);
            const DiskFileTime modified = ToDiskFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
            *creationTime = changed < modified ? changed : modified;
        }
    }
    if (lastWriteTime)
        *lastWriteTime = ToDiskFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    return true;
}

bool GetFileModifyStamp(const char* path, DiskFileStamp& stamp)
{
    if (!path)
        return false;
    const std::string real = ResolveFilePath(path);
    struct statx sx;
    if (::statx(AT_FDCWD, real.c_str(), 0, STATX_MTIME, &sx) != 0)
        return false;
    stamp.seconds = sx.stx_mtime.tv_sec;
    stamp.nanoseconds = sx.stx_mtime.tv_nsec;
    return true;
}

int CompareFileTimes(DiskFileTime a, DiskFileTime b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

bool DeleteFolderTree(const char* folder)
{
    std::string canonical;
    if (!folder || PathTooLong(folder) || !CanonicalizeWritePath(folder, canonical))
        return false;
    const std::string real = ResolveFilePath(canonical.c_str());
    struct stat status;
    if (::lstat(real.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    std::error_code error;
    std::filesystem::remove_all(real, error);
    ClearFilePathCache();
    return !error;
}

bool DeleteDiskFile(const char* path)
{
    if (!path || PathTooLong(path))
        return false;
    const std::string real = ResolveFilePath(path);
    const bool deleted = ::unlink(real.c_str()) == 0;
    if (deleted)
        ClearFilePathCache();
    return deleted;
}

bool TouchDiskFile(const char* path)
{
    if (!path)
        return false;
    return ::utimensat(AT_FDCWD, ResolveFilePath(path).c_str(), nullptr, 0) == 0;
}
