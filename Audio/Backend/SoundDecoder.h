// Sound decoder: reads the samples of a sound file held in memory through libsndfile's virtual I/O.
#pragma once

#include <cstddef>
#include <vector>

#include "Common/Types.h"

struct sf_private_tag;

// Decodes 16-bit samples from a memory buffer the caller keeps alive. Main thread only.
class CSoundDecoder
{
  public:
    CSoundDecoder() = default;
    ~CSoundDecoder();
    CSoundDecoder(const CSoundDecoder&) = delete;
    CSoundDecoder& operator=(const CSoundDecoder&) = delete;

    // Opens the data; a layer result code (ErrFormat when libsndfile cannot read it, ErrFileEmpty
    // when it holds no frames, ErrUnsupported for more than two channels).
    RHXi32 Open(const void* data, std::size_t size);
    // Reads up to frames frames of interleaved samples; the number read (0 at the end).
    std::size_t Read(RHXi16* out, std::size_t frames);
    // Back to the first frame.
    bool Rewind();
    // Decodes every frame from the current one.
    RHXi32 ReadAll(std::vector<RHXi16>& out);

    RHXi32 Channels() const { return m_channels; }
    RHXi32 SampleRate() const { return m_rate; }
    RHXu64 Frames() const { return m_frames; }

    // The virtual I/O's view of the data.
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_offset = 0;

  private:
    sf_private_tag* m_file = nullptr;
    RHXi32 m_channels = 0;
    RHXi32 m_rate = 0;
    RHXu64 m_frames = 0;
};
