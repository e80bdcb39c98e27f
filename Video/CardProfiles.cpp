// The card-profile pass: profile records from the driver scripts, matching, the capability score
// and the quality script it chooses.
#include "Video/CardProfiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Common/Stream.h"
#include "Graphics/GrafX/GLLog.h"
#include "Platform/Processor.h"
#include "Platform/ReportHandler.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Video/VideoDevice.h"

CardProfileConfigVars CardProfileConfig;

namespace
{
struct CardProfile
{
    std::string vendor;
    std::string renderer;
    bool safeMode, lockArray, subImage, fogTexture, noEnvColor, clipHigh, deleteContext, texCompress, interiorLock,
        skipFirstFog, only16, noArraysAlpha;
    bool hasProFile;
    std::string proFile;
};

struct OSCardProfile
{
    std::string vendor;
    std::string renderer;
    bool allowOpenGL, allowD3D, preferOpenGL;
};

// The records live only while a pass runs.
std::vector<std::unique_ptr<CardProfile>> gCardProfiles;
std::vector<std::unique_ptr<OSCardProfile>> gOSCardProfiles;
DriverScriptEvaluator gEvaluator = nullptr;

struct ClockBonus
{
    RHXi32 thresholdMHz;
    RHXi32 bonus;
};
constexpr ClockBonus kClockBonus[] = {{400, 0}, {600, 5}, {800, 10}, {1000, 15}};

struct QualityRow
{
    RHXi32 threshold;
    const char* script;
};
constexpr QualityRow kQualityScripts[] = {
    {33, "LowProfile.spt"}, {66, "MediumProfile.spt"}, {100, "HighProfile.spt"}};

// A record's vendor must occur in the vendor text; its renderer is "*" or occurs in the renderer text.
bool Matches(const std::string& vendor, const std::string& renderer, const char* vendorText, const char* rendererText)
{
    return std::strstr(vendorText, vendor.c_str()) &&
           (renderer == "*" || std::strstr(rendererText, renderer.c_str()));
}

void SetDefaults()
{
    VideoConfig.safeModeOn = true;
    gGLConfig.disableEXTCompiledVertexArray = false;
    CardProfileConfig.disableSubImage = false;
    CardProfileConfig.fogTexture = false;
    gGLConfig.noEnvColor = false;
    CardProfileConfig.clipHigh = false;
    VideoConfig.deleteContext = true;
    gGLConfig.disableARBTextureCompression = false;
    CardProfileConfig.interiorLockArrays = true;
    CardProfileConfig.skipFirstFog = false;
    VideoConfig.only16 = false;
    gGLConfig.noDrawArraysAlpha = false;
}

void Apply(const CardProfile& p)
{
    VideoConfig.safeModeOn = p.safeMode;
    gGLConfig.disableEXTCompiledVertexArray = !p.lockArray;
    CardProfileConfig.disableSubImage = !p.subImage;
    CardProfileConfig.fogTexture = p.fogTexture;
    gGLConfig.noEnvColor = p.noEnvColor;
    CardProfileConfig.clipHigh = p.clipHigh;
    VideoConfig.deleteContext = true; // whatever the record says
    gGLConfig.disableARBTextureCompression = !p.texCompress;
    CardProfileConfig.interiorLockArrays = p.interiorLock;
    CardProfileConfig.skipFirstFog = p.skipFirstFog;
    VideoConfig.only16 = p.only16;
    gGLConfig.noDrawArraysAlpha = p.noArraysAlpha;
}
} // namespace

bool addCardProfile(RHXi32 argc, const char* const* argv)
{
    if (argc != kAddCardProfileArgs || !argv)
    {
        GLLogWarning("usage: %s", kAddCardProfileUsage);
        return false;
    }
    auto p = std::make_unique<CardProfile>();
    p->vendor = argv[1] ? argv[1] : "";
    p->renderer = argv[2] ? argv[2] : "";
    bool* flags[] = {&p->safeMode,   &p->lockArray,     &p->subImage,    &p->fogTexture,
                     &p->noEnvColor, &p->clipHigh,      &p->deleteContext, &p->texCompress,
                     &p->interiorLock, &p->skipFirstFog, &p->only16,      &p->noArraysAlpha};
    for (RHXu32 i = 0; i < 12; ++i)
        *flags[i] = ConsoleTextIsTrue(argv[3 + i]);
    p->hasProFile = argv[15] && argv[15][0];
    if (p->hasProFile)
        p->proFile = argv[15];
    gCardProfiles.push_back(std::move(p));
    return true;
}

