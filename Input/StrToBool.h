// StrToBool: the shared reading of boolean script arguments.
#pragma once

// True when the text is "true" in any letter case, or when its longest leading decimal number is
// not zero; false otherwise (also for null, the empty text and texts without a number).
bool StrToBool(const char* text);
