// CSimpleRenderableObject: a textured square standing in the world that turns about its vertical
// axis at a constant speed, drawn with alpha blending.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/RenderableObject.h"

class CSimpleRenderableObject : public CRenderableObject
{
  public:
    // Mask bit 1: transform, texture name, size and turn speed.
    static constexpr RHXu32 kStateMask = 0x1;
    // Texture names travel with at most this many bytes.
    static constexpr RHXi32 kMaxTextureName = 255;

    CSimpleRenderableObject();
    ~CSimpleRenderableObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CSimpleRenderableObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    // The base fields, then "QuadSize", "QuadRotateSpeed" and "Texture".
    static void InitPersistFields();

    // The object box from the size; joins the database and scene. The texture is loaded only
    // by a ghost update.
    bool OnAdd() override;
    void OnRemove() override;
    // The base step, then the state is marked for sending.
    void OnFieldModified(const char* fieldName) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // Applies the transform, reloads the texture, and re-bins the object for its new box.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // One opaque image per traversal state and key while the object is in view; always false.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    // Turns the quad by the game time passed since the last drawing and draws it.
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    RHXf32 GetAngle() const { return m_angle; }
    RHXf32 GetSize() const { return m_size; }
    RHXf32 GetTurnSpeed() const { return m_turnSpeed; }
    const char* GetTextureName() const { return m_textureName ? m_textureName : ""; }
    bool HasTexture() const { return !m_texture.isNull(); }

  private:
    void SetBoxFromSize();

    RHXu32 m_lastRenderTime = 0;
    const char* m_textureName = "";
    CTextureRef m_texture;
    RHXf32 m_angle = 0.0f;
    RHXf32 m_size = 5.0f;
    RHXf32 m_turnSpeed = 90.0f;
};
