// CEffectBase's class record.
#include "Graphics/Effects/EffectBase.h"

CClass<CEffectBase> CEffectBase::sClassRecord("CEffectBase", kClassIdGroupNone, kClassGroupDefault, kEventDirectionAny);
