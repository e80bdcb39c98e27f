// The global parameter record's least form (not built yet): its defaults stay.
#include "GamePlay/GameObjects/GlobalParam.h"

#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"

bool CGlobalParam::Load(const char* path)
{
    CStream* stream = (gResourceManager && path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
    {
        Con::warn("CGlobalParam: cannot open %s.", path ? path : "(none)");
        return false;
    }
    gResourceManager->CloseStream(stream);
    Con::warn("CGlobalParam: the record of %s is not read yet; the defaults stay.", path);
    return false;
}
