// The substitution the step reader applies to a quest step's three texts: the quest's variables
// ("<<name>>"), the kinship words by the player's sex and the player's name.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Common/Types.h"

struct QuestStepRecord;

// What the substitution asks of the local player and the dialog texts.
struct QuestTextContext
{
    // False: every variable is a plain one and the kinship words and the name stay as they are.
    bool hasPlayer = false;
    RHXi32 sex = 0;
    std::string playerName;
    // The number of items of an item code in the player's inventory.
    std::function<RHXi32(const char* code)> countItems;
    // The dialog text of a name ("" when there is none).
    std::function<std::string(const char* name)> dialogText;
};

namespace QuestTextSubstitution
{
using Variables = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kElderTag = "<old brother/older sister>";
constexpr const char* kYoungTag = "<young fellow/little girl>";
constexpr const char* kNameTag = "<PLAYNAME>";
// Texts written back into the 1024-byte fields keep at most this many bytes.
constexpr std::size_t kMaxTextBytes = 1023;

// The replacement of one variable: an item variable ("I" + class, sub-class, number: 7
// characters) gives the smaller of the items owned and the value of its 8-character companion;
// "DIALOG" gives the dialog text its value names (mark-up and all); any other its value, whose
// "<" openers are made harmless so that a value cannot open mark-up.
std::string ReplacementOf(const Variables& variables, std::size_t index, const QuestTextContext& context);
// Replaces the first "<<name>>" of text by replacement.
void ReplaceFirstTag(std::string& text, const std::string& name, const std::string& replacement);
// Every kinship tag by the word of the player's sex (sex 0 and 1; any other leaves them), then
// every "<PLAYNAME>" by the player's name; cut to the field's bound.
void ReplacePlayerWords(std::string& text, const QuestTextContext& context);
// The whole substitution of a step's description, objective and tracking texts.
void Apply(QuestStepRecord& record, const Variables& variables, const QuestTextContext& context);
} // namespace QuestTextSubstitution
