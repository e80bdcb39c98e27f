// Stream transfers of the math value types: golden bytes field by field, and short data refused.
#include <gtest/gtest.h>

#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StreamMath.h"

namespace
{
using Bytes = std::vector<unsigned char>;
}

TEST(StreamMathTest, valueTypesAreWrittenFieldByFieldInMemoryOrder)
{
    Bytes buffer(200, 0);
    CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), true, true);
    CPoint2I point{1, -1};
    CRectI rect;
    rect.Set(2, 3, 640, 480);
    CPoint3F p3{1.0f, -2.0f, 0.5f};
    CPlaneF plane{0.0f, 0.0f, 1.0f, -2.0f};
    CColorI colorI{1, 2, 3, 4};
    CColorF colorF{1.0f, 0.0f, 0.5f, 0.2f};
    ASSERT_TRUE(out.WritePoint2I(point));
    ASSERT_TRUE(out.WriteRectI(rect));
    ASSERT_TRUE(out.WritePoint3F(p3));
    ASSERT_TRUE(out.WritePlaneF(plane));
    ASSERT_TRUE(out.WriteColor(colorI));
    ASSERT_TRUE(out.WriteColor(colorF));
    const Bytes expected = {
        1,   0, 0,    0,    0xFF, 0xFF, 0xFF, 0xFF,                                        // point
        2,   0, 0,    0,    3,    0,    0,    0,    0x80, 2, 0,    0,    0xE0, 1, 0, 0,    // rect x, y, w, h
        0,   0, 0x80, 0x3F, 0,    0,    0,    0xC0, 0,    0, 0,    0x3F,                   // 1, -2, 0.5
        0,   0, 0,    0,    0,    0,    0,    0,    0,    0, 0x80, 0x3F, 0,    0, 0, 0xC0, // plane 0, 0, 1, -2
        1,   2, 3,    4,                                                                   // CColorI
        255, 0, 128,  51, // CColorF: x 255 + 0.5, truncated
    };
    ASSERT_EQ(out.GetPosition(), expected.size());
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(expected.size())), expected);

    ASSERT_TRUE(out.SetPosition(0));
    CPoint2I point2;
    CRectI rect2;
    CPoint3F p32;
    CPlaneF plane2;
    CColorI colorI2;
    CColorF colorF2;
    ASSERT_TRUE(out.ReadPoint2I(point2) && out.ReadRectI(rect2) && out.ReadPoint3F(p32) && out.ReadPlaneF(plane2) &&
                out.ReadColor(colorI2) && out.ReadColor(colorF2));
    EXPECT_EQ(point2.y, -1);
    EXPECT_EQ(rect2.extent.x, 640);
    EXPECT_EQ(rect2.extent.y, 480);
    EXPECT_EQ(p32.y, -2.0f);
    EXPECT_EQ(plane2.d, -2.0f);
    EXPECT_EQ(colorI2.a, 4);
    EXPECT_FLOAT_EQ(colorF2.r, 1.0f);
    EXPECT_FLOAT_EQ(colorF2.b, 128 * 0.003921569f);
    EXPECT_FLOAT_EQ(colorF2.a, 51 * 0.003921569f);
}

TEST(StreamMathTest, matricesTravelAsSixteenFloatsAndShortDataFails)
{
    Bytes buffer(64, 0);
    CMemoryStream out(64, buffer.data(), true, true);
    CMatrixF matrix;
    for (int i = 0; i < 16; ++i)
        matrix.m[i] = static_cast<RHXf32>(i);
    ASSERT_TRUE(out.WriteMatrixF(matrix));
    EXPECT_EQ(buffer[3 * 4 + 3], 0x40) << "element 3 (3.0f = 0x40400000) is the fourth float";
    EXPECT_EQ(buffer[3 * 4 + 2], 0x40);
    ASSERT_TRUE(out.SetPosition(0));
    CMatrixF back;
    ASSERT_TRUE(out.ReadMatrixF(back));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back.m[i], matrix.m[i]);
    EXPECT_FALSE(out.WriteMatrixF(matrix)) << "no room left";

    // Data that ends inside a value is refused, whatever part of it arrived.
    struct Case
    {
        const char* what;
        RHXu32 size;
        bool (*read)(CStream&);
    };
    const Case cases[] = {
        {"matrix of 63 bytes", 63,
         [](CStream& s)
         {
             CMatrixF m;
             return s.ReadMatrixF(m);
         }},
        {"plane of 15 bytes", 15,
         [](CStream& s)
         {
             CPlaneF p;
             return s.ReadPlaneF(p);
         }},
        {"rectangle of 12 bytes", 12,
         [](CStream& s)
         {
             CRectI r;
             return s.ReadRectI(r);
         }},
        {"colour of 3 bytes", 3,
         [](CStream& s)
         {
             CColorI c;
             return s.ReadColor(c);
         }},
        {"float colour of 1 byte", 1,
         [](CStream& s)
         {
             CColorF c;
             return s.ReadColor(c);
         }},
    };
    for (const Case& c : cases)
    {
        CMemoryStream in(c.size, buffer.data(), true, false);
        EXPECT_FALSE(c.read(in)) << c.what;
        EXPECT_EQ(in.GetStatus(), CStream::StreamEOS) << c.what;
    }
}
