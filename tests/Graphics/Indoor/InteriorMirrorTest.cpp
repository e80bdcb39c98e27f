// Mirrors of a placed interior: the reflection across the world-space mirror plane, the image and
// the mirrored view a mirror asks for, and the reflected scene drawn on Mesa inside the mirror's
// outline under its translucent surface.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorSubObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "InteriorDescription.h"
#include "InteriorWorld.h"
#include "Network/NetConn.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{
constexpr int kSize = 64;
const char* const kFile = "Data/Interiors/Mirror.dif";

// One room 0..2.5 x 0..4 x 0..3 whose +x wall is a half-transparent mirror, with a door out of
// its -y wall.
const char* const kRoom = "material wall\n"
                          "material floor\n"
                          "lightmap 16 808080\n"
                          "room a 0 0 0 2.5 4 3\n"
                          "door a -y 1 0 1.5 2\n"
                          "mirror a +x 0.5\n";

// The same room with mirrors on both end walls.
const char* const kFacingFile = "Data/Interiors/Facing.dif";
const char* const kFacing = "material wall\n"
                            "material floor\n"
                            "lightmap 16 808080\n"
                            "room a 0 0 0 2.5 4 3\n"
                            "mirror a +x 0.5\n"
                            "mirror a -x 0.5\n";

// A red box drawn unlit, wherever the traversal lets it be seen.
class MarkerBox : public CRenderableObject
{
  public:
    MarkerBox(const CPoint3F& min, const CPoint3F& max)
    {
        m_typeMask |= TypeMasks::StaticObject;
        SetNetFlags(GetNetFlags() | IsGhost);
        SetObjectBox({min, max});
        CMatrixF identity;
        identity.Identity();
        ApplyTransform(identity);
        SetRenderTransform(identity);
        ResetWorldBox();
    }
    bool OnAdd() override
    {
        if (!CRenderableObject::OnAdd())
            return false;
        AddToContainerAndScene();
        return true;
    }
    void OnRemove() override
    {
        RemoveFromContainerAndScene();
        CRenderableObject::OnRemove();
    }
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 key, RHXu32, bool) override
    {
        if (m_lastTraversalState == state && m_lastStateKey == key)
            return false;
        m_lastTraversalState = state;
        m_lastStateKey = key;
        if (!state->IsObjectRendered(this))
            return false;
        auto* image = new CSceneGraphState;
        image->object = this;
        state->InsertRenderImage(image);
        return false;
    }
    void RenderObject(CSceneTraversalState* state, CSceneGraphState*) override
    {
        const GLFunctionTable& gl = GLActiveTable;
        state->SetupObjectProjection(this);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glDisable(GL_CULL_FACE);
        gl.glColor3f(1.0f, 0.0f, 0.0f);
        const CBox3F& b = m_objectBox;
        const CPoint3F c[8] = {{b.min.x, b.min.y, b.min.z}, {b.max.x, b.min.y, b.min.z}, {b.max.x, b.max.y, b.min.z},
                               {b.min.x, b.max.y, b.min.z}, {b.min.x, b.min.y, b.max.z}, {b.max.x, b.min.y, b.max.z},
                               {b.max.x, b.max.y, b.max.z}, {b.min.x, b.max.y, b.max.z}};
        const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        gl.glBegin(GL_QUADS);
        for (const auto& face : faces)
            for (int i : face)
                gl.glVertex3f(c[i].x, c[i].y, c[i].z);
        gl.glEnd();
        gl.glColor3f(1.0f, 1.0f, 1.0f);
        GSurface::resetRenderState();
    }
};

// Counts the mirrored views the traversal opens and draws through the instance's portal hooks.
class CountingInstance : public CInteriorInstance
{
  public:
    void TransformPortalPosition(RHXu32 portal, CPoint3F* point) override
    {
        ++requests;
        CInteriorInstance::TransformPortalPosition(portal, point);
    }
    void OpenPortal(RHXu32 portal, CSceneTraversalState* state, CSceneTraversalState* parent) override
    {
        ++opened;
        CInteriorInstance::OpenPortal(portal, state, parent);
    }
    int requests = 0, opened = 0;
};

class InteriorMirrorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        ASSERT_TRUE(InteriorWorld::WriteInterior(m_dir.Path(), kFile, kRoom));
        ASSERT_TRUE(InteriorWorld::WriteInterior(m_dir.Path(), kFacingFile, kFacing));
        m_env = InteriorWorld::Start(m_dir.Path());
        CreateSceneGraphs();
    }
    void TearDown() override
    {
        for (CObjectBase* object : m_objects)
            object->DeleteObject();
        DestroySceneGraphs();
        gResourceManager->Purge();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
    }

    // A client-placed ghost instance (no server CRC) at the position with the scale.
    CInteriorInstance* Place(const CPoint3F& position, const CPoint3F& scale)
    {
        auto* instance = new CInteriorInstance;
        instance->SetNetFlags(instance->GetNetFlags() | CNetObject::IsGhost);
        instance->setClientPlaced(true);
        instance->SetScale(scale);
        CMatrixF m;
        m.Identity();
        m.SetColumn(3, position);
        instance->interiorFile = kFile;
        instance->ApplyTransform(m);
        if (!instance->Register())
        {
            delete instance;
            return nullptr;
        }
        m_objects.push_back(instance);
        return instance;
    }
    static MirrorSubObject* MirrorOf(CInteriorInstance* instance)
    {
        const auto& objects = instance->getSubObjects(0);
        return objects.empty() ? nullptr : dynamic_cast<MirrorSubObject*>(objects[0]);
    }
    // A view state of the whole scene from the camera (no zones rendered yet).
    static std::unique_ptr<CSceneTraversalState> StateAt(const CPoint3F& camera)
    {
        const RHXi32 viewport[4] = {0, 0, kSize, kSize};
        CMatrixF view;
        view.Identity();
        view.SetColumn(3, {-camera.x, -camera.y, -camera.z});
        return std::make_unique<CSceneTraversalState>(nullptr, 16, -0.1, 0.1, -0.1, 0.1, 0.1, 1000.0, viewport,
                                                      camera, view, 100.0f, 200.0f, CColorF{0, 0, 0, 1}, 0u,
                                                      nullptr, CTextureRef(), 1.0f);
    }

    // A camera at the point looking along +x, 90 degrees wide, depth on.
    void Look(const CPoint3F& at) const
    {
        CRectI rect;
        rect.Set(0, 0, kSize, kSize);
        GSurface::setViewport(rect);
        GLActiveTable.glMatrixMode(GL_PROJECTION);
        GLActiveTable.glLoadIdentity();
        GSurface::setFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 1000.0);
        GLActiveTable.glMatrixMode(GL_MODELVIEW);
        // Rows: right (0, -1, 0), forward (1, 0, 0), up (0, 0, 1).
        CMatrixF view;
        view.Identity();
        const CPoint3F rows[3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
        {
            view.m[i * 4 + 0] = rows[i].x;
            view.m[i * 4 + 1] = rows[i].y;
            view.m[i * 4 + 2] = rows[i].z;
            view.m[i * 4 + 3] = -(rows[i].x * at.x + rows[i].y * at.y + rows[i].z * at.z);
        }
        GSurface::setWorldMatrix(view);
        GLActiveTable.glEnable(GL_DEPTH_TEST);
        GLActiveTable.glDepthFunc(GL_LEQUAL);
        GLActiveTable.glDisable(GL_LIGHTING);
        GLActiveTable.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        GLActiveTable.glBlendFunc(GL_ONE, GL_ZERO);
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClearDepth(1.0);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void Render()
    {
        gInteriorLightmaps.uploadMissingLightmaps();
        gClientSceneGraph->RenderScene(0xFFFFFFFFu);
    }
    // The window pixel (x right, y down) of a world point under the camera of Look.
    static bool Project(const CPoint3F& world, int& x, int& y, RHXf32& depth)
    {
        CPoint3F window;
        if (!GSurface::projectPoint(world, window))
            return false;
        x = int(window.x);
        y = int(window.y);
        depth = window.z;
        return true;
    }

    GLTestContext m_gl{kSize, kSize};
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    std::vector<CObjectBase*> m_objects;
};

