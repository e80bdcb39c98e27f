// Console output of the graphics device: progress lines, warnings and errors.
#pragma once

// Plain progress lines ("Set screen mode: ..."); the console discards plain output.
void GLLogPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning line on the console (shown from trace level 1).
void GLLogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An error line on the console (shown from trace level 2).
void GLLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every line the device printed, warned or reported (also sent to the console), newest last, kept
// for tests: the last kGLLogLines lines.
constexpr int kGLLogLines = 64;
int GLLogLineCount();
const char* GLLogLine(int index);
void GLLogClear();
