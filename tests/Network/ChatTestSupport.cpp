// Shared fixtures of the TCP object and chat protocol tests.
#include "ChatTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackPort.h"
#include "Network/SocketLayer.h"
#include "Network/TcpObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/MD5.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace ChatTest
{
void RecordingTcpObject::Send(const RHXu8* bytes, RHXi32 length)
{
    m_sent.insert(m_sent.end(), bytes, bytes + length);
}

void RecordingTcpObject::DispatchFrame()
{
    const RHXu32 length = TcpFrameHeader::ReadLength(m_receiveBuffer) + kTcpFrameHeaderSize;
    m_frames.emplace_back(m_receiveBuffer, m_receiveBuffer + length);
    if (m_dispatch)
        CTcpObject::DispatchFrame();
}

const RHXu8* TestGameplayHost::GetPasswordDigest()
{
    std::memcpy(m_digest, GetMD5(m_password.data(), static_cast<int>(m_password.size())), sizeof(m_digest));
    return m_digest;
}

const RHXu8* TestGameplayHost::GetUpperPasswordDigest()
{
    char upper[20];
    GbkCopy(upper, sizeof(upper), m_password.c_str());
    UpperCaseAscii(upper);
    std::memcpy(m_digest, GetMD5(upper, static_cast<int>(std::strlen(upper))), sizeof(m_digest));
    return m_digest;
}

const RHXu8* TestGameplayHost::GetDeletePasswordDigest()
{
    std::memcpy(m_digest, GetMD5(m_deletePassword.data(), static_cast<int>(m_deletePassword.size())),
                sizeof(m_digest));
    return m_digest;
}

bool TestGameplayHost::SelectCharacterForMap(RHXu32 characterId)
{
    if (std::find(m_characters.begin(), m_characters.end(), characterId) == m_characters.end())
        return false;
    m_selections.push_back(characterId);
    return true;
}

bool TestGameplayHost::RemoveCharacter(RHXu32 characterId)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
    {
        RHXu32 id = 0;
        std::memcpy(&id, it->data() + kCharacterIdOffset, 4);
        if (id == characterId)
        {
            m_records.erase(it);
            return true;
        }
    }
    return false;
}

bool TestGameplayHost::FilterText(char* text, const RHXi32* starts, const RHXi32* lengths, RHXi32 count)
{
    m_filterTags.clear();
    for (RHXi32 i = 0; i < count; ++i)
        m_filterTags.push_back(std::to_string(starts[i]) + "+" + std::to_string(lengths[i]));
    bool changed = false;
    for (char* at = std::strstr(text, m_badWord.c_str()); at && !m_badWord.empty();
         at = std::strstr(at, m_badWord.c_str()))
    {
        std::memset(at, '*', m_badWord.size());
        changed = true;
    }
    return changed;
}

bool RecordingPoster::Post(RHXu32 requestCode, std::initializer_list<RHXi32> shorts,
                           std::initializer_list<RHXi32> ints, std::initializer_list<const char*> strings)
{
    std::string text = std::to_string(requestCode);
    const auto numbers = [&text](const char* tag, std::initializer_list<RHXi32> values) {
        if (values.size() == 0)
            return;
        text += std::string(" ") + tag;
        bool first = true;
        for (RHXi32 value : values)
        {
            if (!first)
                text += ',';
            text += std::to_string(value);
            first = false;
        }
    };
    numbers("s:", shorts);
    numbers("i:", ints);
    if (strings.size() != 0)
    {
        text += " t:";
        bool first = true;
        for (const char* value : strings)
        {
            if (!first)
                text += '|';
            text += value;
            first = false;
        }
    }
    m_requests.push_back(text);
    return true;
}

void RecordingSink::AddNoticeToChat(const char* text)
{
    m_calls.push_back(std::string("notice:") + text);
}

void RecordingSink::AddSystemChatMessage(const char* text, RHXu32 colour)
{
    char prefix[32];
    std::snprintf(prefix, sizeof(prefix), "system:%08X:", colour);
    m_calls.push_back(prefix + std::string(text));
}

void RecordingSink::ShowSlipMessage(const char* text)
{
    m_calls.push_back(std::string("slip:") + text);
}

void RecordingSink::AddChatLine(const char* text)
{
    m_calls.push_back(std::string("line:") + text);
}

void ChatFixture::SetUp()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    SetChatGameplayHost(&m_host);
    SetChatNoticeSink(&m_sink);
    SetGameplayRequestPoster(&m_poster);
    m_object = new RecordingTcpObject;
    ASSERT_TRUE(m_object->RegisterWithName("TcpTest"));
    Protocol().m_connected = true;
}

void ChatFixture::TearDown()
{
    if (m_object)
        m_object->DeleteObject();
    SetChatNoticeSink(nullptr);
    SetGameplayRequestPoster(nullptr);
    SetChatGameplayHost(nullptr);
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
}

void ChatFixture::Receive(const Bytes& frame)
{
    m_object->OnReceive(frame.data(), static_cast<RHXi32>(frame.size()));
}

std::string Hex(const Bytes& bytes)
{
    std::string text;
    char byte[4];
    for (const RHXu8 b : bytes)
    {
        std::snprintf(byte, sizeof(byte), text.empty() ? "%02X" : " %02X", b);
        text += byte;
    }
    return text;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes FromHex(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<RHXu8>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}
namespace
{
void RouteTcpRecords(const CGameEvent* event)
{
    if (event->type == GameEventTcpReceive)
        RouteTcpReceiveEvent(*reinterpret_cast<const TcpReceiveEvent*>(event));
    else if (event->type == GameEventTcpState)
        RouteTcpStateEvent(*reinterpret_cast<const TcpStateEvent*>(event));
}
} // namespace

void LoopbackTcpFixture::SetUp()
{
    ChatFixture::SetUp();
    ASSERT_TRUE(SocketStartup());
    SocketSetDispatching(true);
    SetGameEventHandler(RouteTcpRecords);
    m_port = FreeLoopbackPort(SOCK_STREAM);
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    ASSERT_EQ(bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(m_listener, 4), 0);
}

void LoopbackTcpFixture::TearDown()
{
    if (m_peer >= 0)
        close(m_peer);
    close(m_listener);
    SetGameEventHandler(nullptr);
    SocketShutdown();
    ChatFixture::TearDown();
}

std::string LoopbackTcpFixture::ListenerAddress() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

} // namespace ChatTest
