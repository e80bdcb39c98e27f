// The HTTP object: the percent-encoded request target, the GET and POST requests as a loopback
// peer receives them, and the response parser with its line splitter and chunks.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ChatTestSupport.h"
#include "ConsoleCapture.h"
#include "LoopbackPort.h"
#include "Network/HttpObject.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"

using namespace ChatTest;

namespace
{
class RecordingHttp : public CHttpObject
{
  public:
    RHXi32 ConsumeBody(const RHXu8* bytes, RHXi32 count) override
    {
        m_body.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
        return count;
    }
    void Feed(const std::string& bytes)
    {
        OnReceive(reinterpret_cast<const RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()));
    }
    // Starts the parser as a request does, without a connection.
    void Restart() { OnConnected(); }
    std::string m_body;
};

class HttpObjectTest : public LoopbackTcpFixture
{
  protected:
    void SetUp() override
    {
        LoopbackTcpFixture::SetUp();
        m_http = new RecordingHttp;
        ASSERT_TRUE(m_http->RegisterWithName("HttpTest"));
    }
    void TearDown() override
    {
        m_http->DeleteObject();
        LoopbackTcpFixture::TearDown();
    }
    std::string Host() const { return ListenerAddress(); }
    // Polls until the request has arrived (ending with the text) at the accepted peer.
    std::string AwaitRequest(const std::string& end)
    {
        std::string got;
        const RHXu32 start = GetRealTimeMs();
        while (GetRealTimeMs() - start < 3000)
        {
            SocketPoll();
            if (m_peer < 0)
            {
                m_peer = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK);
            }
            else
            {
                char buffer[4096];
                const ssize_t count = recv(m_peer, buffer, sizeof(buffer), 0);
                if (count > 0)
                    got.append(buffer, static_cast<std::size_t>(count));
                if (got.size() >= end.size() && got.compare(got.size() - end.size(), end.size(), end) == 0)
                    break;
            }
            SleepMs(1);
        }
        return got;
    }
    void PollFor(RHXu32 milliseconds, const std::function<bool()>& done)
    {
        const RHXu32 start = GetRealTimeMs();
        while (!done() && GetRealTimeMs() - start < milliseconds)
        {
            SocketPoll();
            SleepMs(1);
        }
    }

    RecordingHttp* m_http = nullptr;
};
} // namespace

TEST_F(HttpObjectTest, aGetSendsTheEncodedTargetAndTheHostUpToTheColon)
{
    ASSERT_TRUE(m_http->Get(Host().c_str(), "/a b/\xE4.txt", "x=1&y=2"));
    EXPECT_EQ(AwaitRequest("\r\n\r\n"), "GET /a%20b/%E4.txt?x=1%26y=2 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

    // The response comes back through the socket layer: mixed-case chunked, a chunk of "1a".
    const std::string chunk(26, 'c');
    const std::string response =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n1a\r\n" + chunk + "\r\n0\r\n\r\n";
    send(m_peer, response.data(), response.size(), 0);
    PollFor(3000, [&] { return m_http->GetParserState() == HttpDone; });
    EXPECT_TRUE(m_http->IsChunked());
    EXPECT_EQ(m_http->m_body, chunk);
}

TEST_F(HttpObjectTest, aPostSendsItsFormBody)
{
    ASSERT_TRUE(m_http->Post(Host().c_str(), "/form", "", "a=1&b=2"));
    EXPECT_EQ(AwaitRequest("a=1&b=2"), "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                       "Content-Type: application/x-www-form-urlencoded\r\n"
                                       "Content-Length: 7\r\n\r\na=1&b=2");
}

TEST_F(HttpObjectTest, aHostTextThatCouldStartAnotherLineIsRefused)
{
    const char* hosts[] = {"evil\r\nX-Injected: 1", "two words", "tab\there", "", "bell\x07"};
    for (const char* host : hosts)
    {
        SCOPED_TRACE(host);
        ConsoleCapture console;
        EXPECT_FALSE(m_http->Get(host, "/", nullptr));
        EXPECT_FALSE(m_http->Post(host, "/", "", "x"));
        EXPECT_TRUE(console.Contains("CHttpObject::get: the host text"));
        EXPECT_TRUE(console.Contains("CHttpObject::post: the host text"));
        EXPECT_EQ(m_http->GetState(), TcpStateIdle);
        EXPECT_EQ(m_http->GetSocket(), -1);
    }
}

TEST(HttpTarget, escapesItsSetAndCopiesEverythingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {std::string("\x01\x1F "), "%01%1F%20"},
        {"\"#$%&'", "%22%23%24%25%26%27"},
        {"+-_~", "%2B%2D%5F%7E"},
        {"\x80\xFF", "%80%FF"},
        {"/az/AZ/09?=:;@!*()[],.", "/az/AZ/09?=:;@!*()[],."},
    };
    for (const auto& [path, encoded] : cases)
        EXPECT_EQ(CHttpObject::EncodeTarget(path.c_str(), nullptr), encoded);
    EXPECT_EQ(CHttpObject::EncodeTarget("/p", "q"), "/p?q");
    EXPECT_EQ(CHttpObject::EncodeTarget("/p", ""), "/p");
    // A long target stops while fewer than 4 places of the 8192 remain.
    const std::string encoded = CHttpObject::EncodeTarget(std::string(9000, ' ').c_str(), nullptr);
    EXPECT_EQ(encoded.size(), 8190u);
}

