// Shape shadows: the quality tables, the global detail's numbers, the distance curve and the blob;
// the mask expansions; the receivers clipped to the shadow's square; and on Mesa a box's shadow
// darkening the wall behind it with its own mask and, at quality 6, with the blob.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/ShadowMask.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Lighting/DynamicShadowManager.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "ShapeDescription.h"

namespace
{
// A wall of terrain type whose front face lies in the plane y = 10, spanning x and z -5..5.
class Wall : public CRenderableObject
{
  public:
    Wall()
    {
        m_typeMask = TypeMasks::TerrainObject;
        SetObjectBox({{-5.0f, 10.0f, -5.0f}, {5.0f, 10.5f, 5.0f}});
        CMatrixF m;
        m.Identity();
        ApplyTransform(m);
    }
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F&, const CPoint4F&) override
    {
        list->SetTransform(GetTransform(), GetScale());
        list->SetCurrentObject(this);
        list->AddBox(GetObjectBox());
        return true;
    }
};

// A box one unit across on the view axis, 5 units ahead.
const char* kBox = "node Root - 0 0 0\n"
                   "material paint paint\n"
                   "box Body Root paint 0 0 0 0.5 0.5 0.5\n"
                   "detail High 8 Body\n";

struct QualityGuard
{
    RHXi32 quality = gLightManagerPreferences.dynamicShadowQuality;
    ~QualityGuard()
    {
        gLightManagerPreferences.dynamicShadowQuality = quality;
        CShadow::setGlobalShadowDetailLevel(1.0f);
    }
};
} // namespace

TEST(ShadowTables, theSevenQualityTablesAndTheirClamp)
{
    const ShadowQualityEntry* q0 = CShadow::QualityTable(0);
    EXPECT_EQ(q0[0].minSize, 130.0f);
    EXPECT_EQ(q0[0].interval, 5u);
    EXPECT_EQ(q0[0].textureSize, 256u);
    EXPECT_TRUE(q0[0].smooth);
    EXPECT_EQ(q0[2].minSize, 5.0f);
    EXPECT_TRUE(q0[3].blobOnly);
    const ShadowQualityEntry* q1 = CShadow::QualityTable(1);
    EXPECT_EQ(q1[2].minSize, 7.0f);
    EXPECT_FALSE(q1[2].smooth);
    EXPECT_EQ(q1[2].interval, 50u);
    const ShadowQualityEntry* q3 = CShadow::QualityTable(3);
    EXPECT_EQ(q3[2].textureSize, 32u);
    EXPECT_EQ(q3[2].interval, 100u);
    const ShadowQualityEntry* q5 = CShadow::QualityTable(5);
    EXPECT_EQ(q5[1].textureSize, 32u);
    EXPECT_EQ(q5[1].interval, 75u);
    EXPECT_TRUE(q5[2].blobOnly);
    for (int i = 0; i < CShadow::kEntries; ++i)
        EXPECT_TRUE(CShadow::QualityTable(6)[i].blobOnly) << i;
    EXPECT_EQ(CShadow::QualityTable(-3), q0);
    EXPECT_EQ(CShadow::QualityTable(12), CShadow::QualityTable(6));
}

TEST(ShadowTables, theGlobalDetailTheDistanceCurveAndTheBlob)
{
    QualityGuard guard;
    CShadow::setGlobalShadowDetailLevel(0.5f);
    const ShadowGlobals& g = CShadow::Globals();
    EXPECT_EQ(g.projectionScale, 0.75f);
    EXPECT_EQ(g.minShapeDetail, 2);
    EXPECT_EQ(g.minShadowSize, 7.0f);
    EXPECT_NEAR(g.tiltFactor, 0.425f, 1e-6f);
    EXPECT_NEAR(g.lengthFactor, 0.25f, 1e-6f);
    struct Case
    {
        RHXf32 level, minSize;
        RHXi32 shapeDetail;
    } cases[] = {{1.0f, 6, 2}, {0.71f, 6, 2}, {0.45f, 7, 3}, {0.35f, 8, 3}, {0.25f, 9, 3}, {0.1f, 10, 3}};
    for (const Case& c : cases)
    {
        CShadow::setGlobalShadowDetailLevel(c.level);
        EXPECT_EQ(CShadow::Globals().minShadowSize, c.minSize) << c.level;
        EXPECT_EQ(CShadow::Globals().minShapeDetail, c.shapeDetail) << c.level;
    }
    RHXf32 tilt = -1, length = -1;
    CShadow::CurveAt(50.0f, tilt, length);
    EXPECT_EQ(tilt, 0.0f);
    CShadow::CurveAt(300.0f, tilt, length);
    EXPECT_NEAR(tilt, 0.5f, 1e-6f);
    EXPECT_NEAR(length, 0.25f, 1e-6f);
    CShadow::CurveAt(750.0f, tilt, length);
    EXPECT_NEAR(length, 0.6f, 1e-6f);
    CShadow::CurveAt(5000.0f, tilt, length);
    EXPECT_EQ(tilt, 1.0f);
    EXPECT_NEAR(length, 0.7f, 1e-6f);
    EXPECT_EQ(CShadow::BlobTexel(16, 16), 180);
    EXPECT_EQ(CShadow::BlobTexel(0, 0), 0);
    EXPECT_EQ(CShadow::BlobTexel(24, 16), 135) << "d = 0.25";
}

