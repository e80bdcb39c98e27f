// The sound layer's result texts and the factory of its system.
#include "Audio/Backend/SoundLayer.h"

#include "Audio/Backend/OpenALSoundSystem.h"

namespace SoundLayer
{
namespace
{
SystemFactory gFactory = nullptr;

struct CodeText
{
    RHXi32 code;
    const char* text;
};

constexpr CodeText kTexts[] = {
    {ErrInvalidParam, "An argument of the sound layer call is not valid."},
    {ErrUninitialized, "The sound system has not been initialised."},
    {ErrInitialized, "The sound system is initialised already; the call belongs before its start."},
    {ErrOutputInit, "The sound output device could not be started."},
    {ErrMemory, "The sound layer ran out of memory."},
    {ErrFormat, "The sound data are not in a format the decoder reads."},
    {ErrFileEmpty, "The sound data hold no samples."},
    {ErrChannelAlloc, "Every sound channel is in use."},
    {ErrUnsupported, "The sound data's channel layout is not supported."},
    {ErrNeedsSoftware, "No hardware voice is left for the sound."},
    {ErrDecode, "The sound decoder failed while reading samples."},
    {ErrBadGroup, "The channel group is not valid."},
    {ErrBadSound, "The sound is not valid."},
    {ErrOutput, "The sound output device reported an error."},
    {ErrInvalidHandle, "The channel is no longer valid: it finished or was stopped."},
};
} // namespace

const char* ResultText(RHXi32 code)
{
    for (const CodeText& entry : kTexts)
        if (entry.code == code)
            return entry.text;
    if (code >= 1 && code <= ErrLast)
        return "The sound layer reported a failure.";
    return "Unknown error.";
}

RHXi32 CreateSystem(ISoundSystem*& out)
{
    if (gFactory)
        return gFactory(out);
    out = new COpenALSoundSystem;
    return Ok;
}

void SetSystemFactory(SystemFactory factory)
{
    gFactory = factory;
}
} // namespace SoundLayer
