// The stand-in servers' connections: the account and chat flows over frames.
#include "PeerSessions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/random.h>
#include <time.h>

#include "Common/MD5.h"
#include "PeerBodyReader.h"
#include "PeerMessages.h"

namespace
{
constexpr std::size_t kNameMax = 19;
constexpr std::size_t kLineMax = 109;
constexpr std::size_t kChatNameMax = 99;
// The fixed first byte of the login and character list requests, and the closing byte of the
// two chat login parts.
constexpr RHXu32 kRequestMark = 6;
constexpr RHXu32 kChatLoginClosing = 3;
constexpr RHXu32 kDefaultGroupId = 1;
const char* const kDefaultGroupName = "My Friend";

// Result codes the servers answer with.
constexpr RHXu8 kLoginAccepted = 2;
constexpr RHXu8 kWrongPassword = 3;
constexpr RHXu8 kNoAccount = 4;
constexpr RHXu8 kNoCharacter = 10;
constexpr RHXu8 kAccountFull = 11;
constexpr RHXu8 kNameTaken = 12;
constexpr RHXu8 kBadNewCharacter = 13;
constexpr RHXu8 kWrongDeletePassword = 16;
constexpr RHXu8 kNoMapServer = 65;
constexpr RHXu8 kRenameNameTaken = 68;
constexpr RHXu8 kBlankName = 72;

using Digest = std::vector<RHXu8>;

Digest DigestOf(const RHXu8* bytes, std::size_t length)
{
    MD5 md5;
    md5.update(bytes, static_cast<RHXu32>(length));
    md5.finalize();
    const std::unique_ptr<RHXu8[]> raw = md5.raw_digest();
    return Digest(raw.get(), raw.get() + MD5::kDigestSize);
}

Digest DigestOf(const std::string& text)
{
    return DigestOf(reinterpret_cast<const RHXu8*>(text.data()), text.size());
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The zero-terminated text of a fixed field.
std::string FieldText(const std::vector<RHXu8>& bytes, std::size_t offset, std::size_t size)
{
    std::string text;
    for (std::size_t i = offset; i < offset + size && i < bytes.size() && bytes[i] != 0; ++i)
        text.push_back(static_cast<char>(bytes[i]));
    return text;
}
} // namespace

PeerWorld::PeerWorld()
{
    random = [](RHXu8* bytes, std::size_t length) {
        std::size_t done = 0;
        while (done < length)
        {
            const ssize_t got = getrandom(bytes + done, length - done, 0);
            if (got > 0)
                done += static_cast<std::size_t>(got);
        }
    };
    tick = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<RHXu8>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
    };
    log = [](const std::string& line) { std::fprintf(stderr, "zevpeers: %s\n", line.c_str()); };
}

std::string PeerWorld::MapAddress() const
{
    return "127.0.0.1:" + std::to_string(scenario.mapPort);
}

std::string PeerWorld::ChatAddress() const
{
    return "127.0.0.1:" + std::to_string(chatPort);
}

PeerSession::PeerSession(PeerWorld& world, const char* kind, int number)
    : m_world(world), m_label(std::string(kind) + " " + std::to_string(number))
{
}

void PeerSession::Log(const std::string& text)
{
    m_world.log(m_label + ": " + text);
}

void PeerSession::Close(const std::string& reason)
{
    if (!m_closing)
        Log("closing: " + reason);
    m_closing = true;
}

std::string PeerSession::Type(const PeerFrame& frame)
{
    return std::to_string(frame.mainType) + "/" + std::to_string(frame.subType);
}

void PeerSession::Receive(const RHXu8* bytes, std::size_t length)
{
    if (m_closing)
        return;
    const bool fed = m_cutter.Feed(bytes, length);
    PeerFrame frame;
    while (!m_closing && m_cutter.Next(frame))
        HandleFrame(frame);
    if (!fed || m_cutter.Broken())
        Close(m_cutter.Error());
}

void PeerSession::HandleFrame(const PeerFrame& frame)
{
    if (m_closing)
        return;
    if (++m_frames > kMaxFrames)
    {
        Close("more than " + std::to_string(kMaxFrames) + " frames");
        return;
    }
    if (frame.mainType == 15)
        HandleControl(frame);
    else if (!PeerIsEncipheredMain(frame.mainType))
        Log(Type(frame) + " ignored: not a client main type");
    else if (!m_verified)
        Log(Type(frame) + " ignored: the challenge was not answered");
    else
        HandleMessage(frame);
}

