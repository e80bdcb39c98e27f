// Target references: golden bits of an object and of a ground point, the control object's short
// form, and what an index resolves to (a player or monster, never an NPC; nothing once deleted).
#include <gtest/gtest.h>

#include <vector>

#include "GamePlay/GameObjects/TargetRef.h"
#include "GhostedObjects.h"
#include "Network/PacketStream.h"

namespace
{
class TargetRefTest : public GhostedObjectsTest
{
  protected:
    // Packs the reference on the client connection; the bytes and the bit count.
    std::vector<RHXu8> Packed(const TargetRef& ref, RHXi32& bits)
    {
        std::vector<RHXu8> buffer(128, 0);
        CPacketStream stream(buffer.data(), static_cast<RHXi32>(buffer.size()));
        ref.Pack(client, &stream);
        bits = stream.GetBitPosition();
        buffer.resize(static_cast<std::size_t>(stream.GetBytePosition()));
        return buffer;
    }
    TargetRef Unpacked(std::vector<RHXu8> bytes)
    {
        bytes.resize(128, 0);
        CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
        TargetRef ref;
        ref.Unpack(client, &stream);
        EXPECT_FALSE(stream.GetError());
        return ref;
    }
};

TEST_F(TargetRefTest, anObjectPacksAsItsGhostIndexAndAGroundPointAsTheNoObjectForm)
{
    GhostAll();
    TargetRef wolf(Wolf());
    wolf.SetStoredTransform(CMatrixF{}); // all zero but the value
    wolf.SetValue(1.0f);
    RHXi32 bits = 0;
    std::vector<RHXu8> bytes = Packed(wolf, bits);
    EXPECT_EQ(bits, 2 + 14 + 16 * 32 + 32);
    // Flags 0, 0; index 5 from bit 2: 0b0001'0100. The matrix then starts on a byte.
    ASSERT_EQ(bytes.size(), 70u);
    EXPECT_EQ(bytes[0], 0x14);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(std::vector<RHXu8>(bytes.end() - 4, bytes.end()), (std::vector<RHXu8>{0x00, 0x00, 0x80, 0x3f}));
    const TargetRef back = Unpacked(bytes);
    EXPECT_EQ(back.GetObject(), Wolf());
    EXPECT_EQ(back.GetValue(), 1.0f);

    // A ground point: flag 0, flag 1, then the transform from bit 2. Translation (0, 0, 1) puts
    // 1.0f in element 11 (the z of column 3), from bit 2 + 11 x 32 = 354, byte 44 bit 2: its
    // bytes 00 00 80 3f two bits up read 00 00 00 fe over bytes 44-47.
    TargetRef ground;
    CMatrixF zero{};
    ground.SetStoredTransform(zero);
    ground.SetPosition({0.0f, 0.0f, 1.0f});
    bytes = Packed(ground, bits);
    EXPECT_EQ(bits, 2 + 16 * 32 + 32);
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(std::vector<RHXu8>(bytes.begin() + 44, bytes.begin() + 49), (std::vector<RHXu8>{0, 0, 0, 0xfe, 0}));
    const TargetRef point = Unpacked(bytes);
    EXPECT_EQ(point.GetObject(), nullptr);
    EXPECT_EQ(point.GetPosition().z, 1.0f);
    EXPECT_EQ(point.GetValue(), -1.0f);
}

TEST_F(TargetRefTest, theControlObjectTravelsAsOneBit)
{
    GhostAll();
    client->SetControlObject(Hero());
    TargetRef hero(Hero());
    RHXi32 bits = 0;
    const std::vector<RHXu8> bytes = Packed(hero, bits);
    EXPECT_EQ(bits, 1 + 16 * 32 + 32);
    EXPECT_EQ(bytes[0] & 1, 1);
    EXPECT_EQ(Unpacked(bytes).GetObject(), Hero());
    client->SetControlObject(nullptr);
}

TEST_F(TargetRefTest, anNpcADeletedGhostAndAnEmptyIndexResolveToNothing)
{
    GhostAll();
    for (RHXi32 index : {static_cast<RHXi32>(kNpcIndex), 100, 16383})
    {
        std::vector<RHXu8> bytes(70, 0);
        bytes[0] = static_cast<RHXu8>((index & 0x3f) << 2);
        bytes[1] = static_cast<RHXu8>(index >> 6);
        EXPECT_EQ(Unpacked(bytes).GetObject(), nullptr) << index;
    }
    // A held object that is deleted clears the reference; the stored place stays and it packs
    // as the no-object form.
    TargetRef wolf(Wolf());
    const CPoint3F where = Wolf()->GetWorldPosition();
    Delete(kMonsterIndex);
    EXPECT_EQ(wolf.GetObject(), nullptr);
    EXPECT_EQ(wolf.GetPosition().x, where.x);
    RHXi32 bits = 0;
    const std::vector<RHXu8> bytes = Packed(wolf, bits);
    EXPECT_EQ(bits, 2 + 16 * 32 + 32);
    EXPECT_EQ(bytes[0] & 3, 2);
    // The position moves with the object while it is held, the stored one stays.
    TargetRef hero(Hero());
    hero.SetPosition({5.0f, 6.0f, 7.0f});
    EXPECT_EQ(hero.GetStoredPosition().x, 5.0f);
    EXPECT_EQ(hero.GetPosition().x, Hero()->GetWorldPosition().x);
}
} // namespace
