// MailListWriter: the mail-list notice's blob as the server sends it, little-endian: the 10-byte
// header, then the body of sender groups and mails, plain or zlib-compressed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace MailListWriter
{
using Bytes = std::vector<std::uint8_t>;

struct Mail
{
    std::uint32_t id = 0;
    std::uint32_t mailTime = 0;
    std::uint32_t now = 0;
    std::string title;
    std::string content;
    std::uint8_t kind = 0;
    std::uint32_t money = 0;
    std::uint32_t points = 0;
    std::uint8_t itemFlag = 0;
    std::array<std::uint8_t, 78> record = {}; // written when itemFlag is not 0
};

struct Group
{
    std::uint32_t senderId = 0;
    std::string sender;
    std::vector<Mail> mails;
    int mailCountOverride = -1; // the count written instead of mails.size() when not -1
};

// The body: the group count (groupCountOverride when not -1), then each group.
Bytes Body(const std::vector<Group>& groups, int groupCountOverride = -1);
// The blob: first mail id, end flag, body length (lengthOverride when not -1, else the stored
// body's), compressed flag, then the body, compressed with zlib's compress when asked.
Bytes Blob(std::uint32_t firstId, std::uint8_t endFlag, const Bytes& body, bool compress,
           std::int64_t lengthOverride = -1);
} // namespace MailListWriter
