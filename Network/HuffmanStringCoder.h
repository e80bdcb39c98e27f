// The fixed Huffman code of strings in packets: the frequency table, the tree and code build, and
// the coded and raw string forms on a bit stream.
#pragma once

#include "Common/Types.h"

class CPacketStream;

// The table and its tie rules are part of the wire format: the map server decodes with a tree
// built the same way. One global instance (GetHuffmanStringCoder); its tables are built on first
// use and never change, so after that it only reads.
class CHuffmanStringCoder
{
  public:
    static constexpr RHXi32 kLeafCount = 256;
    // Code lengths of the table run from 4 to 15 bits.
    static constexpr RHXi32 kMaxCodeLength = 32;

    // A node of the tree: a child index for bit 0 and for bit 1; -(i + 1) names leaf i.
    struct Node
    {
        RHXu32 population;
        RHXi16 index0;
        RHXi16 index1;
    };
    struct Leaf
    {
        RHXu32 population;
        RHXu8 numBits;
        RHXu8 symbol;
        RHXu32 code; // the code's bits, least significant (first sent) first
    };

    // The frequency of each character code in the table of the wire format (population - 1).
    static RHXu32 GetFrequency(RHXu8 symbol);

    // Builds the tables when they are not built yet.
    void BuildTables();
    bool TablesBuilt() const { return m_tablesBuilt; }
    const Leaf& GetLeaf(RHXu8 symbol);
    // Nodes 0 to 255; node 0 is the root.
    const Node& GetNode(RHXi32 index);

    // n = min(length, maxLength) characters: flag 1, n in 8 bits and the codes when they take
    // fewer than 8n bits, else flag 0, n in 8 bits and the raw bytes. A null text is flag 0 and 0.
    void WriteBuffer(CPacketStream& stream, const char* text, RHXi32 maxLength);
    // Reads one such string into out (256 bytes), terminates it and gives its character count;
    // true when all of it was within the read limit. Otherwise the error flag of the stream is
    // set, out is empty and the length 0.
    bool ReadBuffer(CPacketStream& stream, char* out, RHXi32& length);

  private:
    void AssignCodes(RHXi32 entry, RHXu32 code, RHXi32 depth);

    bool m_tablesBuilt = false;
    // Node 0 is the root; the merges append nodes 1 to 255, the last of which is copied to 0.
    Node m_nodes[kLeafCount] = {};
    Leaf m_leaves[kLeafCount] = {};
};

// The one coder, tables built.
CHuffmanStringCoder& GetHuffmanStringCoder();
