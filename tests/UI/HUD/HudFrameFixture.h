// HudFrameFixture: what the portrait frame tests share: a GL console test with the default profile
// (after the pinned font, when the test asks for one), a recording canvas named "TestCanvas", the
// local player the frames find through HudFrame and the millisecond clock the test moves (sNow,
// 100000 at the start; TestClock reads it). Draw renders a control over a cleared window; At makes a pointer event.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "GamePlay/GameObjects/Player.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Platform/ResourceManager.h"
#include "RecordingCanvas.h"
#include "Script/Objects/RootSets.h"
#include "UI/HUD/HudFrame.h"
#include "UITestSupport.h"

class HudFrameFixture : public UITest::GLConsoleTest
{
  protected:
    // fontSize > 0 installs the pinned font of that size before the profile is declared.
    explicit HudFrameFixture(int fontSize = 0) : m_fontSize(fontSize) {}

    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        if (m_fontSize > 0)
            InstallFont(m_fontSize);
        DeclareDefaultProfile();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {m_gl.Width(), m_gl.Height()};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        m_local = std::make_unique<Player>();
        sLocal = m_local.get();
        sNow = 100000;
        HudFrame::SetPlayerSource(TestPlayer);
        HudFrame::SetClock(TestClock);
    }
    void TearDown() override
    {
        HudFrame::SetPlayerSource(nullptr);
        HudFrame::SetClock(nullptr);
        DeleteRootSets();
        ReleaseWorld();
        m_local.reset();
        sLocal = nullptr;
        gResourceManager->Purge();
        UITest::GLConsoleTest::TearDown();
    }
    // What a test gives back once the controls are gone and before the local player goes.
    virtual void ReleaseWorld() {}

    // Clears the window and draws the control at its place.
    void Draw(CUIControlBase* control)
    {
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        CRectI all;
        all.Set(0, 0, m_gl.Width(), m_gl.Height());
        GSurface::setClipRect(all);
        control->OnRender(control->LocalToGlobal({0, 0}), all);
    }
    static UIEvent At(RHXi32 x, RHXi32 y, RHXu8 clicks = 1)
    {
        UIEvent e;
        e.point = {x, y};
        e.clickCount = clicks;
        return e;
    }

    static Player* TestPlayer() { return sLocal; }
    static RHXu32 TestClock() { return sNow; }

    static inline Player* sLocal = nullptr;
    static inline RHXu32 sNow = 100000;
    RecordingCanvas* m_canvas = nullptr; // owned by the root sets
    std::unique_ptr<Player> m_local;

  private:
    int m_fontSize;
};