namespace
{
class HttpParserTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        m_http.Restart();
    }
    RecordingHttp m_http;
};
} // namespace

TEST_F(HttpParserTest, responsesParseTheSameWholeOrByteByByte)
{
    const struct
    {
        const char* name;
        std::string response;
        std::string body;
        RHXi32 state;
        bool chunked;
        bool error;
    } cases[] = {
        {"plain body", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello", HttpBodyData, false, false},
        {"two chunks with an extension", "HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n",
         "abcde", HttpDone, true, false},
        {"upper-case header", "HTTP/1.1 200 OK\r\nTRANSFER-ENCODING: CHUNKED\r\n\r\n1A\r\n" + std::string(26, 'u') + "\r\n0\r\n",
         std::string(26, 'u'), HttpDone, true, false},
        {"line feeds only", "HTTP/1.0 200 OK\nX: y\n\nbody", "body", HttpBodyData, false, false},
        {"bad status line", "SSH-2.0 hello\r\n\r\nbody", "", HttpDone, false, true},
        {"no blank line", "HTTP/1.1 200 OK\r\nServer: x\r\n", "", HttpHeaderLines, false, false},
        {"chunk size zz", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n", "", HttpDone, true,
         true},
        {"chunk size too large", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n123456789\r\nabc", "", HttpDone,
         true, true},
    };
    for (const auto& c : cases)
    {
        for (const bool byteByByte : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? " byte by byte" : " whole"));
            ConsoleCapture console;
            m_http.m_body.clear();
            m_http.Restart();
            if (byteByByte)
                for (const char ch : c.response)
                    m_http.Feed(std::string(1, ch));
            else
                m_http.Feed(c.response);
            EXPECT_EQ(m_http.m_body, c.body);
            EXPECT_EQ(m_http.GetParserState(), c.state);
            EXPECT_EQ(m_http.IsChunked(), c.chunked);
            EXPECT_EQ(!console.Lines().empty(), c.error);
        }
    }
}

TEST_F(HttpParserTest, aLineLongerThanTheBufferClosesTheResponse)
{
    ConsoleCapture console;
    m_http.Feed("HTTP/1.1 200 OK\r\nX-Long: " + std::string(30000, 'l'));
    EXPECT_TRUE(console.Contains("a response line is too long"));
    EXPECT_EQ(m_http.GetParserState(), HttpDone);
}

TEST_F(HttpParserTest, theChunkSizeLineReadsHexadecimalDigitsUpToAnotherCharacter)
{
    m_http.Feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    EXPECT_EQ(m_http.GetParserState(), HttpChunkSize);
    EXPECT_TRUE(m_http.HandleHeaderLine("1a"));
    EXPECT_EQ(m_http.GetChunkRemaining(), 26u);
    EXPECT_EQ(m_http.GetParserState(), HttpBodyData);
    const std::string data(30, 'd');
    EXPECT_EQ(m_http.HandleBodyData(reinterpret_cast<const RHXu8*>(data.data()), 30), 26);
    EXPECT_EQ(m_http.GetParserState(), HttpChunkSize);
    EXPECT_TRUE(m_http.HandleHeaderLine("fFg"));
    EXPECT_EQ(m_http.GetChunkRemaining(), 255u);
}
