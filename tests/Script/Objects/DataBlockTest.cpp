// Datablocks: the id range, DataBlockGroup membership, modification keys and deleteDataBlocks.
#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/ObjectRegistry.h"

using namespace ObjectTest;

namespace
{
class DataBlockTest : public ObjectModelTest
{
  protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        DataBlocks::DeleteDataBlocks(); // counters back to 3 and 0
    }
    // Declared as the interpreter declares one: a datablock id unless it has one in range, then registered.
    static CDataBlockObject* Declare(RHXi32 id = 0)
    {
        auto* block = new CDataBlockObject;
        block->SetId(id);
        block->AssignDataBlockId();
        EXPECT_TRUE(block->Register());
        return block;
    }
};

TEST_F(DataBlockTest, flagsOpenBothKindsOfFields)
{
    CDataBlockObject block;
    EXPECT_TRUE(block.IsFlagSet(ObjectFlags::MemberFieldsOpen));
    EXPECT_TRUE(block.IsFlagSet(ObjectFlags::DynamicFieldsOpen));
    char error[64] = "stale";
    EXPECT_TRUE(block.PreLoad(true, error, sizeof error));
    EXPECT_STREQ(error, "");
}

TEST_F(DataBlockTest, idsComeFromTheDataBlockRangeAndAGivenIdInRangeIsKept)
{
    EXPECT_EQ(Declare()->GetId(), 3);
    EXPECT_EQ(Declare()->GetId(), 4);
    EXPECT_EQ(Declare(500)->GetId(), 500);
    EXPECT_EQ(Declare()->GetId(), 5);
    EXPECT_EQ(Declare(5000)->GetId(), 6); // outside the range: a datablock id instead
    EXPECT_EQ(GetDataBlockGroup()->Count(), 5u);
}

TEST_F(DataBlockTest, aDataBlockRegisteredOutsideTheRangeStaysOutOfTheGroup)
{
    auto* block = new CDataBlockObject;
    ASSERT_TRUE(block->RegisterWithId(2000));
    EXPECT_EQ(block->GetGroup(), nullptr);
    EXPECT_EQ(GetDataBlockGroup()->Count(), 0u);
    block->DeleteObject();
}

TEST_F(DataBlockTest, modificationKeysAndSortByKey)
{
    CDataBlockObject* a = Declare();
    CDataBlockObject* b = Declare();
    EXPECT_EQ(a->GetModifyKey(), 1);
    EXPECT_EQ(b->GetModifyKey(), 2);
    EXPECT_EQ(DataBlocks::GetKeyCounter(), 2);
    // Renewing takes the counter's current value, then counts up.
    a->RenewModifyKey();
    EXPECT_EQ(a->GetModifyKey(), 2);
    EXPECT_EQ(DataBlocks::GetKeyCounter(), 3);
    a->OnFieldModified("anything");
    EXPECT_EQ(a->GetModifyKey(), 3);
    CDataBlockObject* c = Declare();
    EXPECT_EQ(c->GetModifyKey(), 5);
    b->RenewModifyKey(); // key 5 too; b was second, so it stays before c in a stable sort
    CDataBlockGroup* group = GetDataBlockGroup();
    group->SortByModifyKey();
    ASSERT_EQ(group->Count(), 3u);
    EXPECT_EQ(group->At(0), a);
    EXPECT_EQ(group->At(1), b);
    EXPECT_EQ(group->At(2), c);
    // No key moved since: the order is left as it is.
    group->MoveBefore(c, a);
    group->SortByModifyKey();
    EXPECT_EQ(group->At(0), c);
}

TEST_F(DataBlockTest, deleteDataBlocksDeletesFromTheLastMemberAndResetsTheCounters)
{
    Declare();
    Declare();
    CDataBlockObject* third = Declare();
    const RHXi32 thirdId = third->GetId();
    DataBlocks::DeleteDataBlocks();
    EXPECT_EQ(GetDataBlockGroup()->Count(), 0u);
    EXPECT_EQ(LookupObjectById(thirdId), nullptr);
    EXPECT_EQ(DataBlocks::GetKeyCounter(), 0);
    EXPECT_EQ(Declare()->GetId(), 3);
}
} // namespace
