// The fixed Huffman code of strings in packets: the frequency table, the tree and code build, and
// the coded and raw string forms on a bit stream.
#include "Network/HuffmanStringCoder.h"

#include <cstring>

#include "Network/PacketStream.h"

namespace
{
struct CharFrequency
{
    RHXu8 symbol;
    RHXu16 frequency;
};

// The character frequencies of the wire format; every code not listed has frequency 0.
constexpr CharFrequency kFrequencies[] = {
    {9, 329},   {10, 21},   {32, 2809},  {33, 68},    {35, 27},    {37, 58},    {38, 3},    {39, 62},    {40, 4},
    {41, 7},    {44, 15},   {45, 65},    {46, 554},   {47, 3},     {48, 394},   {49, 404},  {50, 189},   {51, 117},
    {52, 30},   {53, 51},   {54, 27},    {55, 15},    {56, 34},    {57, 32},    {58, 80},   {59, 1},     {60, 142},
    {61, 3},    {62, 142},  {63, 39},    {65, 144},   {66, 125},   {67, 44},    {68, 122},  {69, 275},   {70, 70},
    {71, 135},  {72, 61},   {73, 127},   {74, 8},     {75, 12},    {76, 113},   {77, 246},  {78, 122},   {79, 36},
    {80, 185},  {81, 1},    {82, 149},   {83, 309},   {84, 335},   {85, 12},    {86, 11},   {87, 14},    {88, 54},
    {89, 151},  {92, 2},    {95, 211},   {97, 2090},  {98, 344},   {99, 736},   {100, 993}, {101, 2872}, {102, 701},
    {103, 605}, {104, 646}, {105, 1552}, {106, 328},  {107, 305},  {108, 1240}, {109, 735}, {110, 1533}, {111, 1713},
    {112, 562}, {113, 3},   {114, 1775}, {115, 1149}, {116, 1469}, {117, 979},  {118, 407}, {119, 553},  {120, 59},
    {121, 279}, {122, 31},  {126, 68},
};

// The scan for the two smallest populations starts from these, so that any real population
// (at most the sum of all, far below them) replaces them.
constexpr RHXu32 kStartMin1 = 0xFFFFFFFEu;
constexpr RHXu32 kStartMin2 = 0xFFFFFFFFu;

// A working-list entry names leaf i as -(i + 1) and a node by its index.
RHXi16 LeafEntry(RHXi32 leaf)
{
    return static_cast<RHXi16>(-(leaf + 1));
}
} // namespace

RHXu32 CHuffmanStringCoder::GetFrequency(RHXu8 symbol)
{
    for (const CharFrequency& entry : kFrequencies)
        if (entry.symbol == symbol)
            return entry.frequency;
    return 0;
}

void CHuffmanStringCoder::BuildTables()
{
    if (m_tablesBuilt)
        return;
    for (RHXi32 i = 0; i < kLeafCount; ++i)
    {
        m_leaves[i].population = 1;
        m_leaves[i].numBits = 0;
        m_leaves[i].symbol = static_cast<RHXu8>(i);
        m_leaves[i].code = 0;
    }
    for (const CharFrequency& entry : kFrequencies)
        m_leaves[entry.symbol].population = entry.frequency + 1u;

    RHXi16 entries[kLeafCount];
    RHXu32 populations[kLeafCount];
    for (RHXi32 i = 0; i < kLeafCount; ++i)
    {
        entries[i] = LeafEntry(i);
        populations[i] = m_leaves[i].population;
    }
    RHXi32 count = kLeafCount;
    RHXi32 nodeCount = 1; // node 0 is kept for the root
    while (count > 1)
    {
        RHXu32 min1 = kStartMin1, min2 = kStartMin2;
        RHXi32 i1 = 0, i2 = 0;
        for (RHXi32 i = 0; i < count; ++i)
        {
            if (populations[i] < min1)
            {
                min2 = min1;
                i2 = i1;
                min1 = populations[i];
                i1 = i;
            }
            else if (populations[i] < min2)
            {
                min2 = populations[i];
                i2 = i;
            }
        }
        Node& node = m_nodes[nodeCount];
        node.population = min1 + min2;
        node.index0 = entries[i1];
        node.index1 = entries[i2];
        const RHXi32 lower = i1 < i2 ? i1 : i2;
        const RHXi32 higher = i1 < i2 ? i2 : i1;
        entries[lower] = static_cast<RHXi16>(nodeCount);
        populations[lower] = node.population;
        if (i2 != count - 1)
        {
            entries[higher] = entries[count - 1];
            populations[higher] = populations[count - 1];
        }
        --count;
        ++nodeCount;
    }
    m_nodes[0] = m_nodes[entries[0]];
    AssignCodes(0, 0, 0);
    m_tablesBuilt = true;
}

