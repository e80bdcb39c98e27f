// The mail-list blob in the server's layout.
#include "MailListWriter.h"

#include <zlib.h>

namespace MailListWriter
{
namespace
{
void PutU32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutText(Bytes& out, const std::string& text)
{
    const auto length = static_cast<std::uint16_t>(text.size());
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.insert(out.end(), text.begin(), text.end());
}
} // namespace

Bytes Body(const std::vector<Group>& groups, int groupCountOverride)
{
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(groupCountOverride != -1 ? groupCountOverride : static_cast<int>(groups.size())));
    for (const Group& group : groups)
    {
        PutU32(out, group.senderId);
        PutText(out, group.sender);
        out.push_back(static_cast<std::uint8_t>(group.mailCountOverride != -1 ? group.mailCountOverride
                                                                              : static_cast<int>(group.mails.size())));
        for (const Mail& mail : group.mails)
        {
            PutU32(out, mail.id);
            PutU32(out, mail.mailTime);
            PutU32(out, mail.now);
            PutText(out, mail.title);
            PutText(out, mail.content);
            out.push_back(mail.kind);
            PutU32(out, mail.money);
            PutU32(out, mail.points);
            out.push_back(mail.itemFlag);
            if (mail.itemFlag != 0)
                out.insert(out.end(), mail.record.begin(), mail.record.end());
        }
    }
    return out;
}

Bytes Blob(std::uint32_t firstId, std::uint8_t endFlag, const Bytes& body, bool compress, std::int64_t lengthOverride)
{
    Bytes stored = body;
    if (compress)
    {
        uLongf size = compressBound(static_cast<uLong>(body.size()));
        stored.assign(size, 0);
        if (::compress(stored.data(), &size, body.data(), static_cast<uLong>(body.size())) != Z_OK)
            return {};
        stored.resize(size);
    }
    Bytes out;
    PutU32(out, firstId);
    out.push_back(endFlag);
    PutU32(out, static_cast<std::uint32_t>(lengthOverride != -1 ? lengthOverride : static_cast<std::int64_t>(stored.size())));
    out.push_back(compress ? 1 : 0);
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}
} // namespace MailListWriter
