// The client's gameplay state: what the login screens and the map-server handshake need. For now
// the server list read at program start and the server-shutdown notice of the main loop.
#pragma once

#include <string>

// The file that names the account server; the client refuses to start without it.
constexpr const char* kServerListPath = "Config/ServerList.ini";

class ClientGameplayState
{
  public:
    // Reads kServerListPath: false when it cannot be read; otherwise copies the account server
    // address ("Current Server", "Current Account Server") and the error-report FTP server and
    // mail address ("Error Report", "FTP Server" / "EMAIL Address") and returns true.
    static bool LoadServerList();
    // The shutdown countdown the map server announces, run once per pass of the main loop. Not
    // built yet: no announcement can arrive, so nothing happens.
    static void ServerShutdownNotice();

    static const std::string& GetAccountServer() { return sAccountServer; }
    static const std::string& GetErrorReportFtpServer() { return sFtpServer; }
    static const std::string& GetErrorReportEmail() { return sEmailAddress; }

  private:
    static std::string sAccountServer;
    static std::string sFtpServer;
    static std::string sEmailAddress;
};
