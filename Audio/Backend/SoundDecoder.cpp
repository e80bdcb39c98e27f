// Sound decoder: libsndfile over a memory buffer through its virtual I/O calls.
#include "Audio/Backend/SoundDecoder.h"

#include <sndfile.h>

#include <cstring>

#include "Audio/Backend/SoundLayer.h"

namespace
{
CSoundDecoder& Self(void* user)
{
    return *static_cast<CSoundDecoder*>(user);
}

sf_count_t VioLength(void* user)
{
    return static_cast<sf_count_t>(Self(user).m_size);
}

sf_count_t VioSeek(sf_count_t offset, int whence, void* user)
{
    CSoundDecoder& d = Self(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<sf_count_t>(d.m_offset);
    else if (whence == SEEK_END)
        base = static_cast<sf_count_t>(d.m_size);
    const sf_count_t target = base + offset;
    if (target < 0 || target > static_cast<sf_count_t>(d.m_size))
        return -1;
    d.m_offset = static_cast<std::size_t>(target);
    return target;
}

sf_count_t VioRead(void* ptr, sf_count_t count, void* user)
{
    CSoundDecoder& d = Self(user);
    if (count <= 0)
        return 0;
    std::size_t n = d.m_size - d.m_offset;
    if (static_cast<std::size_t>(count) < n)
        n = static_cast<std::size_t>(count);
    std::memcpy(ptr, d.m_data + d.m_offset, n);
    d.m_offset += n;
    return static_cast<sf_count_t>(n);
}

sf_count_t VioWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t VioTell(void* user)
{
    return static_cast<sf_count_t>(Self(user).m_offset);
}
} // namespace

CSoundDecoder::~CSoundDecoder()
{
    if (m_file)
        sf_close(m_file);
}

RHXi32 CSoundDecoder::Open(const void* data, std::size_t size)
{
    if (!data || size == 0)
        return SoundLayer::ErrFileEmpty;
    m_data = static_cast<const unsigned char*>(data);
    m_size = size;
    m_offset = 0;
    static SF_VIRTUAL_IO io = {VioLength, VioSeek, VioRead, VioWrite, VioTell};
    SF_INFO info{};
    m_file = sf_open_virtual(&io, SFM_READ, &info, this);
    if (!m_file)
        return SoundLayer::ErrFormat;
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0)
        return SoundLayer::ErrUnsupported;
    if (info.frames <= 0)
        return SoundLayer::ErrFileEmpty;
    m_channels = info.channels;
    m_rate = info.samplerate;
    m_frames = static_cast<RHXu64>(info.frames);
    return SoundLayer::Ok;
}

std::size_t CSoundDecoder::Read(RHXi16* out, std::size_t frames)
{
    if (!m_file || frames == 0)
        return 0;
    const sf_count_t n = sf_readf_short(m_file, out, static_cast<sf_count_t>(frames));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool CSoundDecoder::Rewind()
{
    return m_file && sf_seek(m_file, 0, SEEK_SET) == 0;
}

RHXi32 CSoundDecoder::ReadAll(std::vector<RHXi16>& out)
{
    if (!m_file)
        return SoundLayer::ErrFormat;
    out.assign(static_cast<std::size_t>(m_frames) * static_cast<std::size_t>(m_channels), 0);
    const std::size_t got = Read(out.data(), static_cast<std::size_t>(m_frames));
    if (got == 0)
        return SoundLayer::ErrDecode;
    out.resize(got * static_cast<std::size_t>(m_channels));
    m_frames = got;
    return SoundLayer::Ok;
}
