// CHttpObject: a script object that asks a web server for a resource with an HTTP/1.1 GET or POST
// and parses the response's status line, header lines and chunked body.
#pragma once

#include <string>

#include "Network/TcpObject.h"

// Parser states of the response.
enum HttpParserState : RHXi32
{
    HttpStatusLine = 0,
    HttpHeaderLines = 1,
    HttpChunkSize = 2,
    HttpBodyData = 3,
    HttpDone = 4,
};

// The response's bytes are split into lines for the status line, the headers and the chunk-size
// lines, and handed on as body data in between; the body goes to ConsumeBody, which takes
// nothing here (a derived class keeps or shows it). Main thread only.
class CHttpObject : public CTcpObject
{
  public:
    // The request target (path and query) is at most this long; the encoded one and the request
    // are built in buffers of kRequestSize bytes.
    static constexpr std::size_t kMaxTargetLength = 8191;
    static constexpr std::size_t kRequestSize = 8192;

    CHttpObject() = default;

    CClassBase* GetClassRecord() const override;
    static CClass<CHttpObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTcpObject::sClassRecord; }
    static void InitPersistFields() { CTcpObject::InitPersistFields(); }

    // Store the request and connect to the host text ("host" or "host:port"). A host text holding
    // a blank, a line end or another control byte is refused with a console error (nothing is
    // connected). An empty query counts as none.
    bool Get(const char* host, const char* path, const char* query);
    bool Post(const char* host, const char* path, const char* query, const char* postText);

    // The line splitter in front of the parser and the body handling.
    RHXi32 OnReceive(const RHXu8* bytes, RHXi32 length) override;
    // One response line without its line end; true while more lines are expected.
    bool HandleHeaderLine(const char* text) override;
    // Sends the request once the connection is up.
    void OnConnected() override;
    void OnConnectFailed() override;
    void OnDisconnect() override;
    // Takes body bytes and returns how many it took (here: none, the bytes are dropped).
    virtual RHXi32 ConsumeBody(const RHXu8* bytes, RHXi32 count);
    // Body bytes in the body state: returns how many of them belong to the body (the rest of a
    // chunked block belongs to the next chunk-size line).
    virtual RHXi32 HandleBodyData(const RHXu8* bytes, RHXi32 count);

    // The target "%s?%s" (or the path alone) with the escape set percent-encoded.
    static std::string EncodeTarget(const char* path, const char* query);
    // The request bytes for the stored texts.
    std::string BuildRequest() const;

    RHXi32 GetParserState() const { return m_parserState; }
    bool IsChunked() const { return m_chunked; }
    RHXu32 GetChunkRemaining() const { return m_chunkRemaining; }

  private:
    bool Start(const char* method, const char* host, const char* path, const char* query, const char* postText);
    void FreeRequestTexts();

    RHXi32 m_parserState = HttpStatusLine;
    bool m_chunked = false;
    RHXu32 m_chunkRemaining = 0;
    std::string m_host;
    std::string m_path;
    bool m_hasQuery = false;
    std::string m_query;
    bool m_hasPost = false;
    std::string m_post;
};
