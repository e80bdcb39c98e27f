// The terrain renderer's frame set-up from the GL matrices, the traversal state and the lighting
// host (light-map mode, emboss offsets, the light table), and the draw: every cache entry's
// patches in batches, each batch with the emboss pass, the base pass (the blended texture, the
// light map on unit 1 on the modulate-2x path, the fog texture) and the detail pass, then the
// dynamic lights over the frame's lit triangles. Every pass leaves the GL state as the next one
// expects it and the frame leaves it as it found it. With the GL vertex-buffer extension and a
// buffer of the block, each batch's vertices lie in the buffer's memory, locked while the batch is
// emitted and while the detail pass writes its texture coordinates, and the buffer is made the
// current one before the base pass draws; otherwise they lie in the scratch array.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/ViewFrustum.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Landscape/TerrainRendererState.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/LightingHost.h"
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

bool VertexBufferUsable(RHXi32 buffer)
{
    return buffer != -1 && gGLExtensionFlags.hasEXTVertexBuffer && GLActiveTable.glLockVertexBufferEXT != nullptr &&
           GLActiveTable.glUnlockVertexBufferEXT != nullptr && GLActiveTable.glSetVertexBufferEXT != nullptr;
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

// What the passes of one drawFrame share.
struct DrawContext
{
    bool multi = false;
    bool compiled = false;
    bool modulate2x = false; // the light map on unit 1, the fog on unit 2
    bool useFog = false;
    RHXu32 fog = 0;
    GLenum fogUnit = GL_TEXTURE1_ARB;
    bool detailUsable = false;
    bool bumpUsable = false;
    RHXf32 baseS[4] = {}, baseT[4] = {};
    RHXf32 bumpS[4] = {}, bumpT[4] = {};
    const TerrainVertex* arrays = nullptr; // where the vertex and texture-coordinate arrays point
};
DrawContext gDraw;

// The vertex array, the fog coordinates (when fogged) and unit 0's texture coordinates at the
// batch's vertices; the client's active unit is 0 before and after.
void PointArrays()
{
    GLFunctionTable& gl = GLActiveTable;
    const TerrainVertex* at = gTerrain.vertices;
    gl.glVertexPointer(3, GL_FLOAT, sizeof(TerrainVertex), &at[0].x);
    if (gDraw.useFog)
    {
        gl.glClientActiveTextureARB(gDraw.fogUnit);
        gl.glTexCoordPointer(2, GL_FLOAT, sizeof(TerrainVertex), &at[0].fogS);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(TerrainVertex), &at[0].s);
    gDraw.arrays = at;
}

// The planes of the entry (or alternate) of the given level and first square.
void BasePlanes(const TerrainTextureEntry& placed, RHXf32 S[4], RHXf32 T[4])
{
    const RHXi32 k = placed.level;
    const RHXf32 s = 1.0f / (RHXf32(gTerrain.squareSize) * RHXf32(1 << k));
    S[0] = s, S[1] = 0.0f, S[2] = 0.0f, S[3] = -RHXf32(placed.x >> k);
    T[0] = 0.0f, T[1] = s, T[2] = 0.0f, T[3] = -RHXf32(placed.y >> k);
}

// Before any pass overwrites the distance in t: the detail fade in the vertex colours and the
// bump fade in the bump colour array.
void ComputeFades(const TerrainBatch& batch, bool detail, bool bump)
{
    const TerrainFrameSetup& setup = gTerrain.setup;
    for (RHXu32 i = 0; i < batch.vertexCount; ++i)
    {
        TerrainVertex& v = gTerrain.vertices[i];
        const RHXf32 dist = v.t;
        if (detail)
        {
            const RHXf32 D = setup.detailDistance;
            const RHXf32 t = std::clamp((D - dist) / D, 0.0f, 1.0f);
            const RHXf32 f = setup.state != nullptr ? setup.state->GetHazeAndFog(dist, v.z - setup.camera.z) : 0.0f;
            const RHXu8 c = RHXu8(std::clamp((1.0f - f) * t * 255.0f + 0.5f, 0.0f, 255.0f));
            v.color[0] = v.color[1] = v.color[2] = v.color[3] = c;
        }
        if (bump)
        {
            const RHXf32 t = setup.bumpDistance > 0.0f ? std::clamp(dist / setup.bumpDistance, 0.0f, 1.0f) : 1.0f;
            const RHXu8 alpha = t > 0.75f ? RHXu8(std::min((t - 0.75f) * 1020.0f + 0.5f, 255.0f)) : RHXu8(0);
            RHXu8* c = &gTerrain.bumpColors[i * 4];
            c[0] = c[1] = c[2] = 127;
            c[3] = alpha;
        }
    }
}

// The light map (modulate-2x path) or the fog on the units above 0, for the base pass only; the
// other passes draw with unit 0 alone.
void BaseUnits(bool on)
{
    GLFunctionTable& gl = GLActiveTable;
    if (!gDraw.multi)
        return;
    if (gDraw.modulate2x)
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        if (on)
        {
            gl.glEnable(GL_TEXTURE_2D);
            gl.glBindTexture(GL_TEXTURE_2D, gTerrain.setup.lightMapTexture);
            ILightingHost::Get().SetupModulate2X();
            // The light map covers the block's 256 x 256 squares once.
            const RHXf32 s = 1.0f / (RHXf32(gTerrain.squareSize) * 256.0f);
            const GLfloat planeS[4] = {s, 0.0f, 0.0f, 0.0f};
            const GLfloat planeT[4] = {0.0f, s, 0.0f, 0.0f};
            gl.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
            gl.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
            gl.glTexGenfv(GL_S, GL_OBJECT_PLANE, planeS);
            gl.glTexGenfv(GL_T, GL_OBJECT_PLANE, planeT);
            gl.glEnable(GL_TEXTURE_GEN_S);
            gl.glEnable(GL_TEXTURE_GEN_T);
        }
        else
        {
            gl.glDisable(GL_TEXTURE_GEN_S);
            gl.glDisable(GL_TEXTURE_GEN_T);
            ILightingHost::Get().ResetModulate2X();
            gl.glDisable(GL_TEXTURE_2D);
        }
    }
    if (gDraw.useFog)
    {
        gl.glActiveTextureARB(gDraw.fogUnit);
        if (on)
            gl.glEnable(GL_TEXTURE_2D);
        else
            gl.glDisable(GL_TEXTURE_2D);
    }
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
}

