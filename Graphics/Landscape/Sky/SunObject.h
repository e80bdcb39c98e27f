// CSunObject: the directional light of a mission, ghosted to every client and handed to the
// light manager; the day-night cycle takes its fixed light from it and writes the light of the day.
#pragma once

#include "Graphics/Scene/LightInfo.h"
#include "Math/Color.h"
#include "Network/NetObject.h"

class CLightManager;

// What the sun needs of the light manager, which sits above this library: start-up registers the
// real one. The default applies no filter and registers nothing.
class ISunLightRegistrar
{
  public:
    virtual ~ISunLightRegistrar() = default;
    static ISunLightRegistrar& Get();
    // Null restores the default.
    static void Set(ISunLightRegistrar* registrar);

    // The mission lighting filter of the key on a light's colours.
    virtual void ApplyFilter(CLightManager* manager, CColorF& colour, CColorF& ambient, RHXi32 key)
    {
        (void)manager, (void)colour, (void)ambient, (void)key;
    }
    // Appends to the manager's light list.
    virtual void AddLight(CLightManager* manager, CLightInfo* light) { (void)manager, (void)light; }
    // Makes the light the manager's sun.
    virtual void SetSunLight(CLightManager* manager, CLightInfo* light) { (void)manager, (void)light; }
};

// Ghost update: flag (mask 0x1); when set eleven 32-bit floats, raw: the light's direction xyz,
// colour rgba, ambient rgba. The client never sees the azimuth and elevation, only the direction
// they give. Main thread only.
class CSunObject : public CNetObject
{
  public:
    static constexpr RHXu32 kInitialMask = 0x1;
    static constexpr RHXf32 kMaxAzimuth = 359.0f;
    static constexpr RHXf32 kMaxElevation = 360.0f;

    CSunObject();
    ~CSunObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CSunObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields();

    // A ghost joins "LightSet" and becomes both of the cycle's suns; a server sun normalises its
    // light and becomes the cycle's sun. The cycle then rebuilds its keyframes and copies the light.
    bool OnAdd() override;
    void OnFieldModified(const char* fieldName) override;
    // The filtered copy: appended in the static pass (with its static switch on), else the sun.
    void RegisterLights(CLightManager* lightManager, bool staticPass) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // Direction normalised ((0, 0, 1) when it has no length), colour channels clamped to 0..1.
    void normaliseLight();
    void SetAngles(RHXf32 azimuth, RHXf32 elevation)
    {
        m_azimuth = azimuth;
        m_elevation = elevation;
    }

    CLightInfo sunLight;
    CLightInfo registeredLight;

  private:
    RHXf32 m_azimuth = 0.0f;
    RHXf32 m_elevation = 35.0f;
};
