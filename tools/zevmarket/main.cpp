// zevmarket: writes "Data/MarketInfo.dat" from a tab-separated description. Each line is one record
// (blank lines and lines starting with # are skipped):
//   KEY  TITLE  CAPTION  PRICE  DISCOUNTPERCENT  FLAGS  EXTRA  TEXT1  TEXT2  TEXT3
// The eight lists are written empty.
#include <cstdint>
#include <string>
#include <vector>

#include "MarketTableWriter.h"
#include "TsvTool.h"

int main(int argc, char** argv)
{
    std::vector<MarketRecordFixture> records;
    const auto readLine = [&records](const std::vector<std::string>& f)
    {
        if (f.size() != 10)
            return false;
        MarketRecordFixture record;
        record.key = f[0];
        record.title = f[1];
        record.caption = f[2];
        record.price = std::stoi(f[3]);
        record.discountPercent = std::stoi(f[4]);
        record.flags = static_cast<std::uint32_t>(std::stoul(f[5], nullptr, 0));
        record.extra = static_cast<std::uint32_t>(std::stoul(f[6], nullptr, 0));
        record.texts = {f[7], f[8], f[9]};
        records.push_back(record);
        return true;
    };
    return TsvTool::Run(argc, argv, "zevmarket", readLine, [&records] { return MarketTableWriter::Write(records); });
}
