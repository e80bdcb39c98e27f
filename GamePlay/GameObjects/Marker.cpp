// The path marker: fields, its box, its ghost update and the wire cube it is drawn as.
#include "GamePlay/GameObjects/Marker.h"

#include <bit>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Network/PacketStream.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CMarker> CMarker::sClassRecord("CMarker", kClassIdGroupObject, kClassGroupDefault, kEventDirectionAny);

namespace
{
constexpr RHXi32 kFaces[6][4] = {{0, 2, 6, 4}, {0, 2, 3, 1}, {0, 1, 5, 4}, {3, 2, 6, 7}, {7, 6, 4, 5}, {3, 7, 5, 1}};
constexpr RHXf32 kCornerColours[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                         {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};

RHXf32 Sign(RHXi32 corner, RHXi32 bit)
{
    return (corner >> bit) & 1 ? 1.0f : -1.0f;
}
} // namespace

void DrawWireCube(const CPoint3F& size, const CPoint3F& centre)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glDisable || !gl.glBegin || !gl.glEnd || !gl.glColor3f || !gl.glVertex3f)
        return;
    gl.glDisable(GL_CULL_FACE);
    for (const auto& face : kFaces)
    {
        gl.glBegin(GL_LINE_LOOP);
        for (RHXi32 c : face)
        {
            gl.glColor3f(kCornerColours[c][0], kCornerColours[c][1], kCornerColours[c][2]);
            gl.glVertex3f(Sign(c, 2) * size.x + centre.x, Sign(c, 1) * size.y + centre.y,
                          Sign(c, 0) * size.z + centre.z);
        }
        gl.glEnd();
    }
}

CMarker::CMarker()
{
    m_typeMask = kMarkerObjectType;
}

void CMarker::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    CClassBase::AddField("seqNum", TypeS32, OBJECT_FIELD_OFFSET(CMarker, m_seqNum));
    CClassBase::AddField("msToNext", TypeS32, OBJECT_FIELD_OFFSET(CMarker, m_msToNext));
}

bool CMarker::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    SetObjectBox({{-kBoxHalfSize, -kBoxHalfSize, -kBoxHalfSize}, {kBoxHalfSize, kBoxHalfSize, kBoxHalfSize}});
    ResetWorldBox();
    AddToContainerAndScene();
    return true;
}

void CMarker::OnRemove()
{
    RemoveFromContainerAndScene();
    CRenderableObject::OnRemove();
}

RHXu32 CMarker::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s, RHXu32& remaining2)
{
    const RHXu32 left = CRenderableObject::PackUpdate(connection, mask, mask2, s, remaining2);
    const CPoint3F at = GetWorldPosition();
    for (RHXf32 f : {at.x, at.y, at.z})
        s->WriteInt(std::bit_cast<RHXu32>(f), 32);
    return left;
}

void CMarker::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CRenderableObject::UnpackUpdate(connection, s);
    CPoint3F at;
    at.x = std::bit_cast<RHXf32>(s->ReadInt(32));
    at.y = std::bit_cast<RHXf32>(s->ReadInt(32));
    at.z = std::bit_cast<RHXf32>(s->ReadInt(32));
    if (s->GetError())
        return;
    CMatrixF transform;
    transform.Identity();
    transform.SetColumn(3, at);
    ApplyTransform(transform);
}

bool CMarker::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    return PrepareOpaqueImage(state, stateKey);
}

void CMarker::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glGetIntegerv || !gl.glViewport || !gl.glMatrixMode || !gl.glPushMatrix || !gl.glPopMatrix ||
        !gl.glScalef)
        return;
    GLint viewport[4];
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    if (state)
        state->SetupObjectProjection(this);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    GSurface::multWorldMatrix(m_renderObjToWorld);
    gl.glScalef(m_scale.x, m_scale.y, m_scale.z);
    DrawWireCube({0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f});
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
