// Cloud layers: the 5 x 5 dome, its distance alphas, the texture drift, the storm front and the
// clipped drawing.
#include "Graphics/Landscape/Sky/CloudLayer.h"

#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Landscape/Sky/SkyObject.h"

StormCloudState gStormClouds;

namespace
{
constexpr RHXf32 kTicksPerMs = 0.03125f;

RHXf32 Clamp01(RHXf32 v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

CloudLayer::CloudLayer()
{
    std::fill(std::begin(stormAlpha), std::end(stormAlpha), 1.0f);
    gStormClouds.stormActive = false;
    gStormClouds.stormMode = 0;
    gStormClouds.stormLayer = 3;
    gStormClouds.stormFadeRate = 0.0f;
    gStormClouds.cloudRadius = 1.0f;
}

void CloudLayer::buildGrid()
{
    const RHXf32 R = gStormClouds.cloudRadius;
    const RHXf32 step = R / 2.0f;
    for (RHXu32 r = 0; r < kSide; ++r)
        for (RHXu32 c = 0; c < kSide; ++c)
        {
            const bool centre = r == 2 && c == 2;
            const bool inner = r >= 1 && r <= 3 && c >= 1 && c <= 3;
            const RHXf32 fraction = centre ? ringHeights[0] : inner ? ringHeights[1] : ringHeights[2];
            points[r * kSide + c] = {RHXf32(c) * step - R, R - RHXf32(r) * step, fraction * R};
        }
    // Each corner continues the slope of its two border neighbours.
    const RHXu32 corners[4][4] = {{0, 1, 5, 6}, {4, 3, 9, 8}, {20, 21, 15, 16}, {24, 23, 19, 18}};
    const RHXf32 cornerZ = (2.0f * ringHeights[2] - ringHeights[1]) * R;
    for (const auto& k : corners)
    {
        CPoint3F& p = points[k[0]];
        const CPoint3F sum = points[k[1]] + points[k[2]] - points[k[3]];
        p = {sum.x, sum.y, cornerZ};
    }
    for (RHXu32 i = 0; i < kPoints; ++i)
    {
        const RHXf32 d = std::sqrt(points[i].x * points[i].x + points[i].y * points[i].y);
        RHXf32 alpha = 1.3f - d / R;
        if (alpha < 0.4f)
            alpha = 0.0f;
        else if (alpha > 0.8f)
            alpha = 1.0f;
        distanceAlpha[i] = alpha;
    }
}

bool CloudLayer::advance(RHXu32 now, RHXu32 layerIndex, RHXu32 layerCount)
{
    ticks = lastTime == 0.0f ? 1.0f : std::max(0.0f, (RHXf32(now) - lastTime) * kTicksPerMs);
    lastTime = RHXf32(now);
    gStormClouds.stormLayerCount = RHXi32(layerCount);
    if (texture.isNull())
        return false;
    if (gStormClouds.stormActive && RHXu32(gStormClouds.stormLayer) < layerIndex)
        return false;
    for (RHXu32 k = 0; k < 2; ++k)
    {
        texOffset[k] += driftSpeed[k] * ticks;
        texOffset[k] = driftSpeed[k] >= 0.0f ? texOffset[k] - std::floor(texOffset[k])
                                              : texOffset[k] - std::ceil(texOffset[k]);
    }
    for (RHXu32 r = 0; r < kSide; ++r)
        for (RHXu32 c = 0; c < kSide; ++c)
        {
            texCoords[r * kSide + c][0] = RHXf32(c) * texScale[0] + texOffset[0];
            texCoords[r * kSide + c][1] = RHXf32(r) * texScale[1] + texOffset[1];
        }
    if (gStormClouds.stormActive && RHXu32(gStormClouds.stormLayer) == layerIndex)
        moveStorm();
    return true;
}

void CloudLayer::render(RHXu32 now, RHXu32 layerIndex, RHXu32 layerCount, const CPlaneF planes[4])
{
    if (!advance(now, layerIndex, layerCount))
        return;
    GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin)
        return;
    gl.glBindTexture(GL_TEXTURE_2D, texture.getGLName());
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (RHXu32 r = 0; r + 1 < kSide; ++r)
        for (RHXu32 c = 0; c + 1 < kSide; ++c)
        {
            const RHXu32 corner[4] = {r * kSide + c, (r + 1) * kSide + c, (r + 1) * kSide + c + 1, r * kSide + c + 1};
            CPoint3F p[CSkyObject::kMaxWindingPoints];
            RHXf32 t[CSkyObject::kMaxWindingPoints][2], a[CSkyObject::kMaxWindingPoints],
                s[CSkyObject::kMaxWindingPoints];
            for (RHXu32 i = 0; i < 4; ++i)
            {
                p[i] = points[corner[i]];
                t[i][0] = texCoords[corner[i]][0];
                t[i][1] = texCoords[corner[i]][1];
                a[i] = distanceAlpha[corner[i]];
                s[i] = stormAlpha[corner[i]];
            }
            RHXu32 count = 4;
            for (RHXu32 k = 0; k < 4 && count > 0; ++k)
                CSkyObject::clipToPlane(p, t, a, s, count, planes[k]);
            if (count < 3)
                continue;
            gl.glBegin(GL_TRIANGLE_FAN);
            for (RHXu32 i = 0; i < count; ++i)
            {
                gl.glColor4f(1.0f, 1.0f, 1.0f, a[i] * s[i]);
                gl.glTexCoord2f(t[i][0], t[i][1]);
                gl.glVertex3f(p[i].x, p[i].y, p[i].z);
            }
            gl.glEnd();
        }
    gl.glDisable(GL_BLEND);
}

void CloudLayer::startStorm(RHXf32 a, RHXf32 fadeRate)
{
    const RHXf32 R = gStormClouds.cloudRadius;
    const RHXf32 du = driftSpeed[0], dv = driftSpeed[1];
    const RHXf32 k = du != 0.0f ? dv / du : 0.0f;
    if (std::fabs(du) >= std::fabs(dv))
    {
        stormOffset[0] = du >= 0.0f ? 2.0f * R : -2.0f * R;
        stormOffset[1] = stormOffset[0] * k;
        // Both components head for the centre, whatever the sign of k.
        stormVelocity[0] = stormOffset[0] > 0.0f ? -a : a;
        stormVelocity[1] = stormOffset[1] > 0.0f ? -std::fabs(k * a) : std::fabs(k * a);
        gStormClouds.stormAxis = kAxisX;
    }
    else
    {
        stormOffset[1] = dv >= 0.0f ? -2.0f * R : 2.0f * R;
        stormVelocity[1] = stormOffset[1] > 0.0f ? -a : a;
        // With no drift along u the front runs on the y axis without moving along x.
        if (k == 0.0f)
        {
            stormOffset[0] = 0.0f;
            stormVelocity[0] = 0.0f;
        }
        else
        {
            stormOffset[0] = stormOffset[1] / k;
            stormVelocity[0] = stormOffset[0] > 0.0f ? -std::fabs(a / k) : std::fabs(a / k);
        }
        gStormClouds.stormAxis = kAxisY;
    }
    gStormClouds.stormFadeRate = fadeRate;
    for (RHXu32 i = 0; i < kPoints; ++i)
    {
        const CPoint3F& p = points[i];
        stormTarget[i] = Clamp01(1.0f - std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) / R);
    }
    if (gStormClouds.stormMode == 2)
        stormOffset[0] = stormOffset[1] = 0.0f;
}