// The detail texture over the base pass: its texels interpolated towards grey by the vertex
// colour (the detail fades with distance and haze), then doubled against the frame buffer, so grey
// leaves the ground as it is.
void DetailPass(const TerrainBatch& batch)
{
    GLFunctionTable& gl = GLActiveTable;
    const TerrainFrameSetup& setup = gTerrain.setup;
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TerrainVertex), gTerrain.vertices[0].color);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, setup.detailTexture);
    if (gTerrain.vertexBuffer != -1)
    {
        // The buffer keeps its contents while unlocked (it was made with the preserve flag), so
        // the lock gives the batch's vertices again.
        if (gl.glLockVertexBufferEXT(gTerrain.vertexBuffer, GLsizei(batch.vertexCount)) != nullptr)
        {
            ComputeTexCoords(gTerrain.vertices, batch.vertexCount, setup.detailS, setup.detailT);
            gl.glUnlockVertexBufferEXT(gTerrain.vertexBuffer);
        }
    }
    else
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
    DrawIndices(batch);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisableClientState(GL_COLOR_ARRAY);
}

const TerrainBatch* gBatch = nullptr; // the batch the emboss forms draw

// The emboss image, then the fade towards grey with distance; blending is left on with
// (DST_COLOR, SRC_COLOR), so the base pass gives 2 x base x emboss.
void EmbossPass(const TerrainBatch& batch)
{
    GLFunctionTable& gl = GLActiveTable;
    const TerrainFrameSetup& setup = gTerrain.setup;
    for (RHXu32 i = 0; i < 4; ++i)
    {
        gDraw.bumpS[i] = gDraw.baseS[i] * setup.bumpPlaneScale;
        gDraw.bumpT[i] = gDraw.baseT[i] * setup.bumpPlaneScale;
    }
    gBatch = &batch;
    gl.glEnable(GL_TEXTURE_2D);
    if (setup.openGLDevice && gDraw.multi && gGLExtensionFlags.hasTexEnvCombine && !gGLConfig.disableEXTTexEnvCombine)
        TerrainRenderer::bumpPassCombine(setup.embossU, setup.embossV, gDraw.fog);
    else
        TerrainRenderer::bumpPassBlend(setup.embossU, setup.embossV);
    gBatch = nullptr;
    gl.glEnable(GL_BLEND);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, 0, gTerrain.bumpColors);
    DrawIndices(batch);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    gl.glColor3f(1.0f, 1.0f, 1.0f);
}

