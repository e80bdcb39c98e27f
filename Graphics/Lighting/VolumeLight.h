// volumeLight: a light object that also draws a visible shaft, a lamp quad and a fan of
// translucent slices from a foot colour at the lamp to a tail colour at the far end.
#pragma once

#include "Graphics/Lighting/LightObject.h"

// Main thread only.
class volumeLight : public qlLightObject
{
  public:
    // The slice counts are capped here: more slices than pixels draw nothing new.
    static constexpr RHXi32 kMaxSubdivisions = 256;
    // The update bit the setters mark.
    static constexpr RHXu32 kShaftMask = 0x1;

    volumeLight();
    ~volumeLight() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<volumeLight> sClassRecord;
    static CClassBase* ParentClassRecord() { return &qlLightObject::sClassRecord; }
    // The light-object fields, then "Texture" ... "TailColour".
    static void InitPersistFields();

    bool OnAdd() override;
    void OnRemove() override;
    void OnFieldModified(const char* fieldName) override;
    // One translucent image sorted by point while enabled, textured and in view; always false.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    // The light object's visual, then the shaft.
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;
    // The box of the shaft: (-X, -Y, -ShootDistance) .. (X, Y, ShootDistance).
    void UpdateBoxFromOffset() override;

    // The setters of the script methods (each marks the shaft for sending on a non-ghost).
    void setTexture(const char* name);
    void setLpDistance(RHXf32 value);
    void setShootDistance(RHXf32 value);
    void setXExtent(RHXf32 value);
    void setYExtent(RHXf32 value);
    void setSubdivideU(RHXi32 value);
    void setSubdivideV(RHXi32 value);
    void setFootColour(const CColorF& colour);
    void setTailColour(const CColorF& colour);

    // Draws the lamp and the slices in object space with the current GL matrices.
    void drawShaft() const;

    const char* getTextureName() const { return m_textureName ? m_textureName : ""; }
    bool hasTexture() const { return !m_texture.isNull(); }
    RHXf32 getLpDistance() const { return m_lpDistance; }
    RHXf32 getShootDistance() const { return m_shootDistance; }
    RHXf32 getXExtent() const { return m_xExtent; }
    RHXf32 getYExtent() const { return m_yExtent; }
    RHXi32 getSubdivideU() const { return m_subdivideU; }
    RHXi32 getSubdivideV() const { return m_subdivideV; }
    const CColorF& getFootColour() const { return m_footColour; }
    const CColorF& getTailColour() const { return m_tailColour; }

  private:
    void MarkShaft();
    void ReloadTexture();
    void RebuildBox();

    const char* m_textureName = "";
    RHXf32 m_lpDistance = 8.0f;
    RHXf32 m_shootDistance = 15.0f;
    RHXf32 m_xExtent = 6.0f;
    RHXf32 m_yExtent = 6.0f;
    RHXi32 m_subdivideU = 32;
    RHXi32 m_subdivideV = 32;
    CColorF m_footColour{1.0f, 1.0f, 1.0f, 0.2f};
    CColorF m_tailColour{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_shaftAdded = false;
    RHXu32 m_lastRenderTime = 0;
    CTextureRef m_texture;
};
