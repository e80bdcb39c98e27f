// The named areas of the maps: the area records of "Data/AreaTrigger.dat", the table that owns
// them, the area datablock that switches the player's area, and the area trigger ghost.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GamePlay/GameObjects/AreaTriggerActions.h"
#include "GamePlay/GameObjects/TriggerObject.h"
#include "Math/Point.h"

class CStream;

// One area as the client reads it from its 1752-byte record. Every text is cut within its field's
// width and always ends.
struct AreaTriggerRecord
{
    static constexpr RHXu32 kSize = 1752;

    char name[24 + 1] = {};
    char mapName[20 + 1] = {};
    CPoint3F position{0.0f, 0.0f, 0.0f};
    RHXu32 actionBits = 0;
    char displayName[32 + 1] = {};
    char musicName[17 + 1] = {};
    char enterTip[128 + 1] = {};
    char leaveTip[128 + 1] = {};
    char enterNotice[128 + 1] = {};
    RHXu32 areaFlags = 0;
    char enterScript[256 + 1] = {};
    char leaveScript[256 + 1] = {};
    RHXu32 chatAreaId = 0;

    // Decodes the record's bytes (kSize of them).
    void Decode(const RHXu8* bytes);
};

// One area: its record and its action list. Never registered with the object system and never
// sent (its pack and unpack write and read nothing).
class CTriggerObjectDataForArea : public CTriggerObjectData
{
  public:
    CTriggerObjectDataForArea();
    ~CTriggerObjectDataForArea() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CTriggerObjectDataForArea> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTriggerObjectData::sClassRecord; }
    static void InitPersistFields();

    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;

    // Reads one record and builds its action list; false (nothing kept) when the stream ends
    // before the whole record.
    bool ReadRecord(CStream& stream);
    // Sets the record (as ReadRecord does) and builds its action list.
    void SetRecord(const AreaTriggerRecord& record);
    void RunEnterActions(Player& player);
    void RunLeaveActions(Player& player);
    // The area switch, when the control player enters a trigger of this area.
    void OnEnterTriggerPhysicalSpace(CRenderableObject* object) override;

    const AreaTriggerRecord& Record() const { return m_record; }
    const std::vector<std::unique_ptr<CTriggerForAreaAction>>& Actions() const { return m_actions; }

  private:
    AreaTriggerRecord m_record;
    std::vector<std::unique_ptr<CTriggerForAreaAction>> m_actions;
};

// The area trigger: a trigger whose datablock is the area record of the name its update delivers.
class CTriggerObjectForArea : public CTriggerObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CTriggerObjectForArea> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTriggerObject::sClassRecord; }
    static void InitPersistFields();

    // The argument is not used: the delivered datablock name is looked up in the area table.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
};

// The one table of areas, from start-up to exit. Main thread only.
class AreaTriggerTable
{
  public:
    static constexpr RHXu32 kNameBytes = 17;

    // Loads the file through the resource manager: false when it cannot be opened or its magic is
    // not "TD01". Start-up calls it.
    static bool Load(const char* path);
    // Reads a whole file: false on a wrong magic. A file cut short keeps the whole records read
    // before the cut (with a console warning).
    static bool Read(CStream& stream);
    // Exact, case-sensitive; null when no area has the name.
    static CTriggerObjectDataForArea* Find(const char* name);
    // The first record keeps a name; false when the record was not entered.
    static bool Add(std::unique_ptr<CTriggerObjectDataForArea> record);
    static RHXu32 Count();
    // The names of the file's name list, in file order.
    static const std::vector<std::string>& Names();
    static void Clear();
};
