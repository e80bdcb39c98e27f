// The telnet remote console: login, line protocol, echo and output lines.
#include "Script/Telnet/TelnetConsole.h"

#include <cstdlib>
#include <cstring>

#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Telnet/TelnetConsoleSockets.h"

namespace
{
TelnetConsole* gTelnetConsole = nullptr;

constexpr char kBanner[] = "RHX Remote Console\r\n\r\nEnter Password:";
constexpr char kWrongPassword[] = "Nope... try agian.\r\nEnter Password:";
constexpr char kTooManyTries[] = "Too many tries... cya.";
constexpr char kListenOnly[] = "Connected.\r\n";
constexpr char kTooManyClients[] = "Too many connections... try again later.\r\n";
constexpr char kIdleClosed[] = "\r\nIdle too long... cya.\r\n";
constexpr char kBackspace = 8;
// The echo of one read: at most three bytes per byte read (backspace, space, backspace).
constexpr RHXi32 kEchoSize = TelnetConsole::kReadSize * 3 + 8;

RHXu32 AddressWord(const NetAddress& address)
{
    return (static_cast<RHXu32>(address.netNum[0]) << 24) | (static_cast<RHXu32>(address.netNum[1]) << 16) |
           (static_cast<RHXu32>(address.netNum[2]) << 8) | address.netNum[3];
}
} // namespace

TelnetConsole::TelnetConsole()
{
    std::memset(&m_postEvent, 0, sizeof(m_postEvent));
    m_postEvent.header.type = GameEventConsole;
    m_postEvent.header.size = kConsoleLineHeaderSize;
}

TelnetConsole::~TelnetConsole()
{
    ITelnetSockets* sockets = GetTelnetSockets();
    if (sockets != nullptr && m_listenSocket != -1)
        sockets->Close(m_listenSocket);
    while (m_clientList != nullptr)
    {
        TelnetClient* client = m_clientList;
        m_clientList = client->nextClient;
        if (sockets != nullptr && client->socket != -1)
            sockets->Close(client->socket);
        delete client;
    }
}

void TelnetConsole::Create()
{
    if (gTelnetConsole != nullptr)
        return;
    gTelnetConsole = new TelnetConsole();
    Con::addConsumer(OutputConsumer);
    Con::addVoidFunction("telnetSetParameters", SetParametersCallback,
                         "telnetSetParameters(nPort,consolePass,listenPass)", 4, 4);
}

void TelnetConsole::Destroy()
{
    if (gTelnetConsole == nullptr)
        return;
    Con::removeConsumer(OutputConsumer);
    delete gTelnetConsole;
    gTelnetConsole = nullptr;
}

TelnetConsole* TelnetConsole::Get()
{
    return gTelnetConsole;
}

void TelnetConsole::SetParametersCallback(CObjectBase*, RHXi32, const char** argv)
{
    if (gTelnetConsole != nullptr)
        gTelnetConsole->SetParameters(std::atoi(argv[1]), argv[2], argv[3]);
}

void TelnetConsole::SetParameters(RHXi32 port, const char* consolePassword, const char* listenPassword)
{
    if (port == m_port)
        return;
    CopyTelnetPassword(m_consolePassword, consolePassword);
    CopyTelnetPassword(m_listenPassword, listenPassword);
    m_listenSocket = ReopenTelnetListener(m_listenSocket, m_port, port, m_consolePassword[0] != '\0');
}

void TelnetConsole::OutputConsumer(RHXi32, const char* text)
{
    if (gTelnetConsole == nullptr)
        return;
    for (TelnetClient* client = gTelnetConsole->m_clientList; client != nullptr; client = client->nextClient)
    {
        if (client->remove || (client->state != kStateConsole && client->state != kStateListen))
            continue;
        // The text goes with its terminating zero byte, then the line end.
        gTelnetConsole->Send(*client, text, static_cast<RHXi32>(std::strlen(text) + 1));
        gTelnetConsole->SendText(*client, "\r\n");
    }
}

void TelnetConsole::Send(const TelnetClient& client, const char* bytes, RHXi32 length)
{
    ITelnetSockets* sockets = GetTelnetSockets();
    if (sockets != nullptr && client.socket != -1 && length > 0)
        sockets->Send(client.socket, bytes, length);
}

void TelnetConsole::SendText(const TelnetClient& client, const char* text)
{
    Send(client, text, static_cast<RHXi32>(std::strlen(text)));
}

void TelnetConsole::CloseClient(TelnetClient& client)
{
    ITelnetSockets* sockets = GetTelnetSockets();
    if (sockets != nullptr && client.socket != -1)
        sockets->Close(client.socket);
    client.socket = -1;
    client.remove = true;
}

void TelnetConsole::Process()
{
    ITelnetSockets* sockets = GetTelnetSockets();
    if (sockets == nullptr)
        return;
    if (m_listenSocket != -1)
        AcceptClient();
    for (TelnetClient* client = m_clientList; client != nullptr; client = client->nextClient)
        if (!client->remove)
            ReadClient(*client);
    const RHXu32 now = TelnetNow();
    for (TelnetClient* client = m_clientList; client != nullptr; client = client->nextClient)
        if (!client->remove)
            CloseIfIdle(*client, now);
    for (TelnetClient** link = &m_clientList; *link != nullptr;)
    {
        TelnetClient* client = *link;
        if (client->remove)
        {
            *link = client->nextClient;
            delete client;
        }
        else
            link = &client->nextClient;
    }
}