void CHuffmanStringCoder::AssignCodes(RHXi32 entry, RHXu32 code, RHXi32 depth)
{
    if (entry < 0)
    {
        Leaf& leaf = m_leaves[-(entry + 1)];
        leaf.code = code;
        leaf.numBits = static_cast<RHXu8>(depth);
        return;
    }
    const Node& node = m_nodes[entry];
    AssignCodes(node.index0, code, depth + 1);
    AssignCodes(node.index1, code | (1u << depth), depth + 1);
}

const CHuffmanStringCoder::Leaf& CHuffmanStringCoder::GetLeaf(RHXu8 symbol)
{
    BuildTables();
    return m_leaves[symbol];
}

const CHuffmanStringCoder::Node& CHuffmanStringCoder::GetNode(RHXi32 index)
{
    BuildTables();
    return m_nodes[index];
}

void CHuffmanStringCoder::WriteBuffer(CPacketStream& stream, const char* text, RHXi32 maxLength)
{
    if (!text)
    {
        stream.WriteFlag(false);
        stream.WriteInt(0, 8);
        return;
    }
    BuildTables();
    if (maxLength < 0)
        maxLength = 0;
    if (maxLength > CStream::kMaxStringLength)
        maxLength = CStream::kMaxStringLength;
    const RHXi32 n = static_cast<RHXi32>(strnlen(text, static_cast<std::size_t>(maxLength)));
    const RHXu8* bytes = reinterpret_cast<const RHXu8*>(text);
    RHXu32 codeBits = 0;
    for (RHXi32 i = 0; i < n; ++i)
        codeBits += m_leaves[bytes[i]].numBits;
    if (codeBits < 8u * static_cast<RHXu32>(n))
    {
        stream.WriteFlag(true);
        stream.WriteInt(static_cast<RHXu32>(n), 8);
        for (RHXi32 i = 0; i < n; ++i)
        {
            const Leaf& leaf = m_leaves[bytes[i]];
            stream.WriteInt(leaf.code, leaf.numBits);
        }
    }
    else
    {
        stream.WriteFlag(false);
        stream.WriteInt(static_cast<RHXu32>(n), 8);
        stream.writeBits(8 * n, bytes);
    }
}

bool CHuffmanStringCoder::ReadBuffer(CPacketStream& stream, char* out, RHXi32& length)
{
    // A read that does not fit leaves the position where it was; that, not the error flag (which
    // an earlier field may have set), tells whether this string arrived whole.
    BuildTables();
    out[0] = '\0';
    length = 0;
    const RHXi32 start = stream.GetBitPosition();
    const bool coded = stream.ReadFlag();
    const RHXi32 n = static_cast<RHXi32>(stream.ReadInt(8));
    if (stream.GetBitPosition() != start + 9)
        return false;
    if (!coded)
    {
        stream.readBits(8 * n, out);
        if (stream.GetBitPosition() != start + 9 + 8 * n)
        {
            out[0] = '\0';
            return false;
        }
        out[n] = '\0';
        length = n;
        return true;
    }
    for (RHXi32 i = 0; i < n; ++i)
    {
        // The tree is finite, so a walk always ends; at the read limit every flag reads 0 and
        // the walk ends at a leaf.
        RHXi32 index = 0;
        bool fitted = true;
        while (index >= 0)
        {
            const Node& node = m_nodes[index];
            const RHXi32 before = stream.GetBitPosition();
            index = stream.ReadFlag() ? node.index1 : node.index0;
            fitted = fitted && stream.GetBitPosition() != before;
        }
        if (!fitted)
        {
            out[0] = '\0';
            return false;
        }
        out[i] = static_cast<char>(m_leaves[-(index + 1)].symbol);
    }
    out[n] = '\0';
    length = n;
    return true;
}

CHuffmanStringCoder& GetHuffmanStringCoder()
{
    // Built inside the static's initialisation, so a first use from two threads cannot race.
    static CHuffmanStringCoder& coder = []() -> CHuffmanStringCoder&
    {
        static CHuffmanStringCoder built;
        built.BuildTables();
        return built;
    }();
    return coder;
}
