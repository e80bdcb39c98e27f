// Stream that applies a repeating 16-byte XOR key to the data behind a 4-byte check value.
#pragma once

#include "Common/Stream.h"

// Wraps an inner stream it does not own. The first 4 inner bytes are the check value: a writing
// stream writes it, a reading stream reads it and stays closed when it differs. Positions and the
// size count from just after it. The XOR key is an obfuscation, not a cipher.
class CCryptoStream : public CStream
{
  public:
    static constexpr RHXu32 kKeySize = 16;
    static constexpr RHXu32 kCheckSize = 4;

    // check: kCheckSize bytes; key: kKeySize bytes. The stream is StreamOk when the inner stream
    // has the capability needed and the check value was written (or read and matched), else it
    // stays StreamClosed and every transfer fails.
    CCryptoStream(CStream* inner, const void* check, const void* key, bool writing);

    bool HasCapability(RHXu32 bits) const override;
    RHXu32 GetPosition() const override;
    bool SetPosition(RHXu32 position) override;
    RHXu32 GetStreamSize() const override;
    bool Read(RHXu32 size, void* buffer) override;
    bool Write(RHXu32 size, const void* buffer) override;

  private:
    void Apply(unsigned char* bytes, RHXu32 size, RHXu32 position) const;

    CStream* m_inner;
    RHXu32 m_dataStart = 0;
    RHXu32 m_capabilities = 0;
    unsigned char m_key[kKeySize];
};
