// Triangle-strip batcher: queues strips of consecutive vertices and draws them in one locked range.
#include "Graphics/GrafX/TextureStripBatch.h"

#include "Graphics/GrafX/GLFunctionTable.h"

bool CTextureStripBatch::queueStrip(RHXu32 first, RHXu32 count, const CColorI& color)
{
    if (count < kMinStripIndices || count > kMaxIndices)
        return false;
    const bool continues = m_indexCount == 0 || m_indices[m_indexCount - 1] + 1 == first;
    if (!continues || m_indexCount + count > kMaxIndices || m_stripCount == kMaxStrips)
        flush();
    m_strips[m_stripCount++] = {m_indexCount, count, color};
    for (RHXu32 i = 0; i < count; ++i)
        m_indices[m_indexCount++] = first + i;
    return true;
}

void CTextureStripBatch::flush()
{
    if (m_indexCount == 0)
        return;
    const bool lock = gGLExtensionFlags.hasCompiledVertexArray && !gGLConfig.disableEXTCompiledVertexArray &&
                      GLActiveTable.glLockArraysEXT && GLActiveTable.glUnlockArraysEXT;
    const RHXu32 firstVertex = m_indices[0];
    const RHXu32 vertexCount = m_indices[m_indexCount - 1] - firstVertex + 1;
    if (lock)
        GLActiveTable.glLockArraysEXT(GLint(firstVertex), GLsizei(vertexCount));
    for (RHXu32 s = 0; s < m_stripCount; ++s)
    {
        const Strip& strip = m_strips[s];
        const GLubyte rgba[4] = {strip.color.r, strip.color.g, strip.color.b, strip.color.a};
        GLActiveTable.glColor4ubv(rgba);
        GLActiveTable.glDrawElements(GL_TRIANGLE_STRIP, GLsizei(strip.count), GL_UNSIGNED_INT,
                                     m_indices + strip.offset);
    }
    if (lock)
        GLActiveTable.glUnlockArraysEXT();
    m_indexCount = 0;
    m_stripCount = 0;
    ++m_flushes;
}
