// Fatal reports: the single entry WriteReport, the report handler and its "Error!" box.
#pragma once

#include "Common/Types.h"

enum ReportType : RHXi32
{
    ReportUnknown = 0,     // box with OK, then exit code 1
    ReportExternalErr = 1, // box with OK, then exit code 1; every report of the client
    ReportError = 2,       // box with Retry and Cancel: Retry returns to the caller, Cancel exits with 1
    ReportWarning = 3,     // nothing happens
};

// "Unknown", "ExternalErr", "Error", "Warning"; "Unknown" for other values too.
const char* GetReportTypeName(RHXi32 type);

// The message boxes of a report. The window layer registers its boxes; until then (the default)
// the caption and text go to the standard error stream and alertRetry answers Cancel, since
// nobody can answer Retry.
struct ReportAlerts
{
    void (*alertOK)(const char* caption, const char* text);
    // True for Retry, false for Cancel.
    bool (*alertRetry)(const char* caption, const char* text);
};
void SetReportAlerts(const ReportAlerts& alerts);
// Back to the standard-error form.
void ResetReportAlerts();
// Shows the registered OK box (or its standard-error form) for layers below the window: modal,
// main thread only.
void ShowAlertOK(const char* caption, const char* text);
// Shows the registered Retry box (or its standard-error form, which answers Cancel) for layers
// below the window: modal, main thread only. True for Retry.
bool ShowAlertRetry(const char* caption, const char* text);

class CReportHandler
{
  public:
    // Handles one report as its type says (see ReportType). Returns only for warnings and for
    // Retry; every other path ends the process with exit code 1. When the console variable
    // "$FP::DisableAsserts" is true, non-warnings end the process at once without a box. A report
    // raised while another is being shown ends the process with 1 after writing its text.
    void Process(RHXi32 type, const char* file, int line, const char* text);
    bool IsBusy() const { return m_busy; }

  private:
    bool m_busy = false;
};

// The one handler, from the application's init to the end of its shutdown; a second create
// does nothing.
void CreateReportHandler();
void DestroyReportHandler();
// True while a report is being handled (a box is up); false without a handler.
bool IsReportBusy();

// The single entry for fatal reports: file is the source path of the caller ("Client\ClientApp"),
// line its line. Handed to the handler when it exists and logging to file is off; otherwise
// dropped.
void WriteReport(RHXi32 type, const char* file, int line, const char* text);

// The per-day report log: while it is on, WriteReport first appends each report, whatever its
// type, as the line "hh:mm:ss Type file(line): text" (CR LF) to "Log/YYYYMMDD/Report.txt" below
// the working directory, so that it is kept even when the process ends right after. Off at start,
// and nothing in the system switches it on.
void SetReportLogToFile(bool on);
bool IsReportLogToFile();

// The console's reading of a truth value: "true" in any letter case, or a longest leading decimal
// number (0 when there is none) that is not zero.
bool ConsoleTextIsTrue(const char* text);
