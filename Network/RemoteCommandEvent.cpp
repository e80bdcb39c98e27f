// RemoteCommandEvent: the four argument forms, sending, and the calls a received command makes.
#include "Network/RemoteCommandEvent.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/Memory.h"
#include "Network/NetConn.h"
#include "Network/NetStringTable.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"

IMPLEMENT_NET_EVENT(RemoteCommandEvent, kEventDirectionAny);

namespace
{
bool IsTagged(const char* text)
{
    return text && text[0] == '\1';
}

RHXu32 TagId(const char* text)
{
    return static_cast<RHXu32>(std::strtoul(text + 1, nullptr, 10));
}
} // namespace

RemoteCommandEvent::RemoteCommandEvent(RHXi32 argc, const char* const* argv)
{
    m_argc = argc < 0 ? 0 : (argc > kMaxArgs ? kMaxArgs : argc);
    for (RHXi32 i = 0; i < m_argc; ++i)
    {
        const char* text = argv[i] ? argv[i] : "";
        m_argv[i] = STR_DUP(text);
        if (IsTagged(text))
        {
            m_tags[i] = TagId(text);
            if (gNetStringTable && m_tags[i])
                gNetStringTable->AddRef(m_tags[i]);
        }
    }
}

RemoteCommandEvent::~RemoteCommandEvent()
{
    for (RHXi32 i = 0; i < m_argc; ++i)
    {
        if (m_tags[i] && gNetStringTable)
            gNetStringTable->Release(m_tags[i]);
        MemFree(m_argv[i]);
    }
}

RemoteCommandEvent::Form RemoteCommandEvent::FormOf(const char* text, RHXi32& value)
{
    value = 0;
    if (!text || !text[0])
        return FormEmpty;
    if (IsTagged(text))
        return FormTag;
    if (text[0] == '-' || std::isdigit(static_cast<unsigned char>(text[0])))
    {
        char* end = nullptr;
        const long long parsed = std::strtoll(text, &end, 10);
        if (end && *end == '\0' && parsed > -2147483648LL && parsed < 2147483648LL)
        {
            char back[16];
            std::snprintf(back, sizeof back, "%d", static_cast<int>(parsed));
            if (std::strcmp(back, text) == 0)
            {
                value = static_cast<RHXi32>(parsed);
                return FormInteger;
            }
        }
    }
    return FormText;
}

bool RemoteCommandEvent::IsCommandName(const char* name)
{
    if (!name || !name[0])
        return false;
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
            return false;
    return true;
}

void RemoteCommandEvent::Pack(CNetConn*, CPacketStream* stream)
{
    stream->WriteInt(static_cast<RHXu32>(m_argc), kCountBits);
    for (RHXi32 i = 0; i < m_argc; ++i)
    {
        RHXi32 value = 0;
        const Form form = FormOf(m_argv[i], value);
        stream->WriteInt(form, 2);
        switch (form)
        {
        case FormEmpty:
            break;
        case FormText:
            stream->WriteString(m_argv[i], CPacketStream::kMaxStringLength);
            break;
        case FormTag:
            stream->WriteInt(m_tags[i], CNetStringTable::kIdBits);
            break;
        case FormInteger: {
            const RHXu32 magnitude = static_cast<RHXu32>(value < 0 ? -static_cast<long long>(value) : value);
            stream->WriteFlag(value < 0);
            if (stream->WriteFlag(magnitude < 128))
                stream->WriteInt(magnitude, 7);
            else if (stream->WriteFlag(magnitude < 32768))
                stream->WriteInt(magnitude, 15);
            else
                stream->WriteInt(magnitude, 31);
            break;
        }
        }
    }
}