void CloudLayer::moveStorm()
{
    StormCloudState& st = gStormClouds;
    const RHXf32 R = st.cloudRadius;
    if (!st.fadingIn && !st.fadingOut)
    {
        stormOffset[0] += stormVelocity[0] * ticks;
        stormOffset[1] += stormVelocity[1] * ticks;
        const RHXu32 axis = st.stormAxis == kAxisX ? 0 : 1;
        const RHXf32 v = stormVelocity[axis], p = stormOffset[axis];
        if (st.stormMode == 1)
        {
            if ((v > 0.0f && p > 0.0f) || (v < 0.0f && p < 0.0f))
                st.fadingIn = true;
        }
        else if ((v > 0.0f && p > 2.0f * R) || (v < 0.0f && p < -2.0f * R))
        {
            st.stormLayer -= 1;
            st.stormActive = st.stormLayer >= 0;
            if (st.stormActive)
            {
                st.fadingOut = true;
                return;
            }
        }
    }
    if (st.fadingIn)
    {
        bool all = true;
        for (RHXf32& alpha : stormAlpha)
        {
            alpha = std::min(1.0f, alpha + ticks * st.stormFadeRate);
            all = all && alpha >= 1.0f;
        }
        if (all)
        {
            st.stormLayer += 1;
            st.stormActive = st.stormLayer < st.stormLayerCount;
            st.fadingIn = false;
        }
    }
    else if (st.fadingOut)
    {
        bool all = true;
        for (RHXu32 i = 0; i < kPoints; ++i)
        {
            stormAlpha[i] = std::max(stormTarget[i], stormAlpha[i] - ticks * st.stormFadeRate);
            all = all && stormAlpha[i] <= stormTarget[i];
        }
        if (all)
            st.fadingOut = false;
    }
    else
        for (RHXu32 i = 0; i < kPoints; ++i)
        {
            const CPoint3F& q = points[i];
            const RHXf32 dx = q.x - stormOffset[0], dy = q.y - stormOffset[1];
            stormAlpha[i] = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy + q.z * q.z) / R);
        }
}
