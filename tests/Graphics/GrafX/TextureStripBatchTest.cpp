// The strip batcher on Mesa: queued strips draw in their colours; a strip that does not continue
// the queue, or would overflow it, flushes what is queued first.
#include <gtest/gtest.h>

#include "GLTestContext.h"
#include "Graphics/GrafX/TextureStripBatch.h"

namespace
{

constexpr int kWidth = 64;
constexpr int kHeight = 32;

class TextureStripBatchTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        GLActiveTable.glMatrixMode(GL_PROJECTION);
        GLActiveTable.glLoadIdentity();
        GLActiveTable.glMatrixMode(GL_MODELVIEW);
        GLActiveTable.glLoadIdentity();
        GLActiveTable.glDisable(GL_TEXTURE_2D);
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        GLActiveTable.glEnableClientState(GL_VERTEX_ARRAY);
        GLActiveTable.glVertexPointer(2, GL_FLOAT, 0, kVertices);
    }
    void TearDown() override { GLActiveTable.glDisableClientState(GL_VERTEX_ARRAY); }

    void Expect(int x, int y, unsigned char r, unsigned char g, unsigned char b)
    {
        unsigned char px[4];
        m_gl.ReadPixel(x, y, px);
        EXPECT_EQ(px[0], r) << x << "," << y;
        EXPECT_EQ(px[1], g) << x << "," << y;
        EXPECT_EQ(px[2], b) << x << "," << y;
    }

    // Two quads as strips: vertices 0-3 the left half, 4-7 the right half, 8-11 the left again.
    static constexpr GLfloat kVertices[] = {-1, -1, -1, 1, 0, -1, 0, 1,  //
                                            0,  -1, 0,  1, 1, -1, 1, 1,  //
                                            -1, -1, -1, 1, 0, -1, 0, 1};
    GLTestContext m_gl{kWidth, kHeight};
    CTextureStripBatch m_batch;
};

TEST_F(TextureStripBatchTest, queuedStripsDrawInTheirColoursOnFlush)
{
    ASSERT_TRUE(m_batch.queueStrip(0, 4, CColorI{255, 0, 0, 255}));
    ASSERT_TRUE(m_batch.queueStrip(4, 4, CColorI{0, 0, 255, 255}));
    EXPECT_EQ(m_batch.queuedIndices(), 8u);
    EXPECT_EQ(m_batch.flushCount(), 0u);
    Expect(10, 16, 0, 0, 0); // nothing drawn before the flush
    m_batch.flush();
    EXPECT_EQ(m_batch.queuedIndices(), 0u);
    Expect(10, 16, 255, 0, 0);
    Expect(50, 16, 0, 0, 255);
}

TEST_F(TextureStripBatchTest, aStripThatDoesNotContinueTheQueueFlushesFirst)
{
    gGLConfig.disableEXTCompiledVertexArray = true; // the unlocked path
    ASSERT_TRUE(m_batch.queueStrip(4, 4, CColorI{0, 255, 0, 255}));
    ASSERT_TRUE(m_batch.queueStrip(0, 4, CColorI{255, 255, 0, 255})); // 0 does not follow 7
    EXPECT_EQ(m_batch.flushCount(), 1u);
    EXPECT_EQ(m_batch.queuedIndices(), 4u);
    Expect(50, 16, 0, 255, 0);
    m_batch.flush();
    Expect(10, 16, 255, 255, 0);
    gGLConfig.disableEXTCompiledVertexArray = false;
}

TEST_F(TextureStripBatchTest, theQueueHoldsAtMost1023IndicesAndStripsOfThreeOrMore)
{
    EXPECT_FALSE(m_batch.queueStrip(0, 2, CColorI{255, 0, 0, 255}));
    EXPECT_FALSE(m_batch.queueStrip(0, CTextureStripBatch::kMaxIndices + 1, CColorI{255, 0, 0, 255}));
    EXPECT_EQ(m_batch.queuedIndices(), 0u);
    // Strips continue each other up to the limit; the one that would overflow flushes first.
    // (Not drawn: the vertex array is disabled, the counts alone are checked.)
    GLActiveTable.glDisableClientState(GL_VERTEX_ARRAY);
    RHXu32 next = 0;
    for (int i = 0; i < 341; ++i, next += 3)
        ASSERT_TRUE(m_batch.queueStrip(next, 3, CColorI{1, 2, 3, 255}));
    EXPECT_EQ(m_batch.queuedIndices(), 1023u);
    EXPECT_EQ(m_batch.flushCount(), 0u);
    EXPECT_EQ(m_batch.queuedStrips(), 341u);
    ASSERT_TRUE(m_batch.queueStrip(next, 3, CColorI{1, 2, 3, 255}));
    EXPECT_EQ(m_batch.flushCount(), 1u);
    EXPECT_EQ(m_batch.queuedIndices(), 3u);
    EXPECT_EQ(m_batch.queuedStrips(), 1u);
}

} // namespace
