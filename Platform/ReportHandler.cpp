// Fatal reports: the single entry WriteReport, the report handler and its "Error!" box.
#include "Platform/ReportHandler.h"

#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/ConsoleOutput.h"
#include "Platform/Process.h"

namespace
{
constexpr const char* kCaption = "Error!";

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

void WriteReport(RHXi32 type, const char* file, int line, const char* text)
{
    if (gReportHandler && !Con::isLogToFile())
        gReportHandler->Process(type, file, line, text);
}

bool ConsoleTextIsTrue(const char* text)
{
    if (!text || !*text)
        return false;
    if (::strcasecmp(text, "true") == 0)
        return true;
    return std::atof(text) != 0.0;
}
