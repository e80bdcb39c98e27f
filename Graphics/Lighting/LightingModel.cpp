// The six lighting models, their registry and the two script functions that list them.
#include "Graphics/Lighting/LightingModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Script/Console/ConsoleFunctionDecl.h"

namespace
{
// A colour contribution below this counts as no light.
constexpr RHXf32 kNoLight = 0.0039215f;
// The smallest attenuation denominator (1 / 0.000001 is the largest attenuation).
constexpr RHXf32 kMinDenominator = 0.000001f;
// The range of vector lights, and of a light with only a constant term.
constexpr RHXf32 kUnboundedRange = 1000000.0f;
constexpr RHXf32 kNearThreshold = 10.0f;
constexpr RHXf32 kFarThreshold = 255.0044708f;

CDynamicArray<qlLightingModel*>& Registry()
{
    static CDynamicArray<qlLightingModel*> models;
    return models;
}

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Finite(const CColorF& c)
{
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// A light with a parameter that is not a number gives no light at any point.
bool Usable(const CLightInfo* light)
{
    return light && Finite(light->position) && Finite(light->direction) && Finite(light->color) &&
           Finite(light->ambient) && std::isfinite(light->localAmbientAmount) && std::isfinite(light->spotAngle);
}

CColorF Scaled(const CColorF& c, RHXf32 k)
{
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

RHXf32 Clamp01(RHXf32 v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

void LoadLight(RHXu32 glLight, GLenum name, const RHXf32* values)
{
    if (GLActiveTable.glLightfv)
        GLActiveTable.glLightfv(GL_LIGHT0 + glLight, name, values);
}

void LoadLight(RHXu32 glLight, GLenum name, RHXf32 value)
{
    if (GLActiveTable.glLightf)
        GLActiveTable.glLightf(GL_LIGHT0 + glLight, name, value);
}

qlLightingModelStock gStockModel;
qlLightingModelAdvanced gAdvancedModel;
qlLightingModelInverseSquare gInverseSquareModel;
qlLightingModelInverseSquareFastFalloff gInverseSquareFastFalloffModel;
qlLightingModelNearLinear gNearLinearModel;
qlLightingModelNearLinearFastFalloff gNearLinearFastFalloffModel;

RHXi32 LightingModelCountFn(CObjectBase*, RHXi32, const char**)
{
    return RHXi32(qlLightingModel::getCount());
}

const char* LightingModelNameFn(CObjectBase*, RHXi32, const char** argv)
{
    // Read as a decimal integer and compared unsigned: a negative index names no model.
    const long index = std::strtol(argv[1], nullptr, 10);
    if (index < 0)
        return "";
    return qlLightingModel::getName(RHXu32(std::min<long>(index, 0x7fffffffL)));
}

CConsoleFunctionDecl gLightingModelCountDecl(nullptr, "qlLightingModelCount", LightingModelCountFn,
                                             "Get the number of Lumivar Lighting Models.", 1, 1);
CConsoleFunctionDecl gLightingModelNameDecl(nullptr, "qlLightingModelName", LightingModelNameFn,
                                            "Get the name of the Lumivar Lighting Model.", 2, 2);
} // namespace

// ---- The registry ----

qlLightingModel::qlLightingModel(const char* title)
{
    std::snprintf(name, sizeof(name), "QL - %s (Lumivar)", title);
    Registry().PushBack(this);
}

qlLightingModel::~qlLightingModel()
{
    CDynamicArray<qlLightingModel*>& models = Registry();
    for (RHXu32 i = 0; i < models.Count(); ++i)
        if (models[i] == this)
        {
            models.Erase(i);
            break;
        }
}

void qlLightingModel::setLight(CLightInfo* newLight)
{
    light = newLight;
    bound = 1;
    prepared = 0;
}

void qlLightingModel::reset()
{
    light = nullptr;
    bound = 0;
    prepared = 0;
}

qlLightingModel* qlLightingModel::find(const char* modelName)
{
    CDynamicArray<qlLightingModel*>& models = Registry();
    if (modelName && modelName[0])
        for (qlLightingModel* model : models)
            if (std::strcmp(model->name, modelName) == 0)
                return model;
    return models.Empty() ? nullptr : models[0];
}

const char* qlLightingModel::getName(RHXu32 index)
{
    return index < getCount() ? Registry()[index]->name : "";
}

RHXu32 qlLightingModel::getCount()
{
    return Registry().Count();
}

qlLightingModel* qlLightingModel::get(RHXu32 index)
{
    return index < getCount() ? Registry()[index] : nullptr;
}

// ---- The GL models ----

RHXf32 qlLightingModelGLBase::usableRadius() const
{
    const RHXf32 r = light ? light->radius : 0.0f;
    return (r > 0.0f && std::isfinite(r)) ? r : 0.0f;
}

void qlLightingModelGLBase::setLight(CLightInfo* newLight)
{
    qlLightingModel::setLight(newLight);
    constantAtt = linearAtt = quadraticAtt = 0.0f;
    if (!newLight)
        return;
    const CColorF& c = newLight->color;
    glDiffuse = {c.r * newLight->occlusion, c.g * newLight->occlusion, c.b * newLight->occlusion, 1.0f};
    glAmbient = {newLight->ambient.r, newLight->ambient.g, newLight->ambient.b, 1.0f};
    glPosition = {newLight->position.x, newLight->position.y, newLight->position.z, 1.0f};
    glSpotDirection = {-newLight->direction.x, -newLight->direction.y, -newLight->direction.z, 0.0f};
}

void qlLightingModelGLBase::prepare()
{
    qlLightingModel::prepare();
    const RHXf32 angle = light ? light->spotAngle : 90.0f;
    const RHXf32 c = std::cos(angle * 1.5707964f * 0.0055555557f);
    spotCutoffCos = c;
    spotFalloffCos = c;
    spotFalloffRange = 1.0f - c;
}

RHXf32 qlLightingModelGLBase::attenuation(const CLightInfo* target, const CPoint3F& point) const
{
    if (!target)
        return 0.0f;
    if (target->IsVector())
        return 0.5f;
    RHXf32 a = quadraticAtt * (point - target->position).LenSquared() + constantAtt;
    if (linearAtt > 0.0f)
        a += linearAtt * (point - target->position).Len();
    if (a <= kMinDenominator)
        a = kMinDenominator;
    const RHXf32 result = 1.0f / a;
    return result > 0.0f ? result : 0.0f; // also 0 for a NaN
}

bool qlLightingModelGLBase::canLightBox(const CBox3F& box) const
{
    if (!Usable(light))
        return false;
    if (light->IsVector())
        return true;
    const CPoint3F p = box.GetClosestPoint(light->position);
    const RHXf32 s = (p - light->position).LenSquared();
    RHXf32 c = 1.0f;
    if (s != 0.0f)
    {
        c = quadraticAtt * s + constantAtt;
        if (linearAtt > 0.0f)
            c += linearAtt * std::sqrt(s);
    }
    if (!(c > 0.0f))
        return false;
    const CColorF& k = light->color;
    return k.r / c >= kNoLight || k.g / c >= kNoLight || k.b / c >= kNoLight;
}

RHXf32 qlLightingModelGLBase::getRange(bool nearThreshold, bool) const
{
    if (light && light->IsVector())
        return kUnboundedRange;
    const RHXf32 x = (nearThreshold ? kNearThreshold : kFarThreshold) - constantAtt;
    if (!(x > 0.0f))
        return 0.0f;
    if (linearAtt > 0.0f)
        return x / linearAtt;
    if (quadraticAtt > 0.0f)
        return std::sqrt(x / quadraticAtt);
    if (constantAtt > 0.0f)
        return kUnboundedRange;
    return 0.0f;
}

void qlLightingModelGLBase::setupGLLight(RHXu32 glLight)
{
    if (!light)
        return;
    const RHXf32 black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (light->IsVector())
    {
        const RHXf32 k = Clamp01(1.0f - (light->ambient.r + light->ambient.g + light->ambient.b) * 0.33333334f);
        glDiffuse.r *= k;
        glDiffuse.g *= k;
        glDiffuse.b *= k;
        LoadLight(glLight, GL_POSITION, &glSpotDirection.x);
        LoadLight(glLight, GL_DIFFUSE, &glDiffuse.r);
        LoadLight(glLight, GL_AMBIENT, &glAmbient.r);
        LoadLight(glLight, GL_SPECULAR, black);
        LoadLight(glLight, GL_SPOT_CUTOFF, 180.0f);
        LoadLight(glLight, GL_CONSTANT_ATTENUATION, 0.0f);
        LoadLight(glLight, GL_QUADRATIC_ATTENUATION, 0.0f);
        LoadLight(glLight, GL_LINEAR_ATTENUATION, 1.0f);
        return;
    }
    LoadLight(glLight, GL_POSITION, &glPosition.x);
    if (light->IsSpot())
        LoadLight(glLight, GL_SPOT_DIRECTION, &glSpotDirection.x);
    LoadLight(glLight, GL_DIFFUSE, &glDiffuse.r);
    LoadLight(glLight, GL_AMBIENT, black);
    LoadLight(glLight, GL_SPECULAR, black);
    // GL takes cut-offs of 0 to 90 degrees or 180; a spot wider than that lights like a point.
    RHXf32 cutoff = 180.0f;
    if (light->IsSpot())
    {
        const RHXf32 half = light->spotAngle * 0.5f;
        if (half >= 0.0f && half <= 90.0f)
            cutoff = half;
    }
    LoadLight(glLight, GL_SPOT_CUTOFF, cutoff);
    LoadLight(glLight, GL_CONSTANT_ATTENUATION, constantAtt);
    LoadLight(glLight, GL_QUADRATIC_ATTENUATION, quadraticAtt);
    LoadLight(glLight, GL_LINEAR_ATTENUATION, linearAtt);
}

RHXf32 qlLightingModelGLBase::spotFactor(RHXf32 s) const
{
    RHXf32 f = spotFalloffRange != 0.0f ? Clamp01((s - spotFalloffCos) / spotFalloffRange) : 1.0f;
    if (light->smoothSpot)
        f = std::min(1.2f * f, 1.0f) * f;
    return f;
}

void qlLightingModelGLBase::lightPoint(const CPoint3F& point, const CPoint3F& normal, CColorF* diffuse,
                                       CColorF* ambientOut, CPoint3F* lightVector)
{
    if (!Usable(light) || !Finite(point) || !Finite(normal))
        return;
    const bool vector = light->type == CLightInfo::VectorLight;
    const bool staticSpot = light->type == CLightInfo::StaticSpotLight;
    CPoint3F L = vector ? -light->direction : light->position - point;
    RHXf32 b = CPoint3F::Dot(L, normal);
    const bool front = b > 0.0f;
    if (!front && !(light->doubleSidedAmbient && (light->localAmbientAmount >= 0.00392f || vector)))
        return;
    RHXf32 e = 1.0f;
    RHXf32 s = 1.0f;
    if (!vector)
    {
        const RHXf32 d = L.Len();
        const RHXf32 a = quadraticAtt * d * d + linearAtt * d + constantAtt;
        if (!(a > 0.0f))
            return;
        e = 1.0f / a;
        if (!(e > 0.00392f))
            return;
        L.Normalize();
        if (staticSpot)
        {
            s = CPoint3F::Dot(light->direction, L);
            if (s < spotCutoffCos)
                return;
        }
    }
    if (lightVector)
        *lightVector = L;
    if (front && light->useNormals)
    {
        CPoint3F n = normal;
        n.Normalize();
        b = CPoint3F::Dot(L, n);
    }
    b = Clamp01(b);
    if (staticSpot)
        e *= spotFactor(s);
    if (front && diffuse)
    {
        const RHXf32 k = Clamp01((1.0f - light->localAmbientAmount) * (light->useNormals ? e * b : e));
        *diffuse = Scaled(light->color, k);
    }
    if ((light->doubleSidedAmbient || front) && ambientOut)
    {
        if (vector)
            *ambientOut = light->ambient;
        else
            *ambientOut = Scaled(light->color, Clamp01(e * light->localAmbientAmount));
    }
}

void qlLightingModelStock::setLight(CLightInfo* newLight)
{
    qlLightingModelGLBase::setLight(newLight);
    const RHXf32 r = usableRadius();
    quadraticAtt = r > 0.0f ? 1.0f / (r * r) : 0.0f;
}

void qlLightingModelInverseSquare::setLight(CLightInfo* newLight)
{
    qlLightingModelGLBase::setLight(newLight);
    const RHXf32 r = usableRadius();
    constantAtt = 1.0f;
    quadraticAtt = r > 0.0f ? 1.0f / (r * r) : 0.0f;
}

void qlLightingModelInverseSquareFastFalloff::setLight(CLightInfo* newLight)
{
    qlLightingModelGLBase::setLight(newLight);
    const RHXf32 r = usableRadius();
    constantAtt = 1.0f;
    quadraticAtt = r > 0.0f ? 10.0f / (r * r) : 0.0f;
}

void qlLightingModelNearLinear::setLight(CLightInfo* newLight)
{
    qlLightingModelGLBase::setLight(newLight);
    const RHXf32 r = usableRadius();
    constantAtt = 1.0f;
    linearAtt = r > 0.0f ? 1.0f / r : 0.0f;
}

void qlLightingModelNearLinearFastFalloff::setLight(CLightInfo* newLight)
{
    qlLightingModelGLBase::setLight(newLight);
    const RHXf32 r = usableRadius();
    constantAtt = 1.0f;
    linearAtt = r > 0.0f ? 10.0f / r : 0.0f;
}

// ---- The advanced model: a fall-off linear in the squared distance, ending at the radius ----

void qlLightingModelAdvanced::setLight(CLightInfo* newLight)
{
    qlLightingModelGLBase::setLight(newLight);
    const RHXf32 r = usableRadius();
    linearAtt = r > 0.0f ? 6.0f / r : 0.0f;
}

void qlLightingModelAdvanced::prepare()
{
    qlLightingModelGLBase::prepare();
    const RHXf32 r = usableRadius();
    radiusSquared = r * r;
}

bool qlLightingModelAdvanced::canLightBox(const CBox3F& box) const
{
    if (!Usable(light))
        return false;
    if (light->IsVector())
        return true;
    const CPoint3F p = box.GetClosestPoint(light->position);
    return radiusSquared > (p - light->position).LenSquared();
}

RHXf32 qlLightingModelAdvanced::getRange(bool nearThreshold, bool formula) const
{
    if (formula)
        return qlLightingModelGLBase::getRange(nearThreshold, formula);
    return light ? light->radius : 0.0f;
}

void qlLightingModelAdvanced::lightPoint(const CPoint3F& point, const CPoint3F& normal, CColorF* diffuse,
                                         CColorF* ambientOut, CPoint3F* lightVector)
{
    if (!Usable(light) || !Finite(point) || !Finite(normal))
        return;
    const bool vector = light->type == CLightInfo::VectorLight;
    const bool staticSpot = light->type == CLightInfo::StaticSpotLight;
    CPoint3F L;
    RHXf32 q = 0.0f;
    if (vector)
        L = -light->direction;
    else
    {
        L = light->position - point;
        q = L.LenSquared();
        if (radiusSquared <= q)
            return;
        L.Normalize();
    }
    if (lightVector)
        *lightVector = L;
    RHXf32 s = 1.0f;
    if (staticSpot)
    {
        s = CPoint3F::Dot(light->direction, L);
        if (s < spotCutoffCos)
            return;
    }
    CPoint3F n = normal;
    n.Normalize();
    const RHXf32 b = CPoint3F::Dot(L, n);
    const RHXf32 c = Clamp01(light->useNormals ? b : 1.0f);
    RHXf32 e = 1.0f;
    if (!vector)
    {
        e = std::max(1.0f - q / radiusSquared, 0.0f);
        if (staticSpot)
            e *= spotFactor(s);
    }
    if (diffuse)
        *diffuse = Scaled(light->color, Clamp01((1.0f - light->localAmbientAmount) * e * c));
    if (!light->doubleSidedAmbient && b <= 0.0f)
        return;
    if (ambientOut)
        *ambientOut = Scaled(light->color, Clamp01(light->localAmbientAmount * e));
}
