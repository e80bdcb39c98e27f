// Feeds arbitrary bytes to the quest record reader as a step file and as a query list; each
// record is parsed, the step texts substituted with variables taken from the record itself and
// the query entries built. No more records than the bytes hold are read, and every substituted
// text stays within its field.
#include <cstdint>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "UI/Core/QuestFiles.h"
#include "UI/Core/QuestTextSubstitution.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    QuestTextContext context;
    context.hasPlayer = true;
    context.sex = size % 3;
    context.playerName = std::string(size % 40, 'P');
    context.countItems = [](const char* code) { return static_cast<RHXi32>(code[5]); };
    context.dialogText = [](const char* name) { return std::string(name) + "<" + name; };

    RHXu32 records = 0;
    CMemoryStream steps(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    QuestFiles::ReadRecords(steps, QuestStepRecord::kSize,
                            [&](const RHXu8* record)
                            {
                                ++records;
                                QuestStepRecord step = QuestStepRecord::Parse(record);
                                const QuestTextSubstitution::Variables variables = {
                                    {step.conditionName, step.conditionValue},
                                    {"I021005", step.name},
                                    {"I0210051", step.conditionValue},
                                    {"DIALOG", step.npcName},
                                };
                                QuestTextSubstitution::Apply(step, variables, context);
                                for (const std::string* text : {&step.description, &step.objective, &step.tracking})
                                    if (text->size() > QuestTextSubstitution::kMaxTextBytes)
                                        __builtin_trap();
                            });
    if (records > size / QuestStepRecord::kSize + 1)
        __builtin_trap();

    records = 0;
    CMemoryStream query(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    QuestFiles::ReadRecords(query, QuestQueryRecord::kSize,
                            [&](const RHXu8* record)
                            {
                                ++records;
                                const QuestQueryRecord parsed = QuestQueryRecord::Parse(record);
                                const QuestQueryEntry entry = QuestQueryEntry::FromRecord(parsed, parsed.npcName);
                                RHXi32 number = -1;
                                if (QuestFiles::NpcNumberFromName(entry.npcName.c_str(), number) && number < 0)
                                    __builtin_trap();
                                if (entry.rewards.size() > 5)
                                    __builtin_trap();
                            });
    if (records > size / QuestQueryRecord::kSize + 1)
        __builtin_trap();
    return 0;
}
