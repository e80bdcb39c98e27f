// The card-profile pass: profile records, matching, switches, the capability score and the quality
// script it picks, run on driver scripts read from files: mostly evaluated by a small stand-in that
// performs their addCardProfile/addOSCardProfile calls natively, and once by the console itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Platform/Processor.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "ConsoleCapture.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"
#include "Video/CardProfiles.h"
#include "Video/VideoDevice.h"

namespace
{

std::vector<std::string> gScriptsRun;

// Evaluates lines of the form name("arg", "arg", ...); - the only statements driver scripts of the
// fixtures hold - by calling the native functions; records every script it is given.
bool EvaluateCalls(const char* scriptName, const char* text)
{
    gScriptsRun.push_back(scriptName);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const std::size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string function = line.substr(0, open);
        std::vector<std::string> args{function};
        std::string current;
        bool quoted = false;
        for (std::size_t i = open + 1; i < close; ++i)
        {
            const char c = line[i];
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                args.push_back(current), current.clear();
            else if (c != ' ' || quoted)
                current += c;
        }
        args.push_back(current);
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        // With the console running, the calls go through the functions the pass registered.
        if (Con::isActive())
            Con::executeGlobal(RHXi32(argv.size()), argv.data());
        else if (function == "addCardProfile")
            addCardProfile(RHXi32(argv.size()), argv.data());
        else if (function == "addOSCardProfile")
            addOSCardProfile(RHXi32(argv.size()), argv.data());
    }
    return true;
}

class CardProfilesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        VideoConfig = VideoConfigVars{};
        CardProfileConfig = CardProfileConfigVars{};
        gGLConfig = GLConfigVars{};
        gGLExtensionFlags = GLExtensionFlags{};
        m_savedProcessor = gProcessor;
        gProcessor.name = "Intel Pentium III";
        gProcessor.clock = 500;
        gScriptsRun.clear();
        SetDriverScriptEvaluator(EvaluateCalls);
    }
    void TearDown() override
    {
        SetDriverScriptEvaluator(nullptr);
        gProcessor = m_savedProcessor;
        m_env.reset();
    }
    // Writes the driver scripts (every quality script exists, holding no calls) and scans them.
    void Install(const std::string& cardProfiles, const std::string& intelProfiles = "")
    {
        for (const char* quality :
             {"LowProfile.spt", "MediumProfile.spt", "HighProfile.spt", "MesaQuality.spt", "Named.spt"})
            m_dir.WriteFile(std::string("3DDriver/") + quality, "// quality preset\n");
        if (!cardProfiles.empty())
            m_dir.WriteFile("3DDriver/CardProfiles.spt", cardProfiles);
        if (!intelProfiles.empty())
            m_dir.WriteFile("3DDriver/IntelW95CardProfiles.spt", intelProfiles);
        std::filesystem::create_directories(m_dir.Path("3DDriver"));
        const char* names[] = {"3DDriver"};
        gResourceManager->SetModPaths(1, names);
    }
    const std::string& QualityScriptRun() const
    {
        static const std::string none;
        for (const std::string& s : gScriptsRun)
            if (s.find("CardProfiles") == std::string::npos)
                return s;
        return none;
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    ProcessorRecord m_savedProcessor{};
};

constexpr const char* kMesaProfiles =
    "addCardProfile(\"Other\", \"*\", true, true, true, true, true, true, true, true, true, true, true, true, \"Named\");\n"
    "addCardProfile(\"Mesa\", \"llvmpipe\", false, false, false, true, true, true, false, false, false, true, true, "
    "true, \"MesaQuality\");\n"
    "addCardProfile(\"Mesa\", \"*\", true, true, true, false, false, false, true, true, true, false, false, false, "
    "\"Named\");\n"
    "addOSCardProfile(\"Mesa\", \"llvm\", 0, 1, false);\n";

