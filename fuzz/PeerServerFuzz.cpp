// Fuzz target: client bytes into the stand-in account and chat server's frame parser and flows.
// Byte 0: bit 0 picks the chat server over the account server; bit 1 feeds the rest raw, in
// blocks of byte 1 + 1 bytes, through the frame cutter. Otherwise the session is first let in
// (15/3 and the answer to its challenge) and the rest is records: main, sub, a 16-bit length and
// that many body bytes, each sent as a client frame with its body enciphered as a client does.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ChatFrameWriter.h"
#include "Common/CipherSuite.h"
#include "Common/MD5.h"
#include "PeerFrameCutter.h"
#include "PeerSessions.h"

namespace
{
Bytes SealedFrame(RHXu8 mainType, RHXu8 subType, Bytes body)
{
    if (PeerIsEncipheredMain(mainType) && !body.empty())
    {
        CCipherSuite suite;
        suite.SetKey(CipherBlowfishECB, ChatKeyText(0, mainType, subType, static_cast<RHXu32>(body.size())).c_str());
        suite.Encrypt(body.data(), body.data(), static_cast<RHXi32>(body.size()));
    }
    return RawFrame(mainType, subType, body, static_cast<RHXu32>(body.size()), 0);
}

void Feed(PeerSession& session, const Bytes& bytes)
{
    session.Receive(bytes.data(), bytes.size());
}

// One account "a" with password "p" (delete password "d", login values 1 and 2), its characters
// 1 "One" and 2 "Two"; randomness all zeros, so the challenge and ticket key are fixed.
void Prepare(PeerWorld& world)
{
    PeerAccount account;
    account.name = "a";
    account.password = "p";
    account.deletePassword = "d";
    account.loginValues[0] = 1;
    account.loginValues[1] = 2;
    world.scenario.accounts.push_back(account);
    for (RHXu32 id = 1; id <= 2; ++id)
    {
        PeerCharacter character;
        character.id = id;
        character.account = "a";
        character.name = id == 1 ? "One" : "Two";
        character.mapIdText = "1001";
        character.mapName = "Sample Plain";
        character.stored = id == 2;
        world.scenario.characters.push_back(character);
    }
    world.scenario.queueLength = 1;
    world.scenario.echoName = "Echo";
    world.random = [](RHXu8* bytes, std::size_t length) { std::memset(bytes, 0, length); };
    world.tick = [] { return static_cast<RHXu8>(0); };
    world.log = [](const std::string&) {};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    PeerWorld world;
    Prepare(world);
    PeerAccountSession account(world, 1);
    PeerChatSession chat(world, 1);
    PeerChatSession other(world, 2);
    PeerSession& session = (data[0] & 1) ? static_cast<PeerSession&>(chat) : account;
    if (data[0] & 2)
    {
        const std::size_t block = static_cast<std::size_t>(data[1]) + 1;
        for (std::size_t at = 2; at < size; at += block)
            session.Receive(data + at, std::min(block, size - at));
        return 0;
    }
    Feed(session, SealedFrame(15, 3, {}));
    const RHXu8 zeros[16] = {};
    const std::unique_ptr<RHXu8[]> digest = [&] {
        MD5 md5;
        md5.update(zeros, sizeof(zeros));
        md5.finalize();
        return md5.raw_digest();
    }();
    Feed(session, SealedFrame(15, 5, Bytes(digest.get(), digest.get() + 16)));
    std::size_t at = 1;
    while (at + 4 <= size && !session.Closing())
    {
        const RHXu8 mainType = data[at];
        const RHXu8 subType = data[at + 1];
        const std::size_t length = std::min<std::size_t>(data[at + 2] | data[at + 3] << 8, size - at - 4);
        Feed(session, SealedFrame(mainType, subType, Bytes(data + at + 4, data + at + 4 + length)));
        at += 4 + length;
        if (session.Output().size() > (1u << 20))
            session.Output().clear();
    }
    session.KeepAliveDue();
    return 0;
}