TEST(ShadowMask, setBitsGive63OrTheWeightedSumAndOtherSizesAreRefused)
{
    std::vector<RHXu32> mask(32, 0);
    mask[10] = 1u << 5; // pixel (5, 10)
    CGraphicImage image(32, 32, false, Intensity);
    ASSERT_TRUE(ExpandShadowMask(mask.data(), 32, image));
    EXPECT_EQ(*image.getAddress(5, 10), 63);
    EXPECT_EQ(*image.getAddress(6, 10), 0);
    ASSERT_TRUE(ExpandShadowMaskSmooth(mask.data(), 32, image));
    EXPECT_EQ(*image.getAddress(5, 10), 12);
    EXPECT_EQ(*image.getAddress(6, 10), 8);
    EXPECT_EQ(*image.getAddress(6, 11), 4);
    CGraphicImage other(64, 64, false, Intensity);
    EXPECT_FALSE(ExpandShadowMask(mask.data(), 32, other));
    CGraphicImage rgb(32, 32, false, RGB);
    EXPECT_FALSE(ExpandShadowMaskSmooth(mask.data(), 32, rgb));
}

// A mounted model's shadow follows its node: the centre moves in x and y by the node's offset from
// where the default pose puts it, the parent's default rotation and translation included.
TEST(ShadowCentre, followsTheNodesOffsetFromItsDefaultPositionInXAndYOnly)
{
    // Root turned a quarter about z at (1, 2, 0); Arm under it at (1, 0, 0.5), so by default at
    // (1, 3, 0.5). The last key poses Arm at (3, 0, 2): (1, 5, 2), an offset of (0, 2, 1.5).
    const char* text = "node Root - 1 2 0 0 0 0.7071068 0.7071068\n"
                       "node Arm Root 1 0 0.5\n"
                       "material paint paint\n"
                       "box Body Root paint 0 0 0 0.5 0.5 0.5\n"
                       "detail High 8 Body\n"
                       "sequence Swing 1\n  key\n  key\n    pose Arm 3 0 2\nend\n";
    CActorGeometry shape;
    std::string error;
    ASSERT_TRUE(CShapeDescription::Compile(text, shape, error)) << error;
    const RHXi32 arm = shape.FindNode(shape.FindName("Arm"));
    ASSERT_GE(arm, 0);
    const CPoint3F rest = shape.GetNodeDefaultPosition(arm);
    EXPECT_NEAR(rest.x, 1.0f, 1e-5f);
    EXPECT_NEAR(rest.y, 3.0f, 1e-5f);
    EXPECT_NEAR(rest.z, 0.5f, 1e-5f);

    CActorHandler instance(&shape, true, nullptr);
    CActorThread* thread = instance.AddThread();
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(instance.SetSequence(thread, shape.FindSequence(shape.FindName("Swing")), 1.0f));
    instance.Animate();
    const CPoint3F bounds = shape.GetBounds().Centre();
    struct Case
    {
        RHXi32 node;
        bool blob;
        CPoint3F expected;
    };
    const Case cases[] = {
        {arm, false, {bounds.x, bounds.y + 2.0f, bounds.z}},
        {arm, true, {bounds.x * 0.5f, bounds.y * 0.5f + 2.0f, bounds.z * 0.5f}},
        {-1, false, bounds},
        {7, false, bounds}, // a node the shape lacks
    };
    for (const Case& c : cases)
    {
        const CPoint3F centre = qlDynamicShadowManager::ShadowCentre(instance, c.node, c.blob);
        EXPECT_NEAR(centre.x, c.expected.x, 1e-4f) << c.node << " " << c.blob;
        EXPECT_NEAR(centre.y, c.expected.y, 1e-4f) << c.node << " " << c.blob;
        EXPECT_NEAR(centre.z, c.expected.z, 1e-4f) << c.node << " " << c.blob;
    }
}

