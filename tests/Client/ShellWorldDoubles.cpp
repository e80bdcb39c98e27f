// Doubles of the world-glue tests.
#include "ShellWorldDoubles.h"

#include <algorithm>

#include "Graphics/Scene/ObjectDB.h"

namespace WorldTest
{
bool CameraConnectionDouble::GetControlCameraTransform(RHXf32 dt, CMatrixF& out)
{
    m_transformSteps.push_back(dt);
    if (!m_hasCamera)
        return false;
    out = m_transform;
    return true;
}

bool CameraConnectionDouble::GetControlCameraFov(RHXf32& out)
{
    if (!m_hasCamera)
        return false;
    out = m_fov;
    return true;
}

bool CameraConnectionDouble::IsValidControlCameraFov(RHXf32 fov)
{
    return m_hasCamera && fov >= m_minValid && fov <= m_maxValid;
}

void CameraConnectionDouble::SetControlCameraFov(RHXf32 fov)
{
    m_setFovs.push_back(fov);
    if (m_hasCamera)
        m_fov = std::clamp(std::clamp(fov, 1.0f, 120.0f), m_minValid, m_maxValid);
}

bool CameraConnectionDouble::GetControlObjectVelocity(CPoint3F* out)
{
    if (!m_control)
        return false;
    *out = m_velocity;
    return true;
}

ControlProbe::ControlProbe()
{
    m_objToWorld.Identity();
    m_worldToObj.Identity();
}

void ControlProbe::MakeGhost(bool ghost)
{
    SetNetFlags(ghost ? (GetNetFlags() | IsGhost) : (GetNetFlags() & ~static_cast<RHXu32>(IsGhost)));
}

void ControlProbe::MakeGameObject()
{
    SetTypeMaskBits(TypeMasks::GameObject);
}

void ControlProbe::ApplyTransform(const CMatrixF& matrix)
{
    m_applied.push_back(matrix);
    m_objToWorld = matrix;
}

void ControlProbe::Place(const CPoint3F& position, const CBox3F& box, const CPoint3F& scale)
{
    m_objToWorld.Identity();
    m_objToWorld.SetColumn(3, position);
    m_objectBox = box;
    m_scale = scale;
}

TerrainDouble::TerrainDouble()
{
    m_worldToObject.Identity();
    m_objectToWorld.Identity();
}

bool TerrainDouble::GetHeight(RHXf32 x, RHXf32 y, RHXf32& height)
{
    m_asked.push_back({x, y, 0.0f});
    if (!m_answers)
        return false;
    height = m_height;
    return true;
}

bool RecordingWorld::GetSkyVisibleDistance(RHXf32& distance)
{
    if (m_hasSky)
        distance = m_skyDistance;
    return m_hasSky;
}

void RecordingWorld::RenderScene(RHXu32 typeMask)
{
    m_log.push_back("scene " + std::to_string(static_cast<RHXi32>(typeMask)));
}

void RecordingWorld::FindObjects(const CBox3F& box, RHXu32 mask, void (*callback)(CRenderableObject*, void*),
                                 void* data)
{
    m_lastBox = box;
    m_lastMask = mask;
    for (CRenderableObject* object : m_objects)
        callback(object, data);
}

bool RecordingWorld::GetCanvasExtent(RHXi32& width, RHXi32& height)
{
    if (m_canvasWidth <= 0)
        return false;
    width = m_canvasWidth;
    height = m_canvasHeight;
    return true;
}

void RecordingWorld::RenderCanvasFrame()
{
    m_log.push_back("frame");
    if (m_onFrame)
        m_onFrame();
}

void RecordingWorld::GetWindowClientSize(RHXi32& width, RHXi32& height)
{
    width = m_canvasWidth;
    height = m_canvasHeight;
}

bool RecordingWorld::RenderPlayControl(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!m_hasPlayControl)
        return false;
    m_log.push_back("play control " + std::to_string(offset.x) + " " + std::to_string(offset.y) + " " +
                    std::to_string(updateRect.point.x) + " " + std::to_string(updateRect.point.y) + " " +
                    std::to_string(updateRect.extent.x) + " " + std::to_string(updateRect.extent.y));
    return true;
}

void RecordingWorld::PostMiddleScreenMessage(const char* text, RHXi32 colour, RHXi32 mode)
{
    m_log.push_back(std::string("message ") + text + " " + std::to_string(colour) + " " + std::to_string(mode));
}

const char* RecordingWorld::FindMonsterShape(const char* dataName)
{
    auto hit = m_monsterShapes.find(dataName);
    return hit == m_monsterShapes.end() ? nullptr : hit->second.c_str();
}

const char* RecordingWorld::FindNpcShape(const char* dataName)
{
    auto hit = m_npcShapes.find(dataName);
    return hit == m_npcShapes.end() ? nullptr : hit->second.c_str();
}

bool RecordingWorld::InitializeActor(const char* name, bool importAnimations)
{
    m_log.push_back(std::string("actor ") + name + (importAnimations ? " +anim" : " -anim"));
    return std::find(m_unknownActors.begin(), m_unknownActors.end(), name) == m_unknownActors.end();
}

bool RecordingWorld::WaitPreloadEvent(RHXu32 milliseconds)
{
    ++m_waits;
    m_log.push_back("wait " + std::to_string(milliseconds));
    return m_eventSetAtWait != 0 && m_waits >= m_eventSetAtWait;
}

bool RecordingWorld::LightScene(const char* callback, RHXu32 flags)
{
    m_log.push_back(std::string("light ") + callback + " " + std::to_string(flags));
    return true;
}
} // namespace WorldTest
