// A tiny shape written byte by byte from the ".dts" layout, its description, and stream helpers.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/Types.h"

using Bytes = std::vector<unsigned char>;

// Floats by their bit patterns, little-endian.
#define F32_0 0x00, 0x00, 0x00, 0x00
#define F32_1 0x00, 0x00, 0x80, 0x3F
#define F32_2 0x00, 0x00, 0x00, 0x40
#define F32_16 0x00, 0x00, 0x80, 0x41
#define F32_SQRT2 0xF3, 0x04, 0xB5, 0x3F // 1.41421354f
#define U32(v) (v) & 0xFF, ((v) >> 8) & 0xFF, ((v) >> 16) & 0xFF, ((v) >> 24) & 0xFF

// Two nodes ("Root" and its child "Tip" one unit up), one textured translucent material "tex", one
// mesh of one triangle (0,0,0) (2,0,0) (0,2,0) on Root, one detail "High" (16 pixels), one cyclic
// sequence "Wave" of one second with one key at the default pose. Bounds (0,0,0)-(2,2,0), centre
// (1,1,0), radius sqrt(2).
inline Bytes GoldenShapeBytes()
{
    return {
        'Z', 'D', 'T', 'S', 0x18, 0x00,                            // magic, version 24
        F32_0, F32_0, F32_0, F32_2, F32_2, F32_0,                  // bounds              @6
        F32_1, F32_1, F32_0, F32_SQRT2, F32_0,                     // centre, radius, shadow @30
        U32(4),                                                    // names               @50
        4, 'R', 'o', 'o', 't', 3, 'T', 'i', 'p', 4, 'H', 'i', 'g', 'h', 4, 'W', 'a', 'v', 'e',
        U32(2),                                                    // nodes               @73
        U32(0), U32(0xFFFFFFFFu), F32_0, F32_0, F32_0, F32_0, F32_0, F32_0, F32_1,
        U32(1), U32(0), F32_0, F32_0, F32_1, F32_0, F32_0, F32_0, F32_1, // node 1 @113, parent @117
        U32(1), 3, 't', 'e', 'x', U32(1),                          // materials           @149
        U32(1), U32(0), U32(3),                                    // meshes @161: node @165, vertices @169
        F32_0, F32_0, F32_0, F32_0, F32_0, F32_1, F32_0, F32_0,    // vertex 0            @173
        F32_2, F32_0, F32_0, F32_0, F32_0, F32_1, F32_1, F32_0,    // vertex 1
        F32_0, F32_2, F32_0, F32_0, F32_0, F32_1, F32_0, F32_1,    // vertex 2
        U32(1), U32(0), U32(3), 0, 0, 1, 0, 2, 0,                  // primitive @269: material @273, indexes @281
        U32(1), U32(2), F32_16, U32(1), U32(1), U32(0),            // details @287: mesh @307
        U32(1), U32(3), U32(0x10), F32_1, U32(1),                  // sequences @311: duration @323, keys @327
        F32_0, F32_0, F32_0, F32_1, F32_0, F32_0, F32_0,           // key 0, node 0       @331
        F32_0, F32_0, F32_0, F32_1, F32_0, F32_0, F32_1,           // key 0, node 1       @359
        U32(0),                                                    // parts               @387
        U32(0),                                                    // hulls               @391
    };
}

// Offsets of fields in the golden bytes, for tests that damage them.
namespace Golden
{
constexpr std::size_t kSize = 395;
constexpr std::size_t kVersion = 4;
constexpr std::size_t kBoundsMinX = 6;
constexpr std::size_t kNameCount = 50;
constexpr std::size_t kNodeCount = 73;
constexpr std::size_t kNode0Rotation = 77 + 20;
constexpr std::size_t kNode1Parent = 117;
constexpr std::size_t kMaterialCount = 149;
constexpr std::size_t kMeshNode = 165;
constexpr std::size_t kVertexCount = 169;
constexpr std::size_t kPrimitiveMaterial = 273;
constexpr std::size_t kIndexCount = 277;
constexpr std::size_t kThirdIndex = 285;
constexpr std::size_t kDetailName = 291;
constexpr std::size_t kDetailSize = 295;
constexpr std::size_t kDetailMesh = 307;
constexpr std::size_t kSequenceName = 315;
constexpr std::size_t kDuration = 323;
constexpr std::size_t kKeyCount = 327;
constexpr std::size_t kKey0Node1TranslationZ = 359 + 16 + 8;
} // namespace Golden

// The description that zevshape compiles into exactly the golden bytes.
inline const char* GoldenShapeDescription()
{
    return "# the golden shape\n"
           "node Root - 0 0 0\n"
           "node Tip Root 0 0 1\n"
           "material tex tex translucent\n"
           "mesh Tri Root\n"
           "  vertex 0 0 0  0 0 1  0 0\n"
           "  vertex 2 0 0  0 0 1  1 0\n"
           "  vertex 0 2 0  0 0 1  0 1\n"
           "  triangles tex 0 1 2\n"
           "end\n"
           "detail High 16 Tri\n"
           "sequence Wave 1 cyclic\n"
           "  key\n"
           "end\n";
}

// Overwrites a little-endian u32 at an offset.
inline void Patch32(Bytes& bytes, std::size_t offset, RHXu32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// A read stream over the bytes (which must outlive it).
inline CMemoryStream ReadStream(Bytes& bytes)
{
    return CMemoryStream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
}

// Writes through a memory stream and returns exactly the bytes written.
template <typename WriteFunction> Bytes WrittenBytes(WriteFunction write, std::size_t capacity = 1 << 20)
{
    Bytes buffer(capacity + 1); // one byte to spare: writing up to the very end reports the end
    CMemoryStream stream(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
    if (!write(stream))
        return {};
    buffer.resize(stream.GetPosition());
    return buffer;
}
