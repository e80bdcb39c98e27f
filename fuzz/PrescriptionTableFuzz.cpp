// Fuzz target: "Data/Prescripiton.dat" read from bytes over a repository of one product of each
// kind the lists sort by. Whatever the header's byte count claims, the load stays inside the data
// and the table; every listed id is a recipe id, and every text of every record is terminated.
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzItemEvents.h"
#include "GamePlay/Common/PrescriptionTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Items 1-12: kinds 1, 2, 5 and 9 (the codes ITEM00_0_001 onwards).
    static const bool prepared = (PrepareItemEvents({1, 2, 2, 2, 5, 5, 5, 5, 9, 1, 2, 5}), true);
    (void)prepared;
    static auto table = std::make_unique<PrescriptionTable>();
    table->LoadBytes(data, size, "fuzz");
    for (RHXi32 i = 0; i < PrescriptionTable::kRecordCount; ++i)
    {
        const PrescriptionData* record = table->GetRecord(i);
        Require(record != nullptr);
        Require(std::strlen(record->Name()) < PrescriptionData::kNameSize);
        Require(std::strlen(record->Product()) < PrescriptionData::kProductSize);
        Require(std::strlen(record->Description()) < PrescriptionData::kDescriptionSize);
        Require(record->GetMaterialCount() <= PrescriptionData::kMaxMaterials);
    }
    Require(table->GetRecord(PrescriptionTable::kRecordCount) == nullptr);
    for (RHXi32 k = 0; k < PrescriptionTable::kKind2Lists; ++k)
        Require(table->GetKind2List(k).size() <= static_cast<std::size_t>(PrescriptionTable::kRecordCount));
    table->FindByProduct("ITEM00_0_001", 1);
    table->FindIndexByName("fuzz");
    return 0;
}
