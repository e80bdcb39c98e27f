// CSunLight: the sun drawn as a textured flare in the sky, a far flare behind the scene and a near
// flare over it that fades as the line of sight opens and closes; its colour, brightness,
// rotation, size, azimuth and elevation can follow key letters.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Math/Color.h"
#include "Math/Point.h"

class CSunLight;

// What the sun asks of the day-night cycle, which holds the registered sun and tints its flare.
// The sky registers its cycle; while none is registered the flare is drawn untinted.
class CSunLightCycle
{
  public:
    // The sun of the client scene (null when it leaves).
    virtual void SetSunLight(CSunLight* sun) = 0;
    virtual bool IsActive() const = 0;
    virtual CColorF GetSkyColour() const = 0;

  protected:
    ~CSunLightCycle() = default;
};

// One animated colour: the three key texts follow "RedKeys", "GreenKeys" and "BlueKeys".
struct SunColourAnim
{
    bool animate = false;
    bool lerp = true;
    CColorF minimum{0.0f, 0.0f, 0.0f, 1.0f};
    CColorF maximum{1.0f, 1.0f, 1.0f, 1.0f};
    CColorF current{1.0f, 1.0f, 1.0f, 1.0f};
    const char* keys[3] = {"AZA", "AZA", "AZA"};
    RHXu32 keyCount[3] = {3, 3, 3};
    RHXf32 time = 5.0f;
    RHXf32 elapsed = 0.0f;
    RHXf32 rate = 0.4f;
};

// One animated value: only the first key text has a field; the other two travel in the update.
struct SunValueAnim
{
    bool animate = false;
    bool lerp = true;
    RHXf32 minimum = 0.0f;
    RHXf32 maximum = 1.0f;
    RHXf32 current = 0.0f;
    const char* keys[3] = {"AZA", "AZA", "AZA"};
    RHXu32 keyCount[3] = {3, 3, 3};
    RHXf32 time = 5.0f;
    RHXf32 elapsed = 0.0f;
    RHXf32 rate = 0.4f;
};

// Main thread only.
class CSunLight : public CRenderableObject
{
  public:
    // Update mask bit 1 carries every field.
    static constexpr RHXu32 kStateMask = 0x1;
    static constexpr RHXi32 kMaxBitmapName = 255;
    static constexpr RHXi32 kMaxBlendMode = 2;
    // The ray that hides the near flare: static, terrain, interior, force-field, shape-base,
    // player and static-shape objects.
    static constexpr RHXu32 kSunBlockMask = 0x400910D;
    // The value blocks, in update order.
    enum Value : RHXu32
    {
        Brightness,
        Rotation,
        Size,
        Azimuth,
        Elevation,
        ValueCount
    };

    CSunLight();
    ~CSunLight() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CSunLight> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();

    // The cycle of the client (null: none).
    static void SetDayNightCycle(CSunLightCycle* cycle);
    static CSunLightCycle* GetDayNightCycle();

    bool OnAdd() override;
    void OnRemove() override;
    // Restarts the animation and marks the fields for sending.
    void OnFieldModified(const char* fieldName) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // Two translucent images while enabled and in view: the far flare, then the near one.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // Every field to its default, then the animation restarts.
    void ResetFields();
    // The key counts and rates; a time of 0 or less (or not a number) is raised to 0.1 s first.
    void UpdateKeyRates();
    // Key rates, elapsed times to 0, the step time to now and an unknown blend mode to 0.
    void RestartAnimation();
    // One animation step of dt seconds, then the sun's place from the camera.
    void Animate(RHXf32 dt);
    // Nothing blocks the line from the control camera to the point.
    bool TestSunVisible(const CPoint3F& point);
    // The flare fade moved by dt towards visible or hidden.
    void StepFade(RHXf32 dt, bool visible);
    // The azimuth and elevation (degrees) folded into -90..90 of elevation, and the direction.
    static void FoldAngles(RHXf32& azimuth, RHXf32& elevation);

