// Drawing of lightning: one translucent image per traversal, each strike's bolts as additive
// triangle strips through their jittered sub-paths, fogged by the fog coordinate when asked.
#include <cmath>

#include "Graphics/Effects/Lightning.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"

namespace
{
CPoint3F Unit(CPoint3F p)
{
    p.NormalizeUnit();
    return p;
}

// The strip through the sub-paths: two vertices per node, half the width either side across the
// view; the last node of a sub-path only in the last one (the next sub-path starts there).
void BuildStrip(const std::vector<LightningBoltPath>& paths, const CPoint3F& camera, RHXf32 width,
                std::vector<CPoint3F>& out, std::vector<RHXf32>* u)
{
    RHXu32 index = 0;
    for (std::size_t p = 0; p < paths.size(); ++p)
    {
        const std::vector<LightningNode>& nodes = paths[p].nodes;
        const bool last = p + 1 == paths.size();
        for (std::size_t n = 0; n < nodes.size(); ++n)
        {
            if (n + 1 == nodes.size() && !last)
                continue;
            const CPoint3F direction =
                n + 1 == nodes.size() && n > 0 ? Unit(nodes[n].point - nodes[n - 1].point) : nodes[n].direction;
            const CPoint3F across = Unit(CPoint3F::Cross(nodes[n].point - camera, direction)) * (width * 0.5f);
            out.push_back(nodes[n].point - across);
            out.push_back(nodes[n].point + across);
            if (u)
                u->push_back(static_cast<RHXf32>(index & 1u));
            ++index;
        }
    }
}
} // namespace

std::vector<CPoint3F> LightningBolt::StripVertices(const CPoint3F& camera) const
{
    std::vector<CPoint3F> out;
    BuildStrip(subPaths, camera, width, out, nullptr);
    return out;
}

void LightningBolt::Render(const CPoint3F& camera, bool fog, RHXf32 fogScale)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!visible)
        return;
    if (!fading)
        GenerateSegments();
    std::vector<CPoint3F> strip;
    std::vector<RHXf32> u;
    BuildStrip(subPaths, camera, width, strip, &u);
    if (gl.glBegin && strip.size() >= 4)
    {
        gl.glBegin(GL_TRIANGLE_STRIP);
        for (std::size_t i = 0; i < strip.size(); ++i)
        {
            const RHXf32 s = u[i / 2];
            if (fog && gl.glFogCoordfEXT)
            {
                const RHXf32 distance = (strip[i] - camera).Len();
                const RHXf32 f = distance * fogScale;
                gl.glFogCoordfEXT(f < 1.0f ? f : 1.0f);
            }
            gl.glTexCoord2f(s, (i & 1u) ? 0.0f : 1.0f);
            gl.glVertex3f(strip[i].x, strip[i].y, strip[i].z);
        }
        gl.glEnd();
    }
    for (const std::unique_ptr<LightningBolt>& branch : branches)
    {
        if (fading)
        {
            branch->fading = true;
            branch->fade = fade;
        }
        branch->Render(camera, fog, fogScale);
    }
}

bool CLightningObject::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (state == m_lastState && stateKey == m_lastStateKey)
        return false;
    m_lastState = state;
    m_lastStateKey = stateKey;
    if (!state || m_strikes.empty() || !state->IsObjectRendered(this))
        return false;
    auto* image = new CSceneGraphState;
    image->object = this;
    image->isTranslucent = 1;
    image->sortKind = ImageLast;
    state->InsertRenderImage(image);
    return false;
}

void CLightningObject::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glMatrixMode || !gl.glBlendFunc)
        return;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    if (state)
        state->SetupObjectProjection(this);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glDisable(GL_CULL_FACE);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glDepthMask(GL_FALSE);

    // Fog through the fog coordinate: linear from 0 to 1 in the traversal's fog colour.
    const bool fog = useFog && state && gl.glFogCoordfEXT && gGLExtensionFlags.hasFogCoord &&
                     !gGLConfig.disableEXTFogCoord;
    RHXf32 fogScale = 0.0f;
    if (fog)
    {
        const CColorF& c = state->GetFogColour();
        const RHXf32 colour[4] = {c.r, c.g, c.b, 0.5f};
        gl.glEnable(GL_FOG);
        gl.glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
        gl.glFogfv(GL_FOG_COLOR, colour);
        gl.glFogi(GL_FOG_MODE, GL_LINEAR);
        gl.glFogf(GL_FOG_START, 0.0f);
        gl.glFogf(GL_FOG_END, 1.0f);
        const RHXf32 visible = state->GetVisibleDistance();
        fogScale = visible > 0.0f ? 1.0f / visible : 0.0f;
    }

    const CPoint3F camera = state ? state->GetCamera() : CPoint3F{0.0f, 0.0f, 0.0f};
    for (const std::unique_ptr<LightningStrike>& strike : m_strikes)
    {
        const RHXu32 name = m_data && !m_data->strikeTextures[0].isNull() ? m_data->strikeTextures[0].getGLName() : 0;
        gl.glBindTexture(GL_TEXTURE_2D, name);
        for (LightningBolt& bolt : strike->bolts)
        {
            if (bolt.fading)
                gl.glColor4f(fadeColor.r, fadeColor.g, fadeColor.b, bolt.Alpha());
            else
                gl.glColor4f(color.r, color.g, color.b, 1.0f);
            bolt.Render(camera, fog, fogScale);
        }
    }

    gl.glDepthMask(GL_TRUE);
    if (fog)
        gl.glDisable(GL_FOG);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}
