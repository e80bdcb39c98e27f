// The stream over a file-system reader: package entries and loose files read through one CStream.
#pragma once

#include "Common/Stream.h"
#include "Platform/ResPackReader.h"

// Reads (and seeks) a reader; never writes. Like every stream of the family, a read that asks for
// more than is left delivers what there is, advances past it and fails with StreamEOS; a read that
// meets damaged data fails with StreamIOError and delivers nothing of the damaged part.
class CFileSystemStream : public CStream
{
  public:
    CFileSystemStream() = default;
    ~CFileSystemStream() override = default;

    // Takes the holder; status StreamOk (StreamClosed for an empty holder).
    void SetReader(const NS_FileSystem::SharedPtr& reader);
    // Lets the reader go; status StreamClosed.
    void ClearReader();
    const NS_FileSystem::SharedPtr& GetReader() const { return m_reader; }

    bool HasCapability(RHXu32 bits) const override;
    RHXu32 GetPosition() const override;
    // False (position kept) beyond the end; StreamEOS at the end, else StreamOk.
    bool SetPosition(RHXu32 position) override;
    RHXu32 GetStreamSize() const override;
    bool Read(RHXu32 size, void* buffer) override;
    bool Write(RHXu32 size, const void* buffer) override;

  private:
    NS_FileSystem::SharedPtr m_reader;
};
