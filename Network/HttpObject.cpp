// CHttpObject: the request with its percent-encoded target, the response line splitter, the
// header and chunk parser, and the script methods "get" and "post".
#include "Network/HttpObject.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"

CClass<CHttpObject> CHttpObject::sClassRecord("CHttpObject");

CClassBase* CHttpObject::GetClassRecord() const
{
    return &sClassRecord;
}

namespace
{
// The bytes a target sends as "%XX": controls, blank, '"', '#' to '\'', '+', '-', '_', '~' and
// every byte from 128 on.
bool IsEscaped(RHXu8 c)
{
    return c <= 32 || c == 34 || (c >= 35 && c <= 39) || c == 43 || c == 45 || c == 95 || c == 126 || c >= 128;
}

// A host text goes into the request's Host line: it must not be able to start another line.
bool IsCleanHost(const char* host)
{
    if (!host || !*host)
        return false;
    for (const char* c = host; *c; ++c)
    {
        const RHXu8 byte = static_cast<RHXu8>(*c);
        if (byte <= 32 || byte == 127)
            return false;
    }
    return true;
}

// The value of a chunk-size line: hexadecimal digits up to the first other character. False when
// the line starts with no digit or the value does not fit 32 bits.
bool ParseChunkSize(const char* line, RHXu32& size)
{
    size = 0;
    RHXi32 digits = 0;
    for (const char* c = line;; ++c)
    {
        RHXu32 value;
        if (*c >= '0' && *c <= '9')
            value = static_cast<RHXu32>(*c - '0');
        else if (*c >= 'a' && *c <= 'f')
            value = static_cast<RHXu32>(*c - 'a' + 10);
        else if (*c >= 'A' && *c <= 'F')
            value = static_cast<RHXu32>(*c - 'A' + 10);
        else
            break;
        if (++digits > 8)
            return false;
        size = size << 4 | value;
    }
    return digits > 0;
}
} // namespace

bool CHttpObject::Get(const char* host, const char* path, const char* query)
{
    return Start("get", host, path, query, nullptr);
}

bool CHttpObject::Post(const char* host, const char* path, const char* query, const char* postText)
{
    return Start("post", host, path, query, postText ? postText : "");
}

bool CHttpObject::Start(const char* method, const char* host, const char* path, const char* query,
                        const char* postText)
{
    if (!IsCleanHost(host))
    {
        Con::error("CHttpObject::%s: the host text is empty or holds blanks or control characters.", method);
        return false;
    }
    m_host = host;
    m_path = path ? path : "";
    m_hasQuery = query && *query;
    m_query = m_hasQuery ? query : "";
    m_hasPost = postText != nullptr;
    m_post = m_hasPost ? postText : "";
    return ConnectTo(m_host.c_str());
}

void CHttpObject::FreeRequestTexts()
{
    m_host.clear();
    m_path.clear();
    m_query.clear();
    m_hasQuery = false;
}

