// CTitleTable: the names of the player titles, from "Data/title.dat".
#pragma once

#include <map>
#include <string>

#include "GamePlay/GameObjects/GameDataTable.h"

// File layout (the project's "ZTB1" table, tag "TITL"), per record: title id u32, name (text, 63).
class CTitleTable : public CGameDataTable
{
  public:
    static constexpr char kTag[] = "TITL";
    static constexpr RHXu32 kMinRecordSize = 4 + 2;
    static constexpr RHXu32 kNameLength = 63;

    static CTitleTable& Instance();
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;
    void Clear() override { m_names.clear(); }
    RHXu32 Count() const override { return static_cast<RHXu32>(m_names.size()); }
    // The title's name; "" for an id the table does not hold.
    const char* GetName(RHXu32 titleId) const;

  private:
    CTitleTable() : CGameDataTable("CTitleTable") {}
    std::map<RHXu32, std::string> m_names;
};