TEST_F(InteriorMirrorTest, aScaledInstanceReflectsAcrossItsWorldMirrorPlaneExactly)
{
    // The +x wall lies at x = 2.5 in the level; scaled by 2 along x the mirror stands at x = 5.
    CInteriorInstance* instance = Place({0, 0, 0}, {2, 1, 1});
    ASSERT_NE(instance, nullptr);
    MirrorSubObject* mirror = MirrorOf(instance);
    ASSERT_NE(mirror, nullptr);
    // The transform came before the clones existed: the reflection waits for the first image or
    // the next move, which sets it up.
    EXPECT_FALSE(mirror->isReflectionReady());
    CMatrixF origin;
    origin.Identity();
    instance->ApplyTransform(origin);
    EXPECT_TRUE(mirror->isReflectionReady());
    const CMatrixF& r = mirror->getReflection();
    const CPoint3F reflected = r.MulP({7, 1, 2});
    EXPECT_NEAR(reflected.x, 3.0f, 1e-5f);
    EXPECT_NEAR(reflected.y, 1.0f, 1e-5f);
    EXPECT_NEAR(reflected.z, 2.0f, 1e-5f);
    // The linear part is orthonormal (a reflection, not a shear or a stretch), determinant -1.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            RHXf32 dot = 0.0f;
            for (int k = 0; k < 3; ++k)
                dot += r(i, k) * r(j, k);
            EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
        }
    EXPECT_NEAR(r.Determinant(), -1.0f, 1e-5f);

    // The portal hooks through the instance: the camera point is reflected, the camera matrix is
    // the given one times the reflection, and the world plane faces into the room.
    const RHXu32 key = RHXu32(instance->getSubObjectKey(mirror));
    CPoint3F camera{4, 2, 1.5f};
    instance->TransformPortalPosition(key, &camera);
    EXPECT_NEAR(camera.x, 6.0f, 1e-5f);
    CMatrixF view;
    view.Identity();
    view.SetColumn(3, {-1, -2, -3});
    CMatrixF out;
    instance->TransformPortalModelview(key, view, &out);
    const CPoint3F viaHook = out.MulP({7, 1, 2});
    const CPoint3F expected = view.MulP(reflected);
    EXPECT_NEAR(viaHook.x, expected.x, 1e-5f);
    EXPECT_NEAR(viaHook.y, expected.y, 1e-5f);
    EXPECT_NEAR(viaHook.z, expected.z, 1e-5f);
    CPlaneF plane;
    instance->GetPortalPlane(key, &plane);
    EXPECT_NEAR(plane.x, -1.0f, 1e-5f);
    EXPECT_NEAR(plane.d, 5.0f, 1e-5f);
    // Moving the instance moves the reflection with it.
    CMatrixF moved;
    moved.Identity();
    moved.SetColumn(3, {10, 0, 0});
    instance->ApplyTransform(moved);
    EXPECT_NEAR(mirror->getReflection().MulP({17, 1, 2}).x, 13.0f, 1e-4f);
}

TEST_F(InteriorMirrorTest, onlyACameraInFrontOfTheMirrorGetsAnImageAndAMirroredView)
{
    CInteriorInstance* instance = Place({0, 0, 0}, {2, 1, 1});
    ASSERT_NE(instance, nullptr);
    MirrorSubObject* mirror = MirrorOf(instance);
    ASSERT_NE(mirror, nullptr);
    CPlaneF plane;
    ASSERT_TRUE(mirror->getMirrorPlane(plane));
    ASSERT_NEAR(plane.x, -1.0f, 1e-6f); // the wall faces into the room
    struct Case
    {
        RHXf32 x; // object space, scale divided out; the plane is at 2.5
        bool image;
    };
    for (const Case& c : {Case{2.496f, false}, Case{3.0f, false}, Case{2.5f, false}, Case{2.0f, true}})
    {
        auto state = StateAt({c.x * 2, 2, 1.5f});
        std::unique_ptr<SubObjectRenderImage> image(mirror->GetRenderImage(state.get(), {c.x, 2, 1.5f}));
        EXPECT_EQ(image != nullptr, c.image) << c.x;
        EXPECT_EQ(state->GetPortalRequests().Count(), c.image ? 1u : 0u) << c.x;
        if (!image)
            continue;
        EXPECT_EQ(image->subObject, mirror);
        EXPECT_EQ(image->object, instance);
        const CPortalViewRequest& request = state->GetPortalRequests()[0];
        EXPECT_EQ(request.object, instance);
        EXPECT_EQ(request.key, instance->getSubObjectKey(mirror));
        EXPECT_EQ(request.flip, 1);
        EXPECT_EQ(request.zone, mirror->getSceneZone());
        // Just in front of the centre of the wall, scaled: (2.5 - 0.01) x 2.
        EXPECT_NEAR(request.point.x, 4.98f, 1e-5f);
        EXPECT_NEAR(request.point.y, 2.0f, 1e-5f);
        EXPECT_NEAR(request.point.z, 1.5f, 1e-5f);
        // A second render of the mirror hands over the same point; the stored centre is kept.
        std::unique_ptr<SubObjectRenderImage> again(mirror->GetRenderImage(state.get(), {c.x, 2, 1.5f}));
        ASSERT_EQ(state->GetPortalRequests().Count(), 2u);
        EXPECT_EQ(state->GetPortalRequests()[1].point.x, request.point.x);
        EXPECT_NEAR(mirror->centre.x, 2.5f, 1e-6f);
    }
}

