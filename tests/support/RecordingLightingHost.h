// A lighting host for the tests of the renderers below the light manager: it records the calls
// and lights each object with one grey light from the camera's side (world -y).
#pragma once

#include <string>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/LightingHost.h"

class RecordingLightingHost : public ILightingHost
{
  public:
    // The light's diffuse level: a lit face looking at the camera is drawn at this fraction of
    // its unlit colour.
    static constexpr float kLevel = 0.5f;

    void SetupGLLighting(CRenderableObject* object) override
    {
        calls.push_back("setup");
        objects.push_back(object);
        const GLFunctionTable& gl = GLActiveTable;
        const GLfloat position[4] = {0.0f, -1.0f, 0.0f, 0.0f};
        const GLfloat diffuse[4] = {kLevel, kLevel, kLevel, 1.0f};
        const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        gl.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
        gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
        gl.glLightfv(GL_LIGHT0, GL_POSITION, position);
        gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        gl.glLightfv(GL_LIGHT0, GL_AMBIENT, black);
        gl.glEnable(GL_LIGHT0);
        gl.glEnable(GL_LIGHTING);
    }
    void ResetGLLights() override
    {
        calls.push_back("reset");
        GLActiveTable.glDisable(GL_LIGHT0);
        GLActiveTable.glDisable(GL_LIGHTING);
    }

    std::vector<std::string> calls;
    std::vector<CRenderableObject*> objects;
};
