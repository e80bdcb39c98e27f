// The preview tests' world: small shapes written by the shape writer under the test folder's
// "Data" (player and mech skeletons with their parts and skins, a login scene actor), the action
// sequence table of the sample content, item templates on request, and the plain console prints
// kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemTableWriter.h"
#include "UITestSupport.h"

namespace PreviewTest
{
// Every plain print since the fixture began.
extern std::vector<std::string> gPrints;
bool Printed(const std::string& text);

class PreviewFixture : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Compiles the description and writes it as the ".dts" file at path (below the test folder).
    void WriteShape(const std::string& path, const std::string& description);
    // A one-colour PNG at path.
    void WriteSkin(const std::string& path, RHXu8 r, RHXu8 g, RHXu8 b);
    // Looks the files up again after writing.
    void RescanData();
    // Loads the item repository with the records (cleared at the end of the test).
    static void LoadItems(const std::vector<ItemRecordFixture>& records);
    // An item template of a kind and sub-kind with its model text and model flag (HasEffect).
    static ItemRecordFixture ModelItem(std::uint32_t id, const char* code, std::uint32_t kind, std::uint32_t subKind,
                                       const char* model, std::uint8_t hasModel);
};
} // namespace PreviewTest
