// Crash report: on a fatal signal, appends the exception, registers and call stack to the report
// beside the program, naming functions from the symbol list generated at build time.
#include "Platform/CrashReport.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

// Everything below the "Signal handler" mark runs inside the handler: system calls that are
// async-signal-safe, static buffers, and reads of data prepared at installation. No allocation,
// no locks, no stdio.

namespace
{
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
// Windows' path buffer: the report and program paths are kept in buffers of this size.
constexpr std::size_t kPathSize = 260 * 4;
// The handler's own stack: a stack overflow leaves no room on the faulting one.
constexpr std::size_t kAlternateStackSize = 64 * 1024;
// Return addresses the stack walk collects.
constexpr int kMaxFrames = 64;
// A segmentation fault this close to the stack pointer is a stack overflow.
constexpr std::uintptr_t kStackOverflowReach = 64 * 1024;

struct Symbol
{
    std::uintptr_t address; // relative to the program's load address
    std::uintptr_t size;    // 0 when the list gives none
    std::string name;
};

std::vector<Symbol> gSymbols;
std::uintptr_t gLoadBias = 0;
char gReportPath[kPathSize];
long gUtcOffsetSeconds = 0;
bool gInstalled = false;
struct sigaction gPrevious[kSignalCount];
alignas(16) char gAlternateStack[kAlternateStackSize];
std::atomic<bool> gReporting{false};

void CopyPath(char* target, const char* source)
{
    const std::size_t length = strnlen(source, kPathSize - 1);
    std::memcpy(target, source, length);
    target[length] = 0;
}

int MainProgramBias(dl_phdr_info* info, size_t, void* data)
{
    *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
    return 1; // the first object is the program itself
}
} // namespace

std::string CrashCompanionPath(const std::string& programPath, const char* extension)
{
    const std::size_t slash = programPath.rfind('/');
    const std::size_t dot = programPath.rfind('.');
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (hasDot && programPath.size() - dot - 1 >= 3)
        return programPath.substr(0, dot + 1) + extension;
    return programPath + "." + extension;
}

RHXu32 LoadCrashSymbolList(const char* path)
{
    gSymbols.clear();
    FILE* list = path ? std::fopen(path, "r") : nullptr;
    if (!list)
        return 0;
    char line[4096];
    while (std::fgets(line, sizeof line, list))
    {
        char* end = nullptr;
        const unsigned long long address = std::strtoull(line, &end, 16);
        if (end == line)
            continue;
        char* sizeEnd = nullptr;
        const unsigned long long size = std::strtoull(end, &sizeEnd, 16);
        if (sizeEnd == end)
            continue;
        char* name = sizeEnd;
        while (*name == ' ' || *name == '\t')
            ++name;
        std::size_t length = std::strcspn(name, " \t\r\n");
        if (length == 0)
            continue;
        name[length] = 0;
        Symbol symbol{static_cast<std::uintptr_t>(address), static_cast<std::uintptr_t>(size), name};
        int status = 0;
        if (char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status))
        {
            if (status == 0)
                symbol.name = readable;
            std::free(readable);
        }
        gSymbols.push_back(std::move(symbol));
    }
    std::fclose(list);
    std::stable_sort(gSymbols.begin(), gSymbols.end(),
                     [](const Symbol& a, const Symbol& b) { return a.address < b.address; });
    dl_iterate_phdr(MainProgramBias, &gLoadBias);
    return static_cast<RHXu32>(gSymbols.size());
}

RHXu32 GetCrashSymbolCount()
{
    return static_cast<RHXu32>(gSymbols.size());
}

const char* FindCrashFunctionName(std::uintptr_t address)
{
    if (address < gLoadBias)
        return kUnknownFunctionName;
    const std::uintptr_t relative = address - gLoadBias;
    // The last symbol starting at or below the address.
    std::size_t low = 0, high = gSymbols.size();
    while (low < high)
    {
        const std::size_t mid = low + (high - low) / 2;
        if (gSymbols[mid].address <= relative)
            low = mid + 1;
        else
            high = mid;
    }
    if (low == 0)
        return kUnknownFunctionName;
    const Symbol& symbol = gSymbols[low - 1];
    // Addresses past the symbol's end belong to something the list does not name (a library
    // mapped above the program, code without symbols).
    if (symbol.size && relative >= symbol.address + symbol.size)
        return kUnknownFunctionName;
    if (!symbol.size && low == gSymbols.size())
        return kUnknownFunctionName;
    return symbol.name.c_str();
}

