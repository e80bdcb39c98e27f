// Shape instance: threads and their key interpolation, node transforms, detail choice, materials and fixed-function drawing.
#include "Graphics/Actor/ActorHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Actor/ShapeVariables.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Math/CoverageBitmap.h"

bool ShapeRenderTranslucentOnly = false;
bool ShapeRenderOpaqueOnly = false;
RHXf32 ShapeRenderAlpha = 1.0f;

namespace
{
using Shape = CActorGeometry;

static_assert(sizeof(Shape::Vertex) == 8 * sizeof(RHXf32), "vertices are handed to GL as 8 packed floats");

// Keys that differ from a node's default pose by less than this do not move it.
constexpr RHXf32 kPoseTolerance = 1e-5f;

const CMatrixF kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

bool Finite(RHXf32 v)
{
    return std::isfinite(v);
}

// The pose v' = q v q^-1 + t as a matrix (row-major, column vectors). q is a unit quaternion: the
// shape's rotations are checked to be unit when it loads, and slerps between them stay unit.
void PoseMatrix(const CQuaternionF& q, const CPoint3F& t, CMatrixF& out)
{
    constexpr RHXf32 s = 2.0f;
    const RHXf32 xs = q.x * s, ys = q.y * s, zs = q.z * s;
    const RHXf32 wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
    const RHXf32 xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
    const RHXf32 yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
    RHXf32* m = out.m;
    m[0] = 1.0f - (yy + zz), m[1] = xy - wz, m[2] = xz + wy, m[3] = t.x;
    m[4] = xy + wz, m[5] = 1.0f - (xx + zz), m[6] = yz - wx, m[7] = t.y;
    m[8] = xz - wy, m[9] = yz + wx, m[10] = 1.0f - (xx + yy), m[11] = t.z;
    m[12] = 0.0f, m[13] = 0.0f, m[14] = 0.0f, m[15] = 1.0f;
}

// out = a x b for affine matrices (bottom rows 0 0 0 1).
void AffineProduct(const CMatrixF& a, const CMatrixF& b, CMatrixF& out)
{
    const RHXf32* x = a.m;
    const RHXf32* y = b.m;
    RHXf32* o = out.m;
    for (int r = 0; r < 3; ++r)
    {
        const RHXf32 a0 = x[4 * r], a1 = x[4 * r + 1], a2 = x[4 * r + 2];
        o[4 * r] = a0 * y[0] + a1 * y[4] + a2 * y[8];
        o[4 * r + 1] = a0 * y[1] + a1 * y[5] + a2 * y[9];
        o[4 * r + 2] = a0 * y[2] + a1 * y[6] + a2 * y[10];
        o[4 * r + 3] = a0 * y[3] + a1 * y[7] + a2 * y[11] + x[4 * r + 3];
    }
    o[12] = 0.0f, o[13] = 0.0f, o[14] = 0.0f, o[15] = 1.0f;
}

CPoint3F Lerp(const CPoint3F& a, const CPoint3F& b, RHXf32 t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

bool SameRotation(const CQuaternionF& a, const CQuaternionF& b)
{
    // q and -q are the same rotation.
    return std::fabs(std::fabs(a.Dot(b)) - 1.0f) <= kPoseTolerance;
}

bool SameTranslation(const CPoint3F& a, const CPoint3F& b)
{
    return std::fabs(a.x - b.x) <= kPoseTolerance && std::fabs(a.y - b.y) <= kPoseTolerance &&
           std::fabs(a.z - b.z) <= kPoseTolerance;
}

// The drawing scratch shared by every instance: the projected points of the shadow mask.
std::vector<CPoint2I>& ShadowScratch()
{
    static std::vector<CPoint2I> points;
    return points;
}
} // namespace

// What every instance of one shape shares: the shape's material list with its textures (loaded by
// the first instance that asks for materials and released when the last of those goes), and which
// nodes each sequence moves.
struct CActorHandler::SharedShapeData
{
    const Shape* shape = nullptr;
    std::vector<std::vector<RHXu8>> sequenceMasks; // per sequence, per node: 1 when moved
    std::unique_ptr<CActorMaterialList> materials;
    RHXu32 materialUsers = 0;
};

namespace
{
std::unordered_map<const Shape*, std::weak_ptr<CActorHandler::SharedShapeData>>& SharedTable()
{
    static std::unordered_map<const Shape*, std::weak_ptr<CActorHandler::SharedShapeData>> table;
    return table;
}

std::shared_ptr<CActorHandler::SharedShapeData> AcquireShared(const Shape* shape)
{
    auto& table = SharedTable();
    auto found = table.find(shape);
    if (found != table.end())
        if (auto live = found->second.lock())
            return live;
    auto data = std::shared_ptr<CActorHandler::SharedShapeData>(
        new CActorHandler::SharedShapeData, [](CActorHandler::SharedShapeData* d) {
            auto& t = SharedTable();
            auto it = t.find(d->shape);
            if (it != t.end() && it->second.expired())
                t.erase(it);
            delete d;
        });
    data->shape = shape;
    const auto& nodes = shape->Nodes();
    for (const Shape::Sequence& sequence : shape->Sequences())
    {
        std::vector<RHXu8> mask(nodes.size(), 0);
        for (RHXu32 key = 0; key < sequence.keyCount; ++key)
            for (std::size_t n = 0; n < nodes.size(); ++n)
            {
                const std::size_t at = key * nodes.size() + n;
                if (!SameRotation(sequence.rotations[at], nodes[n].rotation) ||
                    !SameTranslation(sequence.translations[at], nodes[n].translation))
                    mask[n] = 1;
            }
        data->sequenceMasks.push_back(std::move(mask));
    }
    table[shape] = data;
    return data;
}
} // namespace

RHXf32 CActorThread::GetTransitionWeight() const
{
    if (m_transitionDuration <= 0.0f)
        return 1.0f;
    return std::clamp(m_transitionElapsed / m_transitionDuration, 0.0f, 1.0f);
}

CActorHandler::CActorHandler(const CResourceRef& shape, bool loadMaterials) : m_resource(shape)
{
    m_shape = m_resource.Get<Shape>();
    std::string folder;
    if (const CResourceEntry* entry = m_resource.GetEntry(); entry && entry->directory)
        folder = entry->directory;
    Construct(loadMaterials, folder.empty() ? nullptr : folder.c_str());
}

CActorHandler::CActorHandler(const CActorGeometry* shape, bool loadMaterials, const char* textureFolder)
    : m_shape(shape)
{
    Construct(loadMaterials, textureFolder);
}

void CActorHandler::Construct(bool loadMaterials, const char* textureFolder)
{
    if (!m_shape)
    {
        // An instance of nothing: every query answers "none".
        static const Shape kEmpty;
        m_shape = &kEmpty;
    }
    m_shared = AcquireShared(m_shape);
    if (loadMaterials)
    {
        if (m_shared->materialUsers++ == 0)
        {
            m_shared->materials = std::make_unique<CActorMaterialList>(m_shape->Materials());
            m_shared->materials->setTextureType(TextureWorld);
            m_shared->materials->load(textureFolder);
        }
        m_usesSharedMaterials = true;
        m_materials = m_shared->materials.get();
    }
    const std::size_t nodes = m_shape->Nodes().size();
    m_localRotations.resize(nodes);
    m_localTranslations.resize(nodes);
    m_nodeTransforms.assign(nodes, kIdentity);
    Animate();
}

CActorHandler::~CActorHandler()
{
    // The record outlives the instance until the frame ends: it must stop naming it.
    if (m_detailRecord && m_detailRecord->shapeInstance == this)
        m_detailRecord->shapeInstance = nullptr;
    m_threads.clear();
    m_ownMaterials.reset();
    m_environment.release();
    if (m_usesSharedMaterials && --m_shared->materialUsers == 0)
        m_shared->materials.reset();
    m_shared.reset();
}

// ---- Threads ----

bool CActorHandler::OwnsThread(const CActorThread* thread) const
{
    if (!thread)
        return false;
    for (const auto& t : m_threads)
        if (t.get() == thread)
            return true;
    return false;
}

CActorThread* CActorHandler::AddThread()
{
    if (m_shape->GetSequenceCount() == 0)
        return nullptr;
    m_threads.push_back(std::make_unique<CActorThread>());
    return m_threads.back().get();
}

void CActorHandler::DestroyThread(CActorThread* thread)
{
    auto it = std::find_if(m_threads.begin(), m_threads.end(), [&](const auto& t) { return t.get() == thread; });
    if (it != m_threads.end())
        m_threads.erase(it);
}

RHXf32 CActorHandler::WrapPos(RHXi32 sequence, RHXf32 pos) const
{
    if (m_shape->Sequences()[std::size_t(sequence)].IsCyclic())
    {
        pos -= std::floor(pos);
        return pos >= 1.0f ? 0.0f : pos; // a tiny negative value rounds up to 1
    }
    return std::clamp(pos, 0.0f, 1.0f);
}

bool CActorHandler::SetSequence(CActorThread* thread, RHXi32 sequence, RHXf32 pos)
{
    if (!OwnsThread(thread) || sequence < 0 || RHXu32(sequence) >= m_shape->GetSequenceCount() || !Finite(pos))
        return false;
    thread->m_sequence = sequence;
    thread->m_pos = WrapPos(sequence, pos);
    thread->m_transitionDuration = 0.0f;
    thread->m_transitionElapsed = 0.0f;
    return true;
}

void CActorHandler::SetThreadPos(CActorThread* thread, RHXf32 pos)
{
    if (OwnsThread(thread) && Finite(pos))
        thread->m_pos = WrapPos(thread->m_sequence, pos);
}

RHXf32 CActorHandler::GetThreadPos(const CActorThread* thread) const
{
    return OwnsThread(thread) ? thread->m_pos : 0.0f;
}

void CActorHandler::SetThreadTimeScale(CActorThread* thread, RHXf32 scale)
{
    if (OwnsThread(thread) && Finite(scale))
        thread->m_timeScale = scale;
}

RHXf32 CActorHandler::GetThreadTimeScale(const CActorThread* thread) const
{
    return OwnsThread(thread) ? thread->m_timeScale : 0.0f;
}

RHXf32 CActorHandler::GetThreadDuration(const CActorThread* thread) const
{
    if (!OwnsThread(thread) || thread->m_timeScale == 0.0f)
        return 0.0f;
    return m_shape->GetSequenceDuration(thread->m_sequence) / std::fabs(thread->m_timeScale);
}

bool CActorHandler::TransitionToSequence(CActorThread* thread, RHXi32 sequence, RHXf32 pos, RHXf32 duration,
                                         bool continuePlay)
{
    if (!OwnsThread(thread) || sequence < 0 || RHXu32(sequence) >= m_shape->GetSequenceCount() || !Finite(pos))
        return false;
    if (!Finite(duration) || duration <= 0.0f)
        return SetSequence(thread, sequence, pos);
    // The pose the blend starts from is the instance's pose now, with every thread applied.
    EvaluateLocalPose(thread->m_fromRotations, thread->m_fromTranslations);
    std::vector<RHXu8> mask = m_shared->sequenceMasks[std::size_t(thread->m_sequence)];
    if (thread->InTransition())
        for (std::size_t n = 0; n < mask.size(); ++n)
            mask[n] |= thread->m_transitionMask[n];
    thread->m_transitionMask = std::move(mask);
    thread->m_sequence = sequence;
    thread->m_pos = WrapPos(sequence, pos);
    thread->m_transitionDuration = duration;
    thread->m_transitionElapsed = 0.0f;
    thread->m_transitionPlays = continuePlay;
    return true;
}

void CActorHandler::AdvanceThreadTime(CActorThread* thread, RHXf32 dt)
{
    if (!OwnsThread(thread) || !Finite(dt))
        return;
    bool plays = true;
    if (thread->InTransition())
    {
        plays = thread->m_transitionPlays;
        thread->m_transitionElapsed += std::fabs(dt);
        if (thread->m_transitionElapsed >= thread->m_transitionDuration)
        {
            thread->m_transitionDuration = 0.0f;
            thread->m_transitionElapsed = 0.0f;
        }
    }
    if (!plays)
        return;
    const RHXf32 duration = m_shape->GetSequenceDuration(thread->m_sequence);
    const RHXf32 delta = dt * thread->m_timeScale / duration;
    if (Finite(delta))
        thread->m_pos = WrapPos(thread->m_sequence, thread->m_pos + delta);
}

void CActorHandler::AdvanceTime(RHXf32 dt)
{
    for (const auto& thread : m_threads)
        AdvanceThreadTime(thread.get(), dt);
}

// ---- Animation ----

void CActorHandler::SampleThreads() const
{
    const std::size_t nodes = m_shape->Nodes().size();
    m_samples.resize(m_threads.size());
    for (std::size_t i = 0; i < m_threads.size(); ++i)
    {
        const CActorThread& thread = *m_threads[i];
        const Shape::Sequence& sequence = m_shape->Sequences()[std::size_t(thread.m_sequence)];
        const RHXu32 keys = sequence.keyCount;
        const RHXu32 spans = sequence.IsCyclic() ? keys : keys - 1;
        RHXu32 k0 = 0, k1 = 0;
        RHXf32 t = 0.0f;
        if (spans > 0)
        {
            const RHXf32 at = thread.m_pos * RHXf32(spans);
            k0 = std::min(RHXu32(at), spans - 1);
            t = std::clamp(at - RHXf32(k0), 0.0f, 1.0f);
            k1 = k0 + 1 == keys ? 0 : k0 + 1;
        }
        ThreadSample& sample = m_samples[i];
        sample.thread = &thread;
        sample.sequence = &sequence;
        sample.mask = m_shared->sequenceMasks[std::size_t(thread.m_sequence)].data();
        sample.transitionMask = thread.InTransition() ? thread.m_transitionMask.data() : nullptr;
        sample.first = k0 * nodes;
        sample.second = k1 * nodes;
        sample.t = t;
        sample.weight = thread.GetTransitionWeight();
    }
}

void CActorHandler::EvaluateLocalPose(std::vector<CQuaternionF>& rotations, std::vector<CPoint3F>& translations) const
{
    SampleThreads();
    const auto& nodes = m_shape->Nodes();
    rotations.resize(nodes.size());
    translations.resize(nodes.size());
    for (std::size_t n = 0; n < nodes.size(); ++n)
    {
        const ThreadSample* owner = nullptr;
        bool fromTransition = false;
        for (auto it = m_samples.rbegin(); it != m_samples.rend(); ++it)
        {
            if (it->mask[n])
            {
                owner = &*it;
                break;
            }
            if (it->transitionMask && it->transitionMask[n])
            {
                owner = &*it;
                fromTransition = true;
                break;
            }
        }
        CQuaternionF& q = rotations[n];
        CPoint3F& p = translations[n];
        if (!owner || fromTransition)
        {
            // No thread moves the node, or the new sequence of a blending one leaves it at rest.
            q = nodes[n].rotation;
            p = nodes[n].translation;
        }
        else
        {
            const Shape::Sequence& sequence = *owner->sequence;
            const std::size_t a = owner->first + n, b = owner->second + n;
            q.Slerp(sequence.rotations[a], sequence.rotations[b], owner->t);
            p = Lerp(sequence.translations[a], sequence.translations[b], owner->t);
        }
        if (owner && owner->transitionMask)
        {
            CQuaternionF blended;
            blended.Slerp(owner->thread->m_fromRotations[n], q, owner->weight);
            q = blended;
            p = Lerp(owner->thread->m_fromTranslations[n], p, owner->weight);
        }
    }
}

void CActorHandler::Animate()
{
    EvaluateLocalPose(m_localRotations, m_localTranslations);
    const auto& nodes = m_shape->Nodes();
    for (std::size_t n = 0; n < nodes.size(); ++n)
    {
        // Parents come before their children in the node table.
        const RHXi32 parent = nodes[n].parent;
        if (parent < 0)
            PoseMatrix(m_localRotations[n], m_localTranslations[n], m_nodeTransforms[n]);
        else
        {
            CMatrixF local;
            PoseMatrix(m_localRotations[n], m_localTranslations[n], local);
            AffineProduct(m_nodeTransforms[std::size_t(parent)], local, m_nodeTransforms[n]);
        }
    }
}

const CMatrixF& CActorHandler::GetNodeTransform(RHXi32 node) const
{
    if (node < 0 || std::size_t(node) >= m_nodeTransforms.size())
        return kIdentity;
    return m_nodeTransforms[std::size_t(node)];
}

// ---- Detail ----

RHXi32 CActorHandler::SelectDetail(const std::vector<CActorGeometry::Detail>& details, RHXf32 size,
                                   RHXf32& intraDetail)
{
    intraDetail = 1.0f;
    if (details.empty() || !(size > 0.0f))
        return -1;
    RHXf32 adjust = ShapeConfig.detailAdjust;
    if (!Finite(adjust) || adjust <= 0.0f)
        adjust = 1.0f;
    const RHXf32 adjusted = size * adjust;
    const RHXi32 last = RHXi32(details.size()) - 1;
    const RHXi32 first = std::clamp(ShapeConfig.skipDetailLevels, 0, last);
    for (RHXi32 i = first; i <= last; ++i)
    {
        const RHXf32 levelSize = details[std::size_t(i)].size;
        if (levelSize > adjusted)
            continue;
        if (i > 0)
        {
            const RHXf32 finer = details[std::size_t(i - 1)].size;
            const RHXf32 span = finer - levelSize;
            intraDetail = span > 0.0f ? std::clamp((adjusted - levelSize) / span, 0.0f, 1.0f) : 1.0f;
        }
        return i;
    }
    return -1;
}

RHXi32 CActorHandler::SelectDetailBySize(RHXf32 size)
{
    RHXf32 intra = 1.0f;
    const RHXi32 detail = SelectDetail(m_shape->Details(), size, intra);
    SetCurrentDetail(detail, intra);
    return m_currentDetail;
}

void CActorHandler::SetCurrentDetail(RHXi32 detail, RHXf32 intraDetail)
{
    m_currentDetail = detail >= 0 && RHXu32(detail) < m_shape->GetDetailCount() ? detail : -1;
    m_intraDetail = std::isnan(intraDetail) ? 0.0f : std::clamp(intraDetail, 0.0f, 1.0f);
}

RHXu32 CActorHandler::GetDetailPolygonCount(RHXi32 detail) const
{
    if (detail < 0 || RHXu32(detail) >= m_shape->GetDetailCount())
        return 0;
    return m_shape->Details()[std::size_t(detail)].polygonCount;
}

// ---- Materials ----

void CActorHandler::CloneMaterialList()
{
    if (!m_materials || m_ownMaterials)
        return;
    m_ownMaterials = std::make_unique<CActorMaterialList>(*m_materials);
    m_materials = m_ownMaterials.get();
}

void CActorHandler::SetAlpha(RHXf32 alpha)
{
    if (Finite(alpha))
        m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

// ---- Drawing ----

bool CActorHandler::IsPrimitiveTranslucent(RHXu32 material) const
{
    return m_translucent || m_shape->Materials().isTranslucent(material);
}

bool CActorHandler::DrawsPrimitive(RHXu32 material) const
{
    const bool translucent = IsPrimitiveTranslucent(material);
    if (translucent && ShapeRenderOpaqueOnly)
        return false;
    if (!translucent && ShapeRenderTranslucentOnly)
        return false;
    return true;
}

bool CActorHandler::HasOpaqueParts() const
{
    if (m_currentDetail < 0)
        return false;
    for (RHXu32 mesh : m_shape->Details()[std::size_t(m_currentDetail)].meshes)
        for (const Shape::Primitive& primitive : m_shape->Meshes()[mesh].primitives)
            if (!IsPrimitiveTranslucent(primitive.material))
                return true;
    return false;
}

bool CActorHandler::HasTranslucentParts() const
{
    if (m_currentDetail < 0)
        return false;
    for (RHXu32 mesh : m_shape->Details()[std::size_t(m_currentDetail)].meshes)
        for (const Shape::Primitive& primitive : m_shape->Meshes()[mesh].primitives)
            if (IsPrimitiveTranslucent(primitive.material))
                return true;
    return false;
}

void CActorHandler::SetupFog(RHXf32 amount, const CColorF& colour)
{
    m_fogAmount = Finite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    m_fogColour = colour;
}

void CActorHandler::Render()
{
    Render(m_currentDetail);
}

void CActorHandler::RenderAt(const CMatrixF& objectToWorld, const CPoint3F& scale)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glMatrixMode || !gl.glPushMatrix || !gl.glPopMatrix || !gl.glMultMatrixf || !gl.glScalef)
        return;
    // GL takes column-major matrices; ours are row-major.
    CMatrixF columnMajor = objectToWorld;
    columnMajor.Transpose();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glMultMatrixf(columnMajor.m);
    gl.glScalef(scale.x, scale.y, scale.z);
    Render();
    gl.glPopMatrix();
}