bool addOSCardProfile(RHXi32 argc, const char* const* argv)
{
    if (argc != kAddOSCardProfileArgs || !argv)
    {
        GLLogWarning("usage: %s", kAddOSCardProfileUsage);
        return false;
    }
    auto p = std::make_unique<OSCardProfile>();
    p->vendor = argv[1] ? argv[1] : "";
    p->renderer = argv[2] ? argv[2] : "";
    p->allowOpenGL = ConsoleTextIsTrue(argv[3]);
    p->allowD3D = ConsoleTextIsTrue(argv[4]);
    p->preferOpenGL = ConsoleTextIsTrue(argv[5]);
    gOSCardProfiles.push_back(std::move(p));
    return true;
}

void FreeCardProfiles()
{
    while (!gCardProfiles.empty())
        gCardProfiles.pop_back();
}

void FreeOSCardProfiles()
{
    while (!gOSCardProfiles.empty())
        gOSCardProfiles.pop_back();
}

RHXu32 CardProfileCount()
{
    return RHXu32(gCardProfiles.size());
}

RHXu32 OSCardProfileCount()
{
    return RHXu32(gOSCardProfiles.size());
}

void SetDriverScriptEvaluator(DriverScriptEvaluator evaluator)
{
    gEvaluator = evaluator;
}

bool CanRunDriverScripts()
{
    return gEvaluator || Con::isActive();
}

bool RunDriverScript(const char* name)
{
    if (!name || !gResourceManager)
        return false;
    char path[kDriverScriptPathSize];
    const int length = std::snprintf(path, sizeof(path), "%s%s", kDriverScriptFolder, name);
    if (length < 0 || RHXu32(length) >= sizeof(path))
    {
        GLLogWarning("Driver script name too long: %s", name);
        return false;
    }
    CStreamGuard stream(gResourceManager->OpenStream(path));
    if (!stream || stream->GetStatus() != CStream::StreamOk)
        return false;
    const RHXu32 size = stream->GetStreamSize();
    std::vector<char> text(size + 1, 0);
    if (size && !stream->Read(size, text.data()))
        return false;
    if (gEvaluator)
        return gEvaluator(name, text.data());
    if (!Con::isActive())
    {
        GLLogWarning("Driver script %s not run: the console is not running", path);
        return false;
    }
    // Compiled under its path, so that errors name the file and "./" in it means "3DDriver/". A
    // script that does not compile is reported by the compiler and runs nothing.
    Con::evaluate(text.data(), false, path);
    return true;
}

namespace
{
void AddCardProfileFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    addCardProfile(argc, argv);
}
void AddOSCardProfileFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    addOSCardProfile(argc, argv);
}
} // namespace

RHXi32 CardCapabilityScore(const GLExtensionFlags& f)
{
    return 5 * (5 * (RHXi32(f.hasMultitexture) + 1) + 2 * RHXi32(f.hasNVVertexArrayRange) +
                3 * RHXi32(f.hasCompiledVertexArray) + RHXi32(f.hasFXT1) + RHXi32(f.hasS3TC) +
                RHXi32(f.hasARBTextureCompression) + RHXi32(f.hasPackedPixels) + RHXi32(f.hasTexEnvCombine));
}

RHXi32 ProcessorClockBonus(RHXi32 clockMHz)
{
    for (const ClockBonus& row : kClockBonus)
        if (row.thresholdMHz > clockMHz)
            return row.bonus;
    return kClockBonus[sizeof(kClockBonus) / sizeof(kClockBonus[0]) - 1].bonus;
}

