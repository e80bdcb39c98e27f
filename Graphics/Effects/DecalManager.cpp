// The decal manager: the pool, the three adds, the ageing and fading of each traversal, and the
// drawing of every decal in one pass.
#include "Graphics/Effects/DecalManager.h"

#include <cmath>
#include <cstdint>

#include "Common/StringUtil.h"
#include "Graphics/Effects/DecalData.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Controls/UIAnimatedImage.h"

CClass<CDecalManager> CDecalManager::sClassRecord("CDecalManager");

bool CDecalManager::sDecalsOn = true;
RHXi32 CDecalManager::sMaxNumDecals = 256;
RHXi32 CDecalManager::sDecalTimeout = 1650;
CDecalManager* gDecalManager = nullptr;

namespace
{
constexpr RHXf32 kWorldExtent = 1e7f;
constexpr RHXf32 kGridSteps[CDecalInstance::kGridSide] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
// Surfaces a ground decal lies on.
constexpr RHXu32 kGroundMask = TypeMasks::TerrainObject | TypeMasks::InteriorObject;
constexpr RHXf32 kAlphaTestReference = 0.1f;

void NormalizeIfLong(CPoint3F& v)
{
    if (v.Len() > CPoint3F::kLenTolerance)
        v.Normalize();
}

// The tangents across a normal (before it is normalised).
void TangentsOf(const CPoint3F& n, CPoint3F& t1, CPoint3F& t2)
{
    t1 = std::fabs(n.z) > 0.9f ? CPoint3F{-n.z, 0.0f, n.x} : CPoint3F{n.y, -n.x, 0.0f};
    t2 = CPoint3F::Cross(t1, n);
}

int CompareByDataBlock(const void* a, const void* b)
{
    const auto left = reinterpret_cast<std::uintptr_t>((*static_cast<CDecalInstance* const*>(a))->data);
    const auto right = reinterpret_cast<std::uintptr_t>((*static_cast<CDecalInstance* const*>(b))->data);
    return left < right ? -1 : (left > right ? 1 : 0);
}

// The corner cycle of a rotating decal: each corner takes the next one's place. A ground grid
// turns the same quarter, every vertex with it.
void RotateCorners(CDecalInstance& decal)
{
    if (decal.vertexCount == 4)
    {
        const CPoint3F first = decal.vertices[0];
        decal.vertices[0] = decal.vertices[1];
        decal.vertices[1] = decal.vertices[2];
        decal.vertices[2] = decal.vertices[3];
        decal.vertices[3] = first;
        return;
    }
    constexpr RHXu32 side = CDecalInstance::kGridSide;
    CPoint3F old[CDecalInstance::kGridVertices];
    for (RHXu32 k = 0; k < CDecalInstance::kGridVertices; ++k)
        old[k] = decal.vertices[k];
    for (RHXu32 j = 0; j < side; ++j)
        for (RHXu32 i = 0; i < side; ++i)
            decal.vertices[j * side + i] = old[(side - 1 - i) * side + j];
}
} // namespace

CDecalManager::CDecalManager()
{
    SetTypeMaskBits(TypeMasks::DecalManager);
    const CBox3F everywhere{{-kWorldExtent, -kWorldExtent, -kWorldExtent}, {kWorldExtent, kWorldExtent, kWorldExtent}};
    m_objectBox = everywhere;
    m_worldBox = everywhere;
    m_renderWorldBox = everywhere;
}

CDecalManager::~CDecalManager()
{
    if (gDecalManager == this)
        gDecalManager = nullptr;
}

void CDecalManager::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    Con::bindVariable("$Config::decalsOn", TypeBool, &sDecalsOn);
    Con::bindVariable("$Config::Decal::maxNumDecals", TypeS32, &sMaxNumDecals);
    Con::bindVariable("$Config::Decal::decalTimeout", TypeS32, &sDecalTimeout);
}

CDecalManager* CDecalManager::Create()
{
    if (gDecalManager)
        return gDecalManager;
    gDecalManager = new CDecalManager;
    gClientObjectDB.AddObject(gDecalManager);
    if (gClientSceneGraph)
        gClientSceneGraph->AddObjectToScene(gDecalManager);
    return gDecalManager;
}

