// The interior's dynamic-light pass (point lights added onto the surfaces they reach) and the
// static-mesh pass (each mesh lit by the GL lights chosen for its box).
#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/LightingHost.h"
#include "Math/Geometry.h"

namespace
{
constexpr RHXf32 kLightPolygonOffset = -0.075f;

RHXf32 Dot(const CPoint3F& a, const CPoint3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

CPoint3F Normalised(const CPoint3F& v)
{
    const RHXf32 len = std::sqrt(Dot(v, v));
    return len > 0.0f ? CPoint3F{v.x / len, v.y / len, v.z / len} : v;
}
} // namespace

void Interior::renderDynamicLight(const CLightInfo& light, const CMatrixF& worldToObject, const CPoint3F& scale,
                                  CDynamicArray<RHXu32> list) const
{
    const GLFunctionTable& gl = GLActiveTable;
    ILightingHost& host = ILightingHost::Get();
    CPoint3F p = worldToObject.MulP(light.position);
    p = {p.x / scale.x, p.y / scale.y, p.z / scale.z};
    const RHXf32 r = light.radius;
    const RHXu32 falloff = lightFalloffTexture ? lightFalloffTexture->getGLName() : 0;

    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, falloff);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    host.SetupModulate2X();
    gl.glBindTexture(GL_TEXTURE_2D, falloff);
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.glEnable(GL_POLYGON_OFFSET_FILL);
    gl.glPolygonOffset(kLightPolygonOffset, kLightPolygonOffset);
    gl.glDepthMask(GL_FALSE);
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);

    RHXi64 bound = -1;
    for (RHXu32 i = 0; i < list.Count(); ++i)
    {
        const RHXu32 index = list[i];
        if (index >= surfaces.Count())
            continue;
        const Surface& s = surfaces[index];
        const RHXu16 planeRef = s.planeRef;
        if (s.windingCount < 3 || planeIndex(planeRef) >= planes.Count())
            continue;
        const CPlaneF& plane = planes[planeIndex(planeRef)];
        const CPoint3F n = plane.Normal();
        const RHXf32 d = Dot(n, p) + plane.d;
        const RHXf32 facing = (planeRef & kPlaneFlipBit) ? -d : d;
        if (facing < 0.0f && !light.doubleSidedAmbient)
            continue;
        if (std::abs(d) >= r)
            continue;
        const CPoint3F q{p.x - d * n.x, p.y - d * n.y, p.z - d * n.z};
        const RHXf32 k = 1.0f / std::sqrt(r * r - d * d);
        const CPoint3F u = Normalised(std::abs(n.z) < 0.9f ? CPoint3F{n.y, -n.x, 0.0f} : CPoint3F{-n.z, 0.0f, n.x});
        const CPoint3F w = Normalised(CPoint3F{n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x});
        const RHXf32 su = -Dot(u, q), sw = -Dot(w, q);
        const RHXu32 texture =
            materialList && s.textureIndex < materialList->size() ? materialList->getMaterial(s.textureIndex).getGLName() : 0;
        if (RHXi64(texture) != bound)
        {
            gl.glBindTexture(GL_TEXTURE_2D, texture);
            bound = texture;
        }
        gl.glColor4f(light.color.r, light.color.g, light.color.b, (r - std::abs(d)) / r);
        const TexGen* t = s.texGenIndex < texGenPlanes.Count() ? &texGenPlanes[s.texGenIndex] : nullptr;
        gl.glBegin(GL_TRIANGLE_STRIP);
        for (RHXu32 j = 0; j < s.windingCount; ++j)
        {
            const RHXu32 wi = s.windingStart + j;
            if (wi >= windings.Count() || windings[wi] >= points.Count())
                continue;
            const CPoint3F& pt = points[windings[wi]];
            gl.glMultiTexCoord2fARB(GL_TEXTURE0_ARB, ((Dot(u, pt) + su) * k + 1.0f) * 0.5f,
                                    ((Dot(w, pt) + sw) * k + 1.0f) * 0.5f);
            if (t)
                gl.glMultiTexCoord2fARB(GL_TEXTURE1_ARB, t->s.DistToPlane(pt), t->t.DistToPlane(pt));
            gl.glVertex3f(pt.x, pt.y, pt.z);
        }
        gl.glEnd();
    }

    gl.glDisable(GL_POLYGON_OFFSET_FILL);
    gl.glDepthMask(GL_TRUE);
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);
    host.ResetModulate2X();
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
}

void Interior::renderStaticMeshes(CInteriorInstance& instance) const
{
    const GLFunctionTable& gl = GLActiveTable;
    ILightingHost& host = ILightingHost::Get();
    const RHXu32 maxLights = host.GetMaxBestLights();
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    host.SetupModulate2X();
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    if (gGLExtensionFlags.hasTexEnvCombine)
    {
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    }
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();

    const CPoint3F& scale = instance.GetScale();
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (bool translucent : {false, true})
    {
        if (translucent)
        {
            gl.glEnable(GL_POLYGON_OFFSET_FILL);
            gl.glPolygonOffset(kLightPolygonOffset, kLightPolygonOffset);
            gl.glDisable(GL_CULL_FACE);
            gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        for (RHXu32 m = 0; m < staticMeshes.Count(); ++m)
        {
            InteriorStaticMesh* mesh = staticMeshes[m];
            if (!mesh)
                continue;
            bool any = false;
            for (RHXu32 i = 0; i < mesh->primitives.Count() && !any; ++i)
                any = mesh->primitives[i].translucent == translucent;
            if (!any)
                continue;
            CBox3F inLevel, world;
            TransformBoxScaled(mesh->box, mesh->transform, mesh->scale.x, mesh->scale.y, mesh->scale.z, &inLevel);
            TransformBoxScaled(inLevel, instance.GetTransform(), scale.x, scale.y, scale.z, &world);
            host.ResetGLLights();
            host.SelectBestLightsForBox(&instance, world, maxLights);
            if (!translucent)
                host.FilterBestLights(false, true);
            host.InstallBestLights();
            gl.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
            gl.glMatrixMode(GL_MODELVIEW);
            gl.glPushMatrix();
            GSurface::multWorldMatrix(instance.GetRenderTransform());
            gl.glScalef(scale.x, scale.y, scale.z);
            GSurface::multWorldMatrix(mesh->transform);
            gl.glScalef(mesh->scale.x, mesh->scale.y, mesh->scale.z);
            mesh->render(translucent, true, true, true, lightmapSet, instance.getLightmapSlot());
            gl.glPopMatrix();
            host.ResetGLLights();
        }
    }
    gl.glPushMatrix();
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);
    host.ResetModulate2X();
    gl.glDisable(GL_TEXTURE_2D);
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisable(GL_CULL_FACE);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDisable(GL_BLEND);
    gl.glPolygonOffset(0.0f, 0.0f);
    gl.glDisable(GL_POLYGON_OFFSET_FILL);
}
