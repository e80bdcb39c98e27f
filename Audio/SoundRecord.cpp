// Sound records: the sound table's reading and writing, and each sound's load from memory.
#include "Audio/SoundRecord.h"

#include <cstring>

#include "Audio/AudioManagerEx.h"
#include "Common/FileStream.h"
#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"

using namespace SoundLayer;

namespace
{
// The sound folders by kind, and the order in which kind 9 searches them.
const char* const kFolders[] = {"Data/Sounds/Backgroud/", "Data/Sounds/Ui/", "Data/Sounds/Ambient/",
                                "Data/Sounds/Dynamic/"};
const char* const kSearchOrder[] = {"Data/Sounds/", "Data/Sounds/Ambient/", "Data/Sounds/Backgroud/",
                                    "Data/Sounds/Dynamic/", "Data/Sounds/Ui/"};

const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text, false) : "";
}

std::string FolderFor(RHXi32 kind, const char* fileName)
{
    if (kind >= SoundFolderBackground && kind <= SoundFolderDynamic)
        return kFolders[kind];
    if (kind != SoundFolderSearch)
        return "";
    for (const char* folder : kSearchOrder)
        if (gResourceManager && gResourceManager->Exists((std::string(folder) + fileName).c_str()))
            return folder;
    // Found nowhere: the load goes on with the first folder and fails as a missing file would.
    return kSearchOrder[0];
}
} // namespace

bool ReadSoundName(CStream& stream, char (&out)[kSoundNameField])
{
    if (!stream.ReadExact(kSoundNameField, out))
    {
        out[0] = '\0';
        return false;
    }
    // A field without a terminator keeps its first 16 characters.
    out[kSoundNameField - 1] = '\0';
    return true;
}

bool WriteSoundName(CStream& stream, const char* name)
{
    char field[kSoundNameField] = {};
    if (name)
        std::strncpy(field, name, kSoundNameField - 1);
    return stream.Write(kSoundNameField, field);
}

SoundTable& GetSoundTable()
{
    static SoundTable table;
    return table;
}

SoundRecord::~SoundRecord()
{
    if (sound && gAudioManager && gAudioManager->System())
        gAudioManager->ReleaseSound(sound);
    sound = 0;
}

bool SoundRecord::Read(CStream& stream)
{
    char text[kSoundNameField];
    RHXu8 flag = 0;
    RHXu8 length = 0;
    if (!ReadSoundName(stream, text))
        return false;
    name = Intern(text);
    if (!stream.ReadExact(4, &streamKind))
        return false;
    if (!stream.ReadExact(1, &flag))
        return false;
    resident = flag != 0;
    if (!stream.ReadExact(4, &softwareFallback) || !stream.ReadExact(1, &flag))
        return false;
    is3D = flag != 0;
    if (!stream.ReadExact(1, &flag))
        return false;
    loop = flag != 0;
    if (!stream.ReadExact(1, &reserved) || !stream.ReadExact(4, &loopCount) || !stream.ReadExact(1, &length))
        return false;
    char file[kSoundFileNameMax + 1];
    if (length && !stream.ReadExact(length, file))
        return false;
    file[length] = '\0';
    fileName = Intern(file);
    return true;
}

bool SoundRecord::Write(CStream& stream) const
{
    return WriteSoundName(stream, name) && stream.WriteInt32(streamKind) && stream.WriteUInt8(resident ? 1 : 0) &&
           stream.WriteInt32(softwareFallback) && stream.WriteUInt8(is3D ? 1 : 0) && stream.WriteUInt8(loop ? 1 : 0) &&
           stream.WriteUInt8(reserved) && stream.WriteInt32(loopCount) &&
           stream.WriteString(fileName ? fileName : "", kSoundFileNameMax);
}