class ShadowGL : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CTextureManager::init();
        std::string error;
        ASSERT_TRUE(CShapeDescription::Compile(kBox, m_shape, error)) << error;
        m_instance = std::make_unique<CActorHandler>(&m_shape, true, nullptr);
        m_instance->SetCurrentDetail(0);
        m_instance->Animate();
        ASSERT_TRUE(gClientObjectDB.AddObject(&m_wall));
        m_objectToWorld.Identity();
        m_objectToWorld.SetColumn(3, {0.0f, 5.0f, 0.0f});
        CShadow::setGlobalShadowDetailLevel(1.0f);
    }
    void TearDown() override
    {
        gClientObjectDB.RemoveObject(&m_wall);
        m_instance.reset();
        CTextureManager::destroy();
    }
    // The wall drawn white, then the shadow of the box from a light shining along +y.
    bool DrawShadow(CShadow& shadow, const std::vector<ShadowMountedShape>* mounted = nullptr, RHXf32 radius = 0.866f)
    {
        m_gl.LookAlongY({0, 0, 0}, 0.1);
        const GLFunctionTable& gl = GLActiveTable;
        gl.glColor4f(1, 1, 1, 1);
        gl.glBegin(GL_QUADS);
        gl.glVertex3f(-5, 10, -5);
        gl.glVertex3f(5, 10, -5);
        gl.glVertex3f(5, 10, 5);
        gl.glVertex3f(-5, 10, 5);
        gl.glEnd();
        shadow.radius = radius;
        shadow.intensity = 1.0f;
        if (!shadow.prepare({0, 5, 0}, {0, 1, 0}, 10.0f, 1.0f, 5.0f, 0.0f, *m_instance))
            return false;
        shadow.renderShape(*m_instance, m_objectToWorld, {1, 1, 1}, mounted);
        shadow.render();
        return true;
    }
    int Grey(int x, int y) const
    {
        unsigned char rgba[4];
        m_gl.ReadPixel(x, y, rgba);
        return rgba[0];
    }

    GLTestContext m_gl{64, 64};
    CActorGeometry m_shape;
    std::unique_ptr<CActorHandler> m_instance;
    Wall m_wall;
    CMatrixF m_objectToWorld;
};

TEST_F(ShadowGL, theReceiversAreClippedToTheShadowSquareWithTheirTextureCoordinates)
{
    m_gl.LookAlongY({0, 0, 0}, 0.1); // the projection gives the box's size in pixels
    CShadow shadow;
    shadow.radius = 0.866f;
    ASSERT_TRUE(shadow.prepare({0, 5, 0}, {0, 1, 0}, 10.0f, 1.0f, 5.0f, 0.0f, *m_instance));
    ASSERT_FALSE(shadow.GetPolygons().empty());
    const RHXf32 r = shadow.GetRadius();
    for (std::size_t i = 0; i < shadow.GetVertices().size(); ++i)
    {
        const CPoint3F& v = shadow.GetVertices()[i];
        EXPECT_LE(std::fabs(v.x), r + 1e-4f);
        EXPECT_LE(std::fabs(v.z), r + 1e-4f);
        EXPECT_NEAR(shadow.GetTexCoords()[2 * i], (v.x / r + 1) * 0.5f, 1e-5f);
        EXPECT_GE(shadow.GetColours()[4 * i], 0.0f);
        EXPECT_LE(shadow.GetColours()[4 * i], 1.0f);
    }
    // The wall's front face lies 5 units along the light: its colour is 1 - 5 / length.
    bool front = false;
    for (const CPoint3F& v : shadow.GetVertices())
        front = front || std::fabs(v.y - 5.0f) < 1e-3f;
    EXPECT_TRUE(front);
    EXPECT_TRUE(shadow.NeedsRender());
    // Radius 0.866 at 5 units, 320 pixels per unit at 1: 55 pixels, quality 0's second entry.
    EXPECT_EQ(shadow.GetTextureSize(), 128u);
}

TEST_F(ShadowGL, theBoxsMaskDarkensTheWallBehindItAndQualitySixDrawsTheBlob)
{
    QualityGuard guard;
    gLightManagerPreferences.dynamicShadowQuality = 0;
    {
        CShadow shadow;
        ASSERT_TRUE(DrawShadow(shadow));
        EXPECT_FALSE(shadow.UsesBlob());
        // The mask's 63 at half the length: 255 x (1 - 63 / 255 x 0.5). The box covers 16 pixels
        // either side of the middle, the shadow square about 28.
        EXPECT_NEAR(Grey(32, 32), 224, 3) << "the box's shadow in the middle of the wall";
        EXPECT_EQ(Grey(54, 32), 255) << "inside the square but beside the box: no shadow";
        EXPECT_EQ(Grey(32, 4), 255) << "outside the shadow square the wall stays white";
        // Within its interval the same texture is kept.
        shadow.noReRender = true;
        ASSERT_TRUE(DrawShadow(shadow));
        EXPECT_FALSE(shadow.NeedsRender());
    }
    gLightManagerPreferences.dynamicShadowQuality = 6;
    CShadow blob;
    ASSERT_TRUE(DrawShadow(blob));
    EXPECT_TRUE(blob.UsesBlob());
    EXPECT_NEAR(Grey(32, 32), 165, 4) << "the blob's 180 at half the length";
    EXPECT_EQ(Grey(54, 32), 255) << "the blob's square is 0.4 of the shadow's";
    EXPECT_NEAR(blob.GetRadius(), 0.866f * 0.4f, 1e-5f);
}

