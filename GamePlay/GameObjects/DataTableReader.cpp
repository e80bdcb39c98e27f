// Reader of the game-object data tables: bounds-checked fields of the "ZTB1" layout.
#include "GamePlay/GameObjects/DataTableReader.h"

#include <cstring>

#include "Common/Stream.h"
#include "Platform/ResourceManager.h"

bool CDataTableReader::Fail(const std::string& text)
{
    if (m_error.empty())
        m_error = text + " at byte " + std::to_string(m_position);
    return false;
}

bool CDataTableReader::ReadBytes(RHXu32 size, void* out)
{
    if (Failed())
        return false;
    if (size > m_size - m_position)
        return Fail("the file ends inside a record");
    if (size)
        std::memcpy(out, m_data + m_position, size);
    m_position += size;
    return true;
}

bool CDataTableReader::ReadHeader(const char* tag, RHXu32 minRecordSize, RHXu32& count)
{
    char magic[kMagicLength];
    char fileTag[kMagicLength];
    count = 0;
    if (!ReadBytes(kMagicLength, magic) || std::memcmp(magic, kMagic, kMagicLength) != 0)
        return Fail("not a data table (magic is not ZTB1)");
    if (!ReadBytes(kMagicLength, fileTag) || std::memcmp(fileTag, tag, kMagicLength) != 0)
        return Fail(std::string("the table tag is not ") + tag);
    RHXu32 value = 0;
    if (!ReadU32(value))
        return false;
    const RHXu64 needed = static_cast<RHXu64>(value) * minRecordSize;
    if (needed > m_size - m_position)
        return Fail("the record count " + std::to_string(value) + " is beyond the file");
    count = value;
    return true;
}

bool CDataTableReader::ReadU8(RHXu8& value)
{
    return ReadBytes(1, &value);
}

bool CDataTableReader::ReadU16(RHXu16& value)
{
    RHXu8 b[2] = {};
    if (!ReadBytes(2, b))
        return false;
    value = static_cast<RHXu16>(b[0] | (b[1] << 8));
    return true;
}

bool CDataTableReader::ReadU32(RHXu32& value)
{
    RHXu8 b[4] = {};
    if (!ReadBytes(4, b))
        return false;
    value = static_cast<RHXu32>(b[0]) | (static_cast<RHXu32>(b[1]) << 8) | (static_cast<RHXu32>(b[2]) << 16) |
            (static_cast<RHXu32>(b[3]) << 24);
    return true;
}

bool CDataTableReader::ReadI32(RHXi32& value)
{
    RHXu32 bits = 0;
    if (!ReadU32(bits))
        return false;
    value = static_cast<RHXi32>(bits);
    return true;
}

bool CDataTableReader::ReadF32(RHXf32& value)
{
    RHXu32 bits = 0;
    if (!ReadU32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool CDataTableReader::ReadText(RHXu32 maxLength, std::string& text)
{
    RHXu16 length = 0;
    if (!ReadU16(length))
        return false;
    if (length > maxLength)
        return Fail("a text of " + std::to_string(length) + " bytes is longer than its field (" +
                    std::to_string(maxLength) + ")");
    text.resize(length);
    return ReadBytes(length, text.data());
}

bool ReadDataTableFile(const char* path, std::vector<RHXu8>& bytes)
{
    bytes.clear();
    if (!gResourceManager || !path || !*path)
        return false;
    CStream* stream = gResourceManager->OpenStream(path);
    if (!stream)
        return false;
    const RHXu32 size = stream->GetStreamSize();
    bytes.resize(size);
    const bool ok = stream->ReadExact(size, bytes.data());
    gResourceManager->CloseStream(stream);
    if (!ok)
        bytes.clear();
    return ok;
}
