// Fatal reports: the single entry WriteReport, the report handler and its "Error!" box.
#include "Platform/ReportHandler.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/FilePath.h"
#include "Common/StringUtil.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/DiskFile.h"
#include "Platform/Process.h"

namespace
{
constexpr const char* kCaption = "Error!";
// A report line is cut to this size, its line end kept.
constexpr std::size_t kReportLineSize = 1024;

bool gReportLog = false;

// Appends one report to the day's report log; failures are ignored, as for every log.
void AppendReportLog(RHXi32 type, const char* file, int line, const char* text)
{
    CLocalTime now{};
    GetLocalTimeInfo(now);
    char folder[64];
    FormatString(folder, sizeof folder, "Log/%04d%02d%02d/", now.year + 1900, now.month + 1, now.monthday);
    CreateDirectoryPath(folder);
    char name[96];
    FormatString(name, sizeof name, "%sReport.txt", folder);
    const int handle = ::open(ResolveFilePathForWrite(name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (handle < 0)
        return;
    char entry[kReportLineSize];
    const int length = FormatString(entry, sizeof entry - 2, "%02d:%02d:%02d %s %s(%d): %s", now.hour, now.min, now.sec,
                                    GetReportTypeName(type), file ? file : "", line, text ? text : "");
    std::size_t size =
        length >= 0 && length < static_cast<int>(sizeof entry - 2) ? static_cast<std::size_t>(length) : sizeof entry - 3;
    entry[size++] = '\r';
    entry[size++] = '\n';
    if (::write(handle, entry, size) < 0)
    {
        // A report that cannot be logged is still handled.
    }
    ::close(handle);
}

void WriteAlertToStandardError(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s %s\n", caption, text ? text : "");
    std::fflush(stderr);
}

void StandardErrorAlertOK(const char* caption, const char* text)
{
    WriteAlertToStandardError(caption, text);
}

bool StandardErrorAlertRetry(const char* caption, const char* text)
{
    WriteAlertToStandardError(caption, text);
    return false;
}

ReportAlerts gAlerts = {StandardErrorAlertOK, StandardErrorAlertRetry};
CReportHandler* gReportHandler = nullptr;

bool DebuggerAttached()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    char line[256];
    long tracer = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "TracerPid:", 10) == 0)
        {
            tracer = std::strtol(line + 10, nullptr, 10);
            break;
        }
    std::fclose(status);
    return tracer != 0;
}
} // namespace

const char* GetReportTypeName(RHXi32 type)
{
    switch (type)
    {
    case ReportExternalErr:
        return "ExternalErr";
    case ReportError:
        return "Error";
    case ReportWarning:
        return "Warning";
    default:
        return "Unknown";
    }
}

void SetReportAlerts(const ReportAlerts& alerts)
{
    gAlerts.alertOK = alerts.alertOK ? alerts.alertOK : StandardErrorAlertOK;
    gAlerts.alertRetry = alerts.alertRetry ? alerts.alertRetry : StandardErrorAlertRetry;
}

void ResetReportAlerts()
{
    gAlerts = {StandardErrorAlertOK, StandardErrorAlertRetry};
}

void ShowAlertOK(const char* caption, const char* text)
{
    gAlerts.alertOK(caption ? caption : "", text ? text : "");
}

bool ShowAlertRetry(const char* caption, const char* text)
{
    return gAlerts.alertRetry(caption ? caption : "", text ? text : "");
}

void CReportHandler::Process(RHXi32 type, const char* /*file*/, int /*line*/, const char* text)
{
    if (type == ReportWarning)
        return;
    if (m_busy)
    {
        // A box is up and pumping messages; a second box could never be answered in order.
        WriteAlertToStandardError(kCaption, text);
        ExitProcessNow(1);
    }
    m_busy = true;
    if (ConsoleTextIsTrue(Con::readVariable("$FP::DisableAsserts")))
        ExitProcessNow(1);
    if (type == ReportError)
    {
        if (gAlerts.alertRetry(kCaption, text))
        {
            if (DebuggerAttached())
                ::raise(SIGTRAP);
            m_busy = false;
            return;
        }
        ExitProcessNow(1);
    }
    gAlerts.alertOK(kCaption, text);
    ExitProcessNow(1);
}

void CreateReportHandler()
{
    if (!gReportHandler)
        gReportHandler = new CReportHandler;
}

void DestroyReportHandler()
{
    delete gReportHandler;
    gReportHandler = nullptr;
}

bool IsReportBusy()
{
    return gReportHandler && gReportHandler->IsBusy();
}

void SetReportLogToFile(bool on)
{
    gReportLog = on;
}

bool IsReportLogToFile()
{
    return gReportLog;
}

void WriteReport(RHXi32 type, const char* file, int line, const char* text)
{
    if (gReportLog)
        AppendReportLog(type, file, line, text);
    if (gReportHandler && !Con::isLogToFile())
        gReportHandler->Process(type, file, line, text);
}

bool ConsoleTextIsTrue(const char* text)
{
    if (!text || !*text)
        return false;
    if (::strcasecmp(text, "true") == 0)
        return true;
    // The longest leading decimal number (after white space and a sign): it is not zero exactly
    // when one of its digits before the exponent is not '0'. Hexadecimal forms, "inf" and "nan"
    // are not decimal numbers and read as no number (0).
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    bool nonZero = false;
    for (; *p >= '0' && *p <= '9'; ++p)
        nonZero = nonZero || *p != '0';
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            nonZero = nonZero || *p != '0';
    return nonZero;
}