void PeerSession::HandleControl(const PeerFrame& frame)
{
    switch (frame.subType)
    {
    case 1:
        m_keepAlivePending = false;
        return;
    case 3:
        m_world.random(m_challenge, sizeof(m_challenge));
        m_challenged = true;
        m_verified = false;
        Send(PeerMessages::Challenge(m_challenge, m_world.tick()));
        Log("15/3 -> 15/4 challenge");
        return;
    case 5:
        if (!m_challenged)
        {
            Log("15/5 ignored: no challenge was sent");
            return;
        }
        if (frame.body != DigestOf(m_challenge, sizeof(m_challenge)))
        {
            Close("15/5 does not answer the challenge");
            return;
        }
        m_challenged = false;
        m_verified = true;
        Send(PeerMessages::Connected(m_world.tick()));
        Log("15/5 -> 15/6 connected");
        return;
    default:
        Log(Type(frame) + " ignored: unknown type");
    }
}

void PeerSession::KeepAliveDue()
{
    if (m_closing || !m_verified)
        return;
    if (m_keepAlivePending)
    {
        Close("the last 15/0 was not answered");
        return;
    }
    m_keepAlivePending = true;
    Send(PeerMessages::KeepAlive(m_world.tick()));
}

// ---- Account server ----

void PeerAccountSession::HandleMessage(const PeerFrame& frame)
{
    const int type = frame.mainType << 8 | frame.subType;
    switch (type)
    {
    case 4 << 8 | 7:
        Login(frame);
        return;
    case 8 << 8 | 9:
    case 8 << 8 | 12:
    case 8 << 8 | 14:
    case 8 << 8 | 17:
    case 8 << 8 | 19:
        if (!m_account)
        {
            Log(Type(frame) + " ignored: no account is logged in");
            return;
        }
        if (frame.subType == 9)
            QueryCharacters(frame);
        else if (frame.subType == 12)
            CreateCharacter(frame);
        else if (frame.subType == 14)
            DeleteCharacter(frame);
        else if (frame.subType == 17)
            MapServerAddress(frame);
        else
            Rename(frame);
        return;
    default:
        Log(Type(frame) + " ignored: unknown type");
    }
}

bool PeerAccountSession::LoginValuesMatch(RHXu32 first, RHXu32 second) const
{
    return first == m_account->loginValues[0] && second == m_account->loginValues[1];
}

void PeerAccountSession::Login(const PeerFrame& frame)
{
    PeerBodyReader reader(frame.body);
    const RHXu32 mark = reader.U8();
    const std::string name = reader.String(kNameMax);
    const Digest digest = reader.Bytes(MD5::kDigestSize);
    if (!reader.Ok() || mark != kRequestMark)
    {
        Log("4/7 ignored: malformed");
        return;
    }
    PeerAccount* account = m_world.scenario.FindAccount(name);
    RHXu8 status = kLoginAccepted;
    if (!account)
        status = kNoAccount;
    else if (digest != DigestOf(account->password))
        status = kWrongPassword;
    else
        status = account->loginStatus;
    if (status != kLoginAccepted)
    {
        Send(PeerMessages::LoginRefused(status, m_world.tick()));
        Log("4/7 -> 2/8 status " + std::to_string(status));
        return;
    }
    m_account = account;
    PeerMessages::ServerEntry entry;
    entry.tag = m_world.scenario.serverTag;
    entry.name = m_world.scenario.serverName;
    entry.address = m_world.MapAddress();
    entry.chatAddress = m_world.ChatAddress();
    entry.load = m_world.scenario.serverLoad;
    Send(PeerMessages::LoginAccepted(account->loginValues, {entry}, m_world.tick()));
    Log("4/7 -> 2/8 status 2");
}

void PeerAccountSession::QueryCharacters(const PeerFrame& frame)
{
    PeerBodyReader reader(frame.body);
    const RHXu32 mark = reader.U8();
    reader.U8();
    const std::string name = reader.String(kNameMax);
    const RHXu32 first = reader.U32();
    const RHXu32 second = reader.U32();
    if (!reader.Ok() || mark != kRequestMark)
    {
        Log("8/9 ignored: malformed");
        return;
    }
    if (!PeerSameName(name, m_account->name) || !LoginValuesMatch(first, second))
    {
        Log("8/9 ignored: another account or wrong login values");
        return;
    }
    if (!m_queueDone)
    {
        m_queueDone = true;
        for (RHXu32 position = m_world.scenario.queueLength; position > 0; --position)
        {
            Send(PeerMessages::QueuePosition(static_cast<RHXu16>(position), m_world.tick()));
            Log("8/9 -> 2/10 status 20 position " + std::to_string(position));
        }
    }
    std::vector<const PeerCharacter*> characters;
    for (const PeerCharacter& character : m_world.scenario.characters)
        if (PeerSameName(character.account, m_account->name))
            characters.push_back(&character);
    Send(PeerMessages::CharacterList(characters, m_world.tick()));
    Log("8/9 -> 2/10 status 0 with " + std::to_string(characters.size()) + " characters");
}

