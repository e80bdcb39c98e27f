// Huffman string code: the built table against an independent build from the frequency table and
// the tie rules, the codes of a, b and c, and every byte value through both string forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/HuffmanStringCoder.h"
#include "Network/PacketStream.h"

namespace
{
struct Frequency
{
    int symbol;
    unsigned frequency;
};

// The wire format's frequencies, typed in again from the format's definition.
const Frequency kTable[] = {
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

// A second build of the code, written from the rules alone: populations are frequency + 1; each
// round scans for the two smallest with strict unsigned comparisons (starting from 2^32 - 2 and
// 2^32 - 1), merges them (smallest on bit 0), puts the merge at the lower index and moves the
// last entry into the higher one; codes are assigned depth first, bit k at depth k.
struct ReferenceCode
{
    unsigned length[256] = {};
    unsigned code[256] = {};
};

struct TreeNode
{
    int leaf = -1; // the symbol, or -1 for an inner node
    int zero = -1, one = -1;
};

void Assign(const std::vector<TreeNode>& tree, int at, unsigned code, unsigned depth, ReferenceCode& out)
{
    if (tree[at].leaf >= 0)
    {
        out.code[tree[at].leaf] = code;
        out.length[tree[at].leaf] = depth;
        return;
    }
    Assign(tree, tree[at].zero, code, depth + 1, out);
    Assign(tree, tree[at].one, code | (1u << depth), depth + 1, out);
}

ReferenceCode BuildReference()
{
    std::vector<TreeNode> tree(256);
    std::vector<int> work(256);
    std::vector<unsigned> population(256, 1);
    for (int i = 0; i < 256; ++i)
    {
        tree[i].leaf = i;
        work[i] = i;
    }
    for (const Frequency& f : kTable)
        population[f.symbol] = f.frequency + 1;
    std::vector<unsigned> pop = population;
    while (work.size() > 1)
    {
        unsigned min1 = 0xFFFFFFFEu, min2 = 0xFFFFFFFFu;
        std::size_t i1 = 0, i2 = 0;
        for (std::size_t i = 0; i < work.size(); ++i)
        {
            if (pop[i] < min1)
            {
                min2 = min1;
                i2 = i1;
                min1 = pop[i];
                i1 = i;
            }
            else if (pop[i] < min2)
            {
                min2 = pop[i];
                i2 = i;
            }
        }
        TreeNode merged;
        merged.zero = work[i1];
        merged.one = work[i2];
        tree.push_back(merged);
        const std::size_t lo = std::min(i1, i2), hi = std::max(i1, i2);
        work[lo] = static_cast<int>(tree.size() - 1);
        pop[lo] = min1 + min2;
        work[hi] = work.back();
        pop[hi] = pop.back();
        work.pop_back();
        pop.pop_back();
    }
    ReferenceCode out;
    Assign(tree, work[0], 0, 0, out);
    return out;
}

unsigned Bits(const char* streamOrder)
{
    unsigned code = 0;
    for (unsigned k = 0; streamOrder[k]; ++k)
        if (streamOrder[k] == '1')
            code |= 1u << k;
    return code;
}
} // namespace

TEST(HuffmanStringCoderTest, frequencyTableIsTheWireFormats)
{
    unsigned listed[256] = {};
    for (const Frequency& f : kTable)
        listed[f.symbol] = f.frequency;
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(CHuffmanStringCoder::GetFrequency(static_cast<RHXu8>(i)), listed[i]) << i;
}

TEST(HuffmanStringCoderTest, builtCodesMatchAnIndependentBuildOfTheRules)
{
    const ReferenceCode reference = BuildReference();
    CHuffmanStringCoder& coder = GetHuffmanStringCoder();
    ASSERT_TRUE(coder.TablesBuilt());
    unsigned shortest = 99, longest = 0;
    for (int i = 0; i < 256; ++i)
    {
        const CHuffmanStringCoder::Leaf& leaf = coder.GetLeaf(static_cast<RHXu8>(i));
        EXPECT_EQ(leaf.symbol, i);
        EXPECT_EQ(leaf.population, (i < 256 ? CHuffmanStringCoder::GetFrequency(static_cast<RHXu8>(i)) : 0) + 1);
        EXPECT_EQ(leaf.numBits, reference.length[i]) << i;
        EXPECT_EQ(leaf.code, reference.code[i]) << i;
        shortest = std::min<unsigned>(shortest, leaf.numBits);
        longest = std::max<unsigned>(longest, leaf.numBits);
    }
    EXPECT_EQ(shortest, 4u);
    EXPECT_EQ(longest, 15u);
    for (char c : std::string(" eatoinr"))
        EXPECT_EQ(coder.GetLeaf(static_cast<RHXu8>(c)).numBits, 4) << c;

    EXPECT_EQ(coder.GetLeaf('a').numBits, 4);
    EXPECT_EQ(coder.GetLeaf('a').code, Bits("1001"));
    EXPECT_EQ(coder.GetLeaf('b').numBits, 7);
    EXPECT_EQ(coder.GetLeaf('b').code, Bits("1101110"));
    EXPECT_EQ(coder.GetLeaf('c').numBits, 5);
    EXPECT_EQ(coder.GetLeaf('c').code, Bits("00011"));
}

TEST(HuffmanStringCoderTest, walkingTheNodeTreeWithACodeReachesItsLeaf)
{
    CHuffmanStringCoder& coder = GetHuffmanStringCoder();
    EXPECT_EQ(coder.GetNode(0).population, coder.GetNode(255).population);
    for (int i = 0; i < 256; ++i)
    {
        const CHuffmanStringCoder::Leaf& leaf = coder.GetLeaf(static_cast<RHXu8>(i));
        int index = 0;
        for (int k = 0; k < leaf.numBits; ++k)
        {
            ASSERT_GE(index, 0) << i;
            const CHuffmanStringCoder::Node& node = coder.GetNode(index);
            index = ((leaf.code >> k) & 1u) ? node.index1 : node.index0;
        }
        EXPECT_EQ(index, -(i + 1));
    }
}

TEST(HuffmanStringCoderTest, everyByteValueSurvivesBothStringForms)
{
    // All non-zero bytes in 255-character texts: rare bytes go raw, common ones coded.
    std::string rare, common;
    for (int i = 1; i < 256; ++i)
        rare += static_cast<char>(i);
    for (int i = 0; i < 255; ++i)
        common += "etaoin "[i % 7];
    for (const std::string& text : {rare, common})
    {
        RHXu8 buffer[400] = {};
        CPacketStream out(buffer, sizeof buffer);
        GetHuffmanStringCoder().WriteBuffer(out, text.c_str(), 255);
        EXPECT_FALSE(out.GetError());
        CPacketStream in(buffer, out.GetBytePosition(), 0);
        EXPECT_EQ(in.ReadFlag(), text == common);
        in.SetBitPosition(0);
        char back[256];
        RHXi32 length = 0;
        EXPECT_TRUE(GetHuffmanStringCoder().ReadBuffer(in, back, length));
        EXPECT_EQ(length, 255);
        EXPECT_EQ(std::string(back), text);
    }
}
