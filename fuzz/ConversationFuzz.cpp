// Fuzz target: the conversation's readers. The first byte picks the reader, the rest is its input:
// 0 the dialog-text file (no more texts than the file has index records), 1 the quiz bank (the
// answers stay terminated, four options or none), anything else a conversation from a packet (no
// more options than its 4-bit count, fields terminated).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/Conversation.h"
#include "GamePlay/Common/DialogTextTable.h"
#include "Network/PacketStream.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        CStringTable::Create();
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    bytes.push_back(0);
    const RHXu32 length = static_cast<RHXu32>(bytes.size() - 1);
    if (data[0] == 0)
    {
        CDialogTextTable table;
        CMemoryStream stream(length, bytes.data(), true, false);
        table.Read(stream);
        Check(table.Count() <= length / CDialogTextTable::kIndexRecordBytes + 1);
        return 0;
    }
    Conversation conversation;
    if (data[0] == 1)
    {
        CMemoryStream stream(length, bytes.data(), true, false);
        conversation.ReadProblemLines(stream, 12);
        Check(conversation.options.empty() || conversation.options.size() == 4);
        Check(std::memchr(conversation.problem.question, 0, sizeof conversation.problem.question) != nullptr);
        for (const auto& answer : conversation.problem.answers)
            Check(std::memchr(answer.text, 0, sizeof answer.text) != nullptr);
        return 0;
    }
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(length));
    conversation.Unpack(nullptr, &stream);
    Check(conversation.options.size() <= 15);
    Check(std::memchr(conversation.textKey, 0, sizeof conversation.textKey) != nullptr);
    Check(std::memchr(conversation.text, 0, sizeof conversation.text) != nullptr);
    for (const ConversationOption& option : conversation.options)
        Check(std::memchr(option.key, 0, sizeof option.key) != nullptr);
    return 0;
}
