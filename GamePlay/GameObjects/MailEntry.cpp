// MailEntry: the remaining days and the read mark of a mail.
#include "GamePlay/GameObjects/MailEntry.h"

#include <cstring>

#include "Common/StringUtil.h"

RHXi32 MailEntry::ComputeRemainingDays(RHXi64 now, RHXi64 time)
{
    const RHXi64 days = ((now > time ? now : time) - time) / kSecondsPerDay;
    const bool holdsSomething = attachmentKind != kNoAttachment || money != 0 || points != 0;
    if (holdsSomething)
        remainingDays = days > 20 ? 1 : static_cast<RHXi32>(30 - days);
    else
        remainingDays = days > 6 ? 1 : static_cast<RHXi32>(7 - days);
    return remainingDays;
}

void MailEntry::MarkRead()
{
    if (readState == 0)
        readState = 2;
    else if (readState == 1)
        readState = 3;
}

void MailEntry::StoreText(std::string& field, const char* text, RHXu32 capacity)
{
    if (!text)
    {
        field.clear();
        return;
    }
    field.assign(text, GbkCutLength(text, strnlen(text, capacity)));
}