void RemoteCommandEvent::Unpack(CNetConn*, CPacketStream* stream)
{
    const RHXi32 count = static_cast<RHXi32>(stream->ReadInt(kCountBits));
    if (count > kMaxArgs)
    {
        SetLastNetError("Invalid packet: a remote command of %d arguments", count);
        return;
    }
    char area[kArgSize];
    for (RHXi32 i = 0; i < count; ++i)
    {
        area[0] = '\0';
        switch (stream->ReadInt(2))
        {
        case FormEmpty:
            break;
        case FormText:
            stream->ReadString(area);
            area[255] = '\0';
            break;
        case FormTag:
            std::snprintf(area, sizeof area, "\1%u", stream->ReadInt(CNetStringTable::kIdBits));
            break;
        default: {
            const bool negative = stream->ReadFlag();
            RHXu32 magnitude;
            if (stream->ReadFlag())
                magnitude = stream->ReadInt(7);
            else if (stream->ReadFlag())
                magnitude = stream->ReadInt(15);
            else
                magnitude = stream->ReadInt(31);
            std::snprintf(area, sizeof area, "%s%u", negative ? "-" : "", magnitude);
            break;
        }
        }
        m_argv[i] = STR_DUP(area);
        m_tags[i] = 0;
        m_argc = i + 1;
    }
}

void RemoteCommandEvent::Process(CNetConn* connection)
{
    if (!connection || m_argc < 1 || !gNetStringTable)
        return;
    // On the heap, not static: the called script may process further commands.
    std::vector<char> expanded(static_cast<std::size_t>(kMaxArgs) * kArgSize);
    const char* args[kMaxArgs];
    for (RHXi32 i = 0; i < m_argc; ++i)
        args[i] = GetArg(i);
    for (RHXi32 i = m_argc - 1; i >= 0; --i)
    {
        if (!IsTagged(args[i]))
            continue;
        const RHXu32 local = connection->GetMappedString(TagId(args[i]));
        char* slot = expanded.data() + static_cast<std::size_t>(i) * kArgSize;
        gNetStringTable->ExpandTaggedString(local, slot, kArgSize, m_argc - i - 1, args + i + 1);
        args[i] = slot;
    }
    const char* space = IsTagged(args[0]) ? std::strchr(args[0], ' ') : nullptr;
    const char* name = space ? space + 1 : "";
    if (!IsCommandName(name))
    {
        Con::error("Remote command refused: \"%s\" is not a command name.", name);
        return;
    }
    char function[kArgSize];
    const char* call[kMaxArgs + 1];
    RHXi32 argc = 0;
    char idText[16];
    if (connection->IsServerConnection())
    {
        std::snprintf(function, sizeof function, "clientCmd%s", name);
        call[argc++] = function;
    }
    else
    {
        std::snprintf(function, sizeof function, "serverCmd%s", name);
        std::snprintf(idText, sizeof idText, "%d", connection->GetId());
        call[argc++] = function;
        call[argc++] = idText;
    }
    for (RHXi32 i = 1; i < m_argc; ++i)
        call[argc++] = args[i];
    Con::executeGlobal(argc, call);
}

bool RemoteCommandEvent::Send(CNetConn* connection, RHXi32 argc, const char* const* argv)
{
    if (!connection || argc < 1 || !IsTagged(argv[0]))
    {
        Con::error("Remote Command Error - command must be a tag.");
        return false;
    }
    if (argc > kMaxArgs)
        argc = kMaxArgs;
    while (argc > 1 && (!argv[argc - 1] || !argv[argc - 1][0]))
        --argc;
    for (RHXi32 i = 0; i < argc; ++i)
        if (IsTagged(argv[i]))
            connection->CheckString(TagId(argv[i]));
    return connection->PostNetEvent(new RemoteCommandEvent(argc, argv));
}

namespace
{
bool CommandToServer(CObjectBase*, RHXi32 argc, const char** argv)
{
    CNetConn* connection = CNetConn::GetServerConnection();
    if (!connection)
        return false;
    return RemoteCommandEvent::Send(connection, argc - 1, argv + 1);
}

const CConsoleFunctionDecl gCommandToServer(nullptr, "commandToServer", CommandToServer,
                                            "commandToServer(command, args...)", 2, 21);
} // namespace
