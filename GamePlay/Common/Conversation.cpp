// Conversations: their wire form, texts, quiz bank and script methods.
#include "GamePlay/Common/Conversation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <utility>

#include "Common/Stream.h"
#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/DialogTextTable.h"
#include "GamePlay/Events/ConversationEvent.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"

CClass<Conversation> Conversation::sClassRecord("Conversation");

namespace
{
constexpr const char* kOlderTag = "<old brother/older sister>";
constexpr const char* kYoungerTag = "<young fellow/little girl>";
constexpr const char* kNameTag = "<PLAYNAME>";

Conversation::RandomSource& Random()
{
    static Conversation::RandomSource source;
    return source;
}

// Every occurrence of tag replaced by term, scanning on after each inserted term (a term holding
// the tag is not replaced again), the result cut to the buffer at a character boundary.
void ReplaceAll(char* text, std::size_t size, const char* tag, const char* term)
{
    if (!text || size == 0)
        return;
    std::string result(text);
    const std::size_t tagLength = std::strlen(tag);
    const std::size_t termLength = std::strlen(term);
    bool changed = false;
    for (std::size_t at = result.find(tag); at != std::string::npos; at = result.find(tag, at + termLength))
    {
        result.replace(at, tagLength, term);
        changed = true;
    }
    if (changed)
        GbkCopy(text, size, result.c_str());
}

// Leading decimal digits with an optional sign; 0 for a text without a number.
RHXi32 Number(const char* text)
{
    return static_cast<RHXi32>(std::strtol(text ? text : "", nullptr, 10));
}

// One line of the bank: carriage returns dropped, ended by a line feed or the end of the stream;
// a line longer than the buffer keeps its first size - 1 bytes and the rest of it is passed over
// (it does not become a line of its own). False at the end of the stream.
bool ReadBankLine(CStream& stream, char* line, std::size_t size)
{
    std::size_t length = 0;
    bool any = false;
    char c = 0;
    while (stream.ReadExact(1, &c))
    {
        any = true;
        if (c == '\n')
            break;
        if (c != '\r' && length + 1 < size)
            line[length++] = c;
    }
    line[length] = '\0';
    return any;
}

Conversation* Self(CObjectBase* object)
{
    return static_cast<Conversation*>(object);
}

void ScriptSetType(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->type = Number(argv[2]);
}

void ScriptSetTriggerType(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->triggerType = Number(argv[2]);
}

void ScriptSetTriggerMission(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->triggerMission = Number(argv[2]);
}

void ScriptSetText(CObjectBase* o, RHXi32, const char** argv)
{
    GbkCopy(Self(o)->textKey, sizeof Self(o)->textKey, argv[2]);
    Self(o)->textIsKey = true;
}

void ScriptSetListText(CObjectBase* o, RHXi32, const char** argv)
{
    char formatted[256];
    std::snprintf(formatted, sizeof formatted, "%s : %d", argv[2], static_cast<int>(Number(argv[3])));
    GbkCopy(Self(o)->textKey, sizeof Self(o)->textKey, formatted);
    Self(o)->textIsKey = true;
}

void ScriptSetLongText(CObjectBase* o, RHXi32, const char** argv)
{
    GbkCopy(Self(o)->text, sizeof Self(o)->text, argv[2]);
    Self(o)->textIsKey = false;
}

void ScriptAddOption(CObjectBase* o, RHXi32, const char** argv)
{
    ConversationOption option;
    GbkCopy(option.key, sizeof option.key, argv[2]);
    option.value = Number(argv[3]);
    Self(o)->options.push_back(option);
}

void ScriptSend(CObjectBase* o, RHXi32, const char** argv)
{
    auto* object = dynamic_cast<CGameObject*>(LookupObject(argv[2]));
    CGameConn* connection = object ? object->GetControllingConnection() : nullptr;
    if (!connection)
        return;
    auto* event = new ConversationEvent;
    event->SetConversation(Self(o));
    connection->PostNetEvent(event);
}

// Empties the buffer and reads the key of an option (its fixed field need not be terminated);
// false, with nothing more to write, without a buffer or for an index past the options.
bool OptionKey(const std::vector<ConversationOption>& options, RHXi32 index, char* buffer, std::size_t size,
               std::string& key)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = '\0';
    if (index < 0 || index >= static_cast<RHXi32>(options.size()))
        return false;
    const ConversationOption& option = options[static_cast<std::size_t>(index)];
    key.assign(option.key, strnlen(option.key, sizeof option.key));
    return true;
}
} // namespace

