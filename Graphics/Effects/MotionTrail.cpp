// Motion trails: segments ageing by the event clock and the additive ribbon through them.
#include "Graphics/Effects/MotionTrail.h"

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Script/Library/EventQueue.h"

void CMotionTrail::Init(RHXf32 lifetime, RHXf32 spare1, RHXf32 red, RHXf32 green, RHXf32 blue, RHXf32 spare2,
                        const char* textureName)
{
    m_lifetime = lifetime;
    m_spare1 = spare1;
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_spare2 = spare2;
    m_lastUpdate = 0;
    SetTexture(textureName);
}

void CMotionTrail::SetTexture(const char* name)
{
    if (!name || !*name)
    {
        m_textureName = nullptr;
        m_textureHash = 0;
        m_texture.release();
        return;
    }
    m_textureName = gStringTable->Intern(name);
    m_textureHash = StringTableHash(m_textureName);
    m_texture.set(m_textureName, kTextureType, true);
}

void CMotionTrail::Update(const CPoint3F* a, const CPoint3F* b)
{
    const RHXu32 now = GetEventClock();
    const RHXf32 dt = static_cast<RHXf32>(now - m_lastUpdate) / 1000.0f;
    // A lifetime of 0 or less ends every segment at its first ageing.
    const RHXf32 fade = m_lifetime > 0.0f ? dt / m_lifetime : 1.0f;
    for (auto it = m_segments.begin(); it != m_segments.end();)
    {
        it->life -= fade;
        if (!(it->life > 0.0f))
            it = m_segments.erase(it);
        else
            ++it;
    }
    m_lastUpdate = now;
    if (a && b)
        m_segments.push_back({*a, *b, 1.0f});
}

std::vector<CMotionTrail::Vertex> CMotionTrail::BuildStrip() const
{
    std::vector<Vertex> strip;
    if (m_segments.size() < 2)
        return strip;
    strip.reserve(m_segments.size() * 4);
    for (const CMotionTrailSegment& s : m_segments)
    {
        strip.push_back({s.a, 1.0f - s.life, 0.0f});
        strip.push_back({s.b, 1.0f - s.life, 1.0f});
    }
    for (auto it = m_segments.rbegin(); it != m_segments.rend(); ++it)
    {
        strip.push_back({it->b, 1.0f - it->life, 1.0f});
        strip.push_back({it->a, 1.0f - it->life, 0.0f});
    }
    return strip;
}

void CMotionTrail::Render()
{
    const std::vector<Vertex> strip = BuildStrip();
    if (strip.empty())
        return;
    GLFunctionTable& gl = GLActiveTable;
    gl.glEnable(GL_DEPTH_TEST);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glEnable(GL_ALPHA_TEST);
    gl.glBindTexture(GL_TEXTURE_2D, m_texture.isNull() ? 0 : m_texture.getGLName());
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.glAlphaFunc(GL_GREATER, 0.1f);
    gl.glColor4f(m_red, m_green, m_blue, 1.0f);
    gl.glBegin(GL_TRIANGLE_STRIP);
    for (const Vertex& vertex : strip)
    {
        gl.glTexCoord2f(vertex.u, vertex.v);
        gl.glVertex3f(vertex.position.x, vertex.position.y, vertex.position.z);
    }
    gl.glEnd();
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_ALPHA_TEST);
}