void PeerAccountSession::CreateCharacter(const PeerFrame& frame)
{
    PeerBodyReader reader(frame.body);
    const Digest digest = reader.Bytes(MD5::kDigestSize);
    const RHXu32 first = reader.U32();
    const RHXu32 second = reader.U32();
    const std::vector<RHXu8> record = reader.Bytes(56);
    if (!reader.Ok())
    {
        Log("8/12 ignored: malformed");
        return;
    }
    if (!LoginValuesMatch(first, second))
    {
        Log("8/12 ignored: wrong login values");
        return;
    }
    const std::string name = FieldText(record, 20, 20);
    RHXu8 status = 0;
    if (digest != DigestOf(m_account->password))
        status = kWrongPassword;
    else if (name.empty() || name.size() > kNameMax)
        status = kBadNewCharacter;
    else if (m_world.scenario.FindCharacterByName(name))
        status = kNameTaken;
    else if (m_world.scenario.CharacterCount(m_account->name) >= kPeerMaxCharactersPerAccount)
        status = kAccountFull;
    if (status != 0)
    {
        Send(PeerMessages::CreateResult(status, 0, "", "", m_world.tick()));
        Log("8/12 -> 2/13 status " + std::to_string(status));
        return;
    }
    PeerCharacter character;
    // Ids are never given twice in a run, also after a deletion.
    for (const PeerCharacter& other : m_world.scenario.characters)
        m_world.nextCharacterId = std::max(m_world.nextCharacterId, other.id + 1);
    character.id = m_world.nextCharacterId++;
    character.account = m_account->name;
    character.name = name;
    character.mapIdText = m_world.scenario.startMapId;
    character.mapName = m_world.scenario.startMapName;
    character.level = 1;
    m_world.scenario.characters.push_back(character);
    Send(PeerMessages::CreateResult(0, character.id, character.mapIdText, character.mapName, m_world.tick()));
    Log("8/12 -> 2/13 status 0 id " + std::to_string(character.id));
}

void PeerAccountSession::DeleteCharacter(const PeerFrame& frame)
{
    PeerBodyReader reader(frame.body);
    const std::string name = reader.String(kNameMax);
    const RHXu32 id = reader.U32();
    const Digest digest = reader.Bytes(MD5::kDigestSize);
    const RHXu32 first = reader.U32();
    const RHXu32 second = reader.U32();
    if (!reader.Ok())
    {
        Log("8/14 ignored: malformed");
        return;
    }
    if (!PeerSameName(name, m_account->name) || !LoginValuesMatch(first, second))
    {
        Log("8/14 ignored: another account or wrong login values");
        return;
    }
    std::vector<PeerCharacter>& characters = m_world.scenario.characters;
    const auto found = std::find_if(characters.begin(), characters.end(), [&](const PeerCharacter& c) {
        return c.id == id && PeerSameName(c.account, m_account->name);
    });
    RHXu8 status = 0;
    if (found == characters.end())
        status = kNoCharacter;
    else if (digest != DigestOf(m_account->deletePassword))
        status = kWrongDeletePassword;
    else
        characters.erase(found);
    Send(PeerMessages::DeleteResult(status, id, m_world.tick()));
    Log("8/14 -> 2/15 status " + std::to_string(status));
}

void PeerAccountSession::MapServerAddress(const PeerFrame& frame)
{
    PeerBodyReader reader(frame.body);
    const std::string name = reader.String(kNameMax);
    const RHXu32 id = reader.U32();
    if (!reader.Ok())
    {
        Log("8/17 ignored: malformed");
        return;
    }
    const PeerCharacter* character = m_world.scenario.FindCharacter(id);
    if (!PeerSameName(name, m_account->name) || !character || !PeerSameName(character->account, m_account->name))
    {
        Send(PeerMessages::RedirectRefused(kNoMapServer, m_world.tick()));
        Log("8/17 -> 2/18 status 65");
        return;
    }
    Send(PeerMessages::Redirect(m_account->name, id, m_world.MapAddress(), m_world.tick()));
    Log("8/17 -> 2/18 status 0");
}

