// The flares and the shaft on Mesa: the sun's flare quad where the sun projects, in its colour,
// and nothing for a sun behind the camera; a volume light's shaft over the pixels its slices
// cover, none without slices, and a huge slice count drawn capped.
#include <gtest/gtest.h>

#include <cmath>

#include "GLTestContext.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Lighting/FlareView.h"
#include "Graphics/Lighting/SunLight.h"
#include "Graphics/Lighting/VolumeLight.h"
#include "Graphics/Scene/SceneGraph.h"
#include "LightingTestObjects.h"

namespace
{
constexpr int kSize = 64;

// The camera stands away from the origin, so a flare placed or tested in the wrong space shows.
const CPoint3F kCamera{300.0f, -1000.0f, 40.0f};

bool ViewFromCamera(CFlareView& view)
{
    view = CFlareView{};
    view.eye = kCamera;
    view.camera = kCamera;
    return true;
}

class LightFlareGL : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.Ok());
        CTextureManager::init();
        auto* white = new CGraphicImage(4, 4, false, RGBA);
        for (RHXu32 i = 0; i < white->getByteSize(); ++i)
            white->getBits()[i] = 255;
        texture.set("FlareWhite", white, 0, true);
        CreateSceneGraphs(); // its visible distance places the sun
        SetFlareViewSource(ViewFromCamera);
    }
    void TearDown() override
    {
        SetFlareViewSource(nullptr);
        DestroySceneGraphs();
        texture.release();
        CTextureManager::destroy();
    }
    // A flare small enough to leave the corners of the small window dark: at 64 pixels of width a
    // size of 1 would span several views.
    static void Shrink(CSunLight& sun)
    {
        SunValueAnim& size = sun.ValueAnim(CSunLight::Size);
        size.animate = true;
        size.keys[0] = "A";
        size.minimum = 0.02f;
        sun.RestartAnimation();
    }
    int Brightness(int x, int y) const
    {
        unsigned char rgba[4];
        gl.ReadPixel(x, y, rgba);
        return rgba[0] + rgba[1] + rgba[2];
    }

    GLTestContext gl{kSize, kSize};
    LightingEnvironment env;
    CTextureRef texture;
};

TEST_F(LightFlareGL, theSunsFlareIsDrawnWhereItProjectsInItsColour)
{
    CSunLight sun;
    sun.SetNetFlags(sun.GetNetFlags() | CNetObject::IsGhost);
    sun.SetFlareBitmaps("FlareWhite", "FlareWhite");
    ASSERT_TRUE(sun.HasFlareTextures());
    sun.SetSunElevation(0.0f); // straight ahead, on the view axis
    Shrink(sun);
    gl.LookAlongY(kCamera);
    sun.RenderObject(nullptr, nullptr); // the far flare
    EXPECT_GT(sun.GetLastFlareSize(0), 0.0f);
    gl.ExpectPixels({{32, 32, CColorI{255, 255, 255, 255}}, {0, 0, CColorI{0, 0, 0, 255}}}, 8);

    gl.LookAlongY(kCamera);
    CSunLight tinted;
    tinted.SetNetFlags(tinted.GetNetFlags() | CNetObject::IsGhost);
    tinted.SetFlareBitmaps("FlareWhite", "FlareWhite");
    tinted.SetSunElevation(0.0f);
    tinted.SetSunAzimuth(10.0f);
    tinted.SetBlendMode(1);
    // The colour block, not animated, takes "Colour": white x "Brightness" 0.5.
    tinted.ValueAnim(CSunLight::Brightness).animate = true;
    tinted.ValueAnim(CSunLight::Brightness).keys[0] = "M";
    Shrink(tinted);
    tinted.RenderObject(nullptr, nullptr);
    // Ten degrees off the axis: tan 10 x 32 pixels from the centre, in grey 0.48.
    CPoint3F window;
    ASSERT_TRUE(GSurface::projectPoint(tinted.GetSunPosition(), window));
    EXPECT_NEAR(std::abs(window.x - 32.0f), 5.6f, 0.5f);
    unsigned char rgba[4];
    gl.ReadPixel(static_cast<int>(window.x), static_cast<int>(window.y), rgba);
    EXPECT_NEAR(rgba[0], 122, 10);
    EXPECT_NEAR(rgba[2], 122, 10);
    EXPECT_LT(Brightness(static_cast<int>(64 - window.x), 32), 8); // the mirrored side is dark
}

TEST_F(LightFlareGL, aSunBehindTheCameraDrawsNothing)
{
    CSunLight sun;
    sun.SetNetFlags(sun.GetNetFlags() | CNetObject::IsGhost);
    sun.SetFlareBitmaps("FlareWhite", "FlareWhite");
    sun.SetSunElevation(0.0f);
    sun.SetSunAzimuth(180.0f);
    gl.LookAlongY(kCamera);
    sun.RenderObject(nullptr, nullptr);
    EXPECT_EQ(sun.GetLastFlareSize(0), 0.0f);
    for (int y = 0; y < kSize; y += 8)
        for (int x = 0; x < kSize; x += 8)
            EXPECT_LT(Brightness(x, y), 8) << x << "," << y;
}

TEST_F(LightFlareGL, aVolumeLightsShaftCoversThePixelsOfItsSlices)
{
    // Seen from the side: the lamp lies flat 5 m ahead, its shaft rises 2 m.
    volumeLight shaft;
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, {0.0f, 5.0f, 0.0f});
    shaft.ApplyTransform(at);
    shaft.setTexture("FlareWhite");
    ASSERT_TRUE(shaft.hasTexture());
    shaft.setXExtent(2.0f);
    shaft.setYExtent(2.0f);
    shaft.setShootDistance(2.0f);
    shaft.setSubdivideU(4);
    shaft.setSubdivideV(4);
    shaft.setFootColour({1.0f, 1.0f, 1.0f, 1.0f});
    shaft.setTailColour({1.0f, 1.0f, 1.0f, 1.0f});
    struct Case
    {
        RHXi32 subdivisions;
        bool lit;
    };
    // 6.4 pixels per metre at 5 m: the shaft spans x -1 .. 1.25 and z 0 .. 2.
    for (const Case c : {Case{4, true}, Case{0, false}, Case{-3, false}, Case{100000, true}})
    {
        SCOPED_TRACE(c.subdivisions);
        shaft.setSubdivideU(c.subdivisions);
        shaft.setSubdivideV(c.subdivisions);
        gl.LookAlongY();
        shaft.RenderObject(nullptr, nullptr);
        if (c.lit)
        {
            EXPECT_GT(Brightness(32, 26), 200);
            EXPECT_GT(Brightness(28, 22), 200);
        }
        else
        {
            EXPECT_LT(Brightness(32, 26), 8);
        }
        EXPECT_LT(Brightness(32, 40), 8); // below the lamp
        EXPECT_LT(Brightness(52, 26), 8); // beside the shaft
        EXPECT_LT(Brightness(32, 10), 8); // above its end
    }
    // "settailColour" sets the tail; the box follows the extents but not lpDistance.
    shaft.setTailColour({0.0f, 0.5f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(shaft.getTailColour().g, 0.5f);
    EXPECT_FLOAT_EQ(shaft.getFootColour().g, 1.0f);
    shaft.setLpDistance(30.0f);
    EXPECT_FLOAT_EQ(shaft.GetObjectBox().max.z, 2.0f);
    shaft.setXExtent(3.0f);
    EXPECT_FLOAT_EQ(shaft.GetObjectBox().max.x, 3.0f);
}
} // namespace
