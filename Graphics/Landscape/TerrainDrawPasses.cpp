// The terrain renderer's frame set-up from the GL matrices and the traversal state, and the base
// pass of the draw: every cache entry's patches in batches with the entry's blended texture on unit
// 0 and, when multitexturing is usable, the scene's fog texture on unit 1.
#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/ViewFrustum.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Landscape/TerrainRendererState.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Matrix.h"
#include "Script/Console/Console.h"

namespace
{

bool MultitextureUsable()
{
    return gGLExtensionFlags.hasMultitexture && !gGLConfig.disableARBMultitexture &&
           GLActiveTable.glActiveTextureARB != nullptr && GLActiveTable.glClientActiveTextureARB != nullptr;
}

bool CompiledArraysUsable()
{
    return gGLExtensionFlags.hasCompiledVertexArray && gGLExtensionFlags.hasMultitexture &&
           !gGLConfig.disableEXTCompiledVertexArray && !gGLConfig.disableARBMultitexture &&
           GLActiveTable.glLockArraysEXT != nullptr && GLActiveTable.glUnlockArraysEXT != nullptr;
}

void DrawIndices(const TerrainBatch& batch)
{
    GLFunctionTable& gl = GLActiveTable;
    for (RHXu32 at = 0; at < batch.indexCount;)
    {
        const RHXu16 type = batch.indices[at];
        const RHXu32 count = batch.indices[at + 1];
        if (count > 0)
            gl.glDrawElements(type == TerrainRenderer::kFan ? GL_TRIANGLE_FAN : GL_TRIANGLES, GLsizei(count),
                              GL_UNSIGNED_SHORT, batch.indices + at + 2);
        at += 2 + count;
    }
}

// Texture s, t of every vertex of the batch from the planes.
void ComputeTexCoords(TerrainVertex* vertices, RHXu32 count, const RHXf32 S[4], const RHXf32 T[4])
{
    for (RHXu32 i = 0; i < count; ++i)
    {
        TerrainVertex& v = vertices[i];
        v.s = S[0] * v.x + S[1] * v.y + S[2] * v.z + S[3];
        v.t = T[0] * v.x + T[1] * v.y + T[2] * v.z + T[3];
    }
}

// The detail texture over the base pass: its texels interpolated towards grey by the vertex
// colour (the detail fades with distance and haze), then doubled against the frame buffer, so grey
// leaves the ground as it is.
void DetailPass(const TerrainBatch& batch, bool fogUnit)
{
    GLFunctionTable& gl = GLActiveTable;
    const TerrainFrameSetup& setup = gTerrain.setup;
    const RHXf32 D = setup.detailDistance;
    for (RHXu32 i = 0; i < batch.vertexCount; ++i)
    {
        TerrainVertex& v = gTerrain.vertices[i];
        const RHXf32 dist = v.t;
        const RHXf32 t = std::clamp((D - dist) / D, 0.0f, 1.0f);
        const RHXf32 f = setup.state != nullptr ? setup.state->GetHazeAndFog(dist, v.z - setup.camera.z) : 0.0f;
        const RHXu8 c = RHXu8(std::clamp((1.0f - f) * t * 255.0f + 0.5f, 0.0f, 255.0f));
        v.color[0] = v.color[1] = v.color[2] = v.color[3] = c;
    }
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TerrainVertex), gTerrain.vertices[0].color);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, setup.detailTexture);
    ComputeTexCoords(gTerrain.vertices, batch.vertexCount, setup.detailS, setup.detailT);
    gl.glEnable(GL_BLEND);
    const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_INTERPOLATE_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_CONSTANT_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB_ARB, GL_PRIMARY_COLOR_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB_ARB, GL_SRC_ALPHA);
    gl.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, grey);
    gl.glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    if (fogUnit)
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glDisable(GL_TEXTURE_2D);
    }
    DrawIndices(batch);
    if (fogUnit)
    {
        gl.glEnable(GL_TEXTURE_2D);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisableClientState(GL_COLOR_ARRAY);
}

} // namespace

