// The scene graph's fog texture: haze and volume fog tabulated by distance and terrain height, so
// the terrain and interior renderers can fog per vertex through texture coordinates.

#include <cmath>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Common/FileStream.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"

namespace
{
constexpr RHXu32 kFogTextureSize = 64;
// The terrain keeps its height range in these units.
constexpr RHXf32 kTerrainHeightUnit = 1.0f / 32.0f;
constexpr const char* kFogDumpFile = "fogTextureTest.png";

// The haze tables are shared by both scene graphs; they follow the distances of the graph whose
// update last found its fogDirty flag set.
RHXf32 sHaze[kFogTextureSize];
RHXi32 sHaze255[kFogTextureSize];
RHXf32 sRatio[kFogTextureSize];
bool sDumpPending = true;

// A channel value truncated into a byte; NaN and values below 0 give 0, values past 255 give 255.
RHXu8 TruncByte(RHXf32 value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<RHXu8>(value);
}

void PutTexel(RHXu8* texel, RHXu8 r, RHXu8 g, RHXu8 b, RHXu8 a)
{
    texel[0] = r;
    texel[1] = g;
    texel[2] = b;
    texel[3] = a;
}

struct FogFrame
{
    CGraphicImage* bitmap = nullptr;
    RHXf32 far = 0.0f;
    RHXf32 rowHeight = 0.0f;
    RHXf32 rowBase = 0.0f; // dz of row 0
    bool fullyFogged = false;
};
} // namespace

bool IsFogTextureDumpPending()
{
    return sDumpPending;
}

void SetFogTextureDumpPending(bool pending)
{
    sDumpPending = pending;
}

void SaveFogTextureImage(const CTextureRef& texture)
{
    CFileStream stream;
    const CGraphicImage* bitmap = texture.isNull() ? nullptr : texture->bitmap;
    if (bitmap && gResourceManager && gResourceManager->OpenFileForWrite(stream, kFogDumpFile, CFileStream::ModeWrite))
        bitmap->writePNG(stream, false);
    sDumpPending = false;
    stream.Close();
}

// The common part of both updates: the texture on first use, the terrain scales, the haze tables.
// False without a terrain (nothing is written then).
static bool BeginFogTexture(CSceneGraph& graph, CSceneTraversalState* state, CTextureRef& texture,
                            CTextureRef& second, RHXf32& heightBase, RHXf32& heightScale, RHXf32& textureScale,
                            RHXu8& fogDirty, FogFrame& frame)
{
    if (texture.isNull())
    {
        auto* bitmap = new CGraphicImage(kFogTextureSize, kFogTextureSize, false, RGBA);
        texture.set(nullptr, bitmap, TextureRegistered, true);
        second = texture;
    }
    if (texture.isNull() || !texture->bitmap || !graph.GetTerrain())
        return false;
    RHXu16 minHeight = 0, maxHeight = 0;
    if (!ISceneGraphHost::Get().GetTerrainHeightRange(graph.GetTerrain(), &minHeight, &maxHeight))
        return false;
    frame.bitmap = texture->bitmap;
    heightBase = minHeight * kTerrainHeightUnit;
    // A flat terrain has no range: its height scale is 0 rather than 1/0.
    const RHXf32 range = maxHeight > minHeight ? (maxHeight - minHeight) * kTerrainHeightUnit : 0.0f;
    heightScale = range > 0.0f ? 1.0f / range : 0.0f;
    const RHXf32 a = graph.GetVisibleDistance() * Con::getFloatVariable("$Config::visibleDistanceMod", 1.0f);
    const RHXu32 w = frame.bitmap->getWidth(), h = frame.bitmap->getHeight();
    // No distance is visible: everything is fog (and no scale divides by it).
    if (!(a > 0.0f))
    {
        textureScale = 0.0f;
        frame.fullyFogged = true;
        return true;
    }
    textureScale = 1.0f / a;
    frame.rowHeight = range / static_cast<RHXf32>(h);
    const RHXf32 step = a / static_cast<RHXf32>(w);
    frame.far = a - a / (2.0f * static_cast<RHXf32>(w));
    frame.rowBase = frame.rowHeight * 0.5f + heightBase - state->GetCamera().z;
    if (fogDirty)
    {
        RHXf32 d = frame.far;
        for (RHXu32 i = 0; i < kFogTextureSize; ++i, d -= step)
        {
            sHaze[i] = state->GetHaze(d);
            sRatio[i] = (d - step) / d;
            // Built for both variants: a plain update that clears fogDirty must not leave the
            // coloured one with a stale table when "specialFog" is switched on later.
            sHaze255[i] = static_cast<RHXi32>(sHaze[i] * 255.0f);
        }
        fogDirty = 0;
    }
    return true;
}

static void FillFullyFogged(CGraphicImage* bitmap, const CColorI& fog)
{
    for (RHXu32 y = 0; y < bitmap->getHeight(); ++y)
        for (RHXu32 x = 0; x < bitmap->getWidth(); ++x)
            PutTexel(bitmap->getAddress(x, y), fog.r, fog.g, fog.b, 255);
}

