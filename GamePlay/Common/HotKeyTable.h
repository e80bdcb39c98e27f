// HotKeyTable: the key bindings of the game's 86 hot-key actions, two keys each, with a second
// copy of the defaults that the key-setting window restores from.
#pragma once

#include "Common/Types.h"

// One action's two keys: the action-map binding and the display name of each. "null" marks a
// key that is not set.
struct HotKeyEntry
{
    static constexpr RHXu32 kTextSize = 64; // 63 bytes and the terminating NUL
    enum Text : RHXi32
    {
        FirstBinding = 0,
        SecondBinding = 1,
        FirstDisplay = 2,
        SecondDisplay = 3,
        TextCount = 4,
    };
    char texts[TextCount][kTextSize] = {};
};

// One table, created at start-up and reached through gHotKeyTable. Main thread only.
class HotKeyTable
{
  public:
    static constexpr RHXi32 kActionCount = 86;
    static constexpr const char* kUnset = "null";
    // The player's file: saved under kFileName, looked for as kLoadFileName (letter case is
    // ignored, so both name one file).
    static constexpr const char* kFileName = "config/HotkeyConfig.cfg";
    static constexpr const char* kLoadFileName = "config/hotkeyconfig.cfg";
    static constexpr const char* kDefaultFileName = "data/DefaultHotkeyConfig.cfg";
    static constexpr const char* kBeginMarker = "#RHXQuilo Begin KeyMap";
    static constexpr const char* kEndMarker = "#RHXQuilo End KeyMap";

    // The 86 current and 86 default entries; every text starts empty and the load fills them.
    HotKeyTable() = default;

    // Reads the current entries from the player's file (the default file when there is none) and
    // then the default entries from the default file, each file the begin marker and the lines
    // "%d,%s,%s,%s,%s" for actions 1 to 86 (texts of at most 63 bytes are kept, longer ones are
    // cut; line ends CR LF or LF). A missing default file shows the box "Default Hot Key Config
    // File Missing", a file of another form "Key Config File Error"; either gives false and
    // leaves the entries read so far. Through the resource manager.
    bool Load();
    // Whether a load succeeded: only then does the shutdown write the table back, so that a table
    // that failed to load never replaces the player's file.
    bool IsLoaded() const { return m_loaded; }
    // Writes the current entries to kFileName (the begin marker, "%d,%s,%s,%s,%s" for actions 1
    // to 86, the end marker, each line ending in CR LF). The old file is replaced only once the
    // new one is complete. False when the file cannot be written.
    bool Save() const;

    // Entry k (0-85) of the current or the default table; null outside.
    HotKeyEntry* GetEntry(RHXi32 index);
    HotKeyEntry* GetDefaultEntry(RHXi32 index);
    // Copies text (null: empty) into the slot; a text of 64 bytes or more is cut at 63 bytes
    // without splitting a GBK character.
    static void SetText(char (&slot)[HotKeyEntry::kTextSize], const char* text);

  private:
    HotKeyEntry m_entries[kActionCount];
    HotKeyEntry m_defaults[kActionCount];
    bool m_loaded = false;
};

// The one table; null until start-up creates it.
extern HotKeyTable* gHotKeyTable;