void PeerAccountSession::Rename(const PeerFrame& frame)
{
    PeerBodyReader reader(frame.body);
    const RHXu8 what = static_cast<RHXu8>(reader.U8());
    const RHXu32 id = reader.U32();
    const std::string name = reader.String(kNameMax);
    if (!reader.Ok())
    {
        Log("8/19 ignored: malformed");
        return;
    }
    PeerCharacter* character = m_world.scenario.FindCharacter(id);
    const PeerCharacter* holder = m_world.scenario.FindCharacterByName(name);
    RHXu8 status = 0;
    if (!character || !PeerSameName(character->account, m_account->name))
        status = kNoCharacter;
    else if (name.empty())
        status = kBlankName;
    else if (what == 1 && holder && holder != character)
        status = kRenameNameTaken;
    else
    {
        if (what == 1)
            character->name = name;
        character->nameFixFlag = 0;
    }
    Send(PeerMessages::RenameResult(status, id, what, 0, name, m_world.tick()));
    Log("8/19 -> 2/20 status " + std::to_string(status));
}

// ---- Chat server ----

PeerChatSession::PeerChatSession(PeerWorld& world, int number) : PeerSession(world, "chat", number)
{
    m_world.chatClients.push_back(this);
}

PeerChatSession::~PeerChatSession()
{
    auto& clients = m_world.chatClients;
    clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
    if (m_welcomed)
        AnnounceState(4);
}

void PeerChatSession::HandleMessage(const PeerFrame& frame)
{
    if (frame.mainType != 12 || frame.subType != 0x81)
    {
        Log(Type(frame) + " ignored: not a chat envelope");
        return;
    }
    PeerBodyReader reader(frame.body);
    const RHXu8 category = static_cast<RHXu8>(reader.U8());
    const RHXu8 kind = static_cast<RHXu8>(reader.U8());
    reader.U16();
    const RHXu32 length = reader.U32();
    if (!reader.Ok() || length != reader.Remaining())
    {
        Log("12/129 ignored: the envelope's length does not match its body");
        return;
    }
    const std::vector<RHXu8> payload = reader.Bytes(length);
    const std::string type = "envelope " + std::to_string(category) + "/" + std::to_string(kind);
    if (category == 12 && kind == 0)
        Start(payload);
    else if (category == 12 && kind == 4)
        LoginName(payload);
    else if (category == 12 && kind == 2)
        LoginProof(payload);
    else if (!m_welcomed)
        Log(type + " ignored: not logged in to the chat");
    else if (category == 11 && kind == 2)
        Log(type + " taken: no options to send");
    else if (category == 9 && kind == 5)
    {
        Send(PeerMessages::GroupList(kDefaultGroupId, kDefaultGroupName, m_world.tick()));
        Log(type + " -> 9/7 group list");
    }
    else if (FriendMessage(category, kind, payload))
        Log(type + " taken: friend list");
    else if (category == 0 && kind == 0)
        WhisperLine(payload);
    else if (category == 0)
        ChannelLine(kind, payload);
    else
        Log(type + " ignored: unknown type");
}

void PeerChatSession::Start(const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    const RHXu32 id = reader.U32();
    reader.U16();
    const RHXu32 mapId = reader.U32();
    if (!reader.Ok())
    {
        Log("envelope 12/0 ignored: malformed");
        return;
    }
    const PeerCharacter* character = m_world.scenario.FindCharacter(id);
    if (!character)
    {
        Send(PeerMessages::ChatTicketRefused(kNoCharacter, m_world.tick()));
        Log("envelope 12/0 -> 12/1 status 10");
        return;
    }
    // The start names the map the character is on; a client that lost its map name sends 0.
    const RHXu32 characterMap = static_cast<RHXu32>(std::strtoul(character->mapIdText.c_str(), nullptr, 10));
    if (mapId != characterMap)
    {
        Send(PeerMessages::ChatTicketRefused(kNoCharacter, m_world.tick()));
        Log("envelope 12/0 -> 12/1 status 10: map " + std::to_string(mapId) + " is not the character's map " +
            std::to_string(characterMap));
        return;
    }
    m_characterId = id;
    m_ticketIssued = true;
    m_welcomed = false;
    m_name.clear();
    m_ticket = m_world.nextTicket++;
    m_world.random(m_ticketKey, sizeof(m_ticketKey));
    Send(PeerMessages::ChatTicket(m_ticket, m_ticketKey, 1, m_world.tick()));
    Log("envelope 12/0 -> 12/1 status 0");
}