void CSceneGraph::UpdateFogTexture(CSceneTraversalState* state)
{
    FogFrame frame;
    if (!BeginFogTexture(*this, state, m_fogTexture, m_fogTexture2, m_terrainHeightBase, m_terrainHeightScale,
                         m_fogTextureScale, m_fogDirty, frame))
        return;
    const CColorI fog = m_fogColour.toColorI();
    CGraphicImage* bitmap = frame.bitmap;
    if (frame.fullyFogged)
        FillFullyFogged(bitmap, fog);
    else
    {
        const RHXu32 columns = bitmap->getWidth() < kFogTextureSize ? bitmap->getWidth() : kFogTextureSize;
        for (RHXu32 j = 0; j < bitmap->getHeight(); ++j)
        {
            const RHXf32 dz = frame.rowBase + static_cast<RHXf32>(j) * frame.rowHeight;
            RHXf32 v = state->GetBandFog(frame.far, dz);
            for (RHXu32 i = 0; i < columns; ++i)
            {
                const RHXu8 alpha = TruncByte((v + sHaze[i]) * m_fogTextureValueScale * 255.0f);
                PutTexel(bitmap->getAddress(i, j), fog.r, fog.g, fog.b, alpha);
                v *= sRatio[i];
            }
        }
    }
    m_fogTexture.refresh();
}

void CSceneGraph::UpdateColouredFogTexture(CSceneTraversalState* state)
{
    FogFrame frame;
    if (BeginFogTexture(*this, state, m_fogTexture, m_fogTexture2, m_terrainHeightBase, m_terrainHeightScale,
                        m_fogTextureScale, m_fogDirty, frame))
    {
        CGraphicImage* bitmap = frame.bitmap;
        if (frame.fullyFogged)
            FillFullyFogged(bitmap, m_fogColour.toColorI());
        else
        {
            const RHXf32 fog[3] = {m_fogColour.r * 255.0f, m_fogColour.g * 255.0f, m_fogColour.b * 255.0f};
            // A row without fog volumes carries the fog colour exactly as the plain texture does.
            const CColorI fogColour = m_fogColour.toColorI();
            const RHXu8 fogBytes[3] = {fogColour.r, fogColour.g, fogColour.b};
            const RHXu32 columns = bitmap->getWidth() < kFogTextureSize ? bitmap->getWidth() : kFogTextureSize;
            for (RHXu32 j = 0; j < bitmap->getHeight(); ++j)
            {
                const RHXf32 dz = frame.rowBase + static_cast<RHXf32>(j) * frame.rowHeight;
                CFogColourEntry entries[CSceneTraversalState::kMaxFogColourEntries];
                RHXu32 count = 0;
                state->CollectBandColours(frame.far, dz, entries, &count);
                RHXf32 a1 = count > 0 ? entries[0].amount : 0.0f;
                RHXf32 a2 = count > 1 ? entries[1].amount : 0.0f;
                const RHXf32 c1[3] = {count > 0 ? entries[0].red * 255.0f : 0.0f,
                                      count > 0 ? entries[0].green * 255.0f : 0.0f,
                                      count > 0 ? entries[0].blue * 255.0f : 0.0f};
                const RHXf32 c2[3] = {count > 1 ? entries[1].red * 255.0f : 0.0f,
                                      count > 1 ? entries[1].green * 255.0f : 0.0f,
                                      count > 1 ? entries[1].blue * 255.0f : 0.0f};
                for (RHXu32 i = 0; i < columns; ++i)
                {
                    RHXu8* texel = bitmap->getAddress(i, j);
                    if (count == 0)
                    {
                        const RHXi32 h = sHaze255[i];
                        PutTexel(texel, fogBytes[0], fogBytes[1], fogBytes[2],
                                 static_cast<RHXu8>(h < 0 ? 0 : (h > 255 ? 255 : h)));
                        continue;
                    }
                    const RHXf32 a = a1 < 1.0f ? a1 : 1.0f;
                    RHXf32 b = 0.0f;
                    if (count > 1)
                    {
                        b = a2;
                        if (a + b > 1.0f)
                            b = 1.0f - a;
                    }
                    RHXf32 f = sHaze[i];
                    if (a + b + f > 1.0f)
                        f = 1.0f - b - a;
                    RHXu8 rgb[3];
                    for (int k = 0; k < 3; ++k)
                        rgb[k] = TruncByte(c2[k] * b + c1[k] * a + f * fog[k]);
                    PutTexel(texel, rgb[0], rgb[1], rgb[2], TruncByte((a + b + f) * 255.0f));
                    a1 *= sRatio[i];
                    a2 *= sRatio[i];
                }
            }
        }
        m_fogTexture.refresh();
    }
    if (sDumpPending)
        SaveFogTextureImage(m_fogTexture);
}