void SetCrashReportPath(const char* path)
{
    CopyPath(gReportPath, path ? path : "");
}

const char* GetCrashReportPath()
{
    return gReportPath;
}

// ---- Signal handler ----------------------------------------------------------------------------

namespace
{
// The report text of one crash is built in this buffer and written in pieces as it fills.
struct Writer
{
    int fd;
    char buffer[1024];
    std::size_t length;

    void Flush()
    {
        std::size_t done = 0;
        while (done < length)
        {
            const ssize_t put = ::write(fd, buffer + done, length - done);
            if (put <= 0)
                break;
            done += static_cast<std::size_t>(put);
        }
        length = 0;
    }
    void Text(const char* text)
    {
        for (; *text; ++text)
        {
            if (length == sizeof buffer)
                Flush();
            buffer[length++] = *text;
        }
    }
    void Hex(std::uint64_t value, int digits)
    {
        char text[17];
        for (int i = digits - 1; i >= 0; --i)
        {
            text[i] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        }
        text[digits] = 0;
        Text(text);
    }
    void Decimal(std::uint64_t value, int width)
    {
        char text[21];
        int n = 0;
        do
        {
            text[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        while (n < width)
            text[n++] = '0';
        char out[21];
        for (int i = 0; i < n; ++i)
            out[i] = text[n - 1 - i];
        out[n] = 0;
        Text(out);
    }
};

Writer gWriter;

struct ExceptionName
{
    std::uint32_t code;
    const char* name;
};

ExceptionName NameSignal(int sig, const siginfo_t* info, std::uintptr_t stackPointer)
{
    const int code = info ? info->si_code : 0;
    switch (sig)
    {
    case SIGSEGV:
    {
        const std::uintptr_t address = info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
        const std::uintptr_t distance = address > stackPointer ? address - stackPointer : stackPointer - address;
        if (address && distance < kStackOverflowReach)
            return {0xC00000FDu, "STACK_OVERFLOW"};
        return {0xC0000005u, "ACCESS_VIOLATION"};
    }
    case SIGBUS:
        return code == BUS_ADRALN ? ExceptionName{0x80000002u, "DATATYPE_MISALIGNMENT"}
                                  : ExceptionName{0xC0000006u, "IN_PAGE_ERROR"};
    case SIGFPE:
        switch (code)
        {
        case FPE_INTDIV:
            return {0xC0000094u, "INT_DIVIDE_BY_ZERO"};
        case FPE_INTOVF:
            return {0xC0000095u, "INT_OVERFLOW"};
        case FPE_FLTDIV:
            return {0xC000008Eu, "FLT_DIVIDE_BY_ZERO"};
        case FPE_FLTOVF:
            return {0xC0000091u, "FLT_OVERFLOW"};
        case FPE_FLTUND:
            return {0xC0000093u, "FLT_UNDERFLOW"};
        case FPE_FLTRES:
            return {0xC000008Fu, "FLT_INEXACT_RESULT"};
        case FPE_FLTSUB:
            return {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"};
        default:
            return {0xC0000090u, "FLT_INVALID_OPERATION"};
        }
    case SIGILL:
        return (code == ILL_PRVOPC || code == ILL_PRVREG) ? ExceptionName{0xC0000096u, "PRIV_INSTRUCTION"}
                                                          : ExceptionName{0xC000001Du, "ILLEGAL_INSTRUCTION"};
    default:
        return {0x40000015u, "ABORT"};
    }
}

const char* SignalName(int sig)
{
    switch (sig)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "SIGABRT";
    }
}

struct Mapping
{
    bool found;
    std::uint32_t section; // 1-based index of the mapping among those of its file
    std::uintptr_t offset; // from the start of that mapping
    char path[kPathSize];
};

std::uintptr_t ParseHex(const char*& p)
{
    std::uintptr_t value = 0;
    for (;; ++p)
    {
        const char c = *p;
        if (c >= '0' && c <= '9')
            value = value * 16 + static_cast<std::uintptr_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + static_cast<std::uintptr_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value = value * 16 + static_cast<std::uintptr_t>(c - 'A' + 10);
        else
            return value;
    }
}

char gMapsLine[kPathSize + 128];
char gMapsChunk[4096];
char gPreviousPath[kPathSize];

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
void ConsiderMapping(const char* line, std::uintptr_t address, std::uint32_t& section, Mapping& out)
{
    const char* p = line;
    const std::uintptr_t start = ParseHex(p);
    if (*p != '-')
        return;
    ++p;
    const std::uintptr_t end = ParseHex(p);
    // Skip perms, offset, dev and inode to the path.
    for (int field = 0; field < 4 && *p; ++field)
    {
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p;
    }
    while (*p == ' ')
        ++p;
    const char* path = p;
    if (std::strcmp(path, gPreviousPath) == 0)
        ++section;
    else
    {
        section = 1;
        CopyPath(gPreviousPath, path);
    }
    if (!out.found && address >= start && address < end)
    {
        out.found = true;
        out.section = section;
        out.offset = address - start;
        CopyPath(out.path, path);
    }
}

// The mapping of /proc/self/maps that holds address, read anew for every address.
void FindMapping(std::uintptr_t address, Mapping& out)
{
    out.found = false;
    out.section = 0;
    out.offset = 0;
    out.path[0] = 0;
    gPreviousPath[0] = 0;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::size_t lineLength = 0;
    std::uint32_t section = 0;
    ssize_t got;
    while (!out.found && (got = ::read(fd, gMapsChunk, sizeof gMapsChunk)) > 0)
    {
        for (ssize_t i = 0; i < got; ++i)
        {
            const char c = gMapsChunk[i];
            if (c == '\n')
            {
                gMapsLine[lineLength] = 0;
                ConsiderMapping(gMapsLine, address, section, out);
                lineLength = 0;
            }
            else if (lineLength < sizeof gMapsLine - 1)
                gMapsLine[lineLength++] = c;
        }
    }
    ::close(fd);
}

Mapping gMapping;
void* gFrames[kMaxFrames];

void WriteStackLine(Writer& w, std::uintptr_t address)
{
    FindMapping(address, gMapping);
    w.Hex(address, 16);
    w.Text(" ");
    w.Hex(gMapping.section, 4);
    w.Text(":");
    w.Hex(gMapping.offset, 16);
    w.Text(" ");
    w.Text(FindCrashFunctionName(address));
    w.Text("\t\t");
    w.Text(gMapping.path);
    w.Text("\n");
}

// Civil date from days since 1970-01-01 (proleptic Gregorian), without the C library's locks.
void CivilFromDays(long days, int& year, int& month, int& day)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

void WriteReportFile(int sig, siginfo_t* info, ucontext_t* context)
{
    const int fd = ::open(gReportPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_SYNC, 0644);
    if (fd < 0)
        return;
    Writer& w = gWriter;
    w.fd = fd;
    w.length = 0;
    const greg_t* r = context->uc_mcontext.gregs;
    const std::uintptr_t ip = static_cast<std::uintptr_t>(r[REG_RIP]);

    w.Decimal(gSymbols.size(), 1);
    w.Text("\n//=====================================================\n");
    const ExceptionName name = NameSignal(sig, info, static_cast<std::uintptr_t>(r[REG_RSP]));
    w.Text("Exception code: ");
    w.Hex(name.code, 8);
    w.Text(" ");
    w.Text(name.name);
    w.Text(" (");
    w.Text(SignalName(sig));
    w.Text(")\n");

    FindMapping(ip, gMapping);
    w.Text("Fault address: ");
    w.Hex(ip, 16);
    w.Text(" ");
    w.Hex(gMapping.section, 2);
    w.Text(":");
    w.Hex(gMapping.offset, 16);
    w.Text(" ");
    w.Text(gMapping.path);
    w.Text("\n");

    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long local = static_cast<long>(now.tv_sec) + gUtcOffsetSeconds;
    long days = local / 86400;
    long seconds = local % 86400;
    if (seconds < 0)
    {
        seconds += 86400;
        --days;
    }
    int year, month, day;
    CivilFromDays(days, year, month, day);
    w.Text("Crash Time: ");
    w.Decimal(static_cast<std::uint64_t>(month), 2);
    w.Text("/");
    w.Decimal(static_cast<std::uint64_t>(day), 2);
    w.Text("/");
    w.Decimal(static_cast<std::uint64_t>(year), 4);
    w.Text(" ");
    w.Decimal(static_cast<std::uint64_t>(seconds / 3600), 2);
    w.Text(":");
    w.Decimal(static_cast<std::uint64_t>(seconds / 60 % 60), 2);
    w.Text(":");
    w.Decimal(static_cast<std::uint64_t>(seconds % 60), 2);
    w.Text(" \n");

    struct Register
    {
        const char* name;
        int index;
    };
    static const Register registers[] = {
        {"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI},
        {"RDI", REG_RDI}, {"R8", REG_R8},   {"R9", REG_R9},   {"R10", REG_R10}, {"R11", REG_R11},
        {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15},
    };
    w.Text("\nRegisters:\n");
    for (const Register& reg : registers)
    {
        w.Text(reg.name);
        w.Text(":");
        w.Hex(static_cast<std::uint64_t>(r[reg.index]), 16);
        w.Text("\n");
    }
    // CSGSFS packs the code, GS and FS selectors in its low three 16-bit words.
    const std::uint64_t selectors = static_cast<std::uint64_t>(r[REG_CSGSFS]);
    w.Text("CS:RIP:");
    w.Hex(selectors & 0xFFFF, 4);
    w.Text(":");
    w.Hex(ip, 16);
    w.Text("\nRSP:");
    w.Hex(static_cast<std::uint64_t>(r[REG_RSP]), 16);
    w.Text(" RBP:");
    w.Hex(static_cast<std::uint64_t>(r[REG_RBP]), 16);
    w.Text("\nFS:");
    w.Hex((selectors >> 32) & 0xFFFF, 4);
    w.Text(" GS:");
    w.Hex((selectors >> 16) & 0xFFFF, 4);
    w.Text("\nFlags:");
    w.Hex(static_cast<std::uint64_t>(r[REG_EFL]) & 0xFFFFFFFFu, 8);
    w.Text("\n");

    // The unwinder walks through the signal frame to the faulting function and its callers;
    // the stack starts at the faulting instruction.
    w.Text("\nCall stack:\n");
    w.Text("Address          Logical addr          Function     Module\n");
    const int count = ::backtrace(gFrames, kMaxFrames);
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i)
        if (reinterpret_cast<std::uintptr_t>(gFrames[i]) == ip)
            first = i + 1;
    WriteStackLine(w, ip);
    if (first < 0)
        first = 1; // the frame of this handler is left out
    for (int i = first; i < count; ++i)
        WriteStackLine(w, reinterpret_cast<std::uintptr_t>(gFrames[i]));
    w.Text("\n");
    w.Flush();
    ::close(fd);
}

int SignalIndex(int sig)
{
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == sig)
            return i;
    return -1;
}

void CrashHandler(int sig, siginfo_t* info, void* context)
{
    const int index = SignalIndex(sig);
    // One report per process: a second crash (another thread, or this handler faulting with the
    // signals blocked) goes straight to the previous handling.
    if (!gReporting.exchange(true))
        WriteReportFile(sig, info, static_cast<ucontext_t*>(context));
    // Hand the signal on as before installation: the default ends the process with the signal.
    if (index >= 0)
        ::sigaction(sig, &gPrevious[index], nullptr);
    else
        ::signal(sig, SIG_DFL);
    ::raise(sig); // delivered once the handler returns, since the signal is blocked meanwhile
}
} // namespace

bool InstallCrashHandler()
{
    if (gInstalled)
        return true;
    char program[kPathSize];
    const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
    program[n > 0 ? n : 0] = 0;
    CopyPath(gReportPath, CrashCompanionPath(program, "RPT").c_str());
    LoadCrashSymbolList(CrashCompanionPath(program, "MAP").c_str());

    // Prepared now so that the handler needs no lock: the local time offset, and the unwinder,
    // whose first use loads a library.
    const time_t now = std::time(nullptr);
    tm local{};
    ::localtime_r(&now, &local);
    gUtcOffsetSeconds = local.tm_gmtoff;
    void* warmUp[2];
    ::backtrace(warmUp, 2);

    stack_t stack{};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = CrashHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        sigaddset(&action.sa_mask, sig); // a fault inside the handler ends the process
    for (int i = 0; i < kSignalCount; ++i)
        if (::sigaction(kSignals[i], &action, &gPrevious[i]) != 0)
            return false;
    gInstalled = true;
    return true;
}

bool InstallCrashStackForThread()
{
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
        current.ss_size >= kAlternateStackSize)
        return true;
    // Mapped, not taken from the heap: it is never freed, and the thread may outlive any owner.
    void* memory = ::mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kAlternateStackSize;
    if (::sigaltstack(&stack, nullptr) != 0)
    {
        ::munmap(memory, kAlternateStackSize);
        return false;
    }
    return true;
}

void RemoveCrashHandler()
{
    if (!gInstalled)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    gInstalled = false;
}
