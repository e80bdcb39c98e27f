// Fuzz target: a datagram read through the bit stream. The first byte picks the order of field
// kinds, the rest is the packet; every read must stay inside it, stop, and keep its promises
// (values within their widths, finite transforms and positions unless the error flag is set,
// strings that fit their buffers and re-encode to what was read, a sticky error flag).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Network/PacketStream.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckStringRoundTrip(const char* text)
{
    RHXu8 buffer[kPacketStreamBufferSize];
    CPacketStream out(buffer, sizeof buffer);
    Check(out.WriteString(text));
    char back[CPacketStream::kStringBufferBytes];
    CPacketStream in(buffer, out.GetBytePosition(), 0);
    Check(in.ReadString(back));
    Check(std::strcmp(back, text) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const RHXu8 program = data[0];
    // An exact copy, so that any read past the datagram is caught by the sanitizer.
    std::vector<RHXu8> datagram(data + 1, data + size);
    CPacketStream* in = SetReceivePacketStream(datagram.data(), static_cast<RHXi32>(datagram.size()));
    char stringBuffer[CPacketStream::kStringBufferBytes] = {};
    in->SetStringBuffer(program & 0x80 ? stringBuffer : nullptr);
    if (program & 0x40)
        in->SetCompressionPoint({1.0f, -2.0f, 3.0f});
    char text[CPacketStream::kStringBufferBytes];
    // Each round reads at least one bit or fails, so the limit bounds the rounds.
    for (int round = 0; round < 4 * static_cast<int>(size) + 8; ++round)
    {
        const RHXi32 before = in->GetBitPosition();
        const bool hadError = in->GetError();
        const RHXu32 kind = in->ReadInt(3);
        const RHXi32 n = static_cast<RHXi32>(in->ReadInt(5)) + 1;
        switch ((kind + program) % 8)
        {
        case 0:
            Check(n == 32 || in->ReadInt(n) < (1u << n));
            break;
        case 1:
            in->ReadSignedInt(n + 1);
            break;
        case 2:
        {
            const RHXf32 f = in->ReadFloat(n);
            const RHXf32 g = in->ReadSignedFloat(n);
            Check(f >= 0.0f && f <= 1.0f && g >= -1.0f && g <= 1.0f);
            break;
        }
        case 3:
        {
            CPoint3F v;
            in->ReadUnitVector(v, n % 24 + 1);
            Check(std::fabs(v.LenSquared() - 1.0f) < 1e-3f);
            break;
        }
        case 4:
        {
            CMatrixF m;
            in->ReadTransform(m);
            for (RHXf32 e : m.m)
                Check(std::isfinite(e));
            break;
        }
        case 5:
        {
            CPoint3F p{0.0f, 0.0f, 0.0f};
            in->ReadPackedPosition(p, 0.01f);
            Check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            break;
        }
        case 6:
        {
            std::memset(text, 0x7F, sizeof text);
            if (in->ReadString(text))
            {
                Check(std::memchr(text, 0, sizeof text) != nullptr);
                Check(std::memchr(stringBuffer, 0, sizeof stringBuffer) != nullptr);
                CheckStringRoundTrip(text);
            }
            else
                Check(text[0] == '\0' || text[0] == 0x7F); // empty, or untouched (a refused prefix)
            break;
        }
        default:
            in->ReadFlag();
            break;
        }
        Check(in->GetBitPosition() >= 0 && in->GetBitPosition() <= in->GetReadLimit());
        Check(!hadError || in->GetError());
        if (in->GetBitPosition() == before)
            break;
    }
    return 0;
}
