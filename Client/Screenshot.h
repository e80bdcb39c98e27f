// Screenshots of the window as JPEG files named after the local time, and three-shot panoramas.
#pragma once

#include "Common/Types.h"
#include "Platform/Clock.h"

// The texts of the middle-screen message (colour code 2, mode 0).
constexpr const char* kScreenshotDone = "Succeed in taking screenshot!";
constexpr const char* kScreenshotFailed = "Failed in taking screenshot!";
// The screenshot's file name is built in a buffer of this size.
constexpr RHXu32 kScreenshotNameSize = 256;
// The panorama's shots and how far apart they turn, as a share of the field of view.
constexpr RHXi32 kPanoramaShots = 3;
constexpr RHXf32 kPanoramaStep = 0.75f;

// "Screenshot/ZEV_<year>-<month>-<day>_<hour>-<minute>-<second>.jpg" of the local time.
void FormatScreenshotName(const CLocalTime& time, char* buffer, RHXu32 size);
// The front buffer at the canvas's size into a JPEG file at path (through the resource manager's
// writes, so only the program's own folders take it; the path's folder must exist), then the
// result message. A failed write or flush removes the partial file. True when the file was
// written.
bool TakeScreenshot(const char* path);
// A screenshot named after the local time when the argument reads as true (StrToBool); the release
// of the bound key passes a false value and takes none.
void MakeScreenshot(const char* keyPressed);
// Three shots "<file>-0.jpg" to "<file>-2.jpg", the control camera turned about the vertical by
// -0.75, 0 and +0.75 times the field of view, one canvas frame each. A file that cannot be opened
// (or written) prints its console line and ends the run; the camera object keeps the transform of
// the last shot drawn.
void PanoramaScreenShot(const char* file);
