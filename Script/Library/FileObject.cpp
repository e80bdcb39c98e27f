// CFileObject: line reading through the resource manager, writing and appending through its
// write check, and the object's seven script methods.
#include "Script/Library/FileObject.h"

#include <cstring>

#include "Common/Memory.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/ConsoleFunctionDecl.h"

CClass<CFileObject> CFileObject::sClassRecord("CFileObject");

CClassBase* CFileObject::GetClassRecord() const
{
    return &sClassRecord;
}

CFileObject::~CFileObject()
{
    Close();
}

void CFileObject::Close()
{
    m_stream.Close();
    if (m_readBuffer)
        MemFree(m_readBuffer);
    m_readBuffer = nullptr;
    m_readSize = 0;
    m_readPosition = 0;
}

bool CFileObject::OpenForRead(const char* fileName)
{
    Close();
    if (!gResourceManager || !fileName)
        return false;
    CStream* stream = gResourceManager->OpenStream(fileName);
    if (!stream)
        return false;
    bool ok = stream->GetStatus() == CStream::StreamOk;
    const RHXu32 size = ok ? stream->GetStreamSize() : 0;
    ok = ok && size <= kMaxReadSize;
    char* buffer = ok ? static_cast<char*>(MEM_ALLOC(size + 1)) : nullptr;
    ok = buffer && (size == 0 || stream->Read(size, buffer));
    gResourceManager->CloseStream(stream);
    if (!ok)
    {
        if (buffer)
            MemFree(buffer);
        return false;
    }
    buffer[size] = '\0';
    m_readBuffer = buffer;
    m_readSize = size;
    m_readPosition = 0;
    return true;
}

bool CFileObject::OpenForWriteMode(const char* fileName, RHXi32 mode)
{
    Close();
    if (!gResourceManager || !fileName)
        return false;
    if (!gResourceManager->OpenFileForWrite(m_stream, fileName, mode))
        return false;
    if (mode == CFileStream::ModeWriteAppend)
        m_stream.SetPosition(m_stream.GetStreamSize());
    return true;
}

bool CFileObject::OpenForWrite(const char* fileName)
{
    return OpenForWriteMode(fileName, CFileStream::ModeWrite);
}

bool CFileObject::OpenForAppend(const char* fileName)
{
    return OpenForWriteMode(fileName, CFileStream::ModeWriteAppend);
}

const char* CFileObject::ReadLine()
{
    if (!m_readBuffer || m_readPosition >= m_readSize)
        return "";
    char* line = m_readBuffer + m_readPosition;
    RHXu32 position = m_readPosition;
    while (position < m_readSize)
    {
        const char c = m_readBuffer[position];
        if (c == '\r')
        {
            m_readBuffer[position++] = '\0';
            if (position < m_readSize && m_readBuffer[position] == '\n')
                ++position;
            break;
        }
        if (c == '\n')
        {
            m_readBuffer[position++] = '\0';
            break;
        }
        ++position;
    }
    m_readPosition = position;
    return line;
}

void CFileObject::WriteLine(const char* text)
{
    m_stream.Write(static_cast<RHXu32>(std::strlen(text)), text);
    m_stream.Write(2, "\r\n");
}

namespace
{
CFileObject* AsFile(CObjectBase* object)
{
    return dynamic_cast<CFileObject*>(object);
}

bool OpenForReadMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CFileObject* file = AsFile(object);
    return file && file->OpenForRead(argv[2]);
}

bool OpenForWriteMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CFileObject* file = AsFile(object);
    return file && file->OpenForWrite(argv[2]);
}

bool OpenForAppendMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CFileObject* file = AsFile(object);
    return file && file->OpenForAppend(argv[2]);
}

bool IsEOFMethod(CObjectBase* object, RHXi32, const char**)
{
    CFileObject* file = AsFile(object);
    return !file || file->IsEOF();
}

const char* ReadLineMethod(CObjectBase* object, RHXi32, const char**)
{
    CFileObject* file = AsFile(object);
    return file ? file->ReadLine() : "";
}

void WriteLineMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CFileObject* file = AsFile(object))
        file->WriteLine(argv[2]);
}

void CloseMethod(CObjectBase* object, RHXi32, const char**)
{
    if (CFileObject* file = AsFile(object))
        file->Close();
}

CConsoleFunctionDecl gOpenForReadDecl("CFileObject", "openForRead", OpenForReadMethod, "file.openForRead(fileName)", 3,
                                      3);
CConsoleFunctionDecl gOpenForWriteDecl("CFileObject", "openForWrite", OpenForWriteMethod, "file.openForWrite(fileName",
                                       3, 3);
CConsoleFunctionDecl gOpenForAppendDecl("CFileObject", "openForAppend", OpenForAppendMethod,
                                        "file.openForAppend(fileName)", 3, 3);
CConsoleFunctionDecl gIsEOFDecl("CFileObject", "isEOF", IsEOFMethod, "file.isEOF()", 2, 2);
CConsoleFunctionDecl gReadLineDecl("CFileObject", "readLine", ReadLineMethod, "file.readLine()", 2, 2);
CConsoleFunctionDecl gWriteLineDecl("CFileObject", "writeLine", WriteLineMethod, "file.writeLine(text)", 3, 3);
CConsoleFunctionDecl gCloseDecl("CFileObject", "Close", CloseMethod, "file.Close()", 2, 2);
} // namespace

void LinkFileObject() {}
