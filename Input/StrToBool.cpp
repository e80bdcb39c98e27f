// StrToBool: the console's own reading of truth values, under the name the shell's callers use.
#include "Input/StrToBool.h"

#include "Platform/ReportHandler.h"

bool StrToBool(const char* text)
{
    return ConsoleTextIsTrue(text);
}
