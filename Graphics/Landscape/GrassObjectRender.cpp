// Grass drawing: the render image, the frame's quads (culling, fade, sway, light) and the GL pass.
#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Landscape/GrassObject.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Platform/Clock.h"

namespace
{
// The share of an item shown at distance d: 0 outside the drawn band (nullopt there), a linear
// fade across the two regions, 1 between them.
bool FadeAlpha(const GrassSettings& g, RHXf32 d, RHXf32& alpha)
{
    if (d < g.viewClosest - g.fadeOutRegion || d > g.viewDistance + g.fadeInRegion)
        return false;
    alpha = 1.0f;
    if (d < g.viewClosest && g.fadeOutRegion > 0.0f)
        alpha = 1.0f - (g.viewClosest - d) / g.fadeOutRegion;
    else if (d > g.viewDistance && g.fadeInRegion > 0.0f)
        alpha = 1.0f - (d - g.viewDistance) / g.fadeInRegion;
    return true;
}
} // namespace

bool CGrassObject::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (state == m_lastState && stateKey == m_lastKey)
        return false;
    m_lastState = state;
    m_lastKey = stateKey;
    if (state && (state->m_noZoneTests || state->IsObjectRendered(this)))
    {
        auto* image = new CSceneGraphState;
        image->object = this;
        image->sortKind = ImageDefault;
        state->InsertRenderImage(image);
    }
    return false;
}

void CGrassObject::BuildFrame(const GrassFrameView& view, RHXf32 dt, std::vector<GrassQuad>& out)
{
    out.clear();
    const GrassSettings& g = m_settings;
    if (g.hideGrass || m_items.empty())
        return;
    RHXf32 brightness = 1.0f, sx = 0.0f, sy = 0.0f;
    const RHXf32 mid = (g.minLuminance + g.maxLuminance) * 0.5f;
    const RHXf32 amplitude = g.maxLuminance - mid;
    if (g.swayOn && g.swaySync)
    {
        sx = GrassPhase::Cos(m_swayPhase) * g.swayMagSide;
        sy = GrassPhase::Sin(m_swayPhase) * g.swayMagFront;
        m_swayPhase = GrassPhase::Advance(m_swayPhase, m_swayStep, dt);
    }
    if (g.lightOn && g.lightSync)
    {
        brightness = GrassPhase::Cos(m_lightPhase) * amplitude + mid;
        m_lightPhase = GrassPhase::Advance(m_lightPhase, m_lightStep, dt);
    }
    const std::vector<GrassItem*>* list = &m_allItems;
    if (CullsThisFrame())
    {
        m_culler.Visible().clear();
        m_culler.CollectVisible(*GetRoot(), GetRenderTransform(), false);
        list = &m_culler.Visible();
    }
    ++m_frame;
    const RHXf32* mv = view.modelView;
    // The item's z axis stays the world's up axis in eye space; x and y face the view.
    const CPoint3F up{mv[8], mv[9], mv[10]};
    for (GrassItem* item : *list)
    {
        if (item->lastFrame == m_frame)
            continue;
        item->lastFrame = m_frame;
        if (g.swayOn && !g.swaySync)
        {
            sx = GrassPhase::Cos(item->swayPhase) * g.swayMagSide;
            sy = GrassPhase::Sin(item->swayPhase) * g.swayMagFront;
            item->swayPhase = GrassPhase::Advance(item->swayPhase, item->swayStep, dt);
        }
        if (g.lightOn && !g.lightSync)
        {
            brightness = GrassPhase::Cos(item->lightPhase) * amplitude + mid;
            item->lightPhase = GrassPhase::Advance(item->lightPhase, item->lightStep, dt);
        }
        const CPoint3F base = item->Base();
        const CPoint3F delta = base - view.camera;
        const RHXf32 d = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        if (d > view.visibleDistance)
            continue;
        const RHXf32 fog = view.state ? view.state->GetHazeAndFog(d, base.z - view.camera.z) : 0.0f;
        if (1.0f - fog < 0.0001f)
            continue;
        RHXf32 alpha = 0.0f;
        if (!FadeAlpha(g, d, alpha))
            continue;
        alpha = std::min(alpha, 1.0f - fog);
        const CPoint3F eye{mv[0] * base.x + mv[4] * base.y + mv[8] * base.z + mv[12],
                           mv[1] * base.x + mv[5] * base.y + mv[9] * base.z + mv[13],
                           mv[2] * base.x + mv[6] * base.y + mv[10] * base.z + mv[14]};
        const RHXf32 w = item->width * 0.5f, h = item->height;
        GrassQuad quad;
        quad.corners[0] = eye + CPoint3F{sx - w, sy, 0.0f} + up * h;
        quad.corners[1] = eye + CPoint3F{w + sx, sy, 0.0f} + up * h;
        quad.corners[2] = eye + CPoint3F{w, 0.0f, 0.0f};
        quad.corners[3] = eye + CPoint3F{-w, 0.0f, 0.0f};
        quad.brightness = brightness;
        quad.alpha = alpha;
        quad.groundAlpha = g.groundAlpha < 1.0f ? std::min(g.groundAlpha, alpha) : alpha;
        quad.u0 = item->flipped ? 1.0f : 0.0f;
        out.push_back(quad);
    }
}