void TerrainRenderer::drawFrame()
{
    GLFunctionTable& gl = GLActiveTable;
    const bool multi = MultitextureUsable();
    const bool compiled = CompiledArraysUsable();
    CTextureRef fog;
    if (gClientSceneGraph != nullptr)
        fog = gClientSceneGraph->getFogTexture();
    const bool useFog = multi && !fog.isNull() && fog.getGLName() != 0;

    gl.glFrontFace(GL_CW);
    gl.glEnable(GL_CULL_FACE);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, sizeof(TerrainVertex), &gTerrain.vertices[0].x);
    if (useFog)
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glEnable(GL_TEXTURE_2D);
        gl.glBindTexture(GL_TEXTURE_2D, fog.getGLName());
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glTexCoordPointer(2, GL_FLOAT, sizeof(TerrainVertex), &gTerrain.vertices[0].fogS);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(TerrainVertex), &gTerrain.vertices[0].s);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const bool detailUsable = gTerrain.setup.detailTexture != 0 && gTerrain.setup.detailDistance > 0.0f &&
                              gGLExtensionFlags.hasTexEnvCombine && !gGLConfig.disableEXTTexEnvCombine;
    const RHXf32 S = RHXf32(gTerrain.squareSize);
    emitFrame([&](const TerrainBatch& batch) {
        if (batch.indexCount == 0)
            return;
        const TerrainTextureEntry* entry = batch.entry;
        const RHXu32 name = entry != nullptr && !entry->texture.isNull() ? entry->texture.getGLName() : 0;
        if (name != 0)
        {
            const RHXi32 k = entry->level;
            const RHXf32 s = 1.0f / (S * RHXf32(1 << k));
            const RHXf32 planeS[4] = {s, 0.0f, 0.0f, -RHXf32(entry->x >> k)};
            const RHXf32 planeT[4] = {0.0f, s, 0.0f, -RHXf32(entry->y >> k)};
            ComputeTexCoords(gTerrain.vertices, batch.vertexCount, planeS, planeT);
            gl.glEnable(GL_TEXTURE_2D);
            gl.glBindTexture(GL_TEXTURE_2D, name);
        }
        else
        {
            // Nothing blended for this entry (no block to blend from, or no materials): the ground
            // is drawn in plain white so that it still hides what lies behind it.
            gl.glDisable(GL_TEXTURE_2D);
            gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        if (compiled)
            gl.glLockArraysEXT(0, GLsizei(batch.vertexCount));
        DrawIndices(batch);
        if (compiled)
            gl.glUnlockArraysEXT();
        if (batch.detail && detailUsable)
            DetailPass(batch, useFog);
    });

    if (useFog)
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDisable(GL_CULL_FACE);
    gl.glFrontFace(GL_CCW);
    endFrame();
}

bool TerrainRenderer::setupFrame(CTerrainObject* block, CSceneTraversalState* state, TerrainFrameSetup& setup)
{
    if (block == nullptr || block->getFile() == nullptr || state == nullptr)
        return false;
    CMatrixF modelView;
    GSurface::getWorldMatrix(modelView);
    CMatrixF cameraToBlock = modelView;
    cameraToBlock.Inverse();
    setup.camera = cameraToBlock.GetColumn(3);
    setup.farDistance = state->GetVisibleDistance();
    gTerrain.farDistance = setup.farDistance;
    setup.squareSize = block->GetSquareSize();
    const RHXf32 P = GSurface::projectRadius(1.0f, 1.0f);
    setup.pixelsPerUnit = P;
    setup.errorScale = gTerrain.screenError < 0.001f || !(P > 0.0f) ? 1e-6f : gTerrain.screenError / P;
    RHXf64 left, right, bottom, top, nearDist, farDist;
    GSurface::getFrustum(left, right, bottom, top, nearDist, farDist);
    CPlaneF farPlane{}, planes[4] = {};
    ViewFrustum::computePlanes(left, right, bottom, top, nearDist, farDist, cameraToBlock, setup.camera, farPlane,
                               planes[0], planes[1], planes[2], planes[3]);
    for (RHXu32 i = 0; i < 4; ++i)
    {
        setup.planes[i] = planes[i];
        if (state->GetFlip())
        {
            setup.planes[i].x = -planes[i].x;
            setup.planes[i].y = -planes[i].y;
            setup.planes[i].z = -planes[i].z;
            setup.planes[i].d = -planes[i].d;
        }
    }
    setup.planeCount = 4;
    const RHXi32 halfSquare = setup.squareSize / 2;
    setup.detailDistance = RHXf32(setup.squareSize) * P / 64.0f - RHXf32(halfSquare);
    const RHXi32 zeroBump = block->GetZeroBumpScale();
    setup.bumpDistance = RHXf32(setup.squareSize) * P / std::ldexp(1.0f, zeroBump) - RHXf32(halfSquare);
    setup.state = state;
    const CTextureRef& detail = block->GetDetailTexture();
    if (gTerrain.enableDetails && !detail.isNull() && detail.getGLName() != 0 && detail->bitmapWidth > 0 &&
        detail->bitmapHeight > 0)
    {
        const RHXf32 sx = 62.0f / RHXf32(detail->bitmapWidth), sy = 62.0f / RHXf32(detail->bitmapHeight);
        setup.detailTexture = detail.getGLName();
        setup.detailS[0] = sx;
        setup.detailS[3] = -std::trunc(setup.camera.x * sx);
        setup.detailT[1] = sy;
        setup.detailT[3] = -std::trunc(setup.camera.y * sy);
    }
    if (gClientSceneGraph != nullptr)
    {
        setup.fogDistance =
            Con::getFloatVariable("$Config::visibleDistanceMod", 1.0f) * gClientSceneGraph->GetVisibleDistance();
        setup.fogScale = gClientSceneGraph->GetFogTextureScale();
        setup.fogBase = gClientSceneGraph->GetTerrainHeightBase();
        setup.fogHeightScale = gClientSceneGraph->GetTerrainHeightScale();
    }
    return true;
}

void TerrainRenderer::renderBlock(CTerrainObject* block, CSceneTraversalState* state)
{
    TerrainFrameSetup setup;
    if (!setupFrame(block, state, setup))
        return;
    if (!gTerrain.freeTexturesMade)
        fillFreeTextures();
    beginFrame(*block->getFile(), setup);
    gTerrain.block = block;
    gTerrain.farDistance = setup.farDistance;
    walkFrame();
    trimCache();
    drawFrame();
    gTerrain.block = nullptr;
}
