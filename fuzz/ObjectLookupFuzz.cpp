// Feeds arbitrary text to object lookup (ids, names, "/" paths) over a small tree of sets and groups.
#include <cstdint>
#include <string>

#include "Common/StringTable.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
// RootGroup with its root sets, a group "Outer" holding a set "Inner" holding "Leaf" (twice) and
// a set that holds itself.
bool MakeTree()
{
    CStringTable::Create();
    CreateRootSets();
    auto* outer = new CGroupBase;
    outer->RegisterWithName("Outer");
    GetRootSet(RootSet::GuiGroup)->AddObject(outer);
    auto* inner = new CSetBase;
    inner->RegisterWithName("Inner");
    outer->AddObject(inner);
    for (int i = 0; i < 2; ++i)
    {
        auto* leaf = new CObjectBase;
        leaf->RegisterWithNameAndId("Leaf", 2000 + i);
        outer->AddObject(leaf);
        inner->AddObject(leaf);
    }
    inner->AddObject(inner);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = MakeTree();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size); // cut at the first zero byte
    LookupObject(text.c_str());
    LookupObject(("/" + text).c_str());
    LookupObject(("GuiGroup/Outer/" + text).c_str());
    std::size_t length = 0;
    LookupPathElement(text.c_str(), length);
    return 0;
}
