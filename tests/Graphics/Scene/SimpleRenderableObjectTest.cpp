// The turning quad: its class and fields, its box, its ghost update (texture reloaded, the object
// re-binned for its new box), one render image per traversal, and its drawing on Mesa turning a
// quarter turn per second of game time whatever the frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Common/StringTable.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SimpleRenderableObject.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
constexpr int kSize = 64;

class SimpleRenderableObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        CTextureManager::init();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        auto* red = new CGraphicImage(4, 4, false, RGBA);
        for (RHXu32 i = 0; i < red->getByteSize(); i += 4)
        {
            red->getBits()[i] = 255;
            red->getBits()[i + 1] = 0;
            red->getBits()[i + 2] = 0;
            red->getBits()[i + 3] = 255;
        }
        m_red.set("QuadRed", red, 0, true);
    }
    void TearDown() override
    {
        m_red.release();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static std::string Eval(const std::string& text) { return Con::evaluate(text.c_str()); }
    // The update a server sends for a quad at the point with the texture, size and speed.
    static int Pack(RHXu8* buffer, int size, const CPoint3F& at, const char* texture, RHXf32 quadSize, RHXf32 speed)
    {
        CPacketStream out(buffer, size);
        out.WriteFlag(true);
        CMatrixF transform;
        transform.Identity();
        transform.SetColumn(3, at);
        out.WriteTransform(transform);
        out.WriteString(texture);
        out.WriteRawFloat(quadSize);
        out.WriteRawFloat(speed);
        return out.GetBytePosition();
    }
    // The camera at the origin looking down +y, a 90-degree view, cleared to black.
    void Camera() { m_gl.LookAlongY(); }
    // Moves the game clock to the next whole multiple of four seconds (a whole turn at 90
    // degrees per second).
    static void AlignClockToWholeTurns()
    {
        const RHXu32 now = GetGameTimeMs();
        AdvanceGameTimeMs((4000 - now % 4000) % 4000);
    }

    GLTestContext m_gl{kSize, kSize};
    CTextureRef m_red;
};

TEST_F(SimpleRenderableObjectTest, aScriptQuadHasItsFieldsBoxAndTypeButNoTextureAndDrawsNothing)
{
    Eval("new CSimpleRenderableObject(Q) { QuadSize = 4; QuadRotateSpeed = 45; Texture = \"QuadRed\"; "
         "position = \"1 2 3\"; };");
    auto* quad = dynamic_cast<CSimpleRenderableObject*>(LookupObject("Q"));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->GetTypeMask() & 0x14000001u, 0x14000001u);
    EXPECT_EQ(quad->GetNetFlags() & CNetObject::Ghostable, CNetObject::Ghostable);
    EXPECT_EQ(quad->GetSize(), 4.0f);
    EXPECT_EQ(quad->GetTurnSpeed(), 45.0f);
    EXPECT_STREQ(quad->GetTextureName(), "QuadRed");
    EXPECT_EQ(quad->GetObjectBox().min.x, -2.0f);
    EXPECT_EQ(quad->GetObjectBox().min.y, -0.5f);
    EXPECT_EQ(quad->GetObjectBox().max.z, 2.0f);
    EXPECT_EQ(quad->GetWorldBox().min.x, -1.0f);
    EXPECT_EQ(quad->GetContainer(), &gServerObjectDB);
    EXPECT_FALSE(quad->HasTexture());
    quad->ClearMaskBits(~0u);
    Eval("Q.QuadSize = 6;");
    EXPECT_EQ(quad->GetDirtyMask() & CSimpleRenderableObject::kStateMask, CSimpleRenderableObject::kStateMask);

    Camera();
    quad->RenderObject(nullptr, nullptr);
    m_gl.ExpectPixels({{32, 32, CColorI{0, 0, 0, 255}}}, 8);
    quad->DeleteObject();
}

TEST_F(SimpleRenderableObjectTest, aGhostTakesItsTextureAndNewBoxFromTheUpdateAndIsFoundThere)
{
    auto* ghost = new CSimpleRenderableObject;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    ASSERT_TRUE(ghost->Register());
    EXPECT_EQ(ghost->GetContainer(), &gClientObjectDB);

    RHXu8 buffer[256] = {};
    const int bytes = Pack(buffer, sizeof buffer, {100, 0, 0}, "QuadRed", 10.0f, 90.0f);
    CPacketStream in(buffer, bytes, 0);
    ghost->UnpackUpdate(nullptr, &in);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_TRUE(ghost->HasTexture());
    EXPECT_EQ(ghost->GetWorldBox().min.x, 95.0f);
    // The database finds the quad at its new place with its new size.
    int found = 0;
    gClientObjectDB.FindObjects(CBox3F{{95.5f, -0.2f, 4.0f}, {96.0f, 0.2f, 4.5f}}, 0xFFFFFFFFu,
                                [](CRenderableObject*, void* count) { ++*static_cast<int*>(count); }, &found);
    EXPECT_EQ(found, 1);

    // A non-finite size is a bad packet.
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    const int badBytes = Pack(buffer, sizeof buffer, {0, 0, 0}, "QuadRed", std::nanf(""), 90.0f);
    CPacketStream bad(buffer, badBytes, 0);
    ghost->UnpackUpdate(nullptr, &bad);
    EXPECT_NE(CNetConn::GetLastError()[0], '\0');
    EXPECT_EQ(ghost->GetSize(), 10.0f);
    ghost->DeleteObject();
}

TEST_F(SimpleRenderableObjectTest, theQuadTurnsAQuarterTurnPerSecondOfGameTimeWhateverTheFrameRate)
{
    CSimpleRenderableObject fast, slow;
    for (CSimpleRenderableObject* quad : {&fast, &slow})
    {
        quad->SetNetFlags(quad->GetNetFlags() | CNetObject::IsGhost);
        RHXu8 buffer[256] = {};
        const int bytes = Pack(buffer, sizeof buffer, {0, 20, 0}, "QuadRed", 10.0f, 90.0f);
        CPacketStream in(buffer, bytes, 0);
        quad->UnpackUpdate(nullptr, &in);
        ASSERT_TRUE(quad->HasTexture());
    }
    // From a whole turn of the clock, the first drawing shows the quad face on.
    AlignClockToWholeTurns();
    Camera();
    fast.RenderObject(nullptr, nullptr);
    slow.RenderObject(nullptr, nullptr);
    EXPECT_NEAR(std::fmod(fast.GetAngle(), 360.0f), 0.0f, 0.01f);
    // x = 32 + 32 * (x / y): the quad spans 24..40 across at 20 units.
    m_gl.ExpectPixels({{32, 32, CColorI{255, 0, 0, 255}}, {26, 30, CColorI{255, 0, 0, 255}},
                       {20, 32, CColorI{0, 0, 0, 255}}},
                      8);

    const RHXf32 start = fast.GetAngle();
    for (int frame = 0; frame < 10; ++frame)
    {
        AdvanceGameTimeMs(100);
        fast.RenderObject(nullptr, nullptr);
        if (frame % 5 == 4)
            slow.RenderObject(nullptr, nullptr);
    }
    EXPECT_NEAR(fast.GetAngle() - start, 90.0f, 0.01f);
    EXPECT_NEAR(slow.GetAngle() - start, 90.0f, 0.01f);
    // Edge on after a quarter turn: nothing covers the centre.
    Camera();
    fast.RenderObject(nullptr, nullptr);
    m_gl.ExpectPixels({{32, 32, CColorI{0, 0, 0, 255}}, {26, 30, CColorI{0, 0, 0, 255}}}, 8);
}
} // namespace
