// The account and chat connection. Not built yet: this is the least form of the reconnect watch the
// time event runs; the chat connection issue replaces it (the real class is a CTcpObject).
#pragma once

class CChatSocket
{
  public:
    // Reconnects at most every 3000 ms while idle and wanted; false when no address is set. Not
    // built yet: no address can be set, so false.
    bool CheckConnection();
};

// The one chat connection.
extern CChatSocket ChatSocketInstance;
