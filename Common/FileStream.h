// Buffered disk file stream: one 8 KB-aligned window over a disk file.
#pragma once

#include <string>

#include "Common/Stream.h"
#include "Platform/DiskFile.h"

// The many small typed reads and writes of the file formats cost no system call: the window holds
// one 8 KB-aligned block of the file (the byte at file position x lies at index x AND 8191), moves
// within the window touch no disk, and requests that reach past the block go straight between the
// disk and the caller's buffer. Main thread only.
//
// Reading past the end of the file delivers what is there, advances past it and fails with
// StreamEOS, as the memory stream and the package entry streams do; a read that ends exactly at the
// end succeeds.
class CFileStream : public CStream
{
  public:
    static constexpr RHXu32 kWindowSize = 8192;

    enum AccessMode : RHXi32
    {
        ModeRead = 0,        // the file must exist; others may read it too. Read and seek.
        ModeWrite = 1,       // created or truncated; exclusive. Write and seek.
        ModeReadWrite = 2,   // opened or created, contents kept; exclusive. Read, write and seek.
        ModeWriteAppend = 3, // opened or created, contents kept, position 0; exclusive. Write and seek.
    };

    CFileStream();
    // Closes (flushing first).
    ~CFileStream() override;

    // Closes an open file first. "/" or "\" and any letter case of existing components. On
    // failure the status is the disk file's and the result false. An appending caller moves to
    // GetStreamSize itself.
    bool Open(const char* path, RHXi32 mode);
    // Opens for writing (as ModeWrite) a temporary file beside path instead of path itself; Close
    // moves it over path once every byte was written and reached the disk. Until then, and for
    // good when a write fails or the program dies first, the file at path stays as it was. The
    // temporary file is locked like a writer's file, so a second replacing writer of the same path
    // is refused.
    bool OpenReplacing(const char* path);
    // Flushes a dirty window and closes the disk file; status StreamClosed. False when a write
    // failed or, for a replacing open, the file could not be put in place (the old one is kept
    // and the temporary file removed).
    bool Close();
    // Writes the window's unwritten bytes; true when there were none or the write succeeded.
    bool Flush();

    bool HasCapability(RHXu32 bits) const override;
    RHXu32 GetPosition() const override;
    // Inside the window only the position moves; otherwise the disk file seeks. A position at or
    // past the end succeeds with StreamEOS (a writer may go on from there).
    bool SetPosition(RHXu32 position) override;
    // Counts bytes of the window not yet written.
    RHXu32 GetStreamSize() const override;
    bool Read(RHXu32 size, void* buffer) override;
    bool Write(RHXu32 size, const void* buffer) override;

  private:
    static constexpr RHXu32 kNoWindow = 0xFFFFFFFFu;
    static RHXu32 BlockEnd(RHXu32 position) { return position | (kWindowSize - 1); }

    bool WindowValid() const { return m_windowStart != kNoWindow; }
    void EmptyWindow() { m_windowStart = kNoWindow; }
    bool StatusUsable(RHXi32 status) const { return status == StreamOk || status == StreamEOS; }
    // Moves the disk file to position when it is elsewhere; false on a failing status.
    bool SeekDisk(RHXu32 position);
    // Reads from the disk at the stream position; count arrives in got. False on a failing status.
    bool ReadDisk(RHXu32 size, void* buffer, RHXu32& got);

    CDiskFile m_disk;
    RHXu32 m_capabilities = 0;
    RHXu32 m_windowStart = kNoWindow;
    RHXu32 m_windowLast = 0;
    RHXu32 m_position = 0;     // the stream position, window or not
    RHXu32 m_diskPosition = 0; // where the disk file stands, kept so moving needs no system call
    bool m_dirty = false;
    // A write or flush failed since the open: a replacing open keeps the old file.
    bool m_writeFailed = false;
    // For a replacing open: the real paths of the file being replaced and of its temporary file.
    std::string m_replaceTarget;
    std::string m_replaceTemporary;
    unsigned char m_window[kWindowSize];
};