RHXi32 SoundRecord::Load(RHXi32 folderKind)
{
    userCount = 0;
    if (sound || !gAudioManager)
        return AudioManagerEx::Report(AudioErrGeneral);
    RHXu32 mode = (loop ? ModeLoopNormal : ModeLoopOff) | (is3D ? Mode3D : Mode2D) | ModeHardware;
    const char* file = fileName ? fileName : "";
    const std::string path = FolderFor(folderKind, file) + file;

    // A buffer still held means the last sound was never released: refuse before opening anything.
    if (fileBuffer)
        return AudioErrBufferHeld;
    if (!gResourceManager)
        return AudioErrOpenFile;
    const RHXu32 size = gResourceManager->GetSize(path.c_str());
    CStreamGuard stream(gResourceManager->OpenStream(path.c_str()));
    if (!stream || stream->GetStatus() != CStream::StreamOk || size == 0)
        return AudioErrOpenFile;
    std::unique_ptr<RHXu8[]> buffer(new (std::nothrow) RHXu8[size]);
    if (!buffer)
        return AudioErrNoFileMemory;
    if (!stream->ReadExact(size, buffer.get()))
        return AudioErrOpenFile;

    ExtendedInfo info;
    info.size = kExtendedInfoSize;
    info.length = size;
    mode |= ModeOpenMemory;
    RHXi32 result = AudioOk;
    const RHXu32 software = (mode & ~ModeHardware) | ModeSoftware;
    if (streamKind == 0)
    {
        result = gAudioManager->CreateSound(buffer.get(), mode, &info, sound);
        if (result != AudioOk && softwareFallback == 1)
            result = gAudioManager->CreateSound(buffer.get(), software, &info, sound);
        // The sample has its own copy of the samples now; the file's bytes go.
    }
    else if (streamKind == 1)
    {
        mode |= ModeCreateStream;
        result = gAudioManager->CreateStream(buffer.get(), mode, &info, sound);
        if (result != AudioOk && softwareFallback == 1)
            result = gAudioManager->CreateSound(buffer.get(), software | ModeCreateStream, &info, sound);
        // The stream reads from the buffer while it exists; a failed creation frees it, so the
        // next play loads again.
        if (result == AudioOk)
            fileBuffer = std::move(buffer);
    }
    else
        return AudioOk;
    if (result != AudioOk)
    {
        sound = 0;
        return AudioManagerEx::Report(result);
    }
    if (sound && loop && gAudioManager->System())
        AudioManagerEx::Check(gAudioManager->System()->SoundSetLoopCount(sound, loopCount));
    return AudioOk;
}

RHXi32 SoundRecord::Release()
{
    userCount = 0;
    if (!gAudioManager)
        return AudioManagerEx::Report(AudioErrGeneral);
    if (sound)
    {
        const RHXi32 result = gAudioManager->ReleaseSound(sound);
        if (result != AudioOk)
            return result;
    }
    sound = 0;
    fileBuffer.reset();
    return AudioOk;
}

void SoundRecord::Clear()
{
    Release();
    fileName = nullptr;
    sound = 0;
}

void ReadSoundTable(CStream& stream)
{
    SoundTable& table = GetSoundTable();
    RHXi32 count = 0;
    if (!stream.ReadExact(4, &count))
        return;
    for (RHXi32 i = 0; i < count; ++i)
    {
        auto record = std::make_unique<SoundRecord>();
        // A record cut short ends the table; the whole ones before it stay.
        if (!record->Read(stream))
            break;
        const std::string key = record->name;
        if (table.find(key) == table.end())
            table.emplace(key, std::move(record));
    }
}

bool LoadSoundTable(const char* path)
{
    if (!gResourceManager || !path)
        return false;
    {
        CStreamGuard stream(gResourceManager->OpenStream(path));
        if (!stream || stream->GetStatus() != CStream::StreamOk)
            return false;
        ReadSoundTable(*stream.Get());
    }
    SoundTable& table = GetSoundTable();
    bool ok = true;
    for (auto& entry : table)
        if (entry.second->resident && !entry.second->sound && entry.second->Load(SoundFolderSearch) != AudioOk)
            ok = false;
    return ok;
}

bool WriteSoundTable(const char* path)
{
    CFileStream file;
    if (!path || !file.Open(path, CFileStream::ModeWrite))
        return false;
    SoundTable& table = GetSoundTable();
    bool ok = file.WriteInt32(static_cast<RHXi32>(table.size()));
    for (auto& entry : table)
        ok = ok && entry.second->Write(file);
    file.Close();
    return ok;
}

SoundRecord* FindSoundRecord(const char* name)
{
    if (!name)
        return nullptr;
    SoundTable& table = GetSoundTable();
    auto found = table.find(name);
    return found == table.end() ? nullptr : found->second.get();
}

void ReleaseUnusedSounds(bool force)
{
    for (auto& entry : GetSoundTable())
        if (!entry.second->resident && (force || entry.second->userCount == 0))
            entry.second->Release();
}

bool ReleaseAllSounds()
{
    if (!gAudioManager)
        return false;
    bool ok = true;
    for (auto& entry : GetSoundTable())
        if (entry.second->Release() != AudioOk)
            ok = false;
    return ok;
}
