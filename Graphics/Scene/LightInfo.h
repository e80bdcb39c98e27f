// CLightInfo: the one light description every light source embeds and hands to the light manager.
#pragma once

#include "Common/Types.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

// The fields are public and read by the light manager, the lighting models and the renderers that
// light surfaces themselves (terrain, interiors). The record is not owned by the manager: it lives
// in its source and must outlive the frame in which it was registered. Main thread only.
class CLightInfo
{
  public:
    enum Type : RHXi32
    {
        PointLight = 0,
        SpotLight = 1,
        VectorLight = 2, // directional
        AmbientLight = 3,
        StaticPointLight = 4,
        StaticSpotLight = 5,
    };

    CLightInfo();
    // A copy is a light of its own: it takes a new serial number.
    CLightInfo(const CLightInfo& other);
    // Copies every described field; the serial number stays this light's.
    CLightInfo& operator=(const CLightInfo& other);

    bool IsStatic() const { return type == StaticPointLight || type == StaticSpotLight; }
    bool IsSpot() const { return type == SpotLight || type == StaticSpotLight; }
    bool IsVector() const { return type == VectorLight || type == AmbientLight; }
    // Taken from a process-wide counter at construction; never 0. Not part of the description:
    // the lighting caches use it to tell a light from another one later made at the same address.
    RHXu32 GetSerial() const { return m_serial; }

    // The described fields, in their order (the interior lighting cache hashes them in this order).
    RHXi32 type = VectorLight;
    CPoint3F position{0.0f, 0.0f, 0.0f};
    // Vector light: the direction the light travels in; spot light: the spot axis.
    CPoint3F direction{0.0f, 0.0f, 1.0f};
    CColorF color{0.0f, 0.0f, 0.0f, 1.0f};
    CColorF ambient{0.0f, 0.0f, 0.0f, 1.0f};
    RHXf32 radius = 1.0f;
    RHXi32 score = 0;
    RHXf32 spotAngle = 90.0f; // full cone angle, degrees
    RHXu8 attachedToObject = 0;
    RHXu8 castsShadows = 1;
    RHXu8 diffuseZoneRestricted = 0;
    RHXu8 ambientZoneRestricted = 0;
    RHXi32 zones[2] = {-1, -1};
    RHXf32 localAmbientAmount = 0.0f;
    RHXu8 smoothSpot = 0;
    RHXu8 doubleSidedAmbient = 0;
    const char* lightingModelName = nullptr; // interned, or null for the stock model
    RHXu8 useNormals = 1;
    CMatrixF lightingTransform; // the owner's orientation without its translation
    CPlaneF spotPlane{0.0f, 0.0f, 0.0f, 0.0f};
    RHXf32 occlusion = 1.0f;
    RHXi32 changeKey = 0; // bumped by the owner when the light moves to another zone
    RHXu8 cacheable = 0;

  private:
    RHXu32 m_serial;
};
