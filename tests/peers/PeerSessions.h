// The stand-in servers' connections: the account and chat flows over frames, without sockets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ChatFrameWriter.h"
#include "PeerFrameCutter.h"
#include "PeerFriendBook.h"
#include "PeerScenario.h"

class PeerChatSession;

// What every connection shares: the scenario (whose characters change with creation, deletion and
// renaming for the rest of the run), the ports to announce, the chat clients, the counters, and
// the sources of randomness, ticks and log lines (replaced by tests).
struct PeerWorld
{
    PeerScenario scenario;
    RHXu16 chatPort = 0;
    RHXu32 nextTicket = 1000;
    RHXu32 nextCharacterId = 0;
    std::vector<PeerChatSession*> chatClients;
    // The friend and black lists of every character name, for the run.
    PeerFriendBook friends;
    std::function<void(RHXu8*, std::size_t)> random;
    std::function<RHXu8()> tick;
    // One line per event: message types, statuses and reasons, never bodies or secrets.
    std::function<void(const std::string&)> log;

    PeerWorld();
    std::string MapAddress() const;
    std::string ChatAddress() const;
};

// One client connection: the challenge, the keep-alive and the frames of its flow. What it
// answers is appended to Output(); the owner sends it and closes the connection once Closing()
// is set.
class PeerSession
{
  public:
    // A connection handles at most this many frames; more closes it.
    static constexpr RHXu32 kMaxFrames = 4096;

    PeerSession(PeerWorld& world, const char* kind, int number);
    virtual ~PeerSession() = default;

    // Received bytes: cut into frames and handled. A broken stream closes the connection.
    void Receive(const RHXu8* bytes, std::size_t length);
    void HandleFrame(const PeerFrame& frame);
    // A keep-alive is due: 15/0 once the challenge was answered; an earlier one still unanswered
    // closes the connection.
    void KeepAliveDue();

    std::vector<RHXu8>& Output() { return m_output; }
    bool Closing() const { return m_closing; }
    bool Verified() const { return m_verified; }

  protected:
    virtual void HandleMessage(const PeerFrame& frame) = 0;
    void Send(const std::vector<RHXu8>& frame) { m_output.insert(m_output.end(), frame.begin(), frame.end()); }
    void Log(const std::string& text);
    void Close(const std::string& reason);
    // "main/sub" of a frame, for the log.
    static std::string Type(const PeerFrame& frame);

    PeerWorld& m_world;

  private:
    void HandleControl(const PeerFrame& frame);

    std::string m_label;
    PeerFrameCutter m_cutter;
    std::vector<RHXu8> m_output;
    RHXu8 m_challenge[16] = {};
    bool m_challenged = false;
    bool m_verified = false;
    bool m_keepAlivePending = false;
    bool m_closing = false;
    RHXu32 m_frames = 0;
};

// The account server's side of one connection: login, character list with the queue, creation,
// deletion, the map-server address and renaming.
class PeerAccountSession : public PeerSession
{
  public:
    PeerAccountSession(PeerWorld& world, int number) : PeerSession(world, "account", number) {}

  protected:
    void HandleMessage(const PeerFrame& frame) override;

  private:
    void Login(const PeerFrame& frame);
    void QueryCharacters(const PeerFrame& frame);
    void CreateCharacter(const PeerFrame& frame);
    void DeleteCharacter(const PeerFrame& frame);
    void MapServerAddress(const PeerFrame& frame);
    void Rename(const PeerFrame& frame);
    bool LoginValuesMatch(RHXu32 first, RHXu32 second) const;

    PeerAccount* m_account = nullptr;
    bool m_queueDone = false;
};

// The chat server's side of one connection: chat start and ticket, the two-part login, the
// welcome requests, chat lines echoed to every chat client, whispers.
class PeerChatSession : public PeerSession
{
  public:
    PeerChatSession(PeerWorld& world, int number);
    ~PeerChatSession() override;

    bool Welcomed() const { return m_welcomed; }
    const std::string& Name() const { return m_name; }
    // Queues a frame another connection's line made for this client.
    void Deliver(const std::vector<RHXu8>& frame) { Send(frame); }

  protected:
    void HandleMessage(const PeerFrame& frame) override;

  private:
    void Start(const std::vector<RHXu8>& payload);
    void LoginName(const std::vector<RHXu8>& payload);
    void LoginProof(const std::vector<RHXu8>& payload);
    void WhisperLine(const std::vector<RHXu8>& payload);
    void ChannelLine(RHXu8 kind, const std::vector<RHXu8>& payload);
    // The friend-list messages (categories 5, 6 and 9): true when the type was one of them.
    bool FriendMessage(RHXu8 category, RHXu8 kind, const std::vector<RHXu8>& payload);
    void FriendPages();
    void OnlineStates();
    void FriendDetails(const std::vector<RHXu8>& payload);
    void AddEntry(const std::vector<RHXu8>& payload);
    void AnswerRequest(const std::vector<RHXu8>& payload);
    void RemoveEntry(const std::vector<RHXu8>& payload);
    void MoveEntry(const std::vector<RHXu8>& payload);
    // Tells every welcomed client that lists this one its state (3 online, 4 offline).
    void AnnounceState(RHXu8 state);
    PeerChatSession* FindClient(const std::string& name);

    RHXu32 m_characterId = 0;
    bool m_ticketIssued = false;
    RHXu32 m_ticket = 0;
    RHXu8 m_ticketKey[16] = {};
    std::string m_name;
    bool m_welcomed = false;
};
