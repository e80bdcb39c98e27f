// CBlackList: a script object that keeps timed entries about other players and writes them to a
// text file for inspection.
#pragma once

#include <map>

#include "Common/Types.h"
#include "Script/Objects/ObjectBase.h"

// One entry: the kind of entry, the player and when the entry ends (seconds since 1970; 0 for
// no end).
struct BlackListEntry
{
    RHXu8 type = 0;
    RHXi32 playerId = 0;
    RHXi32 endTime = 0;
};

// Entries by player id; they are never removed, not even when they end. Scripts may create
// instances by name ("CBlackList"); the class has no script methods or fields. Main thread only.
class CBlackList : public CObjectBase
{
  public:
    // The duration that means "no end".
    static constexpr RHXi32 kNoEnd = -1;

    CClassBase* GetClassRecord() const override;
    static CClass<CBlackList> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }

    // End time 0 for kNoEnd, else now + duration seconds; then SetEntry.
    void AddEntry(RHXu8 type, RHXi32 playerId, RHXi32 duration);
    // Creates the player's entry or replaces its type and end time; an end time already past
    // (neither 0 nor now or later) stores nothing. False when refused.
    bool SetEntry(RHXu8 type, RHXi32 playerId, RHXi32 endTime);
    const BlackListEntry* FindEntry(RHXi32 playerId) const;
    RHXu32 GetEntryCount() const { return static_cast<RHXu32>(m_entries.size()); }

    // Writes every entry, in player id order, as "Player ID: %d. \nBlacklist type: %d. \nEnd time:
    // %d. \n\n" to the file. The name is expanded like a script path and opened through the
    // resource manager's write-path check; a name containing ".." is refused. False, with nothing
    // written, when the file cannot be opened.
    bool DumpToFile(const char* fileName) const;

  private:
    std::map<RHXi32, BlackListEntry> m_entries;
};
