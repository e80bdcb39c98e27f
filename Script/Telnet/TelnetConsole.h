// The telnet remote console: a listening TCP port where a remote terminal logs in with one of two
// passwords, types script lines that run as console lines, and receives the console's warnings
// and errors. Main thread only; its sockets are non-blocking and polled once per frame.
#pragma once

#include "Common/Types.h"
#include "Platform/GameEvent.h"
#include "Script/Telnet/TelnetConsoleGuard.h"

class TelnetConsole
{
  public:
    // Client states: 0 to 2 wait for a password (the count of failures so far), 3 failed for the
    // third time, 4 has console access, 5 listens only.
    static constexpr RHXi32 kStateConsole = 4;
    static constexpr RHXi32 kStateListen = 5;
    static constexpr RHXi32 kMaxPasswordTries = 3;
    // At most this many bytes are read from a client per frame.
    static constexpr RHXi32 kReadSize = 256;

    // Makes the one console (after the console and the sockets are up): registers its output
    // consumer and the script function telnetSetParameters. Not listening until that is called.
    static void Create();
    // Closes every socket and frees the console; call it before the sockets close.
    static void Destroy();
    // The console, or null when it does not exist.
    static TelnetConsole* Get();

    // Moves the listener to the port (0 or -1: stop listening). A call with the current port
    // changes nothing, the passwords included. The console does not listen while the console
    // password is empty; an empty listen password admits nobody.
    void SetParameters(RHXi32 port, const char* consolePassword, const char* listenPassword);
    // Accepts at most one connection (refused with a line while TelnetMaxClients are open), reads
    // each client once, handles what arrived, and closes the clients idle too long (see
    // TelnetClientIdleTooLong).
    void Process();

    bool IsListening() const { return m_listenSocket != -1; }
    RHXi32 GetPort() const { return m_port; }

  private:
    struct TelnetClient
    {
        RHXi32 socket;
        char curLine[kMaxConsoleLine + 1];
        RHXi32 curPos;
        RHXi32 state;
        RHXu32 address;         // IPv4 bytes of the peer, for the failure delays
        RHXu32 readAllowedFrom; // input is not read before this time (ms)
        RHXu32 lastInput;       // when the client connected or last sent bytes (ms)
        bool delayed;
        // Bytes that arrived after a failed password wait here until the delay has passed.
        char held[kReadSize];
        RHXi32 heldCount;
        bool remove;
        TelnetClient* nextClient;
    };

    TelnetConsole();
    ~TelnetConsole();
    static void OutputConsumer(RHXi32 level, const char* text);
    static void SetParametersCallback(class CObjectBase* object, RHXi32 argc, const char** argv);

    void AcceptClient();
    void ReadClient(TelnetClient& client);
    // Closes a client that has sent nothing for longer than its state allows.
    void CloseIfIdle(TelnetClient& client, RHXu32 now);
    // Handles the bytes in order; stops early when the client is closed or a failed password
    // delays it, keeping the rest.
    void HandleInput(TelnetClient& client, const char* bytes, RHXi32 count);
    // A finished line; false when handling must stop (closed or delayed).
    bool HandleLine(TelnetClient& client, char* echo, RHXi32& echoLength);
    void Send(const TelnetClient& client, const char* bytes, RHXi32 length);
    void SendText(const TelnetClient& client, const char* text);
    void CloseClient(TelnetClient& client);

    RHXi32 m_listenSocket = -1;
    RHXi32 m_port = -1;
    char m_consolePassword[kMaxTelnetPassword + 1] = {};
    char m_listenPassword[kMaxTelnetPassword + 1] = {};
    ConsoleLineEvent m_postEvent;
    TelnetClient* m_clientList = nullptr;
    CTelnetLoginGuard m_guard;
};
