// The base of the game-object data tables that start-up loads and shutdown clears.
#pragma once

#include "Common/Types.h"

// One table read from a file of its own (through the resource manager). Load reads the whole
// file and hands it to LoadBytes; a missing file is reported ("<owner>: cannot open <path>.") and
// the table stays as it was. A damaged file is refused whole with one warning line
// ("<owner>: <path>: <what>") and adds nothing. Main thread only.
class CGameDataTable
{
  public:
    explicit CGameDataTable(const char* ownerName) : m_ownerName(ownerName) {}
    virtual ~CGameDataTable() = default;
    CGameDataTable(const CGameDataTable&) = delete;
    CGameDataTable& operator=(const CGameDataTable&) = delete;

    // Adds the records of the file at path; false when it is missing or damaged.
    bool Load(const char* path);
    // Adds the records of a table file in memory (source names the file in log lines).
    virtual bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) = 0;
    // Forgets every record.
    virtual void Clear() = 0;
    virtual RHXu32 Count() const = 0;
    const char* OwnerName() const { return m_ownerName; }

  protected:
    // The warning line of a refused file or record.
    void Report(const char* source, const char* what) const;

  private:
    const char* m_ownerName;
};
