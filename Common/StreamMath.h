// Stream transfers of the math value types: points, rectangles, planes, matrices and colours.
#pragma once

// The math library sits beside the core helpers; these helpers are inline so the stream code
// itself needs nothing of it, and only callers that use the math types link the math library.
#include "Common/Stream.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"
#include "Math/Rect.h"

// A colour channel byte read into a CColorF is scaled by this.
constexpr RHXf32 kColorByteToFloat = 0.003921569f;

inline bool CStream::ReadPoint2I(CPoint2I& point)
{
    return ReadInt32(point.x) && ReadInt32(point.y);
}

inline bool CStream::WritePoint2I(const CPoint2I& point)
{
    return WriteInt32(point.x) && WriteInt32(point.y);
}

inline bool CStream::ReadPoint3F(CPoint3F& point)
{
    return ReadFloat(point.x) && ReadFloat(point.y) && ReadFloat(point.z);
}

inline bool CStream::WritePoint3F(const CPoint3F& point)
{
    return WriteFloat(point.x) && WriteFloat(point.y) && WriteFloat(point.z);
}

inline bool CStream::ReadRectI(CRectI& rect)
{
    return ReadPoint2I(rect.point) && ReadPoint2I(rect.extent);
}

inline bool CStream::WriteRectI(const CRectI& rect)
{
    return WritePoint2I(rect.point) && WritePoint2I(rect.extent);
}

inline bool CStream::ReadPlaneF(CPlaneF& plane)
{
    return ReadFloat(plane.x) && ReadFloat(plane.y) && ReadFloat(plane.z) && ReadFloat(plane.d);
}

inline bool CStream::WritePlaneF(const CPlaneF& plane)
{
    return WriteFloat(plane.x) && WriteFloat(plane.y) && WriteFloat(plane.z) && WriteFloat(plane.d);
}

inline bool CStream::ReadMatrixF(CMatrixF& matrix)
{
    for (RHXf32& element : matrix.m)
        if (!ReadFloat(element))
            return false;
    return true;
}

inline bool CStream::WriteMatrixF(const CMatrixF& matrix)
{
    for (RHXf32 element : matrix.m)
        if (!WriteFloat(element))
            return false;
    return true;
}

inline bool CStream::ReadColor(CColorI& color)
{
    return ReadUInt8(color.r) && ReadUInt8(color.g) && ReadUInt8(color.b) && ReadUInt8(color.a);
}

inline bool CStream::WriteColor(const CColorI& color)
{
    return WriteUInt8(color.r) && WriteUInt8(color.g) && WriteUInt8(color.b) && WriteUInt8(color.a);
}

inline bool CStream::ReadColor(CColorF& color)
{
    CColorI bytes;
    if (!ReadColor(bytes))
        return false;
    color.Set(bytes.r * kColorByteToFloat, bytes.g * kColorByteToFloat, bytes.b * kColorByteToFloat,
              bytes.a * kColorByteToFloat);
    return true;
}

inline bool CStream::WriteColor(const CColorF& color)
{
    return WriteColor(color.toColorI());
}