int gLocks = 0, gUnlocks = 0;
GLsizei gLockedCount = 0;
void APIENTRY CountLock(GLint, GLsizei count)
{
    ++gLocks;
    gLockedCount = count;
}
void APIENTRY CountUnlock()
{
    ++gUnlocks;
}

// Where the device compiles vertex arrays the shadow's arrays are locked around its polygons, and
// the picture is the same.
TEST_F(ShadowGL, theArraysAreLockedWhereTheDeviceCompilesThem)
{
    QualityGuard guard;
    gLightManagerPreferences.dynamicShadowQuality = 0;
    int plain = 0;
    {
        CShadow shadow;
        ASSERT_TRUE(DrawShadow(shadow));
        plain = Grey(32, 32);
    }
    EXPECT_LT(plain, 250);
    GLFunctionTable& gl = GLActiveTable;
    const auto lock = gl.glLockArraysEXT;
    const auto unlock = gl.glUnlockArraysEXT;
    const bool compiled = gGLExtensionFlags.hasCompiledVertexArray;
    gl.glLockArraysEXT = CountLock;
    gl.glUnlockArraysEXT = CountUnlock;
    gGLExtensionFlags.hasCompiledVertexArray = true;
    gLocks = gUnlocks = 0;
    CShadow shadow;
    const bool drawn = DrawShadow(shadow);
    gl.glLockArraysEXT = lock;
    gl.glUnlockArraysEXT = unlock;
    gGLExtensionFlags.hasCompiledVertexArray = compiled;
    ASSERT_TRUE(drawn);
    EXPECT_EQ(gLocks, 1);
    EXPECT_EQ(gUnlocks, 1);
    EXPECT_EQ(gLockedCount, static_cast<GLsizei>(shadow.GetVertices().size()));
    EXPECT_EQ(Grey(32, 32), plain);
}

TEST_F(ShadowGL, aMountedShapeAddsItsShadowBesideTheBodys)
{
    QualityGuard guard;
    gLightManagerPreferences.dynamicShadowQuality = 0;
    // An item 0.3 units across, mounted 0.8 units to the side of the box's middle, in a shadow
    // square of radius 2 that holds both.
    CActorGeometry itemShape;
    std::string error;
    ASSERT_TRUE(CShapeDescription::Compile("node Root - 0 0 0\n"
                                           "material paint paint\n"
                                           "box Body Root paint 0 0 0 0.15 0.15 0.15\n"
                                           "detail High 8 Body\n",
                                           itemShape, error))
        << error;
    CActorHandler item(&itemShape, true, nullptr);
    item.SetCurrentDetail(0);
    item.Animate();
    std::vector<ShadowMountedShape> mounted(2);
    mounted[0].shape = &item;
    mounted[0].shapeToObject.Identity();
    mounted[0].shapeToObject.SetColumn(3, {0.8f, 0.0f, 0.0f});
    mounted[1].shapeToObject.Identity(); // no instance: skipped
    CShadow shadow;
    ASSERT_TRUE(DrawShadow(shadow, &mounted, 2.0f));
    EXPECT_NEAR(Grey(32, 32), 224, 3) << "the box's own shadow stays";
    // On the wall the box's shadow spans 32 pixels either side of the middle a unit: the item's
    // lies 25 pixels to one side (the side the view mirrors or not), beyond the box's, where the
    // box alone leaves the wall white.
    EXPECT_NEAR(std::min(Grey(58, 32), Grey(6, 32)), 224, 3) << "the item's shadow";
    EXPECT_EQ(std::max(Grey(58, 32), Grey(6, 32)), 255) << "nothing on the other side";
    EXPECT_EQ(Grey(32, 4), 255);
}

TEST_F(ShadowGL, theManagerDrawsNothingWithoutLightsOrWithAThresholdAboveTheDetail)
{
    QualityGuard guard;
    qlDynamicShadowManager manager;
    Wall object;
    object.SetTypeMaskBits(TypeMasks::GameObject);
    // Without lights from the host nothing is drawn, and a threshold above the detail stops it first.
    EXPECT_EQ(manager.renderShadows(&object, m_instance.get(), 5.0f, 0.0f, 0.7f, 0.2f), 0u);
    EXPECT_TRUE(manager.IsRegistered());
    EXPECT_EQ(manager.renderShadows(&object, m_instance.get(), 5.0f, 0.0f, 0.7f, 2.0f), 0u);
    manager.clear();
    EXPECT_FALSE(manager.IsRegistered());
}