void TelnetConsole::AcceptClient()
{
    NetAddress peer{};
    const RHXi32 socket = GetTelnetSockets()->Accept(m_listenSocket, peer);
    if (socket == -1)
        return;
    Con::printf("Telnet connection from %i.%i.%i.%i", peer.netNum[0], peer.netNum[1], peer.netNum[2], peer.netNum[3]);
    RHXi32 open = 0;
    for (const TelnetClient* c = m_clientList; c != nullptr; c = c->nextClient)
        if (!c->remove)
            ++open;
    if (open >= TelnetMaxClients())
    {
        Con::warn("Telnet connection refused: %i connections are open", open);
        GetTelnetSockets()->Send(socket, kTooManyClients, static_cast<RHXi32>(sizeof(kTooManyClients) - 1));
        GetTelnetSockets()->Close(socket);
        return;
    }
    TelnetClient* client = new TelnetClient{};
    client->socket = socket;
    client->address = AddressWord(peer);
    const RHXu32 now = TelnetNow();
    client->lastInput = now;
    client->readAllowedFrom = m_guard.ReadAllowedFrom(client->address, now);
    client->delayed = client->readAllowedFrom != now;
    client->nextClient = m_clientList;
    m_clientList = client;
    Send(*client, kBanner, sizeof(kBanner)); // with its terminating zero byte
}

void TelnetConsole::ReadClient(TelnetClient& client)
{
    if (client.delayed)
    {
        if (TelnetTimeIsAfter(client.readAllowedFrom, TelnetNow()))
            return;
        client.delayed = false;
    }
    if (client.heldCount > 0)
    {
        char bytes[kReadSize];
        const RHXi32 count = client.heldCount;
        std::memcpy(bytes, client.held, static_cast<std::size_t>(count));
        client.heldCount = 0;
        HandleInput(client, bytes, count);
        return;
    }
    char bytes[kReadSize];
    RHXi32 count = 0;
    const TelnetSocketResult result = GetTelnetSockets()->Receive(client.socket, bytes, kReadSize, count);
    if (result == TelnetSocketWouldBlock)
        return;
    if (result != TelnetSocketOk || count <= 0)
    {
        CloseClient(client);
        return;
    }
    client.lastInput = TelnetNow();
    HandleInput(client, bytes, count);
}

void TelnetConsole::CloseIfIdle(TelnetClient& client, RHXu32 now)
{
    const bool loggedIn = client.state == kStateConsole || client.state == kStateListen;
    if (!TelnetClientIdleTooLong(loggedIn, client.lastInput, now))
        return;
    SendText(client, kIdleClosed);
    CloseClient(client);
}

void TelnetConsole::HandleInput(TelnetClient& client, const char* bytes, RHXi32 count)
{
    char echo[kEchoSize];
    RHXi32 echoLength = 0;
    for (RHXi32 i = 0; i < count; ++i)
    {
        const char c = bytes[i];
        if (c == '\r' || c == '\0')
            continue; // a terminal may send CR NUL for the Enter key
        if (c == kBackspace)
        {
            if (client.curPos > 0)
            {
                --client.curPos;
                if (client.state == kStateConsole)
                {
                    echo[echoLength++] = kBackspace;
                    echo[echoLength++] = ' ';
                    echo[echoLength++] = kBackspace;
                }
            }
            continue;
        }
        if (c == '\n')
        {
            echo[echoLength++] = '\r';
            echo[echoLength++] = '\n';
            if (!HandleLine(client, echo, echoLength))
            {
                // The rest waits for the end of the delay; a closed client drops it.
                if (!client.remove)
                {
                    client.heldCount = count - i - 1;
                    std::memcpy(client.held, bytes + i + 1, static_cast<std::size_t>(client.heldCount));
                }
                return;
            }
            continue;
        }
        if (client.curPos < static_cast<RHXi32>(kMaxConsoleLine))
        {
            client.curLine[client.curPos++] = c;
            if (client.state == kStateConsole)
                echo[echoLength++] = c;
        }
    }
    Send(client, echo, echoLength);
}

bool TelnetConsole::HandleLine(TelnetClient& client, char* echo, RHXi32& echoLength)
{
    client.curLine[client.curPos] = '\0';
    const RHXi32 length = client.curPos;
    client.curPos = 0;

    if (client.state == kStateConsole)
    {
        Send(client, echo, echoLength);
        echoLength = 0;
        std::memcpy(m_postEvent.data, client.curLine, static_cast<std::size_t>(length) + 1);
        m_postEvent.header.size = static_cast<RHXu16>(length + kConsoleLineHeaderSize + 1);
        DispatchGameEvent(&m_postEvent.header);
        SendText(client, Con::getVariable("$Con::Prompt"));
        return !client.remove;
    }
    if (client.state == kStateListen)
    {
        Send(client, echo, echoLength);
        echoLength = 0;
        return true;
    }

    ++client.state;
    if (TelnetPasswordMatches(client.curLine, m_consolePassword))
    {
        m_guard.RecordSuccess(client.address);
        Send(client, echo, echoLength);
        echoLength = 0;
        SendText(client, Con::getVariable("$Con::Prompt"));
        client.state = kStateConsole;
        return true;
    }
    if (TelnetPasswordMatches(client.curLine, m_listenPassword))
    {
        m_guard.RecordSuccess(client.address);
        Send(client, echo, echoLength);
        echoLength = 0;
        SendText(client, kListenOnly);
        client.state = kStateListen;
        return true;
    }
    client.readAllowedFrom = m_guard.RecordFailure(client.address, TelnetNow());
    client.delayed = true;
    if (client.state >= kMaxPasswordTries)
    {
        SendText(client, kTooManyTries);
        CloseClient(client);
        return false;
    }
    SendText(client, kWrongPassword);
    Send(client, echo, echoLength);
    echoLength = 0;
    return false;
}
