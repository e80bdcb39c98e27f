// Processor detection: the vendor tables, the feature flags and the clock measurement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/ConsoleOutput.h"
#include "Platform/Processor.h"

namespace
{
ProcessorIdentity Identity(const char* vendor, RHXu32 family, RHXu32 model, RHXu32 word = 0, bool bit31 = false)
{
    ProcessorIdentity id{};
    std::strncpy(id.vendor, vendor, 12);
    id.signature = (family << 8) | (model << 4);
    id.featureWord = word;
    id.extendedBit31 = bit31;
    return id;
}

std::vector<std::string> gWarnings;
void Collect(RHXi32, const char* text)
{
    gWarnings.push_back(text);
}
} // namespace

TEST(ProcessorTables, nameEveryKnownFamilyAndModel)
{
    struct Case
    {
        const char* vendor;
        RHXu32 family, model;
        RHXi32 type;
        const char* name;
    };
    const Case cases[] = {
        {"GenuineIntel", 4, 0, 2, "Intel 486 class"},
        {"GenuineIntel", 5, 2, 3, "Intel Pentium"},
        {"GenuineIntel", 5, 4, 4, "Intel Pentium MMX"},
        {"GenuineIntel", 5, 7, 3, "Intel (unknown, Pentium family)"},
        {"GenuineIntel", 6, 1, 5, "Intel Pentium Pro"},
        {"GenuineIntel", 6, 3, 6, "Intel Pentium II"},
        {"GenuineIntel", 6, 5, 6, "Intel Pentium II"},
        {"GenuineIntel", 6, 6, 7, "Intel Pentium Celeron"},
        {"GenuineIntel", 6, 7, 8, "Intel Pentium III"},
        {"GenuineIntel", 6, 15, 5, "Intel (unknown, Pentium Pro/II/III family)"},
        {"GenuineIntel", 15, 2, 9, "Intel Pentium 4"},
        {"GenuineIntel", 3, 0, 1, "Intel (unknown)"},
        {"genuineintel", 4, 0, 2, "Intel 486 class"}, // vendor compared without case
        {"AuthenticAMD", 5, 3, 12, "AMD K5"},
        {"AuthenticAMD", 5, 4, 10, "AMD K6"},
        {"AuthenticAMD", 5, 8, 11, "AMD K6-2"},
        {"AuthenticAMD", 5, 9, 12, "AMD K6-3"},
        {"AuthenticAMD", 6, 4, 13, "AMD Athlon"},
        {"AuthenticAMD", 15, 0, 14, "AMD (unknown)"},
        {"CyrixInstead", 5, 2, 15, "Cyrix 6x86"},
        {"CyrixInstead", 4, 4, 16, "Cyrix Media GX"},
        {"CyrixInstead", 5, 4, 18, "Cyrix GXm"},
        {"CyrixInstead", 6, 0, 17, "Cyrix 6x86mx/MII"},
        {"CyrixInstead", 6, 1, 19, "Cyrix (unknown)"},
        {"HygonGenuine", 6, 1, 0, "Unknown x86 Compatible"},
    };
    for (const Case& c : cases)
    {
        const ProcessorRecord r = IdentifyProcessor(Identity(c.vendor, c.family, c.model));
        EXPECT_EQ(r.type, c.type) << c.vendor << " " << c.family << "/" << c.model;
        EXPECT_STREQ(r.name, c.name) << c.vendor << " " << c.family << "/" << c.model;
        EXPECT_EQ(r.clock, 0);
    }
}

TEST(ProcessorTables, featureFlagsFollowTheBitsAndTheVendor)
{
    const RHXu32 all = (1u << 0) | (1u << 4) | (1u << 23) | (1u << 25);
    struct Case
    {
        const char* vendor;
        RHXu32 word;
        bool bit31;
        RHXu32 features;
    };
    const Case cases[] = {
        {"GenuineIntel", all, true, 0x01 | 0x02 | 0x20 | 0x04 | 0x10}, // never 3DNow! on Intel
        {"AuthenticAMD", all, true, 0x01 | 0x02 | 0x20 | 0x04 | 0x08}, // never SSE on AMD
        {"AuthenticAMD", all, false, 0x01 | 0x02 | 0x20 | 0x04},
        {"SomeoneElse!", all, true, 0x01 | 0x02 | 0x20 | 0x04}, // FPU, MMX, TSC still set
        {"GenuineIntel", 0, false, 0x01},
        {"GenuineIntel", 1u << 4, false, 0x01 | 0x20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdentifyProcessor(Identity(c.vendor, 6, 1, c.word, c.bit31)).features, c.features) << c.vendor;
}

TEST(ProcessorDetection, fillsTheRecordMeasuresTheClockAndReports)
{
    Con::addConsumer(Collect);
    Con::setTraceMode(1);
    DetectProcessor();
    WaitForProcessorClock();
    Con::setTraceMode(0);
    Con::removeConsumer(Collect);
    ASSERT_EQ(gWarnings.size(), 1u);
    EXPECT_NE(gWarnings[0].find(" : [Initialization CPU Info]"), std::string::npos);
    EXPECT_TRUE(gProcessor.features & ProcessorAlways);
    const ProcessorIdentity self = ReadProcessorIdentity();
    EXPECT_EQ(gProcessor.type, IdentifyProcessor(self).type);
#if defined(__x86_64__)
    // Every x86-64 processor has an FPU, MMX and a time-stamp counter.
    EXPECT_EQ(gProcessor.features & 0x26u, 0x26u);
    EXPECT_GT(gProcessor.clock, 100);
    EXPECT_LT(gProcessor.clock, 20000);
#endif
}

#if defined(__x86_64__)
// A reader that only asks whether the clock reaches a threshold may be answered before the
// measurement ends; the answer must be the one the whole measurement gives. A stopped measurement
// leaves no clock behind.
TEST(ProcessorDetection, thresholdAnswersAgreeWithTheWholeMeasurementAndStopLeavesNoClock)
{
    DetectProcessor();
    WaitForProcessorClock();
    const RHXi32 clock = gProcessor.clock;
    ASSERT_GT(clock, 100);

    DetectProcessor();
    EXPECT_TRUE(WaitForProcessorClockAtLeast(clock / 2));
    EXPECT_FALSE(WaitForProcessorClockAtLeast(clock * 2));
    // The second answer waited for the end: the clock is there, near the first measurement's.
    EXPECT_NEAR(gProcessor.clock, clock, clock / 20);

    DetectProcessor();
    StopProcessorClock();
    EXPECT_EQ(gProcessor.clock, 0);
    EXPECT_FALSE(WaitForProcessorClockAtLeast(1));
}
#endif
