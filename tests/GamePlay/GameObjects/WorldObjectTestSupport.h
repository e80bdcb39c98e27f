// The console, root sets and path tables for the world object tests, and bit helpers for their
// hand-worked updates.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/WorldServices.h"
#include "Math/Matrix.h"
#include "Network/NetConn.h"
#include "Network/NetObject.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

class WorldObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        InitPathManager();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    void TearDown() override
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        ShutdownPathManager();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static void Ghost(CNetObject& object) { object.SetNetFlags(object.GetNetFlags() | CNetObject::IsGhost); }
    static void Read(CNetObject& object, const std::vector<RHXu8>& bytes)
    {
        CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()), 0);
        object.UnpackUpdate(nullptr, &in);
    }
    // What the object's PackUpdate writes for the mask, in whole bytes.
    static std::vector<RHXu8> Packed(CNetObject& object, RHXu32 mask)
    {
        std::vector<RHXu8> bytes(1024, 0);
        CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
        RHXu32 remaining2 = 0;
        object.PackUpdate(nullptr, mask, 0, &out, remaining2);
        bytes.resize(static_cast<std::size_t>(out.GetBytePosition()));
        return bytes;
    }
    static const char* LastNetError() { return CNetConn::GetLastError(); }
};

// The identity moved to at.
inline CMatrixF Translation(const CPoint3F& at)
{
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, at);
    return m;
}

// value in n bits as they appear in the stream: least significant first.
inline std::string Bits(RHXu32 value, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (value >> i) & 1 ? '1' : '0';
    return s;
}

inline std::string FloatBits(RHXf32 f)
{
    return Bits(std::bit_cast<RHXu32>(f), 32);
}

// Bits as they appear in the stream (first written first), packed least significant first.
inline std::vector<RHXu8> PackBits(const std::string& bits)
{
    std::vector<RHXu8> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            bytes[i / 8] |= static_cast<RHXu8>(1u << (i % 8));
    return bytes;
}

// The bits of an empty game object part: no datablock, the six groups and the cast all clear.
inline const std::string kEmptyGameObjectPart = "00000000";
