// qlLightingModel: the named lighting models that turn a light description into attenuation,
// range, reach, GL light parameters and the colour a light gives a surface point.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/Scene/LightInfo.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Point.h"

// One static instance per model, registered in construction order. A model is shared by every
// light: callers bind a light (setLight), ask, and unbind (reset) within one call. Main thread
// only.
class qlLightingModel
{
  public:
    static constexpr RHXu32 kNameSize = 64;

    explicit qlLightingModel(const char* title);
    virtual ~qlLightingModel();
    qlLightingModel(const qlLightingModel&) = delete;
    qlLightingModel& operator=(const qlLightingModel&) = delete;

    // The operations, in slot order.
    virtual void setLight(CLightInfo* light);
    // Writes the bound light's GL parameters into GL light i.
    virtual void setupGLLight(RHXu32 glLight) { (void)glLight; }
    virtual void prepare() { prepared = 1; }
    // Adds nothing where the light does not reach: outputs are written only where a light gives
    // something, so callers zero them first. Needs prepare.
    virtual void lightPoint(const CPoint3F& point, const CPoint3F& normal, CColorF* diffuse, CColorF* ambientOut,
                            CPoint3F* lightVector)
    {
        (void)point, (void)normal, (void)diffuse, (void)ambientOut, (void)lightVector;
    }
    virtual void reset();
    virtual RHXf32 attenuation(const CLightInfo* light, const CPoint3F& point) const
    {
        (void)light, (void)point;
        return 0.0f;
    }
    virtual bool canLightBox(const CBox3F& box) const = 0;
    // The distance at which the light fades out: to 1/255, or to 1/10 with nearThreshold.
    virtual RHXf32 getRange(bool nearThreshold, bool formula) const = 0;
    // (constant, linear, quadratic).
    virtual CPoint3F getAttenuation() const = 0;

    const char* getName() const { return name; }
    CLightInfo* getBoundLight() const { return light; }

    // The first model whose name equals the text (case-sensitive); the stock model for null, "" or
    // no match.
    static qlLightingModel* find(const char* modelName);
    // The model's name, or "" when index is not below the count.
    static const char* getName(RHXu32 index);
    static RHXu32 getCount();
    static qlLightingModel* get(RHXu32 index);

    RHXu8 bound = 0;
    RHXu8 prepared = 0;
    CLightInfo* light = nullptr;
    char name[kNameSize];
};

// The fixed-function attenuation models: attenuation 1 / (kq d^2 + kl d + kc).
class qlLightingModelGLBase : public qlLightingModel
{
  public:
    using qlLightingModel::qlLightingModel;

    void setLight(CLightInfo* light) override;
    void setupGLLight(RHXu32 glLight) override;
    void prepare() override;
    void lightPoint(const CPoint3F& point, const CPoint3F& normal, CColorF* diffuse, CColorF* ambientOut,
                    CPoint3F* lightVector) override;
    RHXf32 attenuation(const CLightInfo* light, const CPoint3F& point) const override;
    bool canLightBox(const CBox3F& box) const override;
    RHXf32 getRange(bool nearThreshold, bool formula) const override;
    CPoint3F getAttenuation() const override { return {constantAtt, linearAtt, quadraticAtt}; }

    RHXf32 constantAtt = 0.0f;
    RHXf32 linearAtt = 0.0f;
    RHXf32 quadraticAtt = 0.0f;
    RHXf32 spotCutoffCos = 0.0f;
    RHXf32 spotFalloffRange = 0.0f;
    RHXf32 spotFalloffCos = 0.0f;
    CColorF glDiffuse{0.0f, 0.0f, 0.0f, 1.0f};
    CColorF glAmbient{0.0f, 0.0f, 0.0f, 1.0f};
    CPoint4F glPosition{0.0f, 0.0f, 0.0f, 1.0f};
    CPoint4F glSpotDirection{0.0f, 0.0f, 0.0f, 0.0f};

  protected:
    // The light's radius when it is a positive number, else 0 (every coefficient dividing by it is
    // then 0).
    RHXf32 usableRadius() const;
    // The static-spot fall-off factor of a cone cosine, with the smooth-edge rule.
    RHXf32 spotFactor(RHXf32 s) const;
};

class qlLightingModelStock : public qlLightingModelGLBase
{
  public:
    qlLightingModelStock() : qlLightingModelGLBase("Original Stock") {}
    void setLight(CLightInfo* light) override;
};

class qlLightingModelAdvanced : public qlLightingModelGLBase
{
  public:
    qlLightingModelAdvanced() : qlLightingModelGLBase("Original Advanced") {}
    void setLight(CLightInfo* light) override;
    void prepare() override;
    void lightPoint(const CPoint3F& point, const CPoint3F& normal, CColorF* diffuse, CColorF* ambientOut,
                    CPoint3F* lightVector) override;
    bool canLightBox(const CBox3F& box) const override;
    RHXf32 getRange(bool nearThreshold, bool formula) const override;

    RHXf32 radiusSquared = 0.0f;
};

class qlLightingModelInverseSquare : public qlLightingModelGLBase
{
  public:
    qlLightingModelInverseSquare() : qlLightingModelGLBase("Inverse Square") {}
    void setLight(CLightInfo* light) override;
};

class qlLightingModelInverseSquareFastFalloff : public qlLightingModelGLBase
{
  public:
    qlLightingModelInverseSquareFastFalloff() : qlLightingModelGLBase("Inverse Square Fast Falloff") {}
    void setLight(CLightInfo* light) override;
};

class qlLightingModelNearLinear : public qlLightingModelGLBase
{
  public:
    qlLightingModelNearLinear() : qlLightingModelGLBase("Near Linear") {}
    void setLight(CLightInfo* light) override;
};

class qlLightingModelNearLinearFastFalloff : public qlLightingModelGLBase
{
  public:
    qlLightingModelNearLinearFastFalloff() : qlLightingModelGLBase("Near Linear Fast Falloff") {}
    void setLight(CLightInfo* light) override;
};
