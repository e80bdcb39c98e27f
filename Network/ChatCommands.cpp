// CChatProtocol::ParseChatCommand: the channel switches "/1" to "/9" and the command table with its
// rights and requests.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/StringUtil.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatProtocolHost.h"
#include "Script/Console/Console.h"

namespace
{
constexpr RHXu32 kModerator = 1;
constexpr RHXu32 kGameMaster = 2;
constexpr RHXu32 kEither = kModerator | kGameMaster;
constexpr std::size_t kMaxNoticeText = 110;
constexpr std::size_t kMaxCheckedName = 32;
constexpr RHXi32 kMaxLevel = 150;
// "/mv" takes numbers below this; × 100 they must fit the 16-bit value of the request.
constexpr double kMaxMoveValue = 999999.875;

enum class Form
{
    None,       // no arguments
    Text,       // the arguments as one string
    NameNumber, // a name and a number, split at the first space
    TextShort,  // the arguments and a fixed 16-bit value
    Move,       // three numbers × 100
    Level,      // one number from 1 to 150
    CutText,    // the arguments cut to a length, not sent when empty
    FixedText,  // a fixed string
    Help,
};

struct ChatCommand
{
    const char* word;
    RHXu32 rights;
    RHXu32 request;
    Form form;
    // Form TextShort: the value; NameNumber: the least number sent; CutText: the length.
    RHXi32 value;
};

constexpr ChatCommand kCommands[] = {
    {"/help", 0, 0, Form::Help, 0},
    {"/kick", kEither, 86, Form::Text, 0},
    {"/show", kGameMaster, 87, Form::None, 0},
    {"/hide", kGameMaster, 88, Form::None, 0},
    {"/fw", kGameMaster, 89, Form::Text, 0},
    {"/mv", kGameMaster, 90, Form::Move, 0},
    {"/mvchar", kGameMaster, 91, Form::Text, 0},
    {"/mute", kEither, 92, Form::NameNumber, 1},
    {"/mute5m", kEither, 92, Form::TextShort, 5},
    {"/ban", kGameMaster, 93, Form::NameNumber, 0},
    {"/ban7d", kGameMaster, 93, Form::TextShort, 10000},
    {"/banac", kGameMaster, 94, Form::NameNumber, 0},
    {"/unbanac", kGameMaster, 94, Form::TextShort, 0},
    {"/setlev", kGameMaster, 95, Form::Level, 0},
    {"/rcv", kGameMaster, 96, Form::None, 0},
    {"/bulletin", kGameMaster, 97, Form::CutText, static_cast<RHXi32>(kMaxNoticeText)},
    {"/settip", kGameMaster, 98, Form::CutText, static_cast<RHXi32>(kMaxNoticeText)},
    {"/chktip", kGameMaster, 99, Form::None, 0},
    {"/cleartip", kGameMaster, 98, Form::FixedText, 0},
    {"/chkchar", kGameMaster, 100, Form::CutText, static_cast<RHXi32>(kMaxCheckedName)},
};

std::string CutText(const std::string& text, std::size_t max)
{
    return text.substr(0, GbkCutLength(text.c_str(), max));
}

void Run(const ChatCommand& command, const std::string& arguments)
{
    if (command.form == Form::Help)
    {
        Con::callFunction(1, "OpenGUIWindow08");
        return;
    }
    // The client only spares the server requests it would refuse; the server decides.
    if ((GetChatGameplayHost().GetRights() & command.rights) == 0)
        return;
    const char* args = arguments.c_str();
    switch (command.form)
    {
    case Form::None:
        PostGameplayRequest(command.request, {}, {}, {});
        break;
    case Form::Text:
        PostGameplayRequest(command.request, {}, {}, {args});
        break;
    case Form::TextShort:
        PostGameplayRequest(command.request, {command.value}, {}, {args});
        break;
    case Form::NameNumber:
    {
        const std::size_t space = arguments.find(' ');
        if (space == 0)
            return;
        const std::string name = space == std::string::npos ? arguments : arguments.substr(0, space);
        const RHXi32 number = std::atoi(space == std::string::npos ? args : args + space + 1);
        if (number < command.value)
            return;
        PostGameplayRequest(command.request, {number}, {}, {name.c_str()});
        break;
    }
    case Form::Move:
    {
        float x = 0, y = 0, z = 0;
        if (std::sscanf(args, "%f %f %f", &x, &y, &z) != 3)
            return;
        RHXi32 values[3];
        const float read[3] = {x, y, z};
        for (int i = 0; i < 3; ++i)
        {
            if (!(read[i] < kMaxMoveValue))
                return;
            const double scaled = static_cast<double>(read[i]) * 100.0;
            // Values that would wrap on the wire are refused.
            if (!(scaled > -32769.0 && scaled < 32768.0))
                return;
            values[i] = static_cast<RHXi32>(scaled);
        }
        PostGameplayRequest(command.request, {values[0], values[1], values[2]}, {}, {});
        break;
    }
    case Form::Level:
    {
        const RHXi32 level = std::atoi(args);
        if (level >= 1 && level <= kMaxLevel)
            PostGameplayRequest(command.request, {level}, {}, {});
        break;
    }
    case Form::CutText:
    {
        if (arguments.empty())
            return;
        const std::string cut = CutText(arguments, static_cast<std::size_t>(command.value));
        PostGameplayRequest(command.request, {}, {}, {cut.c_str()});
        break;
    }
    case Form::FixedText:
        PostGameplayRequest(command.request, {}, {}, {"Welcome to ZEV!"});
        break;
    default:
        break;
    }
}
} // namespace

bool CChatProtocol::ParseChatCommand(const char* line)
{
    if (!line || std::strlen(line) < kLineHeadLength)
        return false;
    const std::string typed = line + kLineHeadLength;
    if (typed.size() < 2 || typed[0] != '/')
        return false;
    if (typed.size() == 2)
    {
        const RHXi32 number = std::isdigit(static_cast<unsigned char>(typed[1])) ? typed[1] - '0' : 0;
        if (number == 9)
            SetCurrentChannel(9);
        else if (number != 5)
        {
            if (IsChannelAvailable(number, true))
                SetCurrentChannel(number);
        }
        return number >= 1 && number <= 9;
    }
    const std::size_t space = typed.find(' ');
    std::string word = space == std::string::npos ? typed : typed.substr(0, space);
    const std::string arguments = space == std::string::npos ? "" : typed.substr(space + 1);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const ChatCommand& command : kCommands)
    {
        if (word == command.word)
        {
            Run(command, arguments);
            return true;
        }
    }
    return false;
}
