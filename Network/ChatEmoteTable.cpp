// ChatEmoteTable: the ten built-in emotes.
#include "Network/ChatEmoteTable.h"

namespace
{
std::vector<ChatEmoteEntry> gTable;

struct BuiltInEmote
{
    const char* keyword;
    const char* withoutTarget;
    const char* withTarget;
};

constexpr BuiltInEmote kEmotes[] = {
    {"gaze", "* staring ahead.", "* staring at #"},
    {"Stare", "* staring ahead.", "* staring at #"},
    {"whistle", "* whistled merrily in a good mood.", "* whistled to #, hey, good."},
    {"Whistle", "* whistled merrily in a good mood.", "* whistled to #, hey, good."},
    {"faint", "* Being stunned.", "* Bewildered by #, you do not know what is going on."},
    {"Stunned", "* Being stunned.", "* Bewildered by #, you do not know what is going on."},
    {"idle", "Bored, looking around.", "Looking around with boredom without caring #."},
    {"Bored.", "Bored, looking around.", "Looking around with boredom without caring #."},
    {"sleep", "* is sleeping in mech.", "* watch # sleeping in mech."},
    {"Sleep", "* is sleeping in mech.", "* watch # sleeping in mech."},
};
} // namespace

void BuildChatEmoteTable()
{
    gTable.clear();
    for (const BuiltInEmote& emote : kEmotes)
        gTable.push_back({emote.keyword, emote.withoutTarget, emote.withTarget});
}

const std::vector<ChatEmoteEntry>& GetChatEmoteTable()
{
    return gTable;
}

const ChatEmoteEntry* FindChatEmote(const std::string& word)
{
    for (const ChatEmoteEntry& entry : gTable)
        if (entry.keyword == word)
            return &entry;
    return nullptr;
}
