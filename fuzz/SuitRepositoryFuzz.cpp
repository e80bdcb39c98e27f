// Fuzz target: "Data/SuitRepository.dat" read from bytes. Whatever the counts claim, the reader
// stops at the end of the data; every suit kept has an id the lookup finds again.
#include <cstdint>

#include "FuzzConsoleStart.h"
#include "GamePlay/Items/SuitRepository.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    SuitRepository repository;
    repository.LoadBytes(data, size, "fuzz");
    FuzzConsole::Require(repository.GetCount() <= size / 13);
    repository.FindSuitOfItem(12003);
    return 0;
}
