// Processor detection: vendor, type code and name, clock rate and instruction-set feature flags.
#include "Platform/Processor.h"

#include <strings.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "Common/StringTable.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/Process.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define ZEV_HAVE_CPUID 1
#endif

namespace
{
constexpr const char* kUnknownName = "Unknown x86 Compatible";
// The clock measurement waits this long (on a thread of its own, see DetectProcessor).
constexpr RHXu32 kClockWaitMs = 750;

// The thread that measures the clock. While it runs it publishes a lower bound of the clock the
// whole measurement will give (so that a reader that only needs to know whether the clock reaches a
// threshold can go on early); at exit it is told to stop, so that the exit does not wait out the
// rest of the busy wait.
struct ClockMeasurement
{
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::atomic<RHXi32> lowerBoundMHz{0};
    ~ClockMeasurement() { StopProcessorClock(); }
};
ClockMeasurement gClockMeasurement;

struct Entry
{
    RHXi32 type;
    const char* name;
};

Entry Intel(RHXu32 family, RHXu32 model)
{
    switch (family)
    {
    case 4:
        return {2, "Intel 486 class"};
    case 5:
        if (model >= 1 && model <= 3)
            return {3, "Intel Pentium"};
        if (model == 4)
            return {4, "Intel Pentium MMX"};
        return {3, "Intel (unknown, Pentium family)"};
    case 6:
        switch (model)
        {
        case 1:
            return {5, "Intel Pentium Pro"};
        case 3:
        case 5:
            return {6, "Intel Pentium II"};
        case 6:
            return {7, "Intel Pentium Celeron"};
        case 7:
            return {8, "Intel Pentium III"};
        default:
            return {5, "Intel (unknown, Pentium Pro/II/III family)"};
        }
    case 15:
        return {9, "Intel Pentium 4"};
    default:
        return {1, "Intel (unknown)"};
    }
}

Entry Amd(RHXu32 family, RHXu32 model)
{
    if (family == 5)
    {
        if (model <= 3)
            return {12, "AMD K5"};
        if (model <= 7)
            return {10, "AMD K6"};
        if (model == 8)
            return {11, "AMD K6-2"};
        return {12, "AMD K6-3"};
    }
    if (family == 6)
        return {13, "AMD Athlon"};
    return {14, "AMD (unknown)"};
}

Entry Cyrix(RHXu32 family, RHXu32 model)
{
    if (family == 5 && model == 2)
        return {15, "Cyrix 6x86"};
    if (family == 4 && model == 4)
        return {16, "Cyrix Media GX"};
    if (family == 5 && model == 4)
        return {18, "Cyrix GXm"};
    if (family == 6 && model == 0)
        return {17, "Cyrix 6x86mx/MII"};
    return {19, "Cyrix (unknown)"};
}

const char* Intern(const char* name)
{
    return gStringTable ? gStringTable->Intern(name) : name;
}
} // namespace

ProcessorRecord gProcessor = {0, kUnknownName, 0, ProcessorAlways};

ProcessorRecord IdentifyProcessor(const ProcessorIdentity& identity)
{
    ProcessorRecord record = {0, kUnknownName, 0, ProcessorAlways};
    RHXu32 word = identity.featureWord;
    if (identity.extendedBit31)
        word |= 0x80000000u;
    if (word & (1u << 0))
        record.features |= ProcessorFPU;
    if (word & (1u << 4))
        record.features |= ProcessorTSC;
    if (word & (1u << 23))
        record.features |= ProcessorMMX;
    const RHXu32 family = (identity.signature >> 8) & 0xF;
    const RHXu32 model = (identity.signature >> 4) & 0xF;
    Entry entry = {0, kUnknownName};
    if (::strcasecmp(identity.vendor, "GenuineIntel") == 0)
    {
        if (word & (1u << 25))
            record.features |= ProcessorSSE;
        entry = Intel(family, model);
    }
    else if (::strcasecmp(identity.vendor, "AuthenticAMD") == 0)
    {
        if (word & (1u << 31))
            record.features |= Processor3DNow;
        entry = Amd(family, model);
    }
    else if (::strcasecmp(identity.vendor, "CyrixInstead") == 0)
        entry = Cyrix(family, model);
    record.type = entry.type;
    record.name = Intern(entry.name);
    return record;
}

