// Reader of the game-object data tables: the project's own "ZTB1" layout, read field by field.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

// The layout of every data table of this project (little-endian):
//   magic "ZTB1" (4 bytes), a four-character table tag, u32 record count, then the records,
//   each field by field in the order its table documents;
//   a text is a u16 byte count and that many GBK bytes (no terminator), at most the field's
//   limit; a list is a u16 item count followed by its items.
// The reader works on the whole file in memory and never reads past its end: the first fault
// (short data, a text over its limit) stops it, and Error() says what went wrong.
class CDataTableReader
{
  public:
    static constexpr RHXu32 kMagicLength = 4;
    static constexpr RHXu32 kHeaderSize = 12;
    static constexpr char kMagic[] = "ZTB1";

    CDataTableReader(const RHXu8* data, RHXu32 size) : m_data(data), m_size(size) {}

    // Checks magic and tag and reads the record count. A count that the remaining bytes cannot
    // hold at minRecordSize bytes per record is refused before any record is read.
    bool ReadHeader(const char* tag, RHXu32 minRecordSize, RHXu32& count);

    bool ReadU8(RHXu8& value);
    bool ReadU16(RHXu16& value);
    bool ReadU32(RHXu32& value);
    bool ReadI32(RHXi32& value);
    bool ReadF32(RHXf32& value);
    // A u16 byte count and the bytes; a count above maxLength is refused.
    bool ReadText(RHXu32 maxLength, std::string& text);
    // Exactly size raw bytes.
    bool ReadBytes(RHXu32 size, void* out);

    bool AtEnd() const { return m_position == m_size; }
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    RHXu32 Position() const { return m_position; }

  private:
    bool Fail(const std::string& text);

    const RHXu8* m_data;
    RHXu32 m_size;
    RHXu32 m_position = 0;
    std::string m_error;
};

// Reads the whole file at path through the resource manager (CStream::ReadExact). False when
// there is no resource manager, the file is missing or it cannot be read.
bool ReadDataTableFile(const char* path, std::vector<RHXu8>& bytes);

// Reads a whole table of the layout above: the header with tag, then count records through
// readRecord(reader, record), then the end of the data. On a fault records is left empty and
// error holds the reader's text.
template <class Record, class ReadRecord>
bool ReadDataTable(const RHXu8* data, RHXu32 size, const char* tag, RHXu32 minRecordSize, ReadRecord readRecord,
                   std::vector<Record>& records, std::string& error)
{
    records.clear();
    CDataTableReader reader(data, size);
    RHXu32 count = 0;
    if (reader.ReadHeader(tag, minRecordSize, count))
    {
        records.reserve(count);
        for (RHXu32 i = 0; i < count && !reader.Failed(); ++i)
        {
            Record record{};
            if (readRecord(reader, record))
                records.push_back(std::move(record));
        }
        if (!reader.Failed() && !reader.AtEnd())
        {
            error = "bytes follow the last record at byte " + std::to_string(reader.Position());
            records.clear();
            return false;
        }
    }
    if (reader.Failed())
    {
        error = reader.Error();
        records.clear();
        return false;
    }
    return true;
}
