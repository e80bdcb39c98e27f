// The light description's construction and its serial numbers.
#include "Graphics/Scene/LightInfo.h"

namespace
{
RHXu32 NextSerial()
{
    // Function-local so that lights built at static initialisation count from the start too.
    static RHXu32 counter = 0;
    if (++counter == 0)
        ++counter;
    return counter;
}

void SetIdentity(CMatrixF& matrix)
{
    // Written out: lights are built at static initialisation, before the math routines are set.
    for (int i = 0; i < 16; ++i)
        matrix.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}
} // namespace

CLightInfo::CLightInfo() : m_serial(NextSerial())
{
    SetIdentity(lightingTransform);
}

CLightInfo::CLightInfo(const CLightInfo& other) : m_serial(NextSerial())
{
    *this = other;
}

CLightInfo& CLightInfo::operator=(const CLightInfo& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    position = other.position;
    direction = other.direction;
    color = other.color;
    ambient = other.ambient;
    radius = other.radius;
    score = other.score;
    spotAngle = other.spotAngle;
    attachedToObject = other.attachedToObject;
    castsShadows = other.castsShadows;
    diffuseZoneRestricted = other.diffuseZoneRestricted;
    ambientZoneRestricted = other.ambientZoneRestricted;
    zones[0] = other.zones[0];
    zones[1] = other.zones[1];
    localAmbientAmount = other.localAmbientAmount;
    smoothSpot = other.smoothSpot;
    doubleSidedAmbient = other.doubleSidedAmbient;
    lightingModelName = other.lightingModelName;
    useNormals = other.useNormals;
    lightingTransform = other.lightingTransform;
    spotPlane = other.spotPlane;
    occlusion = other.occlusion;
    changeKey = other.changeKey;
    cacheable = other.cacheable;
    return *this;
}