void CDecalManager::Destroy()
{
    CDecalManager* manager = gDecalManager;
    if (!manager)
        return;
    if (gClientSceneGraph)
        gClientSceneGraph->RemoveObjectFromScene(manager);
    gClientObjectDB.RemoveObject(manager);
    delete manager;
}

RHXu32 CDecalManager::GetFreeCount() const
{
    RHXu32 count = 0;
    for (const CDecalInstance* decal = m_freeList; decal; decal = decal->nextFree)
        ++count;
    return count;
}

CDecalInstance* CDecalManager::AllocInstance()
{
    if (!m_freeList)
    {
        m_blocks.push_back(std::make_unique<CDecalInstance[]>(kBlockSize));
        CDecalInstance* block = m_blocks.back().get();
        for (RHXu32 i = kBlockSize; i-- > 0;)
        {
            block[i].nextFree = m_freeList;
            m_freeList = &block[i];
        }
    }
    CDecalInstance* decal = m_freeList;
    m_freeList = decal->nextFree;
    decal->nextFree = nullptr;
    return decal;
}

void CDecalManager::FreeInstance(CDecalInstance* decal)
{
    decal->data = nullptr;
    decal->kind = 0;
    decal->nextFree = m_freeList;
    m_freeList = decal;
}

CDecalInstance* CDecalManager::BeginAdd(const CPoint3F& position, const CPoint3F& normal, CDecalData* data,
                                        RHXi32 kind, RHXf32 userValue1, RHXf32 userValue2)
{
    // A negative limit counts as 0: every new decal is refused.
    if (sMaxNumDecals <= 0 || !data)
        return nullptr;
    if (m_decals.size() >= std::size_t(sMaxNumDecals))
    {
        FreeInstance(m_decals.front());
        m_decals.erase(m_decals.begin());
    }
    CDecalInstance* decal = AllocInstance();
    decal->position = position;
    decal->normal = normal;
    decal->data = data;
    decal->created = RHXi32(GetGameTimeMs());
    decal->kind = kind;
    decal->alpha = 1.0f;
    data->m_userValue1 = userValue1;
    data->m_userValue2 = userValue2;
    return decal;
}

void CDecalManager::FinishAdd(CDecalInstance* decal)
{
    m_decals.push_back(decal);
    m_needsSort = true;
    if (decal->data->m_animatedImage)
        decal->data->m_animatedImage->ResetAnimation();
}

void CDecalManager::SetFourCorners(CDecalInstance* decal, const CPoint3F& t1, const CPoint3F& t2)
{
    CPoint3F n = decal->normal;
    NormalizeIfLong(n);
    const CPoint3F c = decal->position + n * kSurfaceLift;
    const CPoint3F w = t1 * decal->data->m_width, h = t2 * decal->data->m_height;
    decal->vertices[0] = c + w + h;
    decal->vertices[1] = c + w - h;
    decal->vertices[2] = c - w - h;
    decal->vertices[3] = c - w + h;
    decal->vertexCount = 4;
}

