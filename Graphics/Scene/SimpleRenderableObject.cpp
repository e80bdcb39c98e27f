// The turning textured quad: its box, its ghost update, its render image and its drawing.
#include "Graphics/Scene/SimpleRenderableObject.h"

#include <cmath>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CSimpleRenderableObject> CSimpleRenderableObject::sClassRecord("CSimpleRenderableObject", kClassIdGroupObject,
                                                                      kClassGroupDefault, kEventDirectionAny);

CSimpleRenderableObject::CSimpleRenderableObject()
{
    m_typeMask |= TypeMasks::StaticObject | TypeMasks::StaticTSObject | TypeMasks::StaticRenderedObject;
    SetNetFlags(GetNetFlags() | Ghostable);
}

CSimpleRenderableObject::~CSimpleRenderableObject()
{
    m_texture.release();
}

void CSimpleRenderableObject::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    CClassBase::AddField("QuadSize", TypeF32, OBJECT_FIELD_OFFSET(CSimpleRenderableObject, m_size));
    CClassBase::AddField("QuadRotateSpeed", TypeF32, OBJECT_FIELD_OFFSET(CSimpleRenderableObject, m_turnSpeed));
    CClassBase::AddField("Texture", TypeFilename, OBJECT_FIELD_OFFSET(CSimpleRenderableObject, m_textureName));
}

void CSimpleRenderableObject::SetBoxFromSize()
{
    const RHXf32 h = m_size * 0.5f;
    SetObjectBox(CBox3F{{-h, -0.5f, -h}, {h, 0.5f, h}});
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
}

bool CSimpleRenderableObject::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    SetBoxFromSize();
    AddToContainerAndScene();
    return true;
}

void CSimpleRenderableObject::OnRemove()
{
    RemoveFromContainerAndScene();
    CRenderableObject::OnRemove();
}

void CSimpleRenderableObject::OnFieldModified(const char* fieldName)
{
    CRenderableObject::OnFieldModified(fieldName);
    SetMaskBits(kStateMask);
}

RHXu32 CSimpleRenderableObject::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                                           RHXu32& remaining2)
{
    CRenderableObject::PackUpdate(connection, mask, mask2, stream, remaining2);
    if (stream->WriteFlag((mask & kStateMask) != 0))
    {
        stream->WriteTransform(m_objToWorld);
        stream->WriteString(GetTextureName(), kMaxTextureName);
        stream->WriteRawFloat(m_size);
        stream->WriteRawFloat(m_turnSpeed);
    }
    return 0;
}

void CSimpleRenderableObject::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CRenderableObject::UnpackUpdate(connection, stream);
    if (!stream->ReadFlag())
        return;
    CMatrixF transform;
    stream->ReadTransform(transform);
    char name[CPacketStream::kStringBufferBytes] = {};
    stream->ReadString(name);
    const RHXf32 size = stream->ReadRawFloat();
    const RHXf32 speed = stream->ReadRawFloat();
    if (stream->GetError() || !std::isfinite(size) || !std::isfinite(speed))
    {
        SetLastNetError("CSimpleRenderableObject: bad quad update");
        return;
    }
    m_textureName = gStringTable->Intern(name);
    m_size = size;
    m_turnSpeed = speed;
    ApplyTransform(transform);
    m_texture.release();
    if (*m_textureName)
        m_texture.set(m_textureName, 0, true);
    const CBox3F oldBox = GetWorldBox();
    SetBoxFromSize();
    // The new size changes the world box: the database bins follow it at once.
    RebinIfBoxChanged(oldBox);
}

bool CSimpleRenderableObject::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    return PrepareOpaqueImage(state, stateKey);
}

void CSimpleRenderableObject::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    const RHXu32 now = GetGameTimeMs();
    const RHXu32 dt = now - m_lastRenderTime;
    m_lastRenderTime = now;
    if (m_texture.isNull())
        return;
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glGetIntegerv || !gl.glViewport || !gl.glMatrixMode || !gl.glPushMatrix || !gl.glPopMatrix ||
        !gl.glMultMatrixf || !gl.glRotatef || !gl.glBegin || !gl.glEnd || !gl.glTexCoord2f || !gl.glVertex3f)
        return;

    GLint viewport[4];
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    if (state)
        state->SetupObjectProjection(this);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    // GL takes column-major matrices; ours are row-major.
    CMatrixF columns = m_objToWorld;
    columns.Transpose();
    gl.glMultMatrixf(columns.m);

    m_angle += std::fmod(static_cast<RHXf32>(dt) * 0.001f * m_turnSpeed, 360.0f);
    gl.glRotatef(m_angle, 0.0f, 0.0f, 1.0f);

    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, m_texture.getGLName());
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const RHXf32 h = m_size * 0.5f;
    gl.glBegin(GL_QUADS);
    gl.glTexCoord2f(0.0f, 0.0f);
    gl.glVertex3f(-h, 0.0f, h);
    gl.glTexCoord2f(1.0f, 0.0f);
    gl.glVertex3f(h, 0.0f, h);
    gl.glTexCoord2f(1.0f, 1.0f);
    gl.glVertex3f(h, 0.0f, -h);
    gl.glTexCoord2f(0.0f, 1.0f);
    gl.glVertex3f(-h, 0.0f, -h);
    gl.glEnd();
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_TEXTURE_2D);

    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