// The dynamic lights over every lit triangle of the frame, added to the frame buffer through the
// falloff texture; on the modulate-2x path each light is modulated by the ground's texture.
void DynamicLightPass()
{
    GLFunctionTable& gl = GLActiveTable;
    const TerrainFrameSetup& setup = gTerrain.setup;
    ILightingHost& host = ILightingHost::Get();
    const bool m2x = gDraw.modulate2x;
    gl.glEnable(GL_TEXTURE_2D);
    gl.glDepthMask(GL_FALSE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glBindTexture(GL_TEXTURE_2D, setup.falloffTexture);
    if (m2x)
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glEnable(GL_TEXTURE_2D);
        host.SetupModulate2X();
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
    }
    else
        host.SetupModulate2X();
    for (const TerrainLitTriangle* tri = gTerrain.litTriangles; tri != nullptr; tri = tri->next)
    {
        if (!tri->lit)
            continue;
        RHXf32 S[4] = {}, T[4] = {};
        if (m2x)
        {
            if (tri->entry == nullptr)
                continue;
            const TerrainTextureEntry* head = tri->entry->head != nullptr ? tri->entry->head : tri->entry;
            BasePlanes(*tri->entry, S, T);
            gl.glBindTexture(GL_TEXTURE_2D, head->texture.isNull() ? 0 : head->texture.getGLName());
        }
        gl.glBegin(GL_TRIANGLES);
        gl.glColor4f(tri->red, tri->green, tri->blue, tri->intensity);
        for (const auto& v : tri->vertex)
        {
            if (m2x)
            {
                gl.glMultiTexCoord2fARB(GL_TEXTURE0_ARB, v.s, v.t);
                gl.glMultiTexCoord2fARB(GL_TEXTURE1_ARB, S[0] * v.x + S[3], T[1] * v.y + T[3]);
            }
            else
                gl.glTexCoord2f(v.s, v.t);
            gl.glVertex3f(v.x, v.y, v.z);
        }
        gl.glEnd();
    }
    host.ResetModulate2X();
    if (m2x)
    {
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glDisable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f); // not the last light's colour for whatever draws next
}

} // namespace

void TerrainRenderer::bumpPassBlend(RHXf32 u, RHXf32 v)
{
    GLFunctionTable& gl = GLActiveTable;
    const TerrainFrameSetup& setup = gTerrain.setup;
    if (gBatch == nullptr)
        return;
    gl.glColor3f(1.0f, 1.0f, 1.0f);
    ComputeTexCoords(gTerrain.vertices, gBatch->vertexCount, gDraw.bumpS, gDraw.bumpT);
    gl.glBindTexture(GL_TEXTURE_2D, setup.bumpTexture);
    DrawIndices(*gBatch);
    const RHXf32 shiftedS[4] = {gDraw.bumpS[0], gDraw.bumpS[1], gDraw.bumpS[2], gDraw.bumpS[3] + u};
    const RHXf32 shiftedT[4] = {gDraw.bumpT[0], gDraw.bumpT[1], gDraw.bumpT[2], gDraw.bumpT[3] + v};
    ComputeTexCoords(gTerrain.vertices, gBatch->vertexCount, shiftedS, shiftedT);
    gl.glBindTexture(GL_TEXTURE_2D, setup.bumpTexture2);
    gl.glBlendFunc(GL_ONE, GL_ONE);
    gl.glEnable(GL_BLEND);
    DrawIndices(*gBatch);
    gl.glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
}

void TerrainRenderer::bumpPassCombine(RHXf32 u, RHXf32 v, RHXu32 fogTexture)
{
    GLFunctionTable& gl = GLActiveTable;
    const TerrainFrameSetup& setup = gTerrain.setup;
    if (gBatch == nullptr)
        return;
    gl.glColor3f(1.0f, 1.0f, 1.0f);
    ComputeTexCoords(gTerrain.vertices, gBatch->vertexCount, gDraw.bumpS, gDraw.bumpT);
    gl.glBindTexture(GL_TEXTURE_2D, setup.bumpTexture);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);
    gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, setup.bumpTexture2);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(TerrainVertex), &gTerrain.vertices[0].s);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_ADD);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PREVIOUS_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    gl.glMatrixMode(GL_TEXTURE);
    gl.glPushMatrix();
    gl.glTranslatef(u, v, 0.0f);
    DrawIndices(*gBatch);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    // Unit 1 back as the base pass expects it: the fog with GL_DECAL at the fog coordinates (the
    // modulate-2x path keeps the fog on unit 2 and binds the light map itself).
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    gl.glDisable(GL_TEXTURE_2D);
    if (!gDraw.modulate2x && gDraw.useFog)
    {
        gl.glBindTexture(GL_TEXTURE_2D, fogTexture);
        gl.glTexCoordPointer(2, GL_FLOAT, sizeof(TerrainVertex), &gTerrain.vertices[0].fogS);
    }
    else
        gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnable(GL_BLEND);
}

