// CDynamicLight: a ghosted point light with an optional screen-facing flare, whose colour,
// brightness, radius, offset and rotation can follow key letters; and its datablock.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Color.h"
#include "Math/Point.h"

class CLightManager;

// The parameters of a dynamic light. It registers no persistent fields: its values come from the
// light-object table, which fills them record by record.
class CDynamicLightData : public CTimeCriticalObjectData
{
  public:
    // The channels that have a key time, an interpolation and an animation flag.
    enum Channel : RHXu32
    {
        ColourChannel,
        BrightnessChannel,
        RadiusChannel,
        OffsetChannel,
        RotationChannel,
        ChannelCount
    };
    // The key texts, in record order.
    enum Keys : RHXu32
    {
        RedKeys,
        GreenKeys,
        BlueKeys,
        BrightnessKeys,
        RadiusKeys,
        OffsetKeys,
        RotationKeys,
        KeyTextCount
    };

    CDynamicLightData();
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CDynamicLightData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }

    const char* flareTextureName = "";
    bool lightOn = true;
    RHXf32 radius = 10.0f;
    RHXf32 brightness = 1.0f;
    CColorF colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool flareOn = false;
    CColorF flareColour{1.0f, 1.0f, 1.0f, 1.0f};
    bool constantFlareSize = false;
    RHXf32 flareSize = 1.0f;
    RHXf32 nearFlareSize = 3.0f;
    RHXf32 farFlareSize = 0.5f;
    RHXf32 nearDistance = 10.0f;
    RHXf32 farDistance = 30.0f;
    RHXf32 flareFadeTime = 0.1f;
    RHXi32 blendMode = 0;
    bool flareUsesAnimatedColour = true;
    bool flareScaledByBrightness = false;
    CColorF minColour{0.0f, 0.0f, 0.0f, 1.0f};
    CColorF maxColour{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 minBrightness = 0.0f;
    RHXf32 maxBrightness = 1.0f;
    RHXf32 minRadius = 0.1f;
    RHXf32 maxRadius = 20.0f;
    CPoint3F startOffset{-5.0f, 0.0f, 0.0f};
    CPoint3F endOffset{5.0f, 0.0f, 0.0f};
    RHXf32 minRotation = 0.0f;
    RHXf32 maxRotation = 359.0f;
    bool singleColourKeys = true;
    const char* keys[KeyTextCount];
    RHXf32 keyTime[ChannelCount];
    bool interpolate[ChannelCount];
    bool animate[ChannelCount];
};

// Main thread only. A ghost is a member of "LightSet" between OnAdd and OnRemove.
class CDynamicLight : public CTimeCriticalObject
{
  public:
    // Mask bit 1: transform, enable and flare scale; bit 2: the attached position.
    static constexpr RHXu32 kStateMask = 0x1;
    static constexpr RHXu32 kAttachedMask = 0x2;
    // The blend modes the flare knows (source alpha and one, source alpha and its inverse, one
    // and one).
    static constexpr RHXi32 kMaxBlendMode = 2;
    // The type bits of the ray that hides a flare: static, terrain, interior, force-field,
    // shape-base and static-shape objects.
    static constexpr RHXu32 kFlareBlockMask = 0x400110d;

    CDynamicLight();
    ~CDynamicLight() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CDynamicLight> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }
    // The time-critical fields without "Datablock", then "Enable".
    static void InitPersistFields();

    bool OnAdd() override;
    void OnRemove() override;
    // Restarts the animation and marks the state for sending.
    void OnFieldModified(const char* fieldName) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // Needs a CDynamicLightData; restarts the animation and loads the flare texture.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    void RegisterLights(CLightManager* lightManager, bool staticPass) override;
    // One translucent image (drawn last) per traversal while the light is in view.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    // Draws the flare facing the screen.
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // The object box from the current offset (half a unit round it).
    virtual void UpdateBoxFromOffset();

    // Stores the name in the datablock; a ghost loads the texture, other objects mark the state.
    void SetFlareTexture(const char* name);
    // Key lengths and rates, clocks to 0, both stamps to now; then the datablock is corrected (far
    // distance at least 0.001, near below far, blend mode 0 when unknown) and the values at clock
    // 0 are taken.
    void ResetAnimation();
    // The animation step over the system tick count since the last one.
    void Animate();
    // The animation step over dt seconds (nothing for 0).
    void AnimateBy(RHXf32 dt);
    // True when nothing blocks the line from the control object's eye to the point; false without
    // a game connection or a control object that sees.
    bool IsFlareVisible(const CPoint3F& point, CRenderableObject* ignore);
    // The flare's size in the last drawing and its fade (0..1).
    RHXf32 GetFlareFade() const { return m_flareFade; }
    RHXf32 GetLastFlareSize() const { return m_lastFlareSize; }
    // The flare's size at a distance from the camera in a view of that width (pixels), before the
    // fade.
    RHXf32 FlareSizeAt(RHXf32 distance, RHXf32 viewWidth) const;
    // Moves the flare fade by dt seconds towards visible or hidden.
    void StepFlareFade(RHXf32 dt, bool visible);

    CDynamicLightData* GetLightData() const { return m_lightData; }
    const CColorF& GetCurrentColour() const { return m_colour; }
    RHXf32 GetCurrentRadius() const { return m_radius; }
    RHXf32 GetCurrentRotation() const { return m_rotation; }
    const CPoint3F& GetCurrentOffset() const { return m_offset; }
    const CPoint3F& GetLightPosition() const { return m_lightPosition; }
    bool IsEnabled() const { return m_enable; }
    void SetEnabled(bool on) { m_enable = on; }
    RHXf32 GetFlareScale() const { return m_flareScale; }
    bool IsAttached() const { return m_attached; }
    const CLightInfo& GetLightRecord() const { return m_light; }
    bool HasFlareTexture() const { return !m_flareTexture.isNull(); }

  protected:
    CDynamicLightData* m_lightData = nullptr;
    bool m_enable = true;
    RHXf32 m_flareScale = 1.0f;
    bool m_attached = false;
    CPoint3F m_attachedPosition{0.0f, 0.0f, 0.0f};
    CLightInfo m_light;
    CColorF m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 m_radius = 10.0f;
    RHXf32 m_rotation = 0.0f;
    CPoint3F m_offset{0.0f, 0.0f, 0.0f};
    CPoint3F m_lightPosition{0.0f, 0.0f, 0.0f};
    RHXf32 m_clock[CDynamicLightData::ChannelCount] = {};
    RHXf32 m_rate[CDynamicLightData::ChannelCount] = {};
    RHXu32 m_keyCount[CDynamicLightData::KeyTextCount] = {};
    RHXf32 m_flareFade = 0.0f;
    RHXf32 m_lastFlareSize = 0.0f;
    RHXu32 m_lastAnimateTick = 0;
    RHXu32 m_lastFlareTick = 0;
    CTextureRef m_flareTexture;
    // Drawn when the flare is off; nothing loads it.
    CTextureRef m_plainTexture;
    bool m_added = false;

  private:
    void LoadFlareTexture();
    void UpdatePosition();
    RHXf32 Channel(RHXu32 keyText, RHXu32 channel, RHXf32 minimum, RHXf32 maximum) const;
};
