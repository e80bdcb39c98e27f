// A move's quantising, wire form and demo form.
#include "Network/Move.h"

#include <cstring>
#include <initializer_list>

#include "Network/PacketStream.h"

namespace
{
RHXu32 QuantizeAxis(RHXf32 input)
{
    if (!(input >= -1.0f)) // NaN counts as below the range
        return 0;
    if (input > 1.0f)
        return 32;
    return static_cast<RHXu32>((input + 1.0f) * 16.0f);
}

RHXu32 QuantizeAngle(RHXf32 angle)
{
    const double scaled = static_cast<double>(angle) * 10430.378;
    // Far out of range (or NaN) angles would make the conversion undefined: they count as 0.
    if (!(scaled > -2147483648.0 && scaled < 2147483647.0))
        return 0;
    return static_cast<RHXu32>(static_cast<RHXi32>(scaled)) & 0xFFFFu;
}

RHXf32 AxisFloat(RHXu32 value)
{
    return (static_cast<RHXf32>(value) - 16.0f) * 0.0625f;
}

RHXf32 AngleFloat(RHXu32 value)
{
    return static_cast<RHXf32>(static_cast<RHXi16>(static_cast<RHXu16>(value))) * 9.58738e-5f;
}

void Put32(RHXu8* at, RHXu32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<RHXu8>(value >> (8 * i));
}

RHXu32 Get32(const RHXu8* at)
{
    return static_cast<RHXu32>(at[0]) | static_cast<RHXu32>(at[1]) << 8 | static_cast<RHXu32>(at[2]) << 16 |
           static_cast<RHXu32>(at[3]) << 24;
}

void PutF(RHXu8* at, RHXf32 value)
{
    RHXu32 bits;
    std::memcpy(&bits, &value, 4);
    Put32(at, bits);
}

RHXf32 GetF(const RHXu8* at)
{
    const RHXu32 bits = Get32(at);
    RHXf32 value;
    std::memcpy(&value, &bits, 4);
    return value;
}
} // namespace

void CMove::Quantize()
{
    axisX = QuantizeAxis(x);
    axisY = QuantizeAxis(y);
    axisZ = QuantizeAxis(z);
    yaw = QuantizeAngle(yawF);
    pitch = QuantizeAngle(pitchF);
    roll = QuantizeAngle(rollF);
    Dequantize();
}

void CMove::Dequantize()
{
    x = AxisFloat(axisX);
    y = AxisFloat(axisY);
    z = AxisFloat(axisZ);
    yawF = AngleFloat(yaw);
    pitchF = AngleFloat(pitch);
    rollF = AngleFloat(roll);
}

void CMove::Pack(CPacketStream& stream) const
{
    for (RHXu32 angle : {yaw, pitch, roll})
        if (stream.WriteFlag(angle != 0))
            stream.WriteInt(angle, 16);
    for (RHXu32 axis : {axisX, axisY, axisZ})
        stream.WriteInt(axis, 6);
    stream.WriteFlag(action != 0);
    for (RHXu8 t : trigger)
        stream.WriteFlag(t != 0);
    if (stream.WriteFlag(value7 != 0))
        stream.WriteInt(value7, 7);
    if (!stream.WriteFlag(valuesAbsent != 0))
    {
        for (RHXu32 value : values)
            stream.WriteInt(value, 32);
        stream.WriteInt(value4 > 15 ? 15 : value4, 4);
    }
    stream.WriteInt(value32, 32);
    stream.WriteInt(byteValue, 8);
    stream.WriteFlag(flag != 0);
    stream.WriteInt(lastValue, 32);
}

void CMove::Unpack(CPacketStream& stream)
{
    yaw = stream.ReadFlag() ? stream.ReadInt(16) : 0;
    pitch = stream.ReadFlag() ? stream.ReadInt(16) : 0;
    roll = stream.ReadFlag() ? stream.ReadInt(16) : 0;
    axisX = stream.ReadInt(6);
    axisY = stream.ReadInt(6);
    axisZ = stream.ReadInt(6);
    action = stream.ReadFlag() ? 1 : 0;
    for (RHXu8& t : trigger)
        t = stream.ReadFlag() ? 1 : 0;
    value7 = stream.ReadFlag() ? stream.ReadInt(7) : 0;
    valuesAbsent = stream.ReadFlag() ? 1 : 0;
    if (!valuesAbsent)
    {
        for (RHXu32& value : values)
            value = stream.ReadInt(32);
        value4 = stream.ReadInt(4);
    }
    else
    {
        for (RHXu32& value : values)
            value = 0;
        value4 = 0;
    }
    value32 = stream.ReadInt(32);
    byteValue = static_cast<RHXu8>(stream.ReadInt(8));
    flag = stream.ReadFlag() ? 1 : 0;
    lastValue = stream.ReadInt(32);
    Dequantize();
}

void CMove::WriteDemo(RHXu8 (&out)[kDemoSize]) const
{
    std::memset(out, 0, kDemoSize);
    Put32(out + 0, axisX);
    Put32(out + 4, axisY);
    Put32(out + 8, axisZ);
    Put32(out + 12, yaw);
    Put32(out + 16, pitch);
    Put32(out + 20, roll);
    PutF(out + 24, x);
    PutF(out + 28, y);
    PutF(out + 32, z);
    PutF(out + 36, yawF);
    PutF(out + 40, pitchF);
    PutF(out + 44, rollF);
    Put32(out + 48, id);
    Put32(out + 52, sendCount);
    out[56] = action;
    for (int i = 0; i < 4; ++i)
        out[57 + i] = trigger[i];
    Put32(out + 64, value7);
    out[68] = valuesAbsent;
    for (int i = 0; i < 6; ++i)
        Put32(out + 72 + 4 * i, values[i]);
    Put32(out + 96, value4);
    Put32(out + 100, value32);
    out[104] = byteValue;
    out[105] = flag;
    Put32(out + 108, lastValue);
}

void CMove::ReadDemo(const RHXu8 (&in)[kDemoSize])
{
    axisX = Get32(in + 0);
    axisY = Get32(in + 4);
    axisZ = Get32(in + 8);
    yaw = Get32(in + 12);
    pitch = Get32(in + 16);
    roll = Get32(in + 20);
    x = GetF(in + 24);
    y = GetF(in + 28);
    z = GetF(in + 32);
    yawF = GetF(in + 36);
    pitchF = GetF(in + 40);
    rollF = GetF(in + 44);
    id = Get32(in + 48);
    sendCount = Get32(in + 52);
    action = in[56];
    for (int i = 0; i < 4; ++i)
        trigger[i] = in[57 + i];
    value7 = Get32(in + 64);
    valuesAbsent = in[68];
    for (int i = 0; i < 6; ++i)
        values[i] = Get32(in + 72 + 4 * i);
    value4 = Get32(in + 96);
    value32 = Get32(in + 100);
    byteValue = in[104];
    flag = in[105];
    lastValue = Get32(in + 108);
}