CDecalInstance* CDecalManager::AddGroundDecal(RHXf32 size, const CPoint3F& position, const CPoint3F& normal,
                                              CDecalData* data, RHXi32 kind, RHXf32 userValue1, RHXf32 userValue2)
{
    if (sMaxNumDecals <= 0 || !data)
        return nullptr;
    CPoint3F n = normal, t1, t2;
    TangentsOf(n, t1, t2);
    NormalizeIfLong(n);
    const CPoint3F c = position + n * kSurfaceLift;
    NormalizeIfLong(t1);
    NormalizeIfLong(t2);
    t1 *= size;
    t2 *= size;

    // Each vertex drops onto the ground along the ray toward the point below the position; a
    // vertex whose ray misses stays on the decal's plane, and with nothing below at all the decal
    // would only float, so it is not added.
    CPoint3F vertices[CDecalInstance::kGridVertices];
    const CPoint3F end = position - CPoint3F{0.0f, 0.0f, kRayDrop};
    bool anyHit = false;
    for (RHXu32 j = 0; j < CDecalInstance::kGridSide; ++j)
        for (RHXu32 i = 0; i < CDecalInstance::kGridSide; ++i)
        {
            CPoint3F& v = vertices[j * CDecalInstance::kGridSide + i];
            v = c + t1 * kGridSteps[i] + t2 * kGridSteps[j];
            CRayInfo hit;
            if (gClientObjectDB.CastRay(v + CPoint3F{0.0f, 0.0f, kRayRise}, end, kGroundMask, &hit))
            {
                v = hit.point + CPoint3F{0.0f, 0.0f, kHitLift};
                anyHit = true;
            }
        }
    if (!anyHit)
        return nullptr;

    CDecalInstance* decal = BeginAdd(position, normal, data, kind, userValue1, userValue2);
    if (!decal)
        return nullptr;
    for (RHXu32 k = 0; k < CDecalInstance::kGridVertices; ++k)
        decal->vertices[k] = vertices[k];
    decal->vertexCount = CDecalInstance::kGridVertices;
    FinishAdd(decal);
    return decal;
}

CDecalInstance* CDecalManager::AddDecal(const CPoint3F& position, const CPoint3F& normal, CDecalData* data,
                                        RHXi32 kind, RHXf32 userValue1, RHXf32 userValue2)
{
    CDecalInstance* decal = BeginAdd(position, normal, data, kind, userValue1, userValue2);
    if (!decal)
        return nullptr;
    CPoint3F t1, t2;
    TangentsOf(normal, t1, t2);
    NormalizeIfLong(t1);
    NormalizeIfLong(t2);
    SetFourCorners(decal, t1, t2);
    FinishAdd(decal);
    return decal;
}

CDecalInstance* CDecalManager::AddOrientedDecal(const CPoint3F& position, const CPoint3F& normal,
                                                const CPoint3F& direction, CDecalData* data, RHXi32 kind,
                                                RHXf32 userValue1, RHXf32 userValue2)
{
    if (CPoint3F::Dot(normal, direction) >= kMaxDirectionDot)
        return nullptr;
    CDecalInstance* decal = BeginAdd(position, normal, data, kind, userValue1, userValue2);
    if (!decal)
        return nullptr;
    // The height runs along the direction laid into the decal's plane, the width across it.
    CPoint3F n = normal;
    NormalizeIfLong(n);
    CPoint3F t2 = direction - n * CPoint3F::Dot(direction, n);
    NormalizeIfLong(t2);
    CPoint3F t1 = CPoint3F::Cross(t2, n);
    NormalizeIfLong(t1);
    SetFourCorners(decal, t1, t2);
    FinishAdd(decal);
    return decal;
}

void CDecalManager::RemoveDecalsOf(const CDecalData* data)
{
    std::size_t kept = 0;
    for (CDecalInstance* decal : m_decals)
    {
        if (decal->data == data)
            FreeInstance(decal);
        else
            m_decals[kept++] = decal;
    }
    m_decals.resize(kept);
}

