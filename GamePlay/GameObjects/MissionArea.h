// CMissionArea: the one rectangle of the current mission and its two flight-ceiling values,
// ghosted to every client; its area is also kept class-wide for readers that hold no object.
#pragma once

#include "Math/Rect.h"
#include "Network/NetObject.h"

// Ghost update (update bit 0x1 carries everything): a flag; when set the area as four raw 32-bit
// integers x, y, width, height, then "flightCeiling" and "flightCeilingRange" as raw 32-bit
// floats. The reader stores them into the fields only; the class-wide area is set when an object
// is added and by SetAreaRect. Main thread only.
class CMissionArea : public CNetObject
{
  public:
    static constexpr RHXu32 kAreaMask = 0x1;
    static constexpr RHXi32 kDefaultArea[4] = {768, 768, 512, 512};
    static constexpr RHXf32 kDefaultFlightCeiling = 2000.0f;
    static constexpr RHXf32 kDefaultFlightCeilingRange = 50.0f;

    CMissionArea();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CMissionArea> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    // "area" (CRectI), "flightCeiling", "flightCeilingRange".
    static void InitPersistFields();

    // A second server-side area is refused; the added area becomes the current one.
    bool OnAdd() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // Copies the rectangle into the current area and this object's area; a server object marks
    // its update bit so the ghosts receive it.
    void SetAreaRect(const CRectI& area);
    const CRectI& GetArea() const { return m_area; }
    RHXf32 GetFlightCeiling() const { return m_flightCeiling; }
    RHXf32 GetFlightCeilingRange() const { return m_flightCeilingRange; }

    // The first CMissionArea of "GhostAlwaysSet", or null.
    static CMissionArea* FindInstance();
    // The area of the mission, kept after its object is deleted (768 768 512 512 until an area is set).
    static CRectI CurrentArea;

  private:
    CRectI m_area;
    RHXf32 m_flightCeiling = kDefaultFlightCeiling;
    RHXf32 m_flightCeilingRange = kDefaultFlightCeilingRange;
};
