// Sound records: the sound table ("Data/SoundData.dat"), one record per sound file, and the lazy
// loading of each sound into the sound system from memory.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Audio/Backend/SoundLayer.h"
#include "Common/Types.h"

class CStream;

// Folder kinds of SoundRecord::Load: 0 to 3 are the four sound folders, 9 searches them all, any
// other kind takes the file name alone.
enum SoundFolderKind : RHXi32
{
    SoundFolderBackground = 0,
    SoundFolderInterface = 1,
    SoundFolderAmbient = 2,
    SoundFolderDynamic = 3,
    SoundFolderSearch = 9,
};

// The longest name of either table (a 17-byte field with its terminator) and file name.
constexpr RHXu32 kSoundNameField = 17;
constexpr RHXi32 kSoundFileNameMax = 255;

class SoundRecord
{
  public:
    SoundRecord() = default;
    ~SoundRecord();
    SoundRecord(const SoundRecord&) = delete;
    SoundRecord& operator=(const SoundRecord&) = delete;

    // One record of the file layout; false at the first field that did not arrive whole.
    bool Read(CStream& stream);
    bool Write(CStream& stream) const;
    // Creates the sound from the file of the folder kind; a result code.
    RHXi32 Load(RHXi32 folderKind);
    // Releases the sound and frees the file buffer; a result code.
    RHXi32 Release();
    // Release, then no file name and no sound.
    void Clear();

    const char* fileName = nullptr;
    SoundLayer::SoundHandle sound = 0;
    const char* name = nullptr;
    RHXi32 streamKind = 0;
    bool resident = true;
    RHXi32 softwareFallback = 0;
    bool is3D = false;
    bool loop = false;
    RHXi32 loopCount = 0;
    RHXu8 reserved = 1;
    RHXi32 userCount = 0;
    std::unique_ptr<RHXu8[]> fileBuffer;
};

// The sound table: exact, case-sensitive names to the records it owns, in name order.
using SoundTable = std::map<std::string, std::unique_ptr<SoundRecord>>;
SoundTable& GetSoundTable();

// Reads the table (records of a name already in it are skipped), then loads every resident record
// from the searched folders. False when the file is missing or a resident load failed.
bool LoadSoundTable(const char* path);
// The reading part of LoadSoundTable: the records of a table file into the table.
void ReadSoundTable(CStream& stream);
// Writes the table in the file layout to a disk file; false when it cannot be opened.
bool WriteSoundTable(const char* path);
SoundRecord* FindSoundRecord(const char* name);
// Releases every record that is not resident and (force, or no fade holds it).
void ReleaseUnusedSounds(bool force);
// Releases every record; false when any release failed or there is no manager.
bool ReleaseAllSounds();

// Reads a 17-byte name field: up to its terminator, at most 16 characters; false when cut short.
bool ReadSoundName(CStream& stream, char (&out)[kSoundNameField]);
// Writes a name into a 17-byte field, cut to 16 characters and zero-filled.
bool WriteSoundName(CStream& stream, const char* name);