TEST_F(InteriorMirrorTest, theReflectionShowsInsideTheOutlineUnderTheTintAndTheMirrorDepthIsRestored)
{
    CInteriorInstance* instance = Place({0, 0, 0}, {1, 1, 1});
    ASSERT_NE(instance, nullptr);
    // A red marker low on the right, between the camera and the mirror; its reflection stands
    // beyond the wall at x 3.2 .. 3.5 (the wall is at 2.5).
    auto* marker = new MarkerBox({1.5f, 0.8f, 0.4f}, {1.8f, 1.6f, 1.2f});
    ASSERT_TRUE(marker->Register());
    m_objects.push_back(marker);
    const CPoint3F camera{0.3f, 2.0f, 1.5f};
    Look(camera);
    Render();
    ASSERT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));

    std::vector<unsigned char> pixels(kSize * kSize * 4);
    std::vector<float> depths(kSize * kSize);
    GLActiveTable.glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLActiveTable.glReadPixels(0, 0, kSize, kSize, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    const auto at = [&](int x, int y) { return &pixels[((kSize - 1 - y) * kSize + x) * 4]; };
    const auto depthAt = [&](int x, int y) { return depths[(kSize - 1 - y) * kSize + x]; };

    // The reflected marker's centre, seen through the mirror: red under the white tint (pink).
    int rx = 0, ry = 0;
    RHXf32 rz = 0;
    ASSERT_TRUE(Project({3.35f, 1.2f, 0.8f}, rx, ry, rz));
    const unsigned char* p = at(rx, ry);
    EXPECT_GT(p[0], 200) << rx << "," << ry;
    EXPECT_GT(p[1], 60) << "the mirror's tint lies over the reflection";
    EXPECT_LT(p[1], 180);
    EXPECT_NEAR(p[1], p[2], 12);
    // The marker itself, seen straight: plain red.
    int dx = 0, dy = 0;
    RHXf32 dz = 0;
    ASSERT_TRUE(Project({1.5f, 1.2f, 0.8f}, dx, dy, dz));
    EXPECT_GT(at(dx, dy)[0], 200);
    EXPECT_LT(at(dx, dy)[1], 40);

    // The mirror's outline on the screen: the wall's corners.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    RHXf32 unused = 0;
    ASSERT_TRUE(Project({2.5f, 4.0f, 3.0f}, x0, y0, unused));
    ASSERT_TRUE(Project({2.5f, 0.0f, 0.0f}, x1, y1, unused));
    int pinkInside = 0, pinkOutside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const unsigned char* q = at(x, y);
            const bool pink = q[0] > 200 && q[1] > 60 && q[1] < 180 && std::abs(int(q[1]) - int(q[2])) < 12;
            const bool inside = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
            (inside ? pinkInside : pinkOutside) += pink ? 1 : 0;
        }
    EXPECT_GT(pinkInside, 4);
    EXPECT_EQ(pinkOutside, 0);

    // Where the mirror shows, the depth is the mirror's own again, not the reflection's.
    int cx = 0, cy = 0;
    RHXf32 cz = 0;
    ASSERT_TRUE(Project({2.5f, 2.6f, 2.0f}, cx, cy, cz));
    EXPECT_NEAR(depthAt(cx, cy), cz, 2e-4f);
    EXPECT_LT(depthAt(rx, ry), rz) << "the reflection's depth was left in the buffer";
}

TEST_F(InteriorMirrorTest, twoFacingMirrorsNestOnlyAsDeepAsTheTraversalAllows)
{
    // Mirrors on both end walls: each reflection shows the other mirror, whose view opens again.
    // The main view is depth 1 and views open down to depth 4, whose own requests are ignored:
    // three views in all, each drawn once, and the GL state is left as found. The main view asks
    // for the mirror behind the camera too (the camera is in front of its plane), but sees none of
    // it, so that request opens nothing.
    auto* instance = new CountingInstance;
    instance->SetNetFlags(instance->GetNetFlags() | CNetObject::IsGhost);
    instance->setClientPlaced(true);
    instance->interiorFile = kFacingFile;
    ASSERT_TRUE(instance->Register());
    m_objects.push_back(instance);
    ASSERT_EQ(instance->getSubObjects(0).size(), 2u);
    Look({1.2f, 2.0f, 1.5f});
    Render();
    EXPECT_EQ(instance->requests, 4);
    EXPECT_EQ(instance->opened, 3);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_BLEND));
    GLboolean mask[4] = {};
    GLActiveTable.glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
}
} // namespace