RHXi32 MeasuredProcessorClockBonus()
{
    // Every clock from the top threshold up has the last row's bonus, and a processor of today is
    // seen above it within the first milliseconds of the measurement; otherwise the measurement has
    // ended and its clock decides.
    const ClockBonus& top = kClockBonus[sizeof(kClockBonus) / sizeof(kClockBonus[0]) - 1];
    if (WaitForProcessorClockAtLeast(top.thresholdMHz))
        return top.bonus;
    return ProcessorClockBonus(gProcessor.clock);
}

const char* QualityScriptForScore(RHXi32 total)
{
    for (const QualityRow& row : kQualityScripts)
        if (row.threshold >= total)
            return row.script;
    return kQualityScripts[sizeof(kQualityScripts) / sizeof(kQualityScripts[0]) - 1].script;
}

bool ApplyCardProfiles(const char* vendor, const char* renderer)
{
    if (!CanRunDriverScripts())
    {
        // The profile and quality scripts need the console, so the pass leaves every switch as it
        // is and reports that it did not run.
        GLLogWarning("Card profiles not applied: the console is not running");
        return false;
    }
    vendor = vendor ? vendor : "";
    renderer = renderer ? renderer : "";
    FreeCardProfiles();
    FreeOSCardProfiles();
    if (Con::isActive())
    {
        Con::addVoidFunction("addCardProfile", AddCardProfileFunction, kAddCardProfileUsage, kAddCardProfileArgs,
                             kAddCardProfileArgs);
        Con::addVoidFunction("addOSCardProfile", AddOSCardProfileFunction, kAddOSCardProfileUsage,
                             kAddOSCardProfileArgs, kAddOSCardProfileArgs);
    }

    // 1-2. The profile scripts, which call the two functions registered above.
    RunDriverScript("CardProfiles.spt");
    const char* processorName = gProcessor.name ? gProcessor.name : "";
    const char* processorWord = std::strstr(processorName, "AMD") ? "AMD" : "Intel";
    if (std::strcmp(processorWord, "Intel") == 0)
    {
        char name[kDriverScriptPathSize];
        std::snprintf(name, sizeof(name), "%s%sCardProfiles.spt", processorWord, "W95");
        RunDriverScript(name);
    }

    // 3-4. The first matching record, or the defaults and the capability score.
    const CardProfile* match = nullptr;
    for (const auto& p : gCardProfiles)
        if (Matches(p->vendor, p->renderer, vendor, renderer))
        {
            match = p.get();
            break;
        }
    std::string quality;
    if (match)
        Apply(*match);
    if (match && match->hasProFile)
        quality = match->proFile;
    RHXi32 score = 0;
    if (!match || !match->hasProFile)
    {
        SetDefaults();
        score = CardCapabilityScore(gGLExtensionFlags);
    }

    // 5-6.
    VideoConfig.profiledVendor = vendor;
    VideoConfig.profiledRenderer = renderer;
    const bool sameDefaults =
        CardProfileConfig.defaultsVendor == vendor && CardProfileConfig.defaultsRenderer == renderer;
    if (!VideoConfig.disableSystemProfiling && !sameDefaults)
    {
        // 7. The quality script.
        char script[kDriverScriptPathSize];
        if (!quality.empty())
        {
            if (std::snprintf(script, sizeof(script), "%s.spt", quality.c_str()) >= int(sizeof(script)))
                script[0] = 0; // a name too long for the path is skipped
        }
        else
        {
            std::snprintf(script, sizeof(script), "%s",
                          QualityScriptForScore(score + MeasuredProcessorClockBonus()));
        }
        if (script[0])
            RunDriverScript(script);

        // 8. The OS record.
        const OSCardProfile* os = nullptr;
        for (const auto& p : gOSCardProfiles)
            if (Matches(p->vendor, p->renderer, vendor, renderer))
            {
                os = p.get();
                break;
            }
        CardProfileConfig.allowOpenGL = os ? os->allowOpenGL : true;
        CardProfileConfig.allowD3D = os ? os->allowD3D : true;
        CardProfileConfig.preferOpenGL = os ? os->preferOpenGL : true;

        // 9.
        CardProfileConfig.defaultsVendor = vendor;
        CardProfileConfig.defaultsRenderer = renderer;
    }

    // 10.
    FreeCardProfiles();
    FreeOSCardProfiles();
    return true;
}
