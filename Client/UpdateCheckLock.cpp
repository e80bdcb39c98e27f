// The update-check lock on a file in the user's runtime folder.
#include "Client/UpdateCheckLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

std::string CUpdateCheckLock::Path()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    std::string path = folder && folder[0] == '/' ? folder : "/tmp";
    if (path.back() != '/')
        path += '/';
    return path + kUpdateCheckLockName;
}

bool CUpdateCheckLock::Acquire()
{
    if (m_fd >= 0)
        return true;
    // No link is followed: in a shared folder the name could point anywhere.
    const int fd = ::open(Path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
    {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CUpdateCheckLock::Release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
