// The one list of running camera effects and the matrix they combine into.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"

class CCameraFX;

// Effects run in the order they were added; the list owns them. The local player advances it
// every frame and its first-person camera applies the combined matrix. Main thread only.
class CCameraFXManager
{
  public:
    // One entry of the list.
    struct Entry
    {
        Entry* next;
        Entry* previous;
        CCameraFX* effect;
    };

    CCameraFXManager();
    ~CCameraFXManager();
    CCameraFXManager(const CCameraFXManager&) = delete;
    CCameraFXManager& operator=(const CCameraFXManager&) = delete;

    // The global list (made on first use, destroyed at exit).
    static CCameraFXManager& Instance();

    // Appends the effect and takes it over; null is ignored.
    void Add(CCameraFX* effect);
    // Combined := identity; each effect in order is advanced by dt and multiplied in
    // (combined x its transform); an effect that has reached its duration is then destroyed.
    void Update(RHXf32 dt);
    // Destroys every effect.
    void Clear();
    const CMatrixF& GetCombinedMatrix() const { return m_combined; }
    RHXu32 Count() const { return m_count; }

    // The first entry holding the effect, or null.
    Entry* Find(const CCameraFX* effect) const;
    // The effect of the last entry, or null when the list is empty.
    CCameraFX* LastPayload() const;
    // The entry after entry, or the first entry for null (null at the end or when empty).
    Entry* Next(const Entry* entry) const;

  private:
    void Remove(Entry* entry);

    Entry* m_first = nullptr;
    Entry* m_last = nullptr;
    RHXu32 m_count = 0;
    CMatrixF m_combined;
};
