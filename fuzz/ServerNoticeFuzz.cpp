// Fuzz target: the server notice and the rank-list page. The first byte's bit 0 picks the input:
// clear, the rest is a packet holding one notice, read and (when the packet is good) handed to a
// handler that stores the blob as the rank-list page its first two short values name; set, the
// next two bytes are a list and a page and the rest a page's blob. Every read must stay inside
// the input, texts must stay terminated and the cache's names within their 19 characters.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GamePlay/Common/RankListCache.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "Network/MessageReader.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

CRankListCache gCache;

void CheckCache()
{
    for (RHXi32 list = 0; list < CRankListCache::kLists; ++list)
        for (RHXi32 rank = 0; rank < CRankListCache::kSlots; ++rank)
        {
            Check(std::strlen(gCache.GetPlayerName(list, rank)) < RankEntry::kNameSize);
            Check(std::strlen(gCache.GetLegionName(list, rank)) < RankEntry::kNameSize);
        }
}

void StorePage(const CServerGamePlayEvent& notice, CMessageReader& blob)
{
    gCache.SetPage(blob, notice.GetShortArg(0), notice.GetShortArg(1));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
    {
        if (size < 3)
            return 0;
        // An exact copy, so that any read past the blob is caught by the sanitizer.
        std::vector<RHXu8> blob(data + 3, data + size);
        CMessageReader reader(blob.data(), blob.data() + blob.size());
        gCache.SetPage(reader, data[1] % 3, data[2] % 53);
        Check(reader.Consumed() <= blob.size());
        CheckCache();
        return 0;
    }
    CServerNoticeDispatcher::SetHandler(16, StorePage);
    std::vector<RHXu8> packet(data + 1, data + size);
    CPacketStream stream(packet.data(), static_cast<RHXi32>(packet.size()));
    SetLastNetError("%s", "");
    CServerGamePlayEvent notice;
    notice.Unpack(nullptr, &stream);
    Check(notice.GetShortCount() <= CServerGamePlayEvent::kMaxSentValues);
    Check(notice.GetStringCount() <= CServerGamePlayEvent::kMaxSentTexts);
    for (RHXi32 i = 0; i < CServerGamePlayEvent::kMaxTexts; ++i)
    {
        Check(std::strlen(notice.GetString(i)) <= CServerGamePlayEvent::kTextLength);
        Check(std::strlen(notice.GetString2(i)) <= CServerGamePlayEvent::kTextLength);
    }
    RHXi32 length = 0;
    notice.GetData(length);
    Check(length >= 0 && length <= CServerGamePlayEvent::kMaxData);
    // The connection processes only what it read whole.
    if (CNetConn::GetLastError()[0] == '\0')
        notice.Process(nullptr);
    CheckCache();
    return 0;
}