void CGrassObject::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    const GLFunctionTable& gl = GLActiveTable;
    const RHXu32 now = GetGameTimeMs();
    const RHXf32 dt = static_cast<RHXf32>(now - m_lastRenderTime) * 0.001f;
    m_lastRenderTime = now;
    if (!state || !gl.glMatrixMode)
        return;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    GLint viewport[4];
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    state->SetupBaseProjection();
    gl.glMatrixMode(GL_MODELVIEW);

    if (!m_settings.hideGrass && !m_items.empty())
    {
        GrassFrameView view;
        view.camera = state->GetCamera();
        gl.glGetFloatv(GL_MODELVIEW_MATRIX, view.modelView);
        view.visibleDistance = state->GetVisibleDistance();
        view.state = state;
        if (CullsThisFrame())
        {
            m_culler.Setup(*state, std::min(m_settings.viewDistance + m_settings.fadeInRegion,
                                            static_cast<RHXf32>(state->GetFar())));
            if (m_settings.useDebugInfo)
            {
                gl.glEnable(GL_BLEND);
                gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                m_culler.Visible().clear();
                m_culler.CollectVisible(*GetRoot(), GetRenderTransform(), true);
                gl.glDisable(GL_BLEND);
            }
        }
        static thread_local std::vector<GrassQuad> quads;
        BuildFrame(view, dt, quads);
        if (!quads.empty())
        {
            if (!m_texture.isNull())
            {
                gl.glEnable(GL_TEXTURE_2D);
                gl.glBindTexture(GL_TEXTURE_2D, m_texture.getGLName());
            }
            gl.glEnable(GL_BLEND);
            gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            gl.glEnable(GL_ALPHA_TEST);
            gl.glAlphaFunc(GL_GREATER, m_settings.alphaCutoff);
            gl.glDisable(GL_CULL_FACE);
            // The quads are in eye space already.
            gl.glPushMatrix();
            gl.glLoadIdentity();
            gl.glBegin(GL_QUADS);
            for (const GrassQuad& q : quads)
            {
                const RHXf32 b = q.brightness, u1 = 1.0f - q.u0;
                gl.glColor4f(b, b, b, q.alpha);
                gl.glTexCoord2f(q.u0, 0.0f);
                gl.glVertex3f(q.corners[0].x, q.corners[0].y, q.corners[0].z);
                gl.glTexCoord2f(u1, 0.0f);
                gl.glVertex3f(q.corners[1].x, q.corners[1].y, q.corners[1].z);
                gl.glColor4f(b, b, b, q.groundAlpha);
                gl.glTexCoord2f(u1, 1.0f);
                gl.glVertex3f(q.corners[2].x, q.corners[2].y, q.corners[2].z);
                gl.glTexCoord2f(q.u0, 1.0f);
                gl.glVertex3f(q.corners[3].x, q.corners[3].y, q.corners[3].z);
            }
            gl.glEnd();
            gl.glPopMatrix();
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            gl.glDisable(GL_CULL_FACE);
            gl.glDisable(GL_ALPHA_TEST);
            gl.glDisable(GL_BLEND);
            gl.glDisable(GL_TEXTURE_2D);
        }
    }
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