void PeerChatSession::LoginName(const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    reader.U32();
    const std::string name = reader.String(kChatNameMax);
    const RHXu32 closing = reader.U8();
    if (!reader.Ok() || closing != kChatLoginClosing || !m_ticketIssued)
    {
        Log("envelope 12/4 ignored: malformed or no ticket");
        return;
    }
    const PeerCharacter* character = m_world.scenario.FindCharacter(m_characterId);
    // The name must be the started character's; anything else fails the proof that follows.
    m_name = character && PeerSameName(character->name, name) ? character->name : std::string();
    Log("envelope 12/4 taken");
}

void PeerChatSession::LoginProof(const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    const RHXu32 ticket = reader.U32();
    const Digest proof = reader.Bytes(MD5::kDigestSize);
    const Digest password = reader.Bytes(MD5::kDigestSize);
    const RHXu32 closing = reader.U8();
    if (!reader.Ok() || closing != kChatLoginClosing || !m_ticketIssued)
    {
        Log("envelope 12/2 ignored: malformed or no ticket");
        return;
    }
    std::vector<RHXu8> proofInput(m_ticketKey, m_ticketKey + sizeof(m_ticketKey));
    proofInput.insert(proofInput.end(), m_world.scenario.banner.begin(), m_world.scenario.banner.end());
    proofInput.push_back(0);
    const PeerCharacter* character = m_world.scenario.FindCharacter(m_characterId);
    const PeerAccount* account = character ? m_world.scenario.FindAccount(character->account) : nullptr;
    const bool good = ticket == m_ticket && !m_name.empty() && account &&
                      proof == DigestOf(proofInput.data(), proofInput.size()) &&
                      password == DigestOf(UpperCase(account->password));
    // A ticket serves one login attempt.
    m_ticketIssued = false;
    if (!good)
    {
        Send(PeerMessages::ChatWelcomeRefused(kWrongPassword, m_world.tick()));
        Log("envelope 12/2 -> 12/3 status 3: the ticket, name, proof or password does not match");
        return;
    }
    m_welcomed = true;
    Send(PeerMessages::ChatWelcome(m_world.scenario.welcome, m_world.tick()));
    Log("envelope 12/2 -> 12/3 status 0");
    AnnounceState(3);
}

void PeerChatSession::WhisperLine(const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    reader.U32();
    const std::string target = reader.String(kNameMax);
    const std::string text = reader.String(kLineMax);
    if (!reader.Ok())
    {
        Log("envelope 0/0 ignored: malformed");
        return;
    }
    Send(PeerMessages::Whisper(2, m_name, target, text, m_world.tick()));
    std::string delivered = "nobody";
    for (PeerChatSession* client : m_world.chatClients)
        if (client != this && client->Welcomed() && PeerSameName(client->Name(), target))
        {
            client->Deliver(PeerMessages::Whisper(1, m_name, client->Name(), text, m_world.tick()));
            delivered = "a chat client";
        }
    if (!m_world.scenario.echoName.empty() && PeerSameName(target, m_world.scenario.echoName))
    {
        Send(PeerMessages::Whisper(1, m_world.scenario.echoName, m_name, text, m_world.tick()));
        delivered = "the echo name";
    }
    Log("envelope 0/0 -> 0/2, delivered to " + delivered);
}

void PeerChatSession::ChannelLine(RHXu8 kind, const std::vector<RHXu8>& payload)
{
    PeerBodyReader reader(payload);
    reader.U32();
    reader.String(kNameMax);
    const std::string text = reader.String(kLineMax);
    const RHXu32 value = reader.U32();
    if (!reader.Ok())
    {
        Log("envelope 0/" + std::to_string(kind) + " ignored: malformed");
        return;
    }
    // The line goes out under the name this connection logged in with, not the one it claims.
    std::vector<RHXu8> echo;
    if (kind == 5)
        echo = PeerMessages::MapLine(m_name, text, m_world.tick());
    else if (kind == 3)
        echo = PeerMessages::TeamOrLegionLine(4, m_name, text, value, m_world.tick());
    else if (kind == 7)
        echo = PeerMessages::TeamOrLegionLine(8, m_name, text, value, m_world.tick());
    else if (kind == 10)
        echo = PeerMessages::WorldLine(value == 2 ? 2 : 1, m_name, text, m_world.tick());
    else
    {
        Log("envelope 0/" + std::to_string(kind) + " ignored: no channel of this server");
        return;
    }
    for (PeerChatSession* client : m_world.chatClients)
        if (client->Welcomed())
            client->Deliver(echo);
    Log("envelope 0/" + std::to_string(kind) + " echoed to the chat clients");
}