    // Both names interned; a ghost reloads both textures.
    void SetFlareBitmaps(const char* localName, const char* remoteName);

    bool GetEnable() const { return m_enable; }
    void SetEnable(bool on);
    RHXf32 GetSunAzimuth() const { return m_sunAzimuth; }
    void SetSunAzimuth(RHXf32 degrees);
    RHXf32 GetSunElevation() const { return m_sunElevation; }
    void SetSunElevation(RHXf32 degrees);
    const SunValueAnim& GetAzimuthAnim() const { return m_values[Azimuth]; }
    const SunValueAnim& GetElevationAnim() const { return m_values[Elevation]; }
    void SetAnimAzimuth(bool on);
    void SetAnimElevation(bool on);
    void SetMinAzimuth(RHXf32 degrees);
    void SetMaxAzimuth(RHXf32 degrees);
    // Changes the time only while the stored time is above 0.
    void SetAzimuthTime(RHXf32 seconds);

    const SunColourAnim& GetColourAnim() const { return m_colour; }
    const SunValueAnim& GetValueAnim(Value v) const { return m_values[v]; }
    SunColourAnim& ColourAnim() { return m_colour; }
    SunValueAnim& ValueAnim(Value v) { return m_values[v]; }
    const CPoint3F& GetSunPosition() const { return m_sunPosition; }
    const CPoint3F& GetSunDirection() const { return m_sunDirection; }
    RHXf32 GetFade() const { return m_fade; }
    RHXi32 GetBlendMode() const { return m_blendMode; }
    void SetBlendMode(RHXi32 mode) { m_blendMode = mode; }
    const char* GetLocalFlareBitmap() const { return m_localBitmap; }
    const char* GetRemoteFlareBitmap() const { return m_remoteBitmap; }
    bool HasFlareTextures() const { return !m_localTexture.isNull() && !m_remoteTexture.isNull(); }
    // The flare's size in the last drawing of each pass (0 far, 1 near).
    RHXf32 GetLastFlareSize(RHXu32 pass) const { return pass < 2 ? m_lastSize[pass] : 0.0f; }
    RHXf32 GetFadeTime() const { return m_fadeTime; }
    void SetFadeTime(RHXf32 seconds) { m_fadeTime = seconds; }
    bool GetLinkFlareSize() const { return m_linkFlareSize; }
    bool GetSingleColourKeys() const { return m_singleColourKeys; }
    const CColorF& GetBaseColour() const { return m_baseColour; }

  private:
    void MarkState();
    void ReadValueBlock(CPacketStream* stream, SunValueAnim& block);
    void WriteValueBlock(CPacketStream* stream, const SunValueAnim& block);
    void PlaceSun(CSceneTraversalState* state);

    bool m_enable = true;
    const char* m_localBitmap = "";
    const char* m_remoteBitmap = "";
    RHXf32 m_sunAzimuth = 0.0f;
    RHXf32 m_sunElevation = 30.0f;
    bool m_flareTP = true;
    CColorF m_baseColour{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 m_brightness = 1.0f;
    RHXf32 m_flareSize = 1.0f;
    RHXf32 m_fadeTime = 0.1f;
    RHXi32 m_blendMode = 0;
    bool m_linkFlareSize = false;
    bool m_singleColourKeys = true;
    SunColourAnim m_colour;
    SunValueAnim m_values[ValueCount];

    RHXf32 m_frameTime = 0.0f;
    RHXu32 m_lastStepTime = 0;
    RHXf32 m_fade = 0.0f;
    RHXf32 m_lastSize[2] = {0.0f, 0.0f};
    CPoint3F m_sunPosition{0.0f, 0.0f, 0.0f};
    CPoint3F m_sunDirection{0.0f, 1.0f, 0.0f};
    CTextureRef m_localTexture;
    CTextureRef m_remoteTexture;
};