void CActorHandler::Render(RHXi32 detail)
{
    if (detail < 0 || RHXu32(detail) >= m_shape->GetDetailCount())
    {
        m_fogAmount = 0.0f;
        return;
    }
    RenderMeshes(m_shape->Details()[std::size_t(detail)].meshes);
}

void CActorHandler::RenderMeshes(const std::vector<RHXu32>& meshes)
{
    const GLFunctionTable& gl = GLActiveTable;
    const RHXf32 fog = m_fogAmount;
    m_fogAmount = 0.0f; // fog applies to one draw only
    if (!gl.glDrawElements || meshes.empty())
        return;
    RHXf32 alpha = ShapeRenderAlpha;
    if (!Finite(alpha))
        alpha = 1.0f;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (m_translucent)
        alpha *= m_alpha;

    // Under GL lighting (the light manager set it up for this object) the material's diffuse
    // alpha, not the current colour, gives the fragments their alpha.
    const bool lit = gl.glIsEnabled && gl.glIsEnabled(GL_LIGHTING);
    gl.glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT |
                    GL_POLYGON_BIT | GL_LIGHTING_BIT);
    gl.glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_NORMAL_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDepthFunc(GL_LEQUAL);
    // Shapes are closed and wound counter-clockwise seen from outside: the far side of a
    // translucent part must not blend into its near side.
    gl.glEnable(GL_CULL_FACE);
    gl.glCullFace(GL_BACK);
    gl.glFrontFace(GL_CCW);

    const auto& shapeMeshes = m_shape->Meshes();
    for (RHXu32 meshIndex : meshes)
    {
        if (meshIndex >= shapeMeshes.size())
            continue;
        const Shape::Mesh& mesh = shapeMeshes[meshIndex];
        if (mesh.vertices.empty())
            continue;
        // GL takes column-major matrices: the transpose of ours.
        CMatrixF transform = GetNodeTransform(mesh.node);
        transform.Transpose();
        gl.glPushMatrix();
        gl.glMultMatrixf(transform.m);
        const RHXf32* base = &mesh.vertices[0].position.x;
        const GLsizei stride = sizeof(Shape::Vertex);
        gl.glVertexPointer(3, GL_FLOAT, stride, base);
        gl.glNormalPointer(GL_FLOAT, stride, base + 3);
        gl.glTexCoordPointer(2, GL_FLOAT, stride, base + 6);
        for (const Shape::Primitive& primitive : mesh.primitives)
        {
            if (primitive.indices.empty() || !DrawsPrimitive(primitive.material))
                continue;
            const bool translucent = IsPrimitiveTranslucent(primitive.material);
            const GLsizei count = GLsizei(primitive.indices.size());
            const RHXu16* indices = primitive.indices.data();
            GLuint texture = 0;
            if (m_materials && primitive.material < m_materials->size())
            {
                const CTextureRef& slot = m_materials->getMaterial(primitive.material);
                texture = slot.isNull() ? 0 : slot.getGLName();
            }
            if (texture)
            {
                gl.glEnable(GL_TEXTURE_2D);
                gl.glBindTexture(GL_TEXTURE_2D, texture);
            }
            else
                gl.glDisable(GL_TEXTURE_2D);
            if (translucent || alpha < 1.0f)
                gl.glEnable(GL_BLEND);
            else
                gl.glDisable(GL_BLEND);
            gl.glDepthMask(translucent ? GL_FALSE : GL_TRUE);
            gl.glColor4f(1.0f, 1.0f, 1.0f, alpha);
            if (lit && gl.glMaterialfv)
            {
                const RHXf32 diffuse[4] = {1.0f, 1.0f, 1.0f, alpha};
                gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
            }
            gl.glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);

            // The environment map adds its reflection on top.
            if (m_shape->Materials().isEnvironmentMapped(primitive.material) && !m_environment.isNull())
            {
                gl.glEnable(GL_TEXTURE_2D);
                gl.glBindTexture(GL_TEXTURE_2D, m_environment.getGLName());
                gl.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                gl.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                gl.glEnable(GL_TEXTURE_GEN_S);
                gl.glEnable(GL_TEXTURE_GEN_T);
                gl.glEnable(GL_BLEND);
                gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                gl.glDepthMask(GL_FALSE);
                gl.glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
                gl.glDisable(GL_TEXTURE_GEN_S);
                gl.glDisable(GL_TEXTURE_GEN_T);
                gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            // Fog: a second pass of the fog colour over what was drawn, amount x alpha opaque.
            if (fog > 0.0f)
            {
                gl.glDisable(GL_TEXTURE_2D);
                gl.glEnable(GL_BLEND);
                gl.glDepthMask(GL_FALSE);
                // The fog colour is laid on as it is, unlit.
                if (lit)
                    gl.glDisable(GL_LIGHTING);
                gl.glColor4f(m_fogColour.r, m_fogColour.g, m_fogColour.b, fog * alpha);
                gl.glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
                if (lit)
                    gl.glEnable(GL_LIGHTING);
            }
        }
        gl.glPopMatrix();
    }
    gl.glPopClientAttrib();
    gl.glPopAttrib();
}