bool CDecalManager::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!sDecalsOn || (m_prepared && state == m_lastState && stateKey == m_lastKey))
        return false;
    m_prepared = true;
    m_lastState = state;
    m_lastKey = stateKey;
    if (m_decals.empty())
        return false;
    if (state)
    {
        auto* image = new CSceneGraphState;
        image->object = this;
        image->isTranslucent = 1;
        image->sortKind = ImageBeforeTree;
        state->InsertRenderImage(image);
    }

    const RHXu32 now = GetGameTimeMs();
    const RHXi64 timeout = sDecalTimeout;
    const RHXi64 solid = (3 * timeout) / 4;
    // With a timeout below 4 the fade has no length: past three quarters the decal is clear.
    const RHXi64 fade = timeout / 4;
    for (std::size_t index = m_decals.size(); index-- > 0;)
    {
        CDecalInstance* decal = m_decals[index];
        const RHXi64 age = decal->kind == DecalPermanent ? 0 : RHXi64(RHXu32(now - RHXu32(decal->created)));
        if ((decal->kind != DecalPermanent && age > timeout) || decal->kind == DecalRemove)
        {
            FreeInstance(decal);
            m_decals.erase(m_decals.begin() + std::ptrdiff_t(index));
            continue;
        }
        if (age <= solid || decal->kind == DecalFullOpacity)
            decal->alpha = 1.0f;
        else
            decal->alpha = fade > 0 ? 1.0f - RHXf32(age - solid) / RHXf32(fade) : 0.0f;
        if (decal->data && decal->data->m_canRotate)
            RotateCorners(*decal);
    }
    if (m_needsSort)
    {
        if (!m_decals.empty())
            QuickSort(m_decals.data(), m_decals.size(), sizeof(CDecalInstance*), CompareByDataBlock);
        m_needsSort = false;
    }
    return false;
}

void CDecalManager::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    if (!sDecalsOn)
        return;
    GLFunctionTable& gl = GLActiveTable;
    const CRectI viewport = GSurface::getViewport();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    if (state)
        state->SetupBaseProjection();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    DrawDecals();
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    GSurface::setViewport(viewport);
}

void CDecalManager::DrawDecals()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glEnable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glEnable(GL_ALPHA_TEST);
    gl.glAlphaFunc(GL_GREATER, kAlphaTestReference);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    constexpr RHXu32 side = CDecalInstance::kGridSide;
    const CDecalData* previous = nullptr;
    bool first = true;
    for (const CDecalInstance* decal : m_decals)
    {
        CDecalData* data = decal->data;
        if (first || data != previous)
        {
            if (decal->kind == DecalAnimated && data && data->m_animatedImage)
                data->m_animatedImage->AdvanceFrame();
            if (decal->kind != DecalNoTexture)
                gl.glBindTexture(GL_TEXTURE_2D, data ? data->m_texture.getGLName() : 0);
        }
        previous = data;
        first = false;
        gl.glColor4f(1.0f, 1.0f, 1.0f, decal->alpha);
        if (decal->vertexCount == 4)
        {
            // Corners 0 to 3 run around the quad: (+w, +h), (+w, -h), (-w, -h), (-w, +h).
            static constexpr GLfloat kCornerCoords[4][2] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};
            static constexpr int kStripOrder[4] = {0, 1, 3, 2};
            gl.glBegin(GL_TRIANGLE_STRIP);
            for (int k : kStripOrder)
            {
                gl.glTexCoord2f(kCornerCoords[k][0], kCornerCoords[k][1]);
                gl.glVertex3f(decal->vertices[k].x, decal->vertices[k].y, decal->vertices[k].z);
            }
            gl.glEnd();
            continue;
        }
        // One strip over the grid: row by row, each row pair zig-zagging across, joined to the
        // next pair by two repeated vertices (degenerate triangles).
        gl.glBegin(GL_TRIANGLE_STRIP);
        for (RHXu32 j = 0; j + 1 < side; ++j)
        {
            if (j > 0)
            {
                const CPoint3F& v = decal->vertices[j * side];
                gl.glTexCoord2f(0.0f, RHXf32(j) / 4.0f);
                gl.glVertex3f(v.x, v.y, v.z);
            }
            for (RHXu32 i = 0; i < side; ++i)
            {
                for (RHXu32 row : {j, j + 1})
                {
                    const CPoint3F& v = decal->vertices[row * side + i];
                    gl.glTexCoord2f(RHXf32(i) / 4.0f, RHXf32(row) / 4.0f);
                    gl.glVertex3f(v.x, v.y, v.z);
                }
            }
            if (j + 2 < side)
            {
                const CPoint3F& v = decal->vertices[(j + 1) * side + side - 1];
                gl.glTexCoord2f(1.0f, RHXf32(j + 1) / 4.0f);
                gl.glVertex3f(v.x, v.y, v.z);
            }
        }
        gl.glEnd();
    }

    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_ALPHA_TEST);
}
