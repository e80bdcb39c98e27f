// CMessageArray: a script object holding tagged text lines that tells its spectators about every
// line inserted or removed; the message array control mirrors one on screen.
#pragma once

#include <string>
#include <vector>

#include "Script/Objects/ObjectBase.h"

// Main thread only. Script class "CMessageArray".
class CMessageArray : public CObjectBase
{
  public:
    // Events sent to spectators.
    enum Event
    {
        LineInserted = 0,
        LineRemoved = 1,
        ArrayRemoved = 2
    };
    using SpectatorCallback = RHXi32 (*)(void* spectator, RHXi32 event, RHXi32 index);

    CMessageArray() = default;
    // Spectators still subscribed (an array destroyed without being removed) hear event 2.
    ~CMessageArray() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CMessageArray> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }

    // Every line, last first, is announced removed, then the array's removal; the spectators are
    // forgotten (the lines stay until destruction).
    void OnRemove() override;

    // Inserts at index (0..count); false above the count. Spectators hear event 0 in their order.
    virtual bool InsertLine(RHXu32 index, const char* text, RHXi32 tag);
    // Removes the line at index; false when out of range. Spectators hear event 1.
    virtual bool DeleteLine(RHXu32 index);

    void Clear();
    RHXu32 LineCount() const { return static_cast<RHXu32>(m_lines.size()); }
    const char* LineText(RHXu32 index) const { return index < m_lines.size() ? m_lines[index].text.c_str() : nullptr; }
    RHXi32 LineTag(RHXu32 index) const { return index < m_lines.size() ? m_lines[index].tag : 0; }
    // The first line (lowest index) with the tag, or -1.
    RHXi32 IndexOfTag(RHXi32 tag) const;
    // Writes the header (when given), the line count, then "tag text" per line with the script
    // escapes applied, through the script file object (only the writable paths open). False when
    // the file cannot be opened.
    bool Dump(const char* fileName, const char* header) const;

    // Subscribes (nothing when already subscribed) and replays event 0 for every line, 0 upwards.
    void RegisterSpectator(SpectatorCallback callback, void* spectator);
    // Sends event 1 for every line from the last down, then forgets the spectator; an unknown one
    // gives a console error.
    void UnregisterSpectator(void* spectator);
    RHXu32 SpectatorCount() const { return static_cast<RHXu32>(m_spectators.size()); }

  private:
    struct Line
    {
        std::string text;
        RHXi32 tag = 0;
    };
    struct Spectator
    {
        SpectatorCallback callback = nullptr;
        void* spectator = nullptr;
    };
    void Notify(RHXi32 event, RHXi32 index);

    std::vector<Line> m_lines;
    std::vector<Spectator> m_spectators;
};