bool CActorHandler::RenderShadowMask(RHXu32 size, const CMatrixF& transform, RHXu32* bitmap) const
{
    if (m_currentDetail < 0 || size == 0 || size % 32 != 0 || !bitmap)
        return false;
    const RHXi32 side = RHXi32(size);
    std::memset(bitmap, 0, std::size_t(size / 32) * size * sizeof(RHXu32));
    std::vector<CPoint2I>& points = ShadowScratch();
    // Coordinates far outside the mask are held to a range the rasteriser's spans handle.
    constexpr RHXf32 kLimit = 1 << 24;
    for (RHXu32 meshIndex : m_shape->Details()[std::size_t(m_currentDetail)].meshes)
    {
        const Shape::Mesh& mesh = m_shape->Meshes()[meshIndex];
        CMatrixF full;
        AffineProduct(transform, GetNodeTransform(mesh.node), full);
        points.resize(mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        {
            const CPoint3F p = full.MulP(mesh.vertices[i].position);
            const RHXf32 x = Finite(p.x) ? std::clamp(std::floor(p.x), -kLimit, kLimit) : -kLimit;
            const RHXf32 y = Finite(p.y) ? std::clamp(std::floor(p.y), -kLimit, kLimit) : -kLimit;
            points[i] = {RHXi32(x), RHXi32(y)};
        }
        for (const Shape::Primitive& primitive : mesh.primitives)
            for (std::size_t i = 0; i + 2 < primitive.indices.size(); i += 3)
            {
                const CPoint2I& a = points[primitive.indices[i]];
                const CPoint2I& b = points[primitive.indices[i + 1]];
                const CPoint2I& c = points[primitive.indices[i + 2]];
                // A shadow covers both sides: a triangle that faces away is drawn the other way round.
                if (!RasterizeTriangle(a, b, c, side, side, bitmap))
                    RasterizeTriangle(a, c, b, side, side, bitmap);
            }
    }
    return true;
}

void ShutdownShapeInstances()
{
    // Instances still alive keep their own share; only the table and the scratch go.
    SharedTable().clear();
    std::vector<CPoint2I>().swap(ShadowScratch());
}

RHXu32 SharedShapeDataCount()
{
    RHXu32 count = 0;
    for (const auto& [shape, data] : SharedTable())
        if (!data.expired())
            ++count;
    return count;
}