void Conversation::RegisterScriptMethods()
{
    Con::addVoidMethod("Conversation", "SetType", ScriptSetType, "%conv.SetType(%type)", 3, 3);
    Con::addVoidMethod("Conversation", "SetTriggerType", ScriptSetTriggerType, "%conv.SetTriggerType(%type)", 3, 3);
    Con::addVoidMethod("Conversation", "SetTriggerMission", ScriptSetTriggerMission, "%conv.SetTriggerMission(%type)",
                       3, 3);
    Con::addVoidMethod("Conversation", "SetText", ScriptSetText, "%conv.SetText(%text)", 3, 3);
    Con::addVoidMethod("Conversation", "SetListText", ScriptSetListText, "%conv.SetListText(%text, %value)", 4, 4);
    Con::addVoidMethod("Conversation", "SetLongText", ScriptSetLongText, "%conv.SetLongText(%text)", 3, 3);
    Con::addVoidMethod("Conversation", "AddOption", ScriptAddOption, "%conv.AddOption(%text, %state)", 4, 4);
    Con::addVoidMethod("Conversation", "Send", ScriptSend, "%conv.Send(%conn)", 3, 3);
}

void Conversation::Pack(CNetConn*, CPacketStream*) {}

void Conversation::Unpack(CNetConn*, CPacketStream* stream)
{
    if (!stream)
        return;
    char scratch[CPacketStream::kStringBufferBytes];
    type = static_cast<RHXi32>(stream->ReadInt(kTypeBits));
    triggerType = static_cast<RHXi32>(stream->ReadInt(kTriggerTypeBits));
    triggerMission = static_cast<RHXi32>(stream->ReadInt(kTriggerMissionBits));
    if (type == 1 || type == 2 || type == 5)
    {
        textIsKey = stream->ReadFlag();
        scratch[0] = '\0';
        stream->ReadString(scratch);
        if (textIsKey)
            GbkCopy(textKey, sizeof textKey, scratch);
        else
            GbkCopy(text, sizeof text, scratch);
        if (type != 2)
        {
            options.clear();
            const RHXu32 count = stream->ReadInt(kOptionCountBits);
            for (RHXu32 i = 0; i < count && !stream->GetError(); ++i)
            {
                ConversationOption option;
                scratch[0] = '\0';
                stream->ReadString(scratch);
                GbkCopy(option.key, sizeof option.key, scratch);
                option.value = stream->ReadSignedInt(kValueBits);
                options.push_back(option);
            }
        }
    }
    else if (type == 3)
    {
        const RHXi32 number = static_cast<RHXi32>(stream->ReadInt(kProblemNumberBits));
        if (!stream->GetError())
            LoadProblemFile(number);
    }
    if (!stream->GetError())
        GetClientGameplayState().SetConversationMode(triggerType, triggerMission);
}

char* Conversation::GetText(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return buffer;
    if (textIsKey)
    {
        const std::string key(textKey, strnlen(textKey, sizeof textKey));
        GbkCopy(buffer, size, g_DialogTexts.Find(key.c_str()).c_str());
    }
    else
    {
        const std::string literal(text, strnlen(text, sizeof text));
        GbkCopy(buffer, size, literal.c_str());
    }
    SubstituteKinshipTerms(buffer, size);
    SubstitutePlayerName(buffer, size);
    return buffer;
}

char* Conversation::GetOptionText(RHXi32 index, char* buffer, std::size_t size) const
{
    std::string key;
    if (!OptionKey(options, index, buffer, size, key))
        return buffer;
    GbkCopy(buffer, size, g_DialogTexts.Find(key.c_str()).c_str());
    return buffer;
}

