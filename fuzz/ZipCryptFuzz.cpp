// Feeds arbitrary bytes to the traditional ZIP decryption as a password and an encrypted entry
// (its 12-byte header, then data): both deciphering streams read it in pieces, seek back and on,
// and must stay inside the data whatever the header and the data end say.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Common/ZipCryptStream.h"

// Input: a byte n, n bytes of password, a byte picking the data end and the piece size, the entry.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool created = []
    {
        CStringTable::Create();
        return true;
    }();
    (void)created;
    if (size < 2)
        return 0;
    const std::size_t passwordLength = data[0] < size - 2 ? data[0] : size - 2;
    const std::string password(reinterpret_cast<const char*>(data + 1), passwordLength);
    const std::uint8_t shape = data[1 + passwordLength];
    std::vector<std::uint8_t> entry(data + 2 + passwordLength, data + size);
    const RHXu32 entrySize = static_cast<RHXu32>(entry.size());
    const RHXu32 piece = 1u + (shape & 0x0F) * 97u;
    std::vector<std::uint8_t> out(piece);

    {
        CMemoryStream inner(entrySize, entry.data(), true, false);
        CZipCryptRStream crypt;
        crypt.SetPassword(password.c_str());
        // The data end anywhere from before the header to past the entry.
        if (shape & 0x10)
            crypt.SetDataEnd(entrySize * (shape >> 5) / 4);
        if (crypt.AttachStream(&inner))
        {
            RHXu32 total = 0;
            while (crypt.Read(piece, out.data()))
                if ((total += piece) > entrySize)
                    std::abort(); // more bytes than there are
            crypt.SetPosition(crypt.GetDataStart());
            crypt.Read(piece, out.data());
            crypt.SetPosition(crypt.GetDataEnd());
            crypt.Read(1, out.data());
            crypt.DetachStream();
        }
    }
    {
        CMemoryStream inner(entrySize, entry.data(), true, false);
        ResizeFilterStream2 window;
        if (window.AttachStream(&inner))
        {
            window.SetPassword(password.c_str());
            RHXu32 total = 0;
            while (window.Read(piece, out.data()))
                if ((total += piece) > entrySize)
                    std::abort();
            window.SetPosition(0);
            window.Read(piece, out.data());
            window.DetachStream();
        }
    }
    return 0;
}
