// CServerNoticeDispatcher: the slots of the info types and the dispatch of a notice.
#include "GamePlay/Events/ServerNoticeDispatcher.h"

#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "Network/MessageReader.h"

namespace
{
using Handler = CServerNoticeDispatcher::Handler;

constexpr RHXu32 kTypes = CServerNoticeDispatcher::kHighestInfoType + 1;

// The info types with a slot: all up to 38 but the system message file (1) and the types the
// client does not handle (6, 12, 33, 36, 37).
constexpr bool IsHandledType(RHXu32 type)
{
    return type < kTypes && type != CServerNoticeDispatcher::kSystemMessageFile && type != 6 && type != 12 &&
           type != 33 && type != 36 && type != 37;
}

Handler gHandlers[kTypes] = {};
} // namespace

bool CServerNoticeDispatcher::HasSlot(RHXu32 infoType)
{
    return IsHandledType(infoType);
}

bool CServerNoticeDispatcher::SetHandler(RHXu32 infoType, Handler handler)
{
    if (!IsHandledType(infoType))
        return false;
    gHandlers[infoType] = handler;
    return true;
}

CServerNoticeDispatcher::Handler CServerNoticeDispatcher::GetHandler(RHXu32 infoType)
{
    return IsHandledType(infoType) ? gHandlers[infoType] : nullptr;
}

void CServerNoticeDispatcher::ClearHandlers()
{
    for (Handler& handler : gHandlers)
        handler = nullptr;
}

bool CServerNoticeDispatcher::Dispatch(const CServerGamePlayEvent& notice)
{
    const Handler handler = GetHandler(notice.GetInfoType());
    if (!handler)
        return false;
    RHXi32 length = 0;
    const RHXu8* const data = notice.GetData(length);
    CMessageReader blob(data, data ? data + length : nullptr);
    handler(notice, blob);
    return true;
}
