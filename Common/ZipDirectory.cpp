// Reader of ZIP archive directories: the entries of a single-disk archive without a comment.
#include "Common/ZipDirectory.h"

#include <cstring>
#include <string>

#include "Common/FileStream.h"
#include "Common/Memory.h"
#include "Common/StringTable.h"

namespace
{
constexpr RHXu16 kMethodStored = 0;
constexpr RHXu16 kMethodDeflate = 8;

// Reads a name of length bytes and fills the directory and file name of record from it.
bool ReadName(CStream& stream, RHXu16 length, CZipDirectoryEntry& record, bool& isFolder)
{
    std::string name(length, '\0');
    if (length && !stream.Read(length, name.data()))
        return false;
    name.resize(std::strlen(name.c_str())); // a zero byte ends the name
    for (char& c : name)
        if (c == '\\')
            c = '/';
    isFolder = !name.empty() && name.back() == '/';
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos)
    {
        record.directory = nullptr;
        record.fileName = gStringTable->Intern(name.c_str());
    }
    else
    {
        record.directory = gStringTable->Intern(name.substr(0, slash).c_str());
        record.fileName = gStringTable->Intern(name.c_str() + slash + 1);
    }
    return true;
}

bool MethodKnown(RHXu16 method, RHXu32& deflated)
{
    if (method != kMethodStored && method != kMethodDeflate)
        return false;
    deflated = method == kMethodDeflate ? 1 : 0;
    return true;
}
} // namespace

CZipDirectory::~CZipDirectory()
{
    MemFree(m_path);
}

bool CZipDirectory::Open(const char* path)
{
    m_entries.Free();
    if (!path)
        return false;
    if (path != m_path)
    {
        char* copy = StrDup(path, "Common/ZipDirectory", __LINE__);
        MemFree(m_path);
        m_path = copy;
    }
    CFileStream file;
    if (!file.Open(m_path, CFileStream::ModeRead))
        return false;
    const bool ok = ReadDirectory(file);
    file.Close();
    return ok;
}

bool CZipDirectory::Reopen()
{
    return m_path && Open(m_path);
}

bool CZipDirectory::ReadDirectory(CStream& stream)
{
    m_entries.Free();
    const RHXu32 origin = stream.GetPosition();
    const RHXu32 size = stream.GetStreamSize();

    RHXu32 signature = 0, directorySize = 0, directoryOffset = 0;
    RHXu16 disk = 0, directoryDisk = 0, entriesHere = 0, entriesTotal = 0, commentLength = 0;
    const bool recordRead = size >= kEndRecordSize && stream.SetPosition(size - kEndRecordSize) &&
                            stream.ReadUInt32(signature) && signature == kEndSignature && stream.ReadUInt16(disk) &&
                            stream.ReadUInt16(directoryDisk) && stream.ReadUInt16(entriesHere) &&
                            stream.ReadUInt16(entriesTotal) && stream.ReadUInt32(directorySize) &&
                            stream.ReadUInt32(directoryOffset) && stream.ReadUInt16(commentLength);
    // The end record must be the last 22 bytes: an archive comment, or several disks, is refused.
    if (!recordRead || commentLength != 0 || disk != directoryDisk || entriesHere != entriesTotal ||
        !stream.SetPosition(directoryOffset))
    {
        stream.SetPosition(origin);
        return false;
    }

    bool complete = true;
    for (RHXu32 i = 0; i < entriesTotal && complete; ++i)
    {
        const RHXu32 headerStart = stream.GetPosition();
        RHXu16 versionMade, versionNeeded, flags, method, time, date, nameLength, extraLength, entryComment, diskStart,
            internalAttributes;
        RHXu32 crc, compressed, uncompressed, externalAttributes, localOffset;
        CZipDirectoryEntry record{};
        bool isFolder = false;
        complete = stream.ReadUInt32(signature) && signature == kCentralSignature && stream.ReadUInt16(versionMade) &&
                   stream.ReadUInt16(versionNeeded) && stream.ReadUInt16(flags) && stream.ReadUInt16(method) &&
                   stream.ReadUInt16(time) && stream.ReadUInt16(date) && stream.ReadUInt32(crc) &&
                   stream.ReadUInt32(compressed) && stream.ReadUInt32(uncompressed) && stream.ReadUInt16(nameLength) &&
                   stream.ReadUInt16(extraLength) && stream.ReadUInt16(entryComment) && stream.ReadUInt16(diskStart) &&
                   stream.ReadUInt16(internalAttributes) && stream.ReadUInt32(externalAttributes) &&
                   stream.ReadUInt32(localOffset) && ReadName(stream, nameLength, record, isFolder);
        if (complete)
        {
            const RHXu32 next = stream.GetPosition() + extraLength + entryComment;
            // The extra field and comment are skipped; they must lie inside the archive.
            complete = next <= size && stream.SetPosition(next);
        }
        if (!complete)
        {
            stream.SetPosition(headerStart);
            break;
        }
        if (isFolder && compressed == 0 && uncompressed == 0)
            continue;
        if (!MethodKnown(method, record.deflated))
            continue;
        record.localHeaderOffset = localOffset;
        record.uncompressedSize = uncompressed;
        record.compressedSize = compressed;
        m_entries.PushBack(record);
    }

    if (!complete || !stream.SetPosition(directoryOffset + directorySize))
    {
        stream.SetPosition(origin);
        m_entries.Free();
        return false;
    }
    return true;
}

bool CZipDirectory::ReadLocalHeader(CStream& stream, CZipDirectoryEntry& record)
{
    const RHXu32 headerStart = stream.GetPosition();
    RHXu32 signature, crc, compressed, uncompressed;
    RHXu16 version, flags, method, time, date, nameLength, extraLength;
    CZipDirectoryEntry found{};
    bool isFolder = false;
    bool ok = stream.ReadUInt32(signature) && signature == kLocalSignature && stream.ReadUInt16(version) &&
              stream.ReadUInt16(flags) && stream.ReadUInt16(method) && stream.ReadUInt16(time) &&
              stream.ReadUInt16(date) && stream.ReadUInt32(crc) && stream.ReadUInt32(compressed) &&
              stream.ReadUInt32(uncompressed) && stream.ReadUInt16(nameLength) && stream.ReadUInt16(extraLength) &&
              MethodKnown(method, found.deflated) && ReadName(stream, nameLength, found, isFolder);
    if (ok)
    {
        const RHXu32 data = headerStart + kLocalHeaderSize + nameLength + extraLength;
        ok = data <= stream.GetStreamSize() && stream.SetPosition(data);
    }
    if (!ok)
    {
        stream.SetPosition(headerStart);
        return false;
    }
    found.localHeaderOffset = headerStart;
    found.compressedSize = compressed;
    found.uncompressedSize = uncompressed;
    record = found;
    return true;
}
