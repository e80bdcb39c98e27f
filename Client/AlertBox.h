// The shell's simple message boxes (no owner window): OK, and Retry/Cancel.
#pragma once

// Shows the box and waits for OK. With $Config::Platform::AlertsToStderr set, or when no box can
// be shown, writes "caption text" as one line to standard error instead and returns at once.
// Texts are GBK.
void AlertOK(const char* caption, const char* text);
// True for Retry. Written to standard error as AlertOK does, it answers Cancel (false).
bool AlertRetry(const char* caption, const char* text);

// $Config::Platform::AlertsToStderr (off by default; on in tests and headless runs).
bool GetAlertsToStderr();
void SetAlertsToStderr(bool on);
// Binds the setting to its console variable.
void BindAlertSettings();
