// CServerNoticeDispatcher: the table of the server notice's info types and their handlers.
#pragma once

#include "Common/Types.h"

class CMessageReader;
class CServerGamePlayEvent;

// One handler slot per info type the client acts on; the gameplay code that owns a type fills
// its slot at start-up. Type 1 (a system message file) has no effect on the client; types 6, 12,
// 33, 36, 37 and every type above 38 are ignored. A slot without a handler drops its notices: a
// notice is news, not a request, so nothing is lost on the wire.
class CServerNoticeDispatcher
{
  public:
    // A handler reads the notice's lists and its blob, only through the reader, which is bounded
    // by the blob: once the reader has failed (a read past the blob), the handler stops.
    using Handler = void (*)(const CServerGamePlayEvent& notice, CMessageReader& blob);

    static constexpr RHXu32 kSystemMessageFile = 1;
    static constexpr RHXu32 kHighestInfoType = 38;

    // Whether the info type has a handler slot.
    static bool HasSlot(RHXu32 infoType);
    // Installs the handler of an info type (null empties the slot); false, changing nothing, for
    // a type without a slot.
    static bool SetHandler(RHXu32 infoType, Handler handler);
    static Handler GetHandler(RHXu32 infoType);
    // Empties every slot.
    static void ClearHandlers();
    // Runs the handler of the notice's info type over a reader of its blob; false when none ran.
    static bool Dispatch(const CServerGamePlayEvent& notice);
};
