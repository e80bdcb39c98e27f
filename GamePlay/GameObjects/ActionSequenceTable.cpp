// ActionSequenceTable: reads the animation names and maps (stance, action) to rows.
#include "GamePlay/GameObjects/ActionSequenceTable.h"

#include "GamePlay/GameObjects/DataTableReader.h"

namespace
{
bool ReadName(CDataTableReader& r, std::string& name)
{
    return r.ReadText(ActionSequenceTable::kNameLength, name);
}
} // namespace

ActionSequenceTable& ActionSequenceTable::Instance()
{
    static ActionSequenceTable table;
    return table;
}

bool ActionSequenceTable::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<std::string> names;
    std::string error;
    if (!ReadDataTable(data, size, kTag, 2, ReadName, names, error))
    {
        Report(source, error.c_str());
        return false;
    }
    m_names = std::move(names);
    return true;
}

const char* ActionSequenceTable::GetRowName(RHXi32 row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_names.size() ? m_names[row].c_str() : "";
}

RHXi32 GetActionSequenceIndex(RHXi32 stance, RHXi32 action)
{
    if (stance < 0 || stance >= ActionSequenceTable::kStanceCount)
        return -1;
    if (action < 0 || action >= ActionSequenceTable::kActionsPerStance)
        action = 0;
    return stance * ActionSequenceTable::kActionsPerStance + action;
}

const char* GetActionSequenceName(RHXi32 stance, RHXi32 action)
{
    return ActionSequenceTable::Instance().GetRowName(GetActionSequenceIndex(stance, action));
}
