// Deciphering streams for data under the traditional ZIP encryption (the three-key PKWARE scheme).
#pragma once

#include "Common/FilterStream.h"

// The keys of the traditional ZIP encryption, initialised from a password and updated by every
// plain byte. It is weak by design; it is here to read archives that use it, never to protect data.
struct ZipCryptKeys
{
    // Size of the encryption header in front of every encrypted entry.
    static constexpr RHXu32 kHeaderSize = 12;

    RHXu32 key[3] = {0, 0, 0};
    const RHXu32* crcTable = nullptr;

    // The published initial values, then an update for every byte of password (null: none).
    void Init(const char* password);
    void Clear();
    // Deciphers size bytes in place.
    void Decrypt(unsigned char* bytes, RHXu32 size);
};

// Reads the encrypted data of one entry: at attach the inner stream stands at the 12-byte
// encryption header, which is deciphered to set up the keys and dropped (its check byte is not
// compared, so a wrong password gives wrong bytes). Positions and the size are the inner stream's.
class CZipCryptRStream : public CFilterStream
{
  public:
    // Skipping forward reads and drops the bytes through a buffer of this size.
    static constexpr RHXu32 kSkipChunkSize = 1024;

    CZipCryptRStream();
    ~CZipCryptRStream() override;

    // Keeps the password (interned with its case) and initialises the keys from it. Call before
    // AttachStream.
    void SetPassword(const char* password);
    // The inner position where the encrypted data ends; without it, the inner stream's end.
    void SetDataEnd(RHXu32 end);

    bool AttachStream(CStream* inner) override;
    void DetachStream() override;
    CStream* GetStream() const override { return m_inner; }

    // Deciphers up to the data end; a request beyond it delivers what is there and fails with
    // StreamEOS.
    bool Read(RHXu32 size, void* buffer) override;
    // Absolute inner positions from the data start to the data end. A position behind the current
    // one starts again from the encryption header; the bytes in between are read and dropped.
    bool SetPosition(RHXu32 position) override;

    RHXu32 GetDataStart() const { return m_dataStart; }
    RHXu32 GetDataEnd() const { return m_end; }

  private:
    CStream* m_inner = nullptr;
    RHXu32 m_start = 0;
    RHXu32 m_dataStart = 0;
    RHXu32 m_end = 0;
    bool m_endSet = false;
    ZipCryptKeys m_keys;
    const char* m_password = nullptr;
};

// A window onto the inner stream whose bytes are deciphered as they are read. SetPassword reads the
// encryption header at the position the inner stream had at attach and moves the window past it.
// Reading is sequential from the window start: the keys depend on every byte before, so it cannot
// seek.
class ResizeFilterStream2 : public ResizeFilterStream
{
  public:
    bool AttachStream(CStream* inner) override;
    void DetachStream() override;

    // Null only clears the password. Otherwise initialises the keys, reads and deciphers the
    // header (nothing more happens when that read fails) and moves the window start 12 bytes on,
    // its length 12 bytes shorter.
    void SetPassword(const char* password);

    bool SetPosition(RHXu32 position) override;
    bool Read(RHXu32 size, void* buffer) override;

  private:
    ZipCryptKeys m_keys;
    const char* m_password = nullptr;
    RHXu32 m_attachPosition = 0;
};
