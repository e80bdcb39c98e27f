// StatusRepository: the status-effect records of "Data/Status.dat", found by status id;
// StatusData is one record.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Common/Types.h"

// One status record: the file's 776 bytes kept as they are (the modifier fields and the bytes
// no reader names travel along unchanged), with the fields the client reads by name. The name
// and the description are always terminated.
struct StatusData
{
    static constexpr std::size_t kRecordSize = 776;
    static constexpr std::size_t kNameAt = 472;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kDescriptionAt = 504;
    static constexpr std::size_t kDescriptionSize = 208;

    RHXi32 Id() const { return I32(32); }
    RHXi32 Kind() const { return I32(36); }
    // Bit 3: does not count down; bit 10: left out of the reported list.
    RHXu32 BehaviourFlags() const { return U32(40); }
    // Bits 0x88: added the plain way, without the modifiers.
    RHXu8 MoreFlags() const { return Bytes[45]; }
    RHXu8 DerivedFlag() const { return Bytes[46]; }
    RHXu32 SecondFlags() const { return U32(408); }
    RHXu32 EffectFlags() const { return U32(464); }
    const char* Name() const { return reinterpret_cast<const char*>(Bytes.data() + kNameAt); }
    const char* Description() const { return reinterpret_cast<const char*>(Bytes.data() + kDescriptionAt); }
    // What an equipped item gives the status.
    RHXi32 EquipAmount() const { return I32(712); }
    RHXi32 Value772() const { return I32(772); }

    RHXu32 U32(std::size_t at) const
    {
        return static_cast<RHXu32>(Bytes[at]) | (static_cast<RHXu32>(Bytes[at + 1]) << 8) |
               (static_cast<RHXu32>(Bytes[at + 2]) << 16) | (static_cast<RHXu32>(Bytes[at + 3]) << 24);
    }
    RHXi32 I32(std::size_t at) const { return static_cast<RHXi32>(U32(at)); }
    void SetI32(std::size_t at, RHXi32 value);

    std::array<RHXu8, kRecordSize> Bytes = {};
};

// The one status table (g_StatusData). Main thread only.
class StatusRepository
{
  public:
    static constexpr std::size_t kHeaderSize = 16;
    static constexpr RHXu32 kVersion = 0x1000001;
    // The record the derived one is copied from, and the derived record's id.
    static constexpr RHXi32 kSourceId = 90001;
    static constexpr RHXi32 kDerivedId = 99998;

    // Loads the file into g_StatusData (the start-up passes "Data/Status.dat").
    static bool Load(const char* path);

    // False for a missing file, a short header or a version other than kVersion (the table then
    // stays empty). The record count is cut to what the file holds, with a warning. Replaces
    // what was loaded before.
    bool LoadFile(const char* path);
    bool LoadBytes(const RHXu8* data, std::size_t size, const char* source);

    const StatusData* Find(RHXi32 id) const
    {
        const auto found = m_index.find(id);
        return found == m_index.end() ? nullptr : found->second;
    }
    std::size_t GetCount() const { return m_index.size(); }
    void Clear();

  private:
    std::vector<StatusData> m_records; // the file's records, then the derived one
    std::unordered_map<RHXi32, const StatusData*> m_index;
};

extern StatusRepository g_StatusData;
