// The dialog-text table and the composed dialog texts.
#include "GamePlay/Common/DialogTextTable.h"

#include <cstring>
#include <vector>

#include "Common/Stream.h"
#include "Common/StringUtil.h"
#include "GamePlay/Common/Conversation.h"
#include "Platform/ResourceManager.h"

CDialogTextTable g_DialogTexts;

namespace
{
RHXu32 ReadU32(const unsigned char* bytes)
{
    return static_cast<RHXu32>(bytes[0]) | static_cast<RHXu32>(bytes[1]) << 8 | static_cast<RHXu32>(bytes[2]) << 16 |
           static_cast<RHXu32>(bytes[3]) << 24;
}
} // namespace

bool CDialogTextTable::LoadFile(const char* name)
{
    if (!gResourceManager)
        return false;
    char path[128];
    std::snprintf(path, sizeof path, "Data/%s", name ? name : "");
    CStream* stream = gResourceManager->OpenStream(path);
    if (!stream)
        return false;
    CStreamGuard guard(stream);
    return Read(*stream);
}

bool CDialogTextTable::Read(CStream& stream)
{
    const RHXu32 size = stream.GetStreamSize();
    const RHXu32 start = stream.GetPosition();
    const RHXu32 available = size > start ? size - start : 0;
    std::vector<unsigned char> bytes(available);
    if (available > 0 && !stream.ReadExact(available, bytes.data()))
        return false;
    if (available < 4)
        return false;
    const RHXi32 count = static_cast<RHXi32>(ReadU32(bytes.data()));
    if (count < 0)
        return false;
    // No more index records than the file holds.
    const std::size_t records =
        std::min<std::size_t>(static_cast<std::size_t>(count), (available - 4) / kIndexRecordBytes);
    std::size_t textAt = 4 + records * kIndexRecordBytes;
    for (std::size_t i = 0; i < records; ++i)
    {
        const unsigned char* record = bytes.data() + 4 + i * kIndexRecordBytes;
        const char* nameBytes = reinterpret_cast<const char*>(record);
        std::string name(nameBytes, strnlen(nameBytes, kNameBytes));
        // No text runs past the end of the file.
        const std::size_t length = std::min<std::size_t>(ReadU32(record + kNameBytes), bytes.size() - textAt);
        std::string text(reinterpret_cast<const char*>(bytes.data() + textAt), std::min(length, kTextCut));
        text += '\n';
        textAt += length;
        m_texts.emplace(std::move(name), std::move(text));
    }
    return true;
}

const std::string& CDialogTextTable::Find(const char* name)
{
    return m_texts[name ? name : ""];
}

bool CDialogTextTable::Load(const char* name)
{
    return g_DialogTexts.LoadFile(name);
}

void CDialogTextTable::Clear()
{
    g_DialogTexts.RemoveAll();
}

const char* GetDialogText(const char* name)
{
    return g_DialogTexts.Find(name).c_str();
}

char* CopyDialogText(const char* name, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return buffer;
    GbkCopy(buffer, size, g_DialogTexts.Find(name).c_str());
    SubstituteKinshipTerms(buffer, size);
    SubstitutePlayerName(buffer, size);
    return buffer;
}