TEST_F(CardProfilesTest, theFirstMatchingProfileSetsTheSwitchesAndNamesTheQualityScript)
{
    Install(kMesaProfiles);
    ASSERT_TRUE(ApplyCardProfiles("Mesa/X.org", "llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_FALSE(VideoConfig.safeModeOn);
    EXPECT_TRUE(gGLConfig.disableEXTCompiledVertexArray); // lockArray false
    EXPECT_TRUE(CardProfileConfig.disableSubImage);       // subImage false
    EXPECT_TRUE(CardProfileConfig.fogTexture);
    EXPECT_TRUE(gGLConfig.noEnvColor);
    EXPECT_TRUE(CardProfileConfig.clipHigh);
    EXPECT_TRUE(VideoConfig.deleteContext); // set whatever the record says
    EXPECT_TRUE(gGLConfig.disableARBTextureCompression);
    EXPECT_FALSE(CardProfileConfig.interiorLockArrays);
    EXPECT_TRUE(CardProfileConfig.skipFirstFog);
    EXPECT_TRUE(VideoConfig.only16);
    EXPECT_TRUE(gGLConfig.noDrawArraysAlpha);
    EXPECT_EQ(QualityScriptRun(), "MesaQuality.spt");
    // The OS record of the driver.
    EXPECT_FALSE(CardProfileConfig.allowOpenGL);
    EXPECT_TRUE(CardProfileConfig.allowD3D);
    EXPECT_FALSE(CardProfileConfig.preferOpenGL);
    // Bookkeeping, and the records are gone after the pass.
    EXPECT_EQ(VideoConfig.profiledVendor, "Mesa/X.org");
    EXPECT_EQ(VideoConfig.profiledRenderer, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(CardProfileConfig.defaultsVendor, "Mesa/X.org");
    EXPECT_EQ(CardProfileConfig.defaultsRenderer, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(CardProfileCount(), 0u);
    EXPECT_EQ(OSCardProfileCount(), 0u);
}

TEST_F(CardProfilesTest, withTheConsoleTheScriptsCallTheFunctionsThePassRegistered)
{
    Con::registerBuiltinTypes();
    Con::init();
    Install(kMesaProfiles);
    ASSERT_TRUE(ApplyCardProfiles("Mesa/X.org", "llvmpipe"));
    EXPECT_TRUE(Con::isFunction("addCardProfile"));
    EXPECT_TRUE(Con::isFunction("addOSCardProfile"));
    EXPECT_EQ(QualityScriptRun(), "MesaQuality.spt");
    EXPECT_FALSE(VideoConfig.safeModeOn);
    EXPECT_FALSE(CardProfileConfig.allowOpenGL);
    Con::shutdown();
}

// Real driver scripts, run by the console without any evaluator set: a helper function builds
// the records, the chosen quality script leaves its mark in a global, a broken script is reported
// and skipped.
TEST_F(CardProfilesTest, theConsoleRunsRealDriverScriptsWithoutAnEvaluator)
{
    SetDriverScriptEvaluator(nullptr);
    Con::registerBuiltinTypes();
    Con::init();
    m_dir.WriteFile("3DDriver/CardProfiles.spt",
                    "// Known cards.\n"
                    "function addMesa(%renderer, %quality, %safe)\n"
                    "{\n"
                    "   addCardProfile(\"Mesa\", %renderer, %safe, false, false, true, true, true, false, false,\n"
                    "                  false, true, true, true, %quality);\n"
                    "}\n"
                    "addCardProfile(\"Other\", \"*\", true, true, true, true, true, true, true, true, true, true,\n"
                    "               true, true, \"LowProfile\");\n"
                    "for ($i = 0; $i < 2; $i++)\n"
                    "   addMesa($i == 0 ? \"llvmpipe\" : \"*\", \"Mesa\" @ ($i == 0 ? \"Fast\" : \"Slow\"), $i);\n"
                    "addOSCardProfile(\"Mesa\", \"llvm\", 0, 1, false);\n");
    m_dir.WriteFile("3DDriver/IntelW95CardProfiles.spt", "addCardProfile(\"Broken\" ;;; {\n");
    for (const char* quality : {"LowProfile", "MediumProfile", "HighProfile", "MesaFast", "MesaSlow"})
        m_dir.WriteFile(std::string("3DDriver/") + quality + ".spt",
                        std::string("$Test::quality = \"") + quality + "\";\n");
    const char* names[] = {"3DDriver"};
    gResourceManager->SetModPaths(1, names);

    ASSERT_TRUE(CanRunDriverScripts());
    ConsoleCapture console;
    ASSERT_TRUE(ApplyCardProfiles("Mesa/X.org", "llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(console.Contains("IntelW95CardProfiles.spt")) << ::testing::PrintToString(console.Lines());
    EXPECT_STREQ(Con::getVariable("$Test::quality"), "MesaFast");
    EXPECT_FALSE(VideoConfig.safeModeOn);                 // the first Mesa record's safe flag, 0
    EXPECT_TRUE(gGLConfig.disableEXTCompiledVertexArray); // lockArray false
    EXPECT_TRUE(CardProfileConfig.fogTexture);
    EXPECT_FALSE(CardProfileConfig.interiorLockArrays);
    EXPECT_TRUE(VideoConfig.only16);
    EXPECT_FALSE(CardProfileConfig.allowOpenGL);
    EXPECT_TRUE(CardProfileConfig.allowD3D);
    EXPECT_EQ(CardProfileConfig.defaultsRenderer, "llvmpipe (LLVM 15.0.6, 256 bits)");

    // Another Mesa renderer takes the "*" record of the loop's second turn.
    ASSERT_TRUE(ApplyCardProfiles("Mesa/X.org", "softpipe"));
    EXPECT_STREQ(Con::getVariable("$Test::quality"), "MesaSlow");
    EXPECT_TRUE(VideoConfig.safeModeOn);
    EXPECT_TRUE(CardProfileConfig.allowOpenGL); // no OS record for softpipe
    Con::shutdown();

    // With the console stopped and no evaluator the pass cannot run.
    EXPECT_FALSE(CanRunDriverScripts());
    EXPECT_FALSE(RunDriverScript("CardProfiles.spt"));
}

TEST_F(CardProfilesTest, aStarRendererMatchesEveryRendererOfItsVendor)
{
    Install(kMesaProfiles);
    ASSERT_TRUE(ApplyCardProfiles("Mesa", "softpipe"));
    EXPECT_EQ(QualityScriptRun(), "Named.spt");
    EXPECT_TRUE(VideoConfig.safeModeOn);
    // No OS record matches: all three allowed.
    EXPECT_TRUE(CardProfileConfig.allowOpenGL);
    EXPECT_TRUE(CardProfileConfig.allowD3D);
    EXPECT_TRUE(CardProfileConfig.preferOpenGL);
}

TEST_F(CardProfilesTest, withoutAMatchOrProFileTheDefaultsAndTheScoreChoose)
{
    // A matching record with an empty proFile: its values are overwritten by the defaults.
    Install("addCardProfile(\"Mesa\", \"*\", false, false, false, true, true, true, false, false, false, true, true, "
            "true, \"\");\n");
    gGLExtensionFlags.hasMultitexture = true;        // 5 x (10 ...
    gGLExtensionFlags.hasCompiledVertexArray = true; // + 3
    gGLExtensionFlags.hasS3TC = true;                // + 1) = 70, + bonus 5 at 500 MHz = 75
    ASSERT_TRUE(ApplyCardProfiles("Mesa", "llvmpipe"));
    EXPECT_EQ(QualityScriptRun(), "HighProfile.spt");
    EXPECT_TRUE(VideoConfig.safeModeOn);
    EXPECT_FALSE(gGLConfig.disableEXTCompiledVertexArray);
    EXPECT_FALSE(CardProfileConfig.disableSubImage);
    EXPECT_FALSE(CardProfileConfig.fogTexture);
    EXPECT_FALSE(gGLConfig.noEnvColor);
    EXPECT_FALSE(CardProfileConfig.clipHigh);
    EXPECT_TRUE(VideoConfig.deleteContext);
    EXPECT_FALSE(gGLConfig.disableARBTextureCompression);
    EXPECT_TRUE(CardProfileConfig.interiorLockArrays);
    EXPECT_FALSE(CardProfileConfig.skipFirstFog);
    EXPECT_FALSE(VideoConfig.only16);
    EXPECT_FALSE(gGLConfig.noDrawArraysAlpha);
}

TEST_F(CardProfilesTest, missingDriverScriptsAreSkippedAndTheScorePicksTheScript)
{
    Install(""); // no CardProfiles.spt
    gProcessor.clock = 350;
    ASSERT_TRUE(ApplyCardProfiles("Unknown", "card")); // score 25 + bonus 0
    EXPECT_EQ(QualityScriptRun(), "LowProfile.spt");
    EXPECT_TRUE(VideoConfig.safeModeOn);
}

TEST_F(CardProfilesTest, theIntelProfilesRunOnlyOnIntelProcessors)
{
    Install(kMesaProfiles,
            "addCardProfile(\"Intel only\", \"*\", true, true, true, true, true, true, true, true, true, true, true, "
            "true, \"Named\");\n");
    ASSERT_TRUE(ApplyCardProfiles("Intel only", "x"));
    EXPECT_EQ(gScriptsRun.at(0), "CardProfiles.spt");
    EXPECT_EQ(gScriptsRun.at(1), "IntelW95CardProfiles.spt");
    EXPECT_EQ(QualityScriptRun(), "Named.spt");

    gScriptsRun.clear();
    gProcessor.name = "AMD Athlon";
    CardProfileConfig.defaultsVendor.clear();
    ASSERT_TRUE(ApplyCardProfiles("Intel only", "x"));
    ASSERT_EQ(gScriptsRun.size(), 2u);
    EXPECT_EQ(gScriptsRun[0], "CardProfiles.spt");
    EXPECT_EQ(gScriptsRun[1], "LowProfile.spt"); // no record now: score 25 + bonus 5
}

TEST_F(CardProfilesTest, aSecondPassForTheSameDriverSkipsTheQualityScript)
{
    Install(kMesaProfiles);
    ASSERT_TRUE(ApplyCardProfiles("Mesa", "llvmpipe"));
    EXPECT_EQ(QualityScriptRun(), "MesaQuality.spt");
    VideoConfig.profiledVendor.clear();
    gScriptsRun.clear();
    CardProfileConfig.allowOpenGL = true;
    ASSERT_TRUE(ApplyCardProfiles("Mesa", "llvmpipe"));
    EXPECT_EQ(QualityScriptRun(), "");
    EXPECT_EQ(VideoConfig.profiledVendor, "Mesa");
    EXPECT_TRUE(CardProfileConfig.allowOpenGL); // the OS step is skipped with the script
    // $DisableSystemProfiling skips it too, for a new driver.
    VideoConfig.disableSystemProfiling = true;
    gScriptsRun.clear();
    ASSERT_TRUE(ApplyCardProfiles("Mesa", "softpipe"));
    EXPECT_EQ(QualityScriptRun(), "");
    EXPECT_EQ(VideoConfig.profiledRenderer, "softpipe");
    EXPECT_EQ(CardProfileConfig.defaultsRenderer, "llvmpipe");
}

TEST_F(CardProfilesTest, withoutTheInterpreterThePassDoesNotRun)
{
    Install(kMesaProfiles);
    SetDriverScriptEvaluator(nullptr);
    EXPECT_FALSE(ApplyCardProfiles("Mesa", "llvmpipe"));
    EXPECT_TRUE(VideoConfig.profiledVendor.empty());
    EXPECT_FALSE(VideoConfig.safeModeOn);
    EXPECT_FALSE(RunDriverScript("CardProfiles.spt"));
}

TEST_F(CardProfilesTest, wrongArgumentCountsAddNoRecord)
{
    const char* tooFew[] = {"addCardProfile", "Mesa", "*"};
    EXPECT_FALSE(addCardProfile(3, tooFew));
    const char* os[] = {"addOSCardProfile", "Mesa", "*", "1", "0"};
    EXPECT_FALSE(addOSCardProfile(5, os));
    EXPECT_EQ(CardProfileCount(), 0u);
    EXPECT_EQ(OSCardProfileCount(), 0u);
    const std::string longName(kDriverScriptPathSize, 'x');
    Install("");
    EXPECT_FALSE(RunDriverScript(longName.c_str()));
}

struct ScoreCase
{
    RHXi32 clockMHz;
    RHXi32 bonus;
};

TEST(CardProfileTables, processorBonusAndQualityThresholds)
{
    const ScoreCase bonuses[] = {{350, 0}, {399, 0}, {400, 5}, {500, 5}, {799, 10}, {999, 15}, {1000, 15}, {3000, 15}};
    for (const ScoreCase& c : bonuses)
        EXPECT_EQ(ProcessorClockBonus(c.clockMHz), c.bonus) << c.clockMHz;
    const std::pair<RHXi32, const char*> scripts[] = {{25, "LowProfile.spt"},    {33, "LowProfile.spt"},
                                                      {34, "MediumProfile.spt"}, {66, "MediumProfile.spt"},
                                                      {67, "HighProfile.spt"},   {100, "HighProfile.spt"},
                                                      {101, "HighProfile.spt"},  {115, "HighProfile.spt"}};
    for (const auto& [total, script] : scripts)
        EXPECT_STREQ(QualityScriptForScore(total), script) << total;
}

TEST(CardProfileTables, scoreRunsFrom25To100)
{
    GLExtensionFlags none{};
    EXPECT_EQ(CardCapabilityScore(none), 25);
    GLExtensionFlags all{};
    all.hasMultitexture = all.hasNVVertexArrayRange = all.hasCompiledVertexArray = all.hasFXT1 = all.hasS3TC =
        all.hasARBTextureCompression = all.hasPackedPixels = all.hasTexEnvCombine = true;
    EXPECT_EQ(CardCapabilityScore(all), 100);
    GLExtensionFlags some{};
    some.hasNVVertexArrayRange = some.hasPackedPixels = true;
    EXPECT_EQ(CardCapabilityScore(some), 5 * (5 + 2 + 1));
}

} // namespace
