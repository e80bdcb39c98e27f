// The update-check lock: while the client runs it holds a shared lock on a file that an updater
// tests, in place of a named mutex. Nothing is written in the game folder.
#pragma once

#include <string>

// The file's name, in $XDG_RUNTIME_DIR (an absolute path), else in /tmp.
constexpr const char* kUpdateCheckLockName = "ZEVUpdateChecking.lock";

class CUpdateCheckLock
{
  public:
    CUpdateCheckLock() = default;
    ~CUpdateCheckLock() { Release(); }
    CUpdateCheckLock(const CUpdateCheckLock&) = delete;
    CUpdateCheckLock& operator=(const CUpdateCheckLock&) = delete;

    // Opens (creating) the file and takes a shared lock without waiting: every running client
    // shares it, and an updater that wants it exclusively learns that a client runs. True when
    // the lock is held; the client runs on either way.
    bool Acquire();
    // Drops the lock and closes the file (which stays, as lock files do).
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

    static std::string Path();

  private:
    int m_fd = -1;
};
