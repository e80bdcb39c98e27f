// The math value types as console types 15 to 23: their text forms and setters.
#include "Script/Console/MathConsoleTypes.h"

#include <cstdio>

#include "Common/StringUtil.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Quaternion.h"
#include "Math/Rect.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"

namespace
{
// Getters format into this much of the return buffer.
constexpr RHXu32 kMathTextSize = 256;
// Degrees to radians and back, with the float constants the engine uses.
constexpr RHXf32 kDegreesToRadians = 3.1415927f * 0.0055555557f;
constexpr RHXf64 kRadiansToDegrees = 180.0 * 0.31830987732601135;

char* TextBuffer()
{
    return Con::returnBuffer(kMathTextSize);
}

RHXf32 ToFloat(const char* text)
{
    return static_cast<RHXf32>(Con::readNumber(text));
}

// ---- 15 CPoint2I ----
const char* GetPoint2I(void* data, const CEnumTable*, RHXu32)
{
    const auto* p = static_cast<CPoint2I*>(data);
    char* text = TextBuffer();
    FormatString(text, kMathTextSize, "%d %d", p->x, p->y);
    return text;
}
void SetPoint2I(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* p = static_cast<CPoint2I*>(data);
    if (argc == 1)
        std::sscanf(argv[0], "%d %d", &p->x, &p->y);
    else if (argc == 2)
        p->Set(Con::readInt(argv[0]), Con::readInt(argv[1]));
    else
        Con::printf("CPoint2I must be set as { x, y } or \"x y\"");
}

// ---- 16 CPoint2F ----
const char* GetPoint2F(void* data, const CEnumTable*, RHXu32)
{
    const auto* p = static_cast<CPoint2F*>(data);
    char* text = TextBuffer();
    FormatString(text, kMathTextSize, "%f %f", p->x, p->y);
    return text;
}
void SetPoint2F(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* p = static_cast<CPoint2F*>(data);
    if (argc == 1)
        std::sscanf(argv[0], "%f %f", &p->x, &p->y);
    else if (argc == 2)
        p->Set(ToFloat(argv[0]), ToFloat(argv[1]));
    else
        Con::printf("CPoint2F must be set as { x, y } or \"x y\"");
}

// ---- 17 CPoint3F ----
const char* GetPoint3F(void* data, const CEnumTable*, RHXu32)
{
    const auto* p = static_cast<CPoint3F*>(data);
    char* text = TextBuffer();
    FormatString(text, kMathTextSize, "%g %g %g", p->x, p->y, p->z);
    return text;
}
void SetPoint3F(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* p = static_cast<CPoint3F*>(data);
    if (argc == 1)
        std::sscanf(argv[0], "%f %f %f", &p->x, &p->y, &p->z);
    else if (argc == 3)
        p->Set(ToFloat(argv[0]), ToFloat(argv[1]), ToFloat(argv[2]));
    else
        Con::printf("CPoint3F must be set as { x, y, z } or \"x y z\"");
}

// ---- 18 CPoint4F ----
const char* GetPoint4F(void* data, const CEnumTable*, RHXu32)
{
    const auto* p = static_cast<CPoint4F*>(data);
    char* text = TextBuffer();
    FormatString(text, kMathTextSize, "%g %g %g %g", p->x, p->y, p->z, p->w);
    return text;
}
void SetPoint4F(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* p = static_cast<CPoint4F*>(data);
    if (argc == 1)
        std::sscanf(argv[0], "%f %f %f %f", &p->x, &p->y, &p->z, &p->w);
    else if (argc == 4)
        p->Set(ToFloat(argv[0]), ToFloat(argv[1]), ToFloat(argv[2]), ToFloat(argv[3]));
    else
        Con::printf("CPoint3F must be set as { x, y, z, w } or \"x y z w\"");
}

// ---- 19 CRectI ----
const char* GetRectI(void* data, const CEnumTable*, RHXu32)
{
    const auto* r = static_cast<CRectI*>(data);
    char* text = TextBuffer();
    FormatString(text, kMathTextSize, "%d %d %d %d", r->point.x, r->point.y, r->extent.x, r->extent.y);
    return text;
}
void SetRectI(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* r = static_cast<CRectI*>(data);
    if (argc == 1)
        std::sscanf(argv[0], "%d %d %d %d", &r->point.x, &r->point.y, &r->extent.x, &r->extent.y);
    else if (argc == 4)
        r->Set(Con::readInt(argv[0]), Con::readInt(argv[1]), Con::readInt(argv[2]), Con::readInt(argv[3]));
    else
        Con::printf("CRectI must be set as { x, y, w, h } or \"x y w h\"");
}

// ---- 20 CRectF ----
const char* GetRectF(void* data, const CEnumTable*, RHXu32)
{
    const auto* r = static_cast<CRectF*>(data);
    char* text = TextBuffer();
    FormatString(text, kMathTextSize, "%f %f %f %f", r->point.x, r->point.y, r->extent.x, r->extent.y);
    return text;
}
void SetRectF(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* r = static_cast<CRectF*>(data);
    if (argc == 1)
        std::sscanf(argv[0], "%f %f %f %f", &r->point.x, &r->point.y, &r->extent.x, &r->extent.y);
    else if (argc == 4)
    {
        r->point.Set(ToFloat(argv[0]), ToFloat(argv[1]));
        r->extent.Set(ToFloat(argv[2]), ToFloat(argv[3]));
    }
    else
        Con::printf("CRectF must be set as { x, y, w, h } or \"x y w h\"");
}

// ---- 21 MatrixPosition: column 3 (elements 3, 7, 11) and element 15 ----
constexpr int kPositionElements[4] = {3, 7, 11, 15};

const char* GetMatrixPosition(void* data, const CEnumTable*, RHXu32)
{
    const auto* m = static_cast<CMatrixF*>(data);
    char* text = TextBuffer();
    if (m->m[15] == 1.0f)
        FormatString(text, kMathTextSize, "%g %g %g", m->m[3], m->m[7], m->m[11]);
    else
        FormatString(text, kMathTextSize, "%g %g %g %g", m->m[3], m->m[7], m->m[11], m->m[15]);
    return text;
}
void SetMatrixPosition(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* m = static_cast<CMatrixF*>(data);
    if (argc == 1)
    {
        m->m[3] = m->m[7] = m->m[11] = 0.0f;
        m->m[15] = 1.0f;
        std::sscanf(argv[0], "%g %g %g %g", &m->m[3], &m->m[7], &m->m[11], &m->m[15]);
    }
    else if (argc >= 2 && argc <= 4)
    {
        for (RHXi32 i = 0; i < argc; ++i)
            m->m[kPositionElements[i]] = ToFloat(argv[i]);
    }
    else
        Con::printf("Matrix position must be set as { x, y, z, w } or \"x y z w\"");
}

// ---- 22 MatrixRotation: axis and angle in degrees over the upper 3x3 ----
const char* GetMatrixRotation(void* data, const CEnumTable*, RHXu32)
{
    const auto* m = static_cast<CMatrixF*>(data);
    CAxisAngleF rotation;
    rotation.SetFromMatrix(*m);
    CPoint3F axis;
    axis.Set(rotation.x, rotation.y, rotation.z);
    axis.NormalizeUnit();
    char* text = TextBuffer();
    FormatString(text, kMathTextSize, "%g %g %g %g", axis.x, axis.y, axis.z,
                 static_cast<RHXf64>(rotation.angle) * kRadiansToDegrees);
    return text;
}
void SetMatrixRotation(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* m = static_cast<CMatrixF*>(data);
    CAxisAngleF rotation{0.0f, 0.0f, 0.0f, 0.0f};
    if (argc == 1)
        std::sscanf(argv[0], "%g %g %g %g", &rotation.x, &rotation.y, &rotation.z, &rotation.angle);
    else if (argc == 4)
    {
        rotation.x = ToFloat(argv[0]);
        rotation.y = ToFloat(argv[1]);
        rotation.z = ToFloat(argv[2]);
        rotation.angle = ToFloat(argv[3]);
    }
    else
        Con::printf("Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\"");
    rotation.angle *= kDegreesToRadians;
    CMatrixF turned;
    rotation.ToMatrix(&turned);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m->m[row * 4 + column] = turned.m[row * 4 + column];
}

// ---- 23 CBox3F ----
const char* GetBox3F(void* data, const CEnumTable*, RHXu32)
{
    const auto* b = static_cast<CBox3F*>(data);
    char* text = TextBuffer();
    FormatString(text, kMathTextSize, "%g %g %g %g %g %g", b->min.x, b->min.y, b->min.z, b->max.x, b->max.y,
                 b->max.z);
    return text;
}
void SetBox3F(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    auto* b = static_cast<CBox3F*>(data);
    if (argc == 1)
        std::sscanf(argv[0], "%f %f %f %f %f %f", &b->min.x, &b->min.y, &b->min.z, &b->max.x, &b->max.y, &b->max.z);
    else
        Con::printf("CBox3F must be set as \"xMin yMin zMin xMax yMax zMax\"");
}
} // namespace

namespace Con
{
void registerMathTypes()
{
    // Element sizes are those of one value of each type in the engine's own records.
    registerType("CPoint2I", TypePoint2I, 8, GetPoint2I, SetPoint2I);
    registerType("CPoint2F", TypePoint2F, 8, GetPoint2F, SetPoint2F);
    registerType("CPoint3F", TypePoint3F, 12, GetPoint3F, SetPoint3F);
    registerType("CPoint4F", TypePoint4F, 16, GetPoint4F, SetPoint4F);
    registerType("CRectI", TypeRectI, 16, GetRectI, SetRectI);
    registerType("CRectF", TypeRectF, 16, GetRectF, SetRectF);
    registerType("MatrixPosition", TypeMatrixPosition, 4, GetMatrixPosition, SetMatrixPosition);
    registerType("MatrixRotation", TypeMatrixRotation, 64, GetMatrixRotation, SetMatrixRotation);
    registerType("CBox3F", TypeBox3F, 24, GetBox3F, SetBox3F);
}
} // namespace Con
