// Frame slots of the animations: material lists read through the resource manager, frames named
// after a base name, single frames set by name.
#include "UI/Controls/UIAnimationFrames.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"

namespace
{
// Frames of a base name and of SetFrame are plain interface textures; list frames keep the
// list's own type (0) and clamp (off).
constexpr RHXu32 kFrameTextureType = 0;
constexpr bool kFrameClamp = true;
const CTextureRef kEmpty;
} // namespace

UIAnimationFrames::UIAnimationFrames()
{
    for (const char*& name : names)
        name = gStringTable->Intern("");
}

RHXi32 UIAnimationFrames::LoadMaterialList(const char* listName, CMaterialList& list)
{
    list.clearTextures();
    if (!listName || !*listName || !gResourceManager)
        return 0;
    {
        CStreamGuard stream(gResourceManager->OpenStream(listName));
        if (!stream)
            return 0;
        list.read(*stream.Get());
    }
    const char* slash = std::strrchr(listName, '/');
    const std::string directory = slash ? std::string(listName, std::size_t(slash - listName)) : std::string();
    list.load(slash ? directory.c_str() : nullptr);
    RHXi32 taken = 0;
    for (; taken < kSlots && RHXu32(taken) < list.size(); ++taken)
        textures[taken] = list.getMaterial(RHXu32(taken));
    return taken;
}

void UIAnimationFrames::LoadBaseName(const char* base, RHXi32 count, RHXi32 firstNumber)
{
    if (count < 1 || count > kLastSlot)
        return;
    for (RHXi32 i = 0; i < count; ++i)
    {
        char name[512];
        std::snprintf(name, sizeof name, "%s_%d", base ? base : "", i + firstNumber);
        SetFrame(i, name, kFrameTextureType);
    }
}

bool UIAnimationFrames::SetFrame(RHXi32 index, const char* name, RHXu32 textureType)
{
    if (!IsSlot(index))
        return false;
    names[index] = gStringTable->Intern(name ? name : "");
    if (*names[index])
        textures[index].set(names[index], textureType, kFrameClamp);
    else
        textures[index].release();
    return true;
}

void UIAnimationFrames::ClearNames()
{
    for (const char*& name : names)
        name = gStringTable->Intern("");
}

const CTextureRef& UIAnimationFrames::Texture(RHXi32 index) const
{
    return IsSlot(index) ? textures[index] : kEmpty;
}

bool PlainFrameStep(RHXi32 interval, RHXu32 now, RHXu32 lastTime, RHXi32& accumulated, RHXi32& currentFrame,
                    RHXi32 frameCount)
{
    const RHXi32 step = UIAnimationFrames::StepInterval(interval);
    const RHXi64 elapsed = RHXi64(static_cast<RHXi32>(now - lastTime)) + accumulated;
    if (elapsed < step)
    {
        accumulated = static_cast<RHXi32>(elapsed);
        return false;
    }
    currentFrame += 1;
    if (currentFrame >= frameCount)
        currentFrame = 0;
    accumulated = static_cast<RHXi32>(elapsed % step);
    return true;
}
