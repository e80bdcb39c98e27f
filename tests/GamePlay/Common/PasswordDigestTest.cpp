// The login passwords: the gameplay state keeps only the digests the account and chat requests
// send, the requests' bytes are those of the typed passwords, and a chat reconnect sends the same
// chat-login digest again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "ChatTestSupport.h"
#include "Common/MD5.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"

using namespace ChatTest;

namespace
{
const Bytes kSecretDigest = FromHex("5ebe2294ecd0e0f08eab7690d2a6ee69"); // MD5 of "secret"
const Bytes kDeleteDigest = FromHex("18057e734667fe10aca72a176aa1918a"); // MD5 of "delsecret"
const Bytes kUpperDigest = FromHex("44c7be48226ebad5dca8216674cad62b");  // MD5 of "SECRET"

bool Contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

bool StateHolds(const ClientGameplayState& state, const std::string& text)
{
    const auto* begin = reinterpret_cast<const RHXu8*>(&state);
    const auto* end = begin + sizeof(state);
    return std::search(begin, end, text.begin(), text.end()) != end;
}

class PasswordDigestTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        m_state.ResetLoginData();
        SetChatGameplayHost(&m_gameplayHost);
    }
    void TearDown() override
    {
        m_state.ResetLoginData();
        ChatFixture::TearDown();
    }
    ClientGameplayState& m_state = GetClientGameplayState();
    CGameplayChatHost m_gameplayHost{m_state};
};
} // namespace

TEST_F(PasswordDigestTest, theStateKeepsDigestsOnlyAndTheRequestsCarryTheTypedPasswordsDigests)
{
    m_state.SetLoginInfo("tester", "secret", false);
    m_state.SetDeletePassword("delsecret");
    EXPECT_FALSE(StateHolds(m_state, "secret"));
    EXPECT_FALSE(StateHolds(m_state, "SECRET"));
    EXPECT_FALSE(StateHolds(m_state, "delsecret"));

    Protocol().SendLogin();
    m_state.GetCreationRecord().bytes[0] = 't';
    Protocol().SendCreateCharacter();
    Protocol().SendDeleteCharacter();
    const std::vector<ClientFrame> frames = m_object->SentFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(Contains(frames[0].body, Concat({Text("tester"), kSecretDigest}))) << "4/7";
    EXPECT_EQ(Bytes(frames[1].body.begin(), frames[1].body.begin() + 16), kSecretDigest) << "8/12 opens with it";
    EXPECT_TRUE(Contains(frames[2].body, kDeleteDigest)) << "8/14";
    EXPECT_FALSE(Contains(frames[2].body, kSecretDigest));

    // Every chat reconnect takes the same upper-case digest for the chat login.
    Protocol().Reset();
    EXPECT_EQ(Bytes(Protocol().m_upperPasswordDigest, Protocol().m_upperPasswordDigest + 16), kUpperDigest);
    std::memset(Protocol().m_upperPasswordDigest, 0, 16);
    Protocol().Reset();
    EXPECT_EQ(Bytes(Protocol().m_upperPasswordDigest, Protocol().m_upperPasswordDigest + 16), kUpperDigest);

    // A new login replaces the digests.
    m_state.SetLoginInfo("tester", "other", false);
    EXPECT_EQ(0, std::memcmp(m_state.GetPasswordDigest(), GetMD5("other", 5), 16));
    EXPECT_EQ(0, std::memcmp(m_state.GetUpperPasswordDigest(), GetMD5("OTHER", 5), 16));
}

TEST_F(PasswordDigestTest, aLongPasswordIsDigestedAsTheLoginFieldCutsIt)
{
    const std::string typed = std::string(18, 'p') + "\xB5\xC7" + "tail";
    m_state.SetLoginInfo("tester", typed.c_str(), false);
    EXPECT_EQ(0, std::memcmp(m_state.GetPasswordDigest(), GetMD5(std::string(18, 'p').c_str(), 18), 16))
        << "a double-byte character that would be split is left out whole";
    EXPECT_EQ(0, std::memcmp(m_state.GetUpperPasswordDigest(), GetMD5(std::string(18, 'P').c_str(), 18), 16));
    EXPECT_FALSE(StateHolds(m_state, std::string(18, 'p')));
}
