// texttable: writes a text table as the canvas reads it (the map names, the help texts) from a
// UTF-8 source of one record a line, "KEY VALUE": the key is the first word, the value the rest of
// the line with its outer blanks trimmed; "#" at the start of a line makes a comment. Texts are
// stored in GBK; a text that GBK cannot hold is refused, as is a text over the
// reader's limits.
//
//   texttable SOURCE.txt OUTPUT.dat
//
// The file: a 32-bit record count, then per record the key and the value, each a 32-bit length
// and that many bytes (little-endian, no terminating zero).
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Common/FileStream.h"
#include "Input/GbkText.h"

namespace
{
// The canvas reader's limits.
constexpr size_t kMaxKeyLength = 512;
constexpr size_t kMaxValueLength = 1024;

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The GBK form of a UTF-8 text; false when some character has none.
bool ToGbk(const std::string& utf8, std::string& gbk)
{
    gbk = Utf8ToGbk(utf8.data(), utf8.size());
    return GbkToUtf8(gbk.data(), gbk.size()) == utf8;
}

bool WriteText(CFileStream& out, const std::string& text)
{
    return out.WriteUInt32(static_cast<RHXu32>(text.size())) &&
           out.Write(static_cast<RHXu32>(text.size()), text.data());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: texttable SOURCE.txt OUTPUT.dat\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
    {
        std::fprintf(stderr, "texttable: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> records;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find_first_of(" \t");
        std::string key, value;
        if (!ToGbk(line.substr(0, space), key) ||
            !ToGbk(space == std::string::npos ? std::string() : Trim(line.substr(space)), value))
        {
            std::fprintf(stderr, "%s:%d: a text GBK cannot hold\n", argv[1], number);
            return 1;
        }
        if (key.size() > kMaxKeyLength || value.size() > kMaxValueLength)
        {
            std::fprintf(stderr, "%s:%d: longer than the reader takes (%zu, %zu)\n", argv[1], number, kMaxKeyLength,
                         kMaxValueLength);
            return 1;
        }
        records.emplace_back(std::move(key), std::move(value));
    }
    CFileStream out;
    bool ok = out.Open(argv[2], CFileStream::ModeWrite) && out.WriteUInt32(static_cast<RHXu32>(records.size()));
    for (size_t i = 0; ok && i < records.size(); ++i)
        ok = WriteText(out, records[i].first) && WriteText(out, records[i].second);
    if (!ok)
    {
        std::fprintf(stderr, "texttable: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