ProcessorIdentity ReadProcessorIdentity()
{
    ProcessorIdentity identity{};
#ifdef ZEV_HAVE_CPUID
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d))
        return identity;
    std::memcpy(identity.vendor + 0, &b, 4);
    std::memcpy(identity.vendor + 4, &d, 4);
    std::memcpy(identity.vendor + 8, &c, 4);
    if (__get_cpuid(1, &a, &b, &c, &d))
    {
        identity.signature = a & 0xFF0u; // only family and model are kept
        identity.featureWord = d;
    }
    const unsigned highest = __get_cpuid_max(0x80000000u, nullptr);
    if (highest > 0x80000000u && __get_cpuid(0x80000001u, &a, &b, &c, &d))
        identity.extendedBit31 = (d & 0x80000000u) != 0;
#endif
    return identity;
}

namespace
{
// The busy wait of the measurement. `progress` (may be null) is told, each time the real-time clock
// has moved on, a lower bound of the result the whole wait will give, and the wait ends early
// (answering 0) when `stop` (may be null) becomes true.
RHXi32 MeasureClockRate(RHXu32 waitMs, std::atomic<RHXi32>* progress, const std::atomic<bool>* stop)
{
#ifdef ZEV_HAVE_CPUID
    const RHXu64 startTicks = __rdtsc();
    const RHXu32 start = GetRealTimeMs();
    RHXu32 elapsed = 0, published = 0;
    do
    {
        elapsed = GetRealTimeMs() - start;
        if (stop && stop->load(std::memory_order_relaxed))
            return 0;
        if (progress && elapsed != published && elapsed > 0)
        {
            // Both readings of the millisecond clock are truncated, so the true time so far lies
            // below elapsed + 1, and the counter's rate is above ticks / (elapsed + 1). The whole wait
            // ends at some e >= waitMs milliseconds read, e - 1 < the true time, so its result is
            // above that rate x (waitMs - 1) / waitMs.
            published = elapsed;
            const double rate = static_cast<double>(__rdtsc() - startTicks) / (elapsed + 1);
            const double bound = rate * 0.001 * (waitMs > 1 ? (waitMs - 1.0) / waitMs : 0.0);
            progress->store(static_cast<RHXi32>(bound), std::memory_order_release);
        }
    } while (elapsed < waitMs);
    const RHXu64 ticks = __rdtsc() - startTicks;
    // The whole 64-bit difference: its low 32 bits alone wrap on processors above 5.7 GHz.
    return elapsed ? static_cast<RHXi32>(static_cast<double>(ticks) / elapsed * 0.001) : 0;
#else
    (void)waitMs;
    (void)progress;
    (void)stop;
    return 0;
#endif
}
} // namespace

RHXi32 MeasureClockRate(RHXu32 waitMs)
{
    return MeasureClockRate(waitMs, nullptr, nullptr);
}

void DetectProcessor()
{
    WaitForProcessorClock();
    gProcessor = IdentifyProcessor(ReadProcessorIdentity());
    // The busy wait of the measurement would hold start-up up for most of a second: it runs beside
    // it, and the clock's one reader waits for it.
    if ((gProcessor.features & ProcessorTSC) && (gProcessor.features & ProcessorFPU))
    {
        ClockMeasurement& m = gClockMeasurement;
        m.stop = false;
        m.done = false;
        m.lowerBoundMHz = 0;
        m.thread = std::thread([&m] {
            // The program runs pinned to its first processor: the busy wait would take half of it
            // from the main thread all the while.
            MoveThreadOffPinnedProcessor();
            const RHXi32 clock = MeasureClockRate(kClockWaitMs, &m.lowerBoundMHz, &m.stop);
            if (!m.stop.load())
                gProcessor.clock = clock;
            m.done.store(true, std::memory_order_release);
        });
    }
    Con::warn("[Initialization CPU Info]");
}

void WaitForProcessorClock()
{
    if (gClockMeasurement.thread.joinable())
        gClockMeasurement.thread.join();
}

bool WaitForProcessorClockAtLeast(RHXi32 mhz)
{
    ClockMeasurement& m = gClockMeasurement;
    while (m.thread.joinable() && !m.done.load(std::memory_order_acquire))
    {
        if (m.lowerBoundMHz.load(std::memory_order_acquire) >= mhz)
            return true;
        SleepMs(1);
    }
    WaitForProcessorClock();
    return gProcessor.clock >= mhz;
}

void StopProcessorClock()
{
    gClockMeasurement.stop = true;
    WaitForProcessorClock();
}