std::string CHttpObject::EncodeTarget(const char* path, const char* query)
{
    std::string target = path ? path : "";
    if (query && *query)
    {
        target += '?';
        target += query;
    }
    if (target.size() > kMaxTargetLength)
        target.resize(kMaxTargetLength);
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(target.size());
    for (const char ch : target)
    {
        // Encoding stops when fewer than 4 places of the buffer remain.
        if (kRequestSize - encoded.size() < 4)
            break;
        const RHXu8 c = static_cast<RHXu8>(ch);
        if (IsEscaped(c))
        {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
        else
        {
            encoded += ch;
        }
    }
    return encoded;
}

std::string CHttpObject::BuildRequest() const
{
    const std::string target = EncodeTarget(m_path.c_str(), m_hasQuery ? m_query.c_str() : nullptr);
    const std::string host = m_host.substr(0, m_host.find(':'));
    char head[kRequestSize];
    if (!m_hasPost)
    {
        std::snprintf(head, sizeof(head), "GET %s HTTP/1.1\r\nHost: %s\r\n\r\n", target.c_str(), host.c_str());
        return head;
    }
    std::snprintf(head, sizeof(head),
                  "POST %s HTTP/1.1\r\nHost: %s\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                  "Content-Length: %zu\r\n\r\n",
                  target.c_str(), host.c_str(), m_post.size());
    return head + m_post;
}

void CHttpObject::OnConnected()
{
    SetState(TcpStateConnected);
    const std::string request = BuildRequest();
    m_parserState = HttpStatusLine;
    m_chunked = false;
    m_chunkRemaining = 0;
    m_collected = 0;
    Send(reinterpret_cast<const RHXu8*>(request.data()), static_cast<RHXi32>(request.size()));
}

void CHttpObject::OnConnectFailed()
{
    FreeRequestTexts();
    CTcpObject::OnConnectFailed();
}

void CHttpObject::OnDisconnect()
{
    FreeRequestTexts();
    CTcpObject::OnDisconnect();
}

RHXi32 CHttpObject::ConsumeBody(const RHXu8*, RHXi32)
{
    return 0;
}

RHXi32 CHttpObject::HandleBodyData(const RHXu8* bytes, RHXi32 count)
{
    if (m_parserState == HttpDone)
        return count;
    if (m_parserState != HttpBodyData || count <= 0)
        return 0;
    // The bytes delivered count as used whatever the consumer keeps, so a consumer that keeps
    // nothing cannot stall the parser.
    if (!m_chunked)
    {
        ConsumeBody(bytes, count);
        return count;
    }
    if (static_cast<RHXu32>(count) >= m_chunkRemaining)
    {
        const RHXi32 rest = static_cast<RHXi32>(m_chunkRemaining);
        if (rest > 0)
            ConsumeBody(bytes, rest);
        m_chunkRemaining = 0;
        m_parserState = HttpChunkSize;
        return rest;
    }
    ConsumeBody(bytes, count);
    m_chunkRemaining -= static_cast<RHXu32>(count);
    return count;
}

bool CHttpObject::HandleHeaderLine(const char* text)
{
    switch (m_parserState)
    {
    case HttpStatusLine:
        if (strncmp(text, "HTTP/", 5) != 0)
        {
            Con::error("CHttpObject: bad status line; the response is ignored.");
            m_parserState = HttpDone;
            return false;
        }
        m_parserState = HttpHeaderLines;
        return true;
    case HttpHeaderLines:
        if (strcasecmp(text, "transfer-encoding: chunked") == 0)
            m_chunked = true;
        else if (!*text)
            m_parserState = m_chunked ? HttpChunkSize : HttpBodyData;
        return true;
    case HttpChunkSize:
    {
        if (!*text)
            return true;
        RHXu32 size = 0;
        if (!ParseChunkSize(text, size))
        {
            Con::error("CHttpObject: bad chunk size line; the rest of the response is ignored.");
            m_parserState = HttpDone;
            return false;
        }
        if (size == 0)
        {
            m_parserState = HttpDone;
            return true;
        }
        m_chunkRemaining = size;
        m_parserState = HttpBodyData;
        return true;
    }
    default:
        return false;
    }
}

RHXi32 CHttpObject::OnReceive(const RHXu8* bytes, RHXi32 length)
{
    if (!bytes || length <= 0)
        return 0;
    RHXu32 left = static_cast<RHXu32>(length);
    while (left > 0)
    {
        if (m_parserState == HttpBodyData || m_parserState == HttpDone)
        {
            const RHXi32 taken = HandleBodyData(bytes, static_cast<RHXi32>(left));
            if (taken <= 0 && m_parserState == HttpBodyData)
                return 1;
            bytes += taken;
            left -= static_cast<RHXu32>(taken);
            continue;
        }
        // Lines collect in the receive buffer until their line end arrives.
        const RHXu8* end = static_cast<const RHXu8*>(std::memchr(bytes, '\n', left));
        const RHXu32 take = end ? static_cast<RHXu32>(end - bytes) : left;
        if (m_collected + take >= kTcpFrameBufferSize)
        {
            Con::error("CHttpObject: a response line is too long; the connection is closed.");
            m_collected = 0;
            m_parserState = HttpDone;
            CloseConnection();
            return 0;
        }
        std::memcpy(m_receiveBuffer + m_collected, bytes, take);
        m_collected += take;
        if (!end)
            return 1;
        bytes += take + 1;
        left -= take + 1;
        RHXu32 lineLength = m_collected;
        if (lineLength > 0 && m_receiveBuffer[lineLength - 1] == '\r')
            --lineLength;
        m_receiveBuffer[lineLength] = '\0';
        m_collected = 0;
        HandleHeaderLine(reinterpret_cast<const char*>(m_receiveBuffer));
    }
    return 1;
}

namespace
{
void GetMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CHttpObject* http = dynamic_cast<CHttpObject*>(object))
        http->Get(argv[2], argv[3], argc > 4 ? argv[4] : nullptr);
}

void PostMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CHttpObject* http = dynamic_cast<CHttpObject*>(object))
        http->Post(argv[2], argv[3], argv[4], argv[5]);
}

CConsoleFunctionDecl gGetDecl("CHttpObject", "get", GetMethod, "obj.get(addr, request-uri, <query>)", 4, 5);
CConsoleFunctionDecl gPostDecl("CHttpObject", "post", PostMethod, "obj.post(addr, request-uri, query, post)", 6, 6);
} // namespace

void LinkHttpObject() {}
