// A stand-in canvas for the control tests.
#include "RecordingCanvas.h"

CUIClass<RecordingCanvas> RecordingCanvas::sClassRecord("UITestCanvas");

RecordingCanvas::RecordingCanvas() = default;

CClassBase* RecordingCanvas::GetClassRecord() const
{
    return &sClassRecord;
}
