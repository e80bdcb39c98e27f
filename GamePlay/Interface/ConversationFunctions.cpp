// The conversation reply, help-text and page-state script functions.
#include "GamePlay/Interface/ConversationFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/Conversation.h"
#include "GamePlay/Common/DialogTextTable.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Library/StringFunctions.h"

namespace
{
// A help file is read into a buffer of 612 bytes: at most 611 bytes of it, then the terminator.
constexpr std::size_t kHelpTextBytes = 611;
// A mission id is formed in a buffer of 64 bytes.
constexpr std::size_t kMissionIdBytes = 63;

ClientGameplayState& State()
{
    return GetClientGameplayState();
}

RHXi32 Number(const char* text)
{
    return static_cast<RHXi32>(std::atoi(text ? text : ""));
}

RHXi32 GetConversationType(CObjectBase*, RHXi32, const char**)
{
    const Conversation* conversation = State().GetConversation();
    return conversation ? conversation->type : -1;
}

RHXi32 GetConversationReturnState(CObjectBase*, RHXi32, const char**)
{
    return State().GetConversation() ? State().GetSelectedReply() : -1;
}

void SetSelectConversationOption(CObjectBase*, RHXi32, const char** argv)
{
    State().SetSelectConversationOption(Number(argv[1]));
}

void SendConversationReply(CObjectBase*, RHXi32, const char**)
{
    State().SendConversationReply();
}

void ClearNpcTalkObject(CObjectBase*, RHXi32, const char**)
{
    State().SetTalkNpc(nullptr);
}

// 1 when the option text begins with "?", else 2.
RHXi32 TestConversationOptionTextSign(CObjectBase*, RHXi32, const char** argv)
{
    return argv[1] && argv[1][0] == '?' ? 1 : 2;
}

// Results of the dialog window's text queries are formed in 256 bytes (the mission code in 64).
constexpr std::size_t kTextBytes = 256;

const char* GetConversationOptionMissID(CObjectBase*, RHXi32, const char** argv)
{
    const Conversation* conversation = State().GetConversation();
    if (!conversation)
        return "";
    char id[kMissionIdBytes + 1];
    return ScriptText::ReturnText(conversation->GetOptionMissionId(Number(argv[1]), id, sizeof id));
}

const char* GetConversationTextID(CObjectBase*, RHXi32, const char**)
{
    const Conversation* conversation = State().GetConversation();
    if (!conversation)
        return "";
    const char* key = conversation->textKey;
    return ScriptText::ReturnText(std::string_view(key, strnlen(key, sizeof conversation->textKey)));
}

const char* GetConversationText(CObjectBase*, RHXi32, const char**)
{
    const Conversation* conversation = State().GetConversation();
    if (!conversation)
        return "";
    char text[kTextBytes];
    return ScriptText::ReturnText(conversation->GetText(text, sizeof text));
}

RHXi32 GetConversationOptionCount(CObjectBase*, RHXi32, const char**)
{
    const Conversation* conversation = State().GetConversation();
    return conversation ? conversation->GetOptionCount() : 0;
}

const char* GetConversationOptionText(CObjectBase*, RHXi32, const char** argv)
{
    const Conversation* conversation = State().GetConversation();
    if (!conversation)
        return "";
    char text[kTextBytes];
    return ScriptText::ReturnText(conversation->GetOptionText(Number(argv[1]), text, sizeof text));
}

const char* GetProblemTitle(CObjectBase*, RHXi32, const char**)
{
    const Conversation* conversation = State().GetConversation();
    return conversation ? ScriptText::ReturnText(conversation->GetProblemTitle()) : "";
}

const char* GetProblemContent(CObjectBase*, RHXi32, const char** argv)
{
    const Conversation* conversation = State().GetConversation();
    const char* answer = conversation ? conversation->GetProblemAnswer(Number(argv[1])) : nullptr;
    return answer ? ScriptText::ReturnText(answer) : "";
}

const char* GetNewBieMissionText(CObjectBase*, RHXi32, const char** argv)
{
    if (!argv[1] || !*argv[1])
        return "";
    char text[kTextBytes];
    return ScriptText::ReturnText(CopyDialogText(argv[1], text, sizeof text));
}

// The contents of a help file, at most 611 bytes of it; the empty text when it cannot be opened.
const char* ReadHelpFile(const char* path)
{
    CStream* stream = (gResourceManager && path && *path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
        return "";
    CStreamGuard guard(stream);
    char text[kHelpTextBytes + 1] = {};
    const RHXu32 size = stream->GetStreamSize();
    const RHXu32 wanted = size < kHelpTextBytes ? size : static_cast<RHXu32>(kHelpTextBytes);
    if (!stream->ReadExact(wanted, text))
        return "";
    return ScriptText::ReturnText(std::string_view(text, strnlen(text, wanted)));
}

// "Data/Help/<prefix><id>.dlg" for an id from 1 to last; the empty path for any other.
std::string NumberedHelpPath(const char* prefix, RHXi32 id, RHXi32 last)
{
    if (id < 1 || id > last)
        return "";
    return std::string("Data/Help/") + prefix + std::to_string(id) + ".dlg";
}

const char* ReadNewAnnounce(CObjectBase*, RHXi32, const char**)
{
    return ReadHelpFile("Data/Help/announce.dlg");
}

const char* ReadPhyleInfo(CObjectBase*, RHXi32, const char** argv)
{
    return ReadHelpFile(NumberedHelpPath("Phyle", Number(argv[1]), 4).c_str());
}

const char* ReadCampInfo(CObjectBase*, RHXi32, const char** argv)
{
    return ReadHelpFile(NumberedHelpPath("Camp", Number(argv[1]), 2).c_str());
}

RHXi32 GetCurrentSelectPage(CObjectBase*, RHXi32, const char** argv)
{
    return State().GetCurrentSelectPage(Number(argv[1]));
}

void SetCurrentSelectPage(CObjectBase*, RHXi32, const char** argv)
{
    State().SetCurrentSelectPage(Number(argv[1]), Number(argv[2]));
}

RHXi32 GetPageItemNums(CObjectBase*, RHXi32, const char** argv)
{
    return State().GetPageItemNums(Number(argv[1]));
}

void SetPageItemNums(CObjectBase*, RHXi32, const char** argv)
{
    State().SetPageItemNums(Number(argv[1]), Number(argv[2]));
}

RHXi32 GetMaxPages(CObjectBase*, RHXi32, const char** argv)
{
    return State().GetMaxPages(Number(argv[1]));
}
} // namespace

void RegisterConversationFunctions()
{
    Conversation::RegisterScriptMethods();
    Con::addStringMethod("GamePlay", "GetConversationTextID", GetConversationTextID,
                         "GamePlay::GetConversationTextID()", 1, 1);
    Con::addStringMethod("GamePlay", "GetConversationText", GetConversationText, "GamePlay::GetConversationText()",
                         1, 1);
    Con::addIntMethod("GamePlay", "GetConversationOptionCount", GetConversationOptionCount,
                      "GamePlay::GetConversationOptionCount()", 1, 1);
    Con::addStringMethod("GamePlay", "GetConversationOptionText", GetConversationOptionText,
                         "GamePlay::GetConversationOptionText(%index)", 2, 2);
    Con::addStringMethod("GamePlay", "GetProblemTitle", GetProblemTitle, "GamePlay::GetProblemTitle()", 1, 1);
    Con::addStringMethod("GamePlay", "GetProblemContent", GetProblemContent, "GamePlay::GetProblemContent(%index)",
                         2, 2);
    Con::addStringFunction("GetNewBieMissionText", GetNewBieMissionText, "GetNewBieMissionText(textid)", 2, 2);
    Con::addIntMethod("GamePlay", "GetConversationType", GetConversationType, "GamePlay::GetConversationType()", 1, 1);
    Con::addIntMethod("GamePlay", "GetConversationReturnState", GetConversationReturnState,
                      "GamePlay::GetConversationReturnState()", 1, 1);
    Con::addStringMethod("GamePlay", "GetConversationOptionMissID", GetConversationOptionMissID,
                         "GamePlay::GetConversationOptionMissID(%index)", 2, 2);
    Con::addIntMethod("GamePlay", "TestConversationOptionTextSign", TestConversationOptionTextSign,
                      "GamePlay::TestConversationOptionTextSign(%text)", 2, 2);
    Con::addVoidMethod("GamePlay", "SetSelectConversationOption", SetSelectConversationOption,
                       "GamePlay::SetSelectConversationOption(%index)", 2, 2);
    Con::addVoidMethod("GamePlay", "SendConversationReply", SendConversationReply,
                       "GamePlay::SendConversationReply()", 1, 1);
    Con::addVoidMethod("GamePlay", "ClearNpcTalkObject", ClearNpcTalkObject, "GamePlay::ClearNpcTalkObject()", 1, 1);
    Con::addStringMethod("GamePlay", "ReadNewAnnounce", ReadNewAnnounce, "GamePlay::ReadNewAnnounce();", 1, 1);
    Con::addStringMethod("GamePlay", "ReadPhyleInfo", ReadPhyleInfo, "GamePlay::ReadPhyleInfo(%PhyleId);", 2, 2);
    Con::addStringMethod("GamePlay", "ReadCampInfo", ReadCampInfo, "GamePlay::ReadCampInfo(%CampID);", 2, 2);
    Con::addIntMethod("GamePlay", "GetCurrentSelectPage", GetCurrentSelectPage,
                      "GamePlay::GetCurrentSelectPage(%page_type)", 2, 2);
    Con::addVoidMethod("GamePlay", "SetCurrentSelectPage", SetCurrentSelectPage,
                       "GamePlay::SetCurrentSelectPage(%page_type,%icurrentpage)", 3, 3);
    Con::addIntMethod("GamePlay", "GetPageItemNums", GetPageItemNums, "GamePlay::GetPageItemNums(%page_type)", 2, 2);
    Con::addVoidMethod("GamePlay", "SetPageItemNums", SetPageItemNums,
                       "GamePlay::SetPageItemNums(%page_type, %icurren_itemnums)", 3, 3);
    Con::addIntMethod("GamePlay", "GetMaxPages", GetMaxPages, "GamePlay::GetMaxPages(%page_type)", 2, 2);
}
