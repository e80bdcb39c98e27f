// Batches triangle strips of consecutive vertices, one colour per strip, into one queue of indices
// drawn together from the current vertex arrays.
#pragma once

#include "Common/Types.h"
#include "Math/Color.h"

class CTextureStripBatch
{
  public:
    // The queue holds at most this many indices in all.
    static constexpr RHXu32 kMaxIndices = 1023;
    // A strip needs at least one triangle.
    static constexpr RHXu32 kMinStripIndices = 3;
    static constexpr RHXu32 kMaxStrips = kMaxIndices / kMinStripIndices;

    // Queues the strip of vertices first .. first + count - 1 with its colour. A strip that does
    // not continue the last queued index, or that would overflow the queue, flushes first. False
    // (nothing queued) for fewer than 3 vertices or more than the queue holds.
    bool queueStrip(RHXu32 first, RHXu32 count, const CColorI& color);
    // Draws every queued strip (glColor4ubv, glDrawElements of GL_TRIANGLE_STRIP with 32-bit
    // indices), inside glLockArraysEXT/glUnlockArraysEXT when compiled vertex arrays are usable,
    // and empties the queue.
    void flush();

    RHXu32 queuedIndices() const { return m_indexCount; }
    RHXu32 queuedStrips() const { return m_stripCount; }
    // Times flush drew something (for tests).
    RHXu32 flushCount() const { return m_flushes; }

  private:
    struct Strip
    {
        RHXu32 offset;
        RHXu32 count;
        CColorI color;
    };
    RHXu32 m_indices[kMaxIndices];
    Strip m_strips[kMaxStrips];
    RHXu32 m_indexCount = 0;
    RHXu32 m_stripCount = 0;
    RHXu32 m_flushes = 0;
};
