// CFileObject: a script object that reads a text file line by line (through the resource manager)
// or writes and appends text lines (into the write paths the resource manager allows).
#pragma once

#include "Common/FileStream.h"
#include "Script/Objects/ObjectBase.h"

class CFileObject : public CObjectBase
{
  public:
    CFileObject() = default;
    // Frees the read buffer and closes the stream.
    ~CFileObject() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CFileObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }

    // Each open first closes what is open. False when the file cannot be opened (no message).
    // A file larger than kMaxReadSize is refused rather than held in memory.
    bool OpenForRead(const char* fileName);
    bool OpenForWrite(const char* fileName);
    bool OpenForAppend(const char* fileName);
    // True when every byte read has been returned (also when nothing is open for reading).
    bool IsEOF() const { return m_readPosition == m_readSize; }
    // The next line, without its CR LF, LF or CR; "" when nothing is open for reading or at the
    // end. The text lies in the read buffer and is valid until the file is closed or reopened.
    const char* ReadLine();
    // The text's bytes and then "\r\n"; nothing happens unless open for writing.
    void WriteLine(const char* text);
    void Close();

    // The largest file OpenForRead reads whole.
    static constexpr RHXu32 kMaxReadSize = 256u * 1024u * 1024u;

  private:
    bool OpenForWriteMode(const char* fileName, RHXi32 mode);

    char* m_readBuffer = nullptr;
    RHXu32 m_readSize = 0;
    RHXu32 m_readPosition = 0;
    CFileStream m_stream;
};
