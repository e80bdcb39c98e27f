// Conversation: an NPC conversation (its text, reply options and quiz) as the conversation event
// carries it and the gameplay state keeps it.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Common/Types.h"
#include "Script/Objects/ObjectBase.h"

class CNetConn;
class CPacketStream;

// One reply option: its dialog-text name or mission code, and the value sent back when chosen.
struct ConversationOption
{
    char key[16] = {};
    RHXi32 value = 0;
};

// The quiz of a kind-3 conversation: the bank's problem number, the question and four answers.
struct ConversationProblem
{
    struct Answer
    {
        char text[80] = {};
        RHXi32 answerId = 0;
    };
    RHXi32 number = 0;
    char question[80] = {};
    Answer answers[4];
};

// Main thread only. Kinds: 1 and 5 a text and up to 15 options, 2 a text, 3 a quiz from
// "Data/Problem.dat", 4 nothing (the reply is reset); other kinds carry nothing.
class Conversation : public CObjectBase
{
  public:
    static constexpr RHXi32 kTypeBits = 16;
    static constexpr RHXi32 kTriggerTypeBits = 4;
    static constexpr RHXi32 kTriggerMissionBits = 16;
    static constexpr RHXi32 kOptionCountBits = 4;
    static constexpr RHXi32 kValueBits = 32;
    static constexpr RHXi32 kProblemNumberBits = 16;
    static constexpr RHXi32 kAnswerCount = 4;
    static constexpr const char* kProblemFile = "Data/Problem.dat";
    // A line of the quiz bank is read into this many bytes (the terminator included).
    static constexpr RHXu32 kProblemLineBytes = 640;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<Conversation> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }
    // The script methods of the class ("SetType" to "Send").
    static void RegisterScriptMethods();

    // Kinds 1 and 5 carry options after their text, kind 3 four quiz answers.
    static bool KindHasOptions(RHXi32 kind) { return kind == 1 || kind == 3 || kind == 5; }
    // The size of options for the kinds that have them, else 0.
    RHXi32 GetOptionCount() const { return KindHasOptions(type) ? static_cast<RHXi32>(options.size()) : 0; }

    // The client sends no conversation of its own: nothing is written.
    virtual void Pack(CNetConn* connection, CPacketStream* stream);
    // Reads type (16), trigger type (4), trigger mission (16), then by type: 1, 2 and 5 the
    // text-is-name flag and the text; 1 and 5 an option count (4) and per option its key and
    // value (signed 32); 3 a problem number (16), whose quiz LoadProblemFile fills. Strings are
    // cut at a character boundary to the fields. When the read was whole, the trigger type and
    // mission become the gameplay state's conversation mode and id.
    virtual void Unpack(CNetConn* connection, CPacketStream* stream);

    // The text (the dialog text named by textKey, or the literal text) with the kinship terms and
    // the player name substituted, cut to the buffer at a character boundary. Returns buffer.
    char* GetText(char* buffer, std::size_t size) const;
    // The dialog text named by the option's key, as stored; empty for an index outside options.
    char* GetOptionText(RHXi32 index, char* buffer, std::size_t size) const;
    // The mission code of the option: the key from its fourth character on when it begins with
    // "100", "110" or "120", else its characters 2 to 5; empty for an index outside options.
    char* GetOptionMissionId(RHXi32 index, char* buffer, std::size_t size) const;
    // The option's value for an index from 0 below GetOptionCount, else -1.
    RHXi32 GetOptionValue(RHXi32 index) const;
    const char* GetProblemTitle() const { return problem.question; }
    // Answer k's text for k from 0 to 3, else null.
    const char* GetProblemAnswer(RHXi32 k) const;
    // Fills problem and the four options from the quiz bank for that number: answer k of the
    // line gets the id number x 10 + 100001 + k; then three swap rounds shuffle the answers. A
    // missing bank or number leaves the problem cleared and adds no options.
    void LoadProblemFile(RHXi32 number);
    // The quiz from a text of bank lines (LoadProblemFile's reading of the opened bank).
    void ReadProblemLines(class CStream& stream, RHXi32 number);

    // Draws the shuffle's partners (taken modulo 4); null restores the default, a generator seeded
    // with the time in seconds at each shuffle.
    using RandomSource = std::function<RHXu32()>;
    static void SetRandomSource(RandomSource source);

    bool textIsKey = true;
    RHXi32 type = 0;
    char textKey[16] = {};
    char text[250] = {};
    std::vector<ConversationOption> options;
    RHXi32 triggerType = 0;
    RHXi32 triggerMission = -1;
    ConversationProblem problem;

  private:
    void ShuffleAnswers();
};

// The kinship terms by the local player's sex (0 "older brother"/"young fellow", 1 "older
// sister"/"little girl", any other value leaves the tags), in place; nothing without a local
// player. A text that grows past the buffer is cut at a character boundary. Returns text.
char* SubstituteKinshipTerms(char* text, std::size_t size);
// "<PLAYNAME>" becomes the local player's name, in place and bounded the same way.
char* SubstitutePlayerName(char* text, std::size_t size);
// The same with the sex and the name given (what the two above do for the local player).
void ReplaceKinshipTerms(char* text, std::size_t size, RHXi32 sex);
void ReplacePlayerName(char* text, std::size_t size, const char* name);