void TerrainRenderer::drawFrame()
{
    GLFunctionTable& gl = GLActiveTable;
    const TerrainFrameSetup& setup = gTerrain.setup;
    gDraw = DrawContext{};
    gDraw.multi = MultitextureUsable();
    gDraw.compiled = CompiledArraysUsable();
    CTextureRef fog;
    if (gClientSceneGraph != nullptr)
        fog = gClientSceneGraph->getFogTexture();
    gDraw.modulate2x = setup.modulate2x && gDraw.multi && setup.lightMapTexture != 0 &&
                       gGLExtensionFlags.maxTextureUnits > 2 && GLActiveTable.glMultiTexCoord2fARB != nullptr;
    gDraw.fog = !fog.isNull() ? fog.getGLName() : 0;
    gDraw.useFog = gDraw.multi && gDraw.fog != 0;
    gDraw.fogUnit = gDraw.modulate2x ? GL_TEXTURE2_ARB : GL_TEXTURE1_ARB;
    gDraw.detailUsable = setup.detailTexture != 0 && setup.detailDistance > 0.0f &&
                         gGLExtensionFlags.hasTexEnvCombine && !gGLConfig.disableEXTTexEnvCombine;
    gDraw.bumpUsable = gTerrain.enableEmbossBumps && setup.bumpTexture != 0 && setup.bumpTexture2 != 0;

    gl.glFrontFace(GL_CW);
    gl.glEnable(GL_CULL_FACE);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    if (gDraw.useFog)
    {
        gl.glActiveTextureARB(gDraw.fogUnit);
        gl.glClientActiveTextureARB(gDraw.fogUnit);
        gl.glBindTexture(GL_TEXTURE_2D, gDraw.fog);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gTerrain.vertices = gTerrain.vertexStore;
    PointArrays();
    gTerrain.vertexBuffer = VertexBufferUsable(setup.vertexBuffer) ? setup.vertexBuffer : -1;
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    emitFrame([&](const TerrainBatch& batch) {
        if (gTerrain.vertexBuffer != -1)
            gl.glUnlockVertexBufferEXT(gTerrain.vertexBuffer);
        if (batch.indexCount == 0)
            return;
        if (gDraw.arrays != gTerrain.vertices)
            PointArrays();
        const bool detail = batch.detail && gDraw.detailUsable;
        const bool bump = batch.bump && gDraw.bumpUsable;
        ComputeFades(batch, detail, bump);
        BasePlanes(batch.placed != nullptr ? *batch.placed : *batch.entry, gDraw.baseS, gDraw.baseT);
        gl.glDisable(GL_BLEND);
        if (bump)
            EmbossPass(batch);

        // The base pass: the blended texture (lit by the light map, or neutrally on the
        // modulate-2x path with the light map on unit 1), fogged.
        const TerrainTextureEntry* entry = batch.entry;
        const RHXu32 name = entry != nullptr && !entry->texture.isNull() ? entry->texture.getGLName() : 0;
        BaseUnits(true);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        if (name != 0)
        {
            ComputeTexCoords(gTerrain.vertices, batch.vertexCount, gDraw.baseS, gDraw.baseT);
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
        if (gTerrain.vertexBuffer != -1)
            gl.glSetVertexBufferEXT(gTerrain.vertexBuffer);
        if (gDraw.compiled)
            gl.glLockArraysEXT(0, GLsizei(batch.vertexCount));
        DrawIndices(batch);
        if (gDraw.compiled)
            gl.glUnlockArraysEXT();
        BaseUnits(false);
        if (detail)
            DetailPass(batch);
        gl.glDisable(GL_BLEND);
    });

    if (gDraw.useFog)
    {
        gl.glActiveTextureARB(gDraw.fogUnit);
        gl.glClientActiveTextureARB(gDraw.fogUnit);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    if (gDraw.modulate2x)
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    if (gTerrain.dynamicLights && gTerrain.litTriangles != nullptr && setup.falloffTexture != 0)
        DynamicLightPass();
    if (gDraw.modulate2x)
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDisable(GL_CULL_FACE);
    gl.glFrontFace(GL_CCW);
    gTerrain.vertexBuffer = -1;
    gTerrain.vertices = gTerrain.vertexStore;
    gDraw.arrays = nullptr;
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
    if (gTerrain.enableEmbossBumps && !block->GetBumpTexture().isNull() && block->GetBumpTexture().getGLName() != 0)
    {
        const char* device = Con::getVariable("$Config::Video::displayDevice");
        setup.openGLDevice = device != nullptr && std::strcmp(device, "OpenGL") == 0;
        embossOffsets(block, ILightingHost::Get().GetSunDirection(), setup.embossU, setup.embossV);
        setup.bumpTexture = block->GetBumpTexture().getGLName();
        setup.bumpTexture2 = block->GetBumpTexture2().isNull() ? 0 : block->GetBumpTexture2().getGLName();
        const RHXf32 scale = block->GetBumpScale();
        setup.bumpPlaneScale = std::isfinite(scale) && scale > 0.0f ? 32.0f / scale : 32.0f;
    }
    setup.vertexBuffer = block->GetVertexBuffer();
    if (!block->GetFalloffTexture().isNull())
        setup.falloffTexture = block->GetFalloffTexture().getGLName();
    setup.modulate2x = gTerrain.modulate2x;
    if (gTerrain.modulate2x)
    {
        if (block->GetLightMapTexture().isNull())
            block->BuildModulate2XLightMaps();
        if (!block->GetLightMapTexture().isNull())
            setup.lightMapTexture = block->GetLightMapTexture().getGLName();
    }
    collectLights(block, setup);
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

void TerrainRenderer::collectLights(CTerrainObject* block, TerrainFrameSetup& setup)
{
    ILightingHost& host = ILightingHost::Get();
    CDynamicArray<CLightInfo*>& lights = gTerrain.registeredLights;
    host.GetRegisteredLights(lights);
    RHXu32 count = 0;
    for (CLightInfo* light : lights)
    {
        // A light mask has 32 bits: the lights past the 32nd are left out.
        if (count == kMaxLights)
            break;
        if (light == nullptr || light->type != CLightInfo::PointLight || !host.LightReachesZone(light, 0))
            continue;
        const CPoint3F position = block != nullptr ? block->GetWorldTransform().MulP(light->position) : light->position;
        gTerrain.lightTable[count] = TerrainLight{position, light->radius};
        gTerrain.lightColors[count] = CPoint3F{light->color.r, light->color.g, light->color.b};
        ++count;
    }
    setup.lights = gTerrain.lightTable;
    setup.lightColors = gTerrain.lightColors;
    setup.lightCount = count;
}

void TerrainRenderer::embossOffsets(CTerrainObject* block, const CPoint3F& sun, RHXf32& u, RHXf32& v)
{
    u = v = 0.0f;
    if (block == nullptr)
        return;
    // Samples on empty squares have no height: they count as 0.
    auto height = [&](RHXf32 x, RHXf32 y)
    {
        RHXf32 h = 0.0f;
        return block->getHeight(x, y, &h) && std::isfinite(h) ? h : 0.0f;
    };
    const RHXf32 h0 = height(0.0f, 255.0f), h1 = height(255.0f, 0.0f), h3 = height(0.0f, 255.0f);
    const RHXf32 S = RHXf32(block->GetSquareSize());
    CPoint3F A{S, h3 - h0, 0.0f}, B{0.0f, h1 - h0, S};
    A.Normalize();
    B.Normalize();
    const RHXf32 offset = block->GetBumpOffset();
    u = (sun.x * A.x + sun.y * A.y + sun.z * A.z) * offset;
    v = (sun.x * B.x + sun.y * B.y + sun.z * B.z) * offset;
}

void TerrainRenderer::renderBlock(CTerrainObject* block, CSceneTraversalState* state)
{
    if (block == nullptr || block->getFile() == nullptr || state == nullptr)
        return;
    // The light-map mode: on a change the blended textures and the light-map images are remade.
    const bool modulate2x = ILightingHost::Get().UseBlendedTerrainDynamicLighting();
    if (modulate2x != gTerrain.previousModulate2x)
    {
        resetLightmapTextures(block);
        flushCache();
        gTerrain.previousModulate2x = modulate2x;
    }
    gTerrain.modulate2x = modulate2x;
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
