// Conversation: an NPC conversation as the gameplay state keeps it (its kind and reply options).
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Script/Objects/ObjectBase.h"

// One reply option: its dialog-text name or mission code, and the value sent back when chosen.
struct ConversationOption
{
    char key[16] = {};
    RHXi32 value = 0;
};

// The fields the gameplay state reads. The conversation event, its texts, the quiz and the script
// methods are not built yet; they extend this class.
class Conversation : public CObjectBase
{
  public:
    // Kinds 1 and 5 carry options after their text, kind 3 four quiz answers.
    static bool KindHasOptions(RHXi32 kind) { return kind == 1 || kind == 3 || kind == 5; }
    // The size of options for the kinds that have them, else 0.
    RHXi32 GetOptionCount() const { return KindHasOptions(type) ? static_cast<RHXi32>(options.size()) : 0; }

    bool textIsKey = true;
    RHXi32 type = 0;
    std::vector<ConversationOption> options;
    RHXi32 triggerType = 0;
    RHXi32 triggerMission = -1;
};
