// The polyhedron sphere mesh and its three base solids.
#include "GamePlay/Common/PolyhedronSphere.h"

#include <array>

namespace
{
using Triangle = PolyhedronSphere::Triangle;
struct Vertex
{
    RHXf32 x, y, z;
};
struct Face
{
    RHXi32 a, b, c;
};

// The tetrahedron: c = 1 / sqrt 3; faces (A, B, C), (A, D, B), (C, B, D), (D, A, C).
constexpr RHXf32 kC = 0.57735026f;
constexpr Vertex kTetraVertices[] = {{kC, kC, kC}, {-kC, -kC, kC}, {-kC, kC, -kC}, {kC, -kC, -kC}};
constexpr Face kTetraFaces[] = {{0, 1, 2}, {0, 3, 1}, {2, 1, 3}, {3, 0, 2}};

// The octahedron: +x, -x, +y, -y, +z, -z.
constexpr Vertex kOctaVertices[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
enum
{
    PX,
    NX,
    PY,
    NY,
    PZ,
    NZ
};
constexpr Face kOctaFaces[] = {{PX, PZ, PY}, {PY, PZ, NX}, {NX, PZ, NY}, {NY, PZ, PX},
                               {PX, PY, NZ}, {PY, NX, NZ}, {NX, NY, NZ}, {NY, PX, NZ}};

// The icosahedron: the cyclic permutations of (+-a, +-b, 0). The face list and its winding are
// this client's own: the faces in order of their lowest vertex, each wound like the two solids
// above, so that (B - A) x (C - A) points toward the centre.
constexpr RHXf32 kA = 0.85065f;
constexpr RHXf32 kB = 0.52573f;
constexpr Vertex kIcosaVertices[] = {{kA, kB, 0},  {kA, -kB, 0},  {-kA, kB, 0},  {-kA, -kB, 0},
                                     {0, kA, kB},  {0, kA, -kB},  {0, -kA, kB},  {0, -kA, -kB},
                                     {kB, 0, kA},  {-kB, 0, kA},  {kB, 0, -kA},  {-kB, 0, -kA}};
constexpr Face kIcosaFaces[] = {{0, 1, 8},  {0, 10, 1}, {0, 4, 5},  {0, 8, 4},  {0, 5, 10}, {1, 7, 6},  {1, 6, 8},
                                {1, 10, 7}, {2, 9, 3},  {2, 3, 11}, {2, 5, 4},  {2, 4, 9},  {2, 11, 5}, {3, 6, 7},
                                {3, 9, 6},  {3, 7, 11}, {4, 8, 9},  {5, 11, 10}, {6, 9, 8},  {7, 10, 11}};

template <std::size_t N, std::size_t V> std::array<Triangle, N> Build(const Face (&faces)[N], const Vertex (&vertices)[V])
{
    std::array<Triangle, N> triangles{};
    for (std::size_t i = 0; i < N; ++i)
    {
        const Vertex corners[3] = {vertices[faces[i].a], vertices[faces[i].b], vertices[faces[i].c]};
        for (int k = 0; k < 3; ++k)
        {
            triangles[i].v[3 * k] = corners[k].x;
            triangles[i].v[3 * k + 1] = corners[k].y;
            triangles[i].v[3 * k + 2] = corners[k].z;
        }
    }
    return triangles;
}

// Each base table is built on first use and shared afterwards.
PolyhedronSphere::Level BaseLevel(RHXi32 faceCount)
{
    static std::array<Triangle, 4> tetra = Build(kTetraFaces, kTetraVertices);
    static std::array<Triangle, 8> octa = Build(kOctaFaces, kOctaVertices);
    static std::array<Triangle, 20> icosa = Build(kIcosaFaces, kIcosaVertices);
    switch (faceCount)
    {
    case 4:
        return {4, tetra.data()};
    case 8:
        return {8, octa.data()};
    case 20:
        return {20, icosa.data()};
    default:
        return {};
    }
}

// The instance the program keeps from start-up to exit.
PolyhedronSphere gStartupSphere(8);
} // namespace

PolyhedronSphere::PolyhedronSphere(RHXi32 baseFaceCount)
{
    if (!BaseLevel(baseFaceCount).triangles)
        return;
    m_levels.resize(1);
    m_levels[0] = BaseLevel(baseFaceCount);
    ComputeNormals(0);
}

PolyhedronSphere::~PolyhedronSphere()
{
    for (std::size_t i = 1; i < m_levels.size(); ++i)
        delete[] m_levels[i].triangles;
}

const PolyhedronSphere::Level* PolyhedronSphere::GetLevel(RHXi32 level) const
{
    return level >= 0 && level < GetLevelCount() ? &m_levels[static_cast<std::size_t>(level)] : nullptr;
}

void PolyhedronSphere::ComputeNormals(RHXi32 level)
{
    if (level < 0 || level >= GetLevelCount())
        return;
    const Level& l = m_levels[static_cast<std::size_t>(level)];
    for (RHXi32 i = 0; i < l.triangleCount; ++i)
    {
        RHXf32* t = l.triangles[i].v;
        const RHXf32 u[3] = {t[3] - t[0], t[4] - t[1], t[5] - t[2]};
        const RHXf32 w[3] = {t[6] - t[0], t[7] - t[1], t[8] - t[2]};
        t[9] = u[1] * w[2] - u[2] * w[1];
        t[10] = u[2] * w[0] - u[0] * w[2];
        t[11] = u[0] * w[1] - u[1] * w[0];
    }
}
