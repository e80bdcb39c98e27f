// The card-profile pass. Not available yet: it runs driver scripts through the script engine, which
// the program does not have yet, so it reports that it did not run.
#include "Video/CardProfiles.h"

bool ApplyCardProfiles(const char* /*vendor*/, const char* /*renderer*/)
{
    return false;
}
