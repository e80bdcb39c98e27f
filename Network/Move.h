// CMove: one move of the control object, with its quantising, its wire form and its demo form.
#pragma once

#include "Common/Types.h"

class CPacketStream;

// A plain record copied by value. The quantised values are what travels; Quantize replaces the
// floats by exactly what the server rebuilds from them, so the client applies what the server
// will see. The trailing values are kept at zero by the client; their layout is fixed.
struct CMove
{
    // The demo file stores a move in this many bytes.
    static constexpr RHXi32 kDemoSize = 112;
    // Bits of a client move on the wire with every angle zero; each non-zero angle adds 16.
    static constexpr RHXi32 kBaseWireBits = 297;

    RHXu32 axisX = 16, axisY = 16, axisZ = 16; // quantised translation inputs 0..32, 16 is none
    RHXu32 yaw = 0, pitch = 0, roll = 0;       // quantised angles (16 bits each)
    RHXf32 x = 0, y = 0, z = 0;                // translation inputs -1..1
    RHXf32 yawF = 0, pitchF = 0, rollF = 0;    // angle inputs in radians
    RHXu32 id = 0;
    RHXu32 sendCount = 0;
    RHXu8 action = 0;
    RHXu8 trigger[4] = {0, 0, 0, 0};
    RHXu32 value7 = 0;
    RHXu8 valuesAbsent = 0; // when clear, the six values and the 4-bit value travel
    RHXu32 values[6] = {0, 0, 0, 0, 0, 0};
    RHXu32 value4 = 0;
    RHXu32 value32 = 0;
    RHXu8 byteValue = 0;
    RHXu8 flag = 0;
    RHXu32 lastValue = 0;

    // The quantised values from the floats, then the floats from the quantised values.
    void Quantize();
    // The floats from the quantised values.
    void Dequantize();
    void Pack(CPacketStream& stream) const;
    // Absent angles are 0; the floats are rebuilt. The caller checks the stream's error flag.
    void Unpack(CPacketStream& stream);
    // The 112-byte demo form (little-endian; the filler bytes are 0).
    void WriteDemo(RHXu8 (&out)[kDemoSize]) const;
    void ReadDemo(const RHXu8 (&in)[kDemoSize]);
};
