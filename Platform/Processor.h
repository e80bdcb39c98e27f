// Processor detection: vendor, type code and name, clock rate and instruction-set feature flags.
#pragma once

#include "Common/Types.h"

enum ProcessorFeature : RHXu32
{
    ProcessorAlways = 0x01,
    ProcessorFPU = 0x02,
    ProcessorMMX = 0x04,
    Processor3DNow = 0x08, // AMD only
    ProcessorSSE = 0x10,   // Intel only
    ProcessorTSC = 0x20,
};

// The process-wide processor record, read directly by the math library and the graphics and
// video devices.
struct ProcessorRecord
{
    RHXi32 type;      // type code; 0 when not identified
    const char* name; // interned while the string table exists
    RHXi32 clock;     // MHz; 0 when not measured
    RHXu32 features;  // ProcessorFeature bits
};
extern ProcessorRecord gProcessor;

// What the identification instruction reports: the vendor text of leaf 0, the signature and
// feature word of leaf 1, and bit 31 of the extended leaf 0x80000001 (0 when absent).
struct ProcessorIdentity
{
    char vendor[13];
    RHXu32 signature;
    RHXu32 featureWord;
    bool extendedBit31;
};

// The type, name and feature flags of an identity by the vendor tables (clock 0).
ProcessorRecord IdentifyProcessor(const ProcessorIdentity& identity);
// The identity of the processor this runs on.
ProcessorIdentity ReadProcessorIdentity();
// Time-stamp counter ticks per microsecond over a busy wait of waitMs real milliseconds.
RHXi32 MeasureClockRate(RHXu32 waitMs);

// Fills gProcessor: identity, then (with a time-stamp counter and an FPU) the clock over a busy
// wait of about 750 ms; writes "[Initialization CPU Info]" as a console warning. The wait runs on
// a thread of its own, so that start-up goes on meanwhile: the clock is set once
// WaitForProcessorClock has returned.
void DetectProcessor();
// Waits until the clock measurement DetectProcessor started has ended (at once when none runs);
// whoever reads gProcessor.clock calls it first.
void WaitForProcessorClock();
// Whether the clock the running measurement gives is at least `mhz`, answered as soon as the part
// measured so far settles it (a reader choosing by thresholds need not wait out the whole busy
// wait); otherwise after the measurement has ended, by gProcessor.clock.
bool WaitForProcessorClockAtLeast(RHXi32 mhz);
// Ends a running measurement at once, leaving the clock as it was (0 on the first); run at exit.
void StopProcessorClock();
