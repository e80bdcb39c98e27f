// The writer of the game-object data tables: each kind's column schema and the byte encoding.
#include "TableWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace
{
// The column schema of a kind: T<n> a text of at most n bytes (u16 length), S<n> one of at most n
// bytes (u8 length, n up to 255), Z<n> a field of n
// bytes holding a zero-terminated text, X<n> exactly n raw bytes, U8 U16 U32 I32 F32 numbers,
// P<n> n zero bytes that take no column, and "[ ... ]" a list (a count column, then the inner
// columns per item).
struct Kind
{
    const char* tag; // null: no header (or the versioned one below); "": only the record count
    const char* schema;
    // Not 0 (and no tag): the header is this version and the record count, both u32.
    std::uint32_t version = 0;
    // Not null (and no tag or version): the header is these four characters and the record count
    // (u32), and after the records comes each record's first column again as a zero-padded name of
    // trailerNameBytes bytes.
    const char* magic = nullptr;
    std::uint32_t trailerNameBytes = 0;
};

// The light-object records: 1216 bytes each at the offsets the client reads.
constexpr const char* kLightObjectSchema =
    "Z32 Z32 P96 U32 F32 F32 F32 F32 F32 F32 U8 U8 P2 F32 F32 F32 F32 U32 F32 F32 F32 F32 F32 F32 I32 U8 U8 P2 "
    "F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 F32 U8 "
    "Z32 Z32 Z32 Z32 Z32 Z32 Z32 P3 F32 F32 F32 F32 F32 U8 U8 U8 U8 U8 U8 U8 U8 U8 U8 "
    "U8 U8 F32 U8 U8 U8 U8 U32 F32 U8 U8 Z32 U8 P581";

// The link-effect records, version 3 (5260 bytes each): the id, then six sub-entries of link
// enabled, delay, launch node, speed, arc, arc roll, arc height, travel shape, impact shape,
// light name, beam enabled, beam value, beam segments, beam texture.
const char* AutoDirectSchema()
{
    static const std::string schema = [] {
        std::string s = "I32";
        for (int k = 0; k < 6; ++k)
            s += " U8 P3 F32 U8 P3 F32 U8 P3 F32 F32 Z256 Z256 P32 Z32 U8 P3 I32 U8 Z259 P4";
        return s;
    }();
    return schema.c_str();
}

const std::map<std::string, Kind>& KindTable()
{
    static const std::map<std::string, Kind> kinds = {
        {"npc", {"NPCR", "T32 T63 T63 T63 T63 T255 [ U16 T1023 ] [ U16 T1023 ]"}},
        {"monster", {"MONR", "T32 T255 T63 T63 T63 U8 U8 U8 U8 U32 U32 U32 U32"}},
        {"player", {"PLDR", "T32 T255 [ T255 ] [ T255 ] [ T255 ]"}},
        {"machine", {"MCHD", "T32 T255 [ T255 ] [ T255 ] [ T255 ]"}},
        {"shop", {"SHOP", "U32 I32 [ T63 ]"}},
        {"addon", {"ADDN", "U32 U32 T255 U32"}},
        {"pointlink", {"PLNK", "X10 T63 U16 F32 F32 F32"}},
        {"title", {"TITL", "U32 T63"}},
        {"globalparam", {"GPRM", "T63 F32"}},
        {"roletext", {"ROLE", "T63"}},
        {"actionsequence", {"ACTS", "T63"}},
        {"npcmark", {"NMRK", "U32 U32"}},
        {"npclocation", {nullptr, "Z64 Z20 Z12 U32 U32"}},
        // The sound records and audio profiles: name, stream kind, resident, software fallback, 3-D,
        // loop, reserved, loop count, file name; sound name, mission, name, priority, position x y z,
        // velocity x y z, apply loop count, kind, group, volume, start paused, loop, loop count,
        // maximum and minimum distance.
        {"sound", {"", "Z17 I32 U8 I32 U8 U8 U8 I32 S255"}},
        {"audioprofile", {"", "Z17 Z17 Z17 I32 F32 F32 F32 F32 F32 F32 U8 I32 I32 F32 U8 U8 I32 F32 F32"}},
        {"lightobject", {nullptr, kLightObjectSchema, 1}},
        {"autodirect", {nullptr, AutoDirectSchema(), 3}},
        // The precipitation records, 592 bytes each: name, drop texture, splash texture, drop size,
        // splash size, true billboards, splash ms, second name.
        {"precipitation", {nullptr, "Z32 Z256 Z256 F32 F32 U8 P3 I32 Z32", 1}},
        // The area records, 1752 bytes each: name, map name, position x y z, action bits, mini-map
        // title, music, enter tip, leave tip, enter notice, area flags, enter script, leave script,
        // chat area id.
        {"areatrigger",
         {nullptr, "Z24 Z20 F32 F32 F32 U32 Z32 Z17 Z128 Z128 Z128 P3 U32 P222 Z256 Z256 P514 U32", 0, "TD01", 17}},
    };
    return kinds;
}

std::vector<std::string> Tokens(const char* schema)
{
    std::vector<std::string> tokens;
    std::string token;
    for (const char* p = schema;; ++p)
    {
        if (*p == ' ' || *p == 0)
        {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
            if (!*p)
                break;
        }
        else
        {
            token += *p;
        }
    }
    return tokens;
}

class Encoder
{
  public:
    Encoder(const std::vector<std::string>& row, std::vector<unsigned char>& out) : m_row(row), m_out(out) {}

    // Encodes tokens[begin, end) once; returns false with m_error set.
    bool Run(const std::vector<std::string>& tokens, std::size_t begin, std::size_t end)
    {
        for (std::size_t t = begin; t < end; ++t)
        {
            const std::string& token = tokens[t];
            if (token == "[")
            {
                const std::size_t close = MatchingClose(tokens, t);
                unsigned long count = 0;
                if (!Number(0xFFFF, count))
                    return false;
                Put(static_cast<std::uint32_t>(count), 2);
                for (unsigned long i = 0; i < count; ++i)
                    if (!Run(tokens, t + 1, close))
                        return false;
                t = close;
            }
            else if (!Field(token))
            {
                return false;
            }
        }
        return true;
    }
    bool Finished()
    {
        if (m_column == m_row.size())
            return true;
        return Fail("the row has " + std::to_string(m_row.size() - m_column) + " columns too many");
    }
    std::string m_error;

  private:
    static std::size_t MatchingClose(const std::vector<std::string>& tokens, std::size_t open)
    {
        int depth = 0;
        for (std::size_t t = open; t < tokens.size(); ++t)
        {
            depth += tokens[t] == "[" ? 1 : tokens[t] == "]" ? -1 : 0;
            if (depth == 0)
                return t;
        }
        return tokens.size();
    }
    bool Fail(const std::string& text)
    {
        m_error = "column " + std::to_string(m_column + 1) + ": " + text;
        return false;
    }
    const std::string* Next()
    {
        if (m_column >= m_row.size())
        {
            Fail("the row ends too early");
            return nullptr;
        }
        return &m_row[m_column++];
    }
    void Put(std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
    bool Number(unsigned long max, unsigned long& value)
    {
        const std::string* text = Next();
        if (!text)
            return false;
        char* end = nullptr;
        errno = 0;
        value = std::strtoul(text->c_str(), &end, 0);
        if (text->empty() || *end || errno || value > max || (*text)[0] == '-')
        {
            --m_column;
            return Fail("\"" + *text + "\" is not a number of 0 to " + std::to_string(max));
        }
        return true;
    }
    bool Field(const std::string& token)
    {
        const char type = token[0];
        const unsigned long size = token.size() > 1 && type != 'U' && type != 'I' && type != 'F'
                                       ? std::strtoul(token.c_str() + 1, nullptr, 10)
                                       : 0;
        if (type == 'P')
        {
            m_out.insert(m_out.end(), size, 0);
            return true;
        }
        if (token == "U8" || token == "U16" || token == "U32")
        {
            const int bytes = token == "U8" ? 1 : token == "U16" ? 2 : 4;
            unsigned long value = 0;
            if (!Number(bytes == 4 ? 0xFFFFFFFFul : (1ul << (8 * bytes)) - 1, value))
                return false;
            Put(static_cast<std::uint32_t>(value), bytes);
            return true;
        }
        const std::string* text = Next();
        if (!text)
            return false;
        if (token == "I32" || token == "F32")
        {
            char* end = nullptr;
            errno = 0;
            std::uint32_t bits = 0;
            if (token == "I32")
            {
                const long value = std::strtol(text->c_str(), &end, 0);
                if (value < INT32_MIN || value > INT32_MAX)
                    errno = ERANGE;
                bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
            }
            else
            {
                const float value = std::strtof(text->c_str(), &end);
                std::memcpy(&bits, &value, sizeof bits);
            }
            if (text->empty() || *end || errno)
            {
                --m_column;
                return Fail("\"" + *text + "\" is not a " + (token == "I32" ? "32-bit integer" : "number"));
            }
            Put(bits, 4);
            return true;
        }
        if (type == 'T' || type == 'S')
        {
            if (text->size() > size)
            {
                --m_column;
                return Fail("the text is longer than " + std::to_string(size) + " bytes");
            }
            Put(static_cast<std::uint32_t>(text->size()), type == 'S' ? 1 : 2);
            m_out.insert(m_out.end(), text->begin(), text->end());
            return true;
        }
        // Z: zero-terminated inside the field; X: exactly the field.
        if ((type == 'Z' && text->size() >= size) || (type == 'X' && text->size() != size))
        {
            --m_column;
            return Fail(type == 'Z' ? "the text needs at most " + std::to_string(size - 1) + " bytes"
                                    : "the text must be exactly " + std::to_string(size) + " bytes");
        }
        m_out.insert(m_out.end(), text->begin(), text->end());
        m_out.insert(m_out.end(), size - text->size(), 0);
        return true;
    }

    const std::vector<std::string>& m_row;
    std::vector<unsigned char>& m_out;
    std::size_t m_column = 0;
};
} // namespace

std::vector<std::string> TableWriter::Kinds()
{
    std::vector<std::string> names;
    for (const auto& [name, kind] : KindTable())
        names.push_back(name);
    return names;
}

bool TableWriter::Write(const std::string& kindName, const std::vector<std::vector<std::string>>& rows,
                        std::vector<unsigned char>& out, std::string& error)
{
    out.clear();
    const auto found = KindTable().find(kindName);
    if (found == KindTable().end())
    {
        error = "unknown table kind \"" + kindName + "\"";
        return false;
    }
    const Kind& kind = found->second;
    if (kind.tag)
    {
        if (*kind.tag)
        {
            out.insert(out.end(), {'Z', 'T', 'B', '1'});
            out.insert(out.end(), kind.tag, kind.tag + 4);
        }
        const std::uint32_t count = static_cast<std::uint32_t>(rows.size());
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(count >> (8 * i)));
    }
    else if (kind.magic)
    {
        out.insert(out.end(), kind.magic, kind.magic + 4);
        const std::uint32_t count = static_cast<std::uint32_t>(rows.size());
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(count >> (8 * i)));
    }
    else if (kind.version)
    {
        const std::uint32_t count = static_cast<std::uint32_t>(rows.size());
        for (const std::uint32_t word : {kind.version, count})
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<unsigned char>(word >> (8 * i)));
    }
    const std::vector<std::string> tokens = Tokens(kind.schema);
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        Encoder encoder(rows[r], out);
        if (!encoder.Run(tokens, 0, tokens.size()) || !encoder.Finished())
        {
            error = "row " + std::to_string(r + 1) + ", " + encoder.m_error;
            out.clear();
            return false;
        }
    }
    for (std::size_t r = 0; kind.trailerNameBytes && r < rows.size(); ++r)
    {
        const std::string name = rows[r].empty() ? std::string() : rows[r][0];
        if (name.size() > kind.trailerNameBytes)
        {
            error = "row " + std::to_string(r + 1) + ", column 1: the name needs at most " +
                    std::to_string(kind.trailerNameBytes) + " bytes";
            out.clear();
            return false;
        }
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), kind.trailerNameBytes - name.size(), 0);
    }
    return true;
}

std::vector<std::vector<std::string>> TableWriter::ParseRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '#')
            continue;
        std::vector<std::string> row;
        std::size_t from = 0;
        for (;;)
        {
            const std::size_t tab = line.find('\t', from);
            row.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
