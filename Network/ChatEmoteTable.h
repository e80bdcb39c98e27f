// ChatEmoteTable: the emote keywords a chat line can start with, and their texts.
#pragma once

#include <string>
#include <vector>

// In the texts "*" stands for the actor's name and "#" for the target's name.
struct ChatEmoteEntry
{
    std::string keyword;
    std::string withoutTarget;
    std::string withTarget;
};

// Fills the table from its ten built-in entries (again: the table is replaced). Load runs it.
void BuildChatEmoteTable();
const std::vector<ChatEmoteEntry>& GetChatEmoteTable();
// The entry whose keyword equals the word exactly (letter case included); null when none.
const ChatEmoteEntry* FindChatEmote(const std::string& word);