char* Conversation::GetOptionMissionId(RHXi32 index, char* buffer, std::size_t size) const
{
    std::string key;
    if (!OptionKey(options, index, buffer, size, key))
        return buffer;
    const std::string code = key.substr(0, 3);
    std::string id;
    if (code == "100" || code == "110" || code == "120")
        id = key.size() > 3 ? key.substr(3) : "";
    else
        id = key.size() > 1 ? key.substr(1, 4) : "";
    GbkCopy(buffer, size, id.c_str());
    return buffer;
}

RHXi32 Conversation::GetOptionValue(RHXi32 index) const
{
    if (index < 0 || index >= GetOptionCount())
        return -1;
    return options[static_cast<std::size_t>(index)].value;
}

const char* Conversation::GetProblemAnswer(RHXi32 k) const
{
    if (k < 0 || k >= kAnswerCount)
        return nullptr;
    return problem.answers[k].text;
}

void Conversation::SetRandomSource(RandomSource source)
{
    Random() = std::move(source);
}

void Conversation::LoadProblemFile(RHXi32 number)
{
    problem = ConversationProblem{};
    CStream* stream = gResourceManager ? gResourceManager->OpenStream(kProblemFile) : nullptr;
    if (!stream)
        return;
    CStreamGuard guard(stream);
    ReadProblemLines(*stream, number);
}

void Conversation::ReadProblemLines(CStream& stream, RHXi32 number)
{
    problem = ConversationProblem{};
    char line[kProblemLineBytes];
    while (ReadBankLine(stream, line, sizeof line))
    {
        std::vector<std::string> fields;
        for (char* field = std::strtok(line, " \t"); field; field = std::strtok(nullptr, " \t"))
            fields.emplace_back(field);
        if (!fields.empty())
        {
            if (Number(fields[0].c_str()) != number)
                continue;
            problem.number = Number(fields[0].c_str());
            if (fields.size() > 1)
                GbkCopy(problem.question, sizeof problem.question, fields[1].c_str());
            for (std::size_t k = 0; k < static_cast<std::size_t>(kAnswerCount) && k + 2 < fields.size(); ++k)
            {
                GbkCopy(problem.answers[k].text, sizeof problem.answers[k].text, fields[k + 2].c_str());
                problem.answers[k].answerId = problem.number * 10 + 100001 + static_cast<RHXi32>(k);
            }
        }
        ShuffleAnswers();
        options.clear();
        for (const ConversationProblem::Answer& answer : problem.answers)
        {
            ConversationOption option;
            option.value = answer.answerId;
            options.push_back(option);
        }
    }
}

void Conversation::ShuffleAnswers()
{
    std::mt19937 generator(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    for (RHXi32 k = 0; k < 3; ++k)
    {
        const RHXu32 draw = Random() ? Random()() : static_cast<RHXu32>(generator());
        std::swap(problem.answers[k], problem.answers[draw % kAnswerCount]);
    }
}

void ReplaceKinshipTerms(char* text, std::size_t size, RHXi32 sex)
{
    if (sex == 0)
    {
        ReplaceAll(text, size, kOlderTag, "older brother");
        ReplaceAll(text, size, kYoungerTag, "young fellow");
    }
    else if (sex == 1)
    {
        ReplaceAll(text, size, kOlderTag, "older sister");
        ReplaceAll(text, size, kYoungerTag, "little girl");
    }
}

void ReplacePlayerName(char* text, std::size_t size, const char* name)
{
    ReplaceAll(text, size, kNameTag, name ? name : "");
}

char* SubstituteKinshipTerms(char* text, std::size_t size)
{
    if (const Player* player = ClientGameplayState::GetControlPlayer())
        ReplaceKinshipTerms(text, size, player->m_sex);
    return text;
}

char* SubstitutePlayerName(char* text, std::size_t size)
{
    if (const Player* player = ClientGameplayState::GetControlPlayer())
        ReplacePlayerName(text, size, player->GetName());
    return text;
}
