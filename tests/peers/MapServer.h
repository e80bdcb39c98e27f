// MapServer: the stand-in map server's handshake and connections, without sockets.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MapConnProtocol.h"
#include "MapScenario.h"
#include "MapWire.h"

// A sender: IPv4 address and port in host order.
struct MapPeer
{
    RHXu32 address = 0;
    RHXu16 port = 0;
    bool operator==(const MapPeer& other) const { return address == other.address && port == other.port; }
};

// Takes the datagrams of every client and leaves the answers in Output(); the program (or a
// test) moves them over a socket. Times are milliseconds of any monotonic clock.
//
// Handshake: 21 -> 22 (the scenario's ask status; 17 with the server id), 23 checked against the
// account's login values and the account's characters -> 24 status 18 with the server id, the
// connection value and the clock, or a refusal: 4 unknown account, 3 wrong login values, 9 not a
// character of this account, 20 no free connection, or the scenario's connect status.
// Connection: headers, acknowledgements and notices (MapConnProtocol), pings answered, rate
// fields agreed, the game connection's server fields, ordered events resent after loss, and the
// map entry: datablocks (16 in flight), the LoadScene notice, ghosting type 3 with the count of
// ghost-always objects, those objects, ghosting type 0; the client's type 1 starts the ghosts
// (created, then updated and deleted as the scenario asks). Once the client has the player ghost
// named like its character, one packet carries the control state (sent again when it is lost)
// and that ghost becomes the client's control object. 25 from the client ends its connection;
// Stop sends 25 to every client.
class MapServer
{
  public:
    static constexpr std::size_t kMaxConnections = 2;
    static constexpr std::size_t kMaxPendingAsks = 8;
    // Datagrams one connection may send in its life (a day at the client's 32 packets a second).
    static constexpr RHXu64 kMaxDatagramsPerConnection = 3000000;
    static constexpr RHXu32 kPingIntervalMs = 6000;
    static constexpr RHXu32 kAskLifetimeMs = 30000;
    // The largest interval and packet size this server wants from a client.
    static constexpr RHXu32 kMaximumInterval = 32;
    static constexpr RHXu32 kMaximumSize = 700;

    struct Datagram
    {
        MapPeer to;
        MapWire::Bytes bytes;
    };

    MapServer(const MapScenario& scenario, std::function<void(const std::string&)> log, long long idleMs = 60000);
    ~MapServer();

    void Receive(const MapPeer& from, const RHXu8* data, std::size_t size, long long now);
    // Data packets that are due, pings, idle time-outs.
    void Tick(long long now);
    // 25 to every client; the connections are gone afterwards.
    void Stop();

    std::vector<Datagram>& Output() { return m_output; }
    std::size_t ConnectionCount() const { return m_connections.size(); }

    // The state of the first connection, for tests.
    struct Progress
    {
        bool connected = false;
        std::size_t dataBlocksDelivered = 0;
        bool ghostingActive = false;
        std::size_t ghostsCreated = 0, ghostsUpdated = 0, ghostsDeleted = 0;
        RHXu32 moveAck = 0;
        bool controlSet = false;
        MapWire::Rate currentRate;
    };
    Progress GetProgress() const;

    class Connection;

  private:
    struct PendingAsk
    {
        MapPeer peer;
        RHXu32 sequence = 0;
        long long time = 0;
    };

    void HandleMessage(const MapPeer& from, const MapWire::ClientMessage& message, long long now);
    void Accept(const MapPeer& from, const MapWire::ClientMessage& message, long long now);
    void Send(const MapPeer& to, MapWire::Bytes bytes);
    Connection* Find(const MapPeer& peer);

    const MapScenario& m_scenario;
    std::function<void(const std::string&)> m_log;
    long long m_idleMs;
    std::vector<PendingAsk> m_asks;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::vector<Datagram> m_output;
    int m_accepted = 0;
};
