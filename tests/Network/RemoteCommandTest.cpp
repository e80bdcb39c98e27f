// Remote commands: the argument forms bit for bit, sending with its net strings, and the calls a
// received command makes (and refuses).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "NetConnTestSupport.h"
#include "Network/NetStringTable.h"
#include "Network/RemoteCommandEvent.h"
#include "Script/Console/Console.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"

using namespace NetConnTest;

namespace
{
std::vector<std::vector<std::string>> gCalls;

void RecordCall(CObjectBase*, RHXi32 argc, const char** argv)
{
    gCalls.emplace_back(argv, argv + argc);
}

class CommandConn : public CNetConn
{
  public:
    CommandConn() : CNetConn(false, false, true) {}
};

// The stream's bits in stream order, as '0' and '1'.
std::string BitsOf(const Bytes& bytes, RHXi32 from, RHXi32 count)
{
    Bytes copy = bytes;
    CPacketStream stream(copy.data(), static_cast<RHXi32>(copy.size()));
    stream.SetBitPosition(from);
    std::string bits;
    for (RHXi32 i = 0; i < count; ++i)
        bits += stream.ReadFlag() ? '1' : '0';
    return bits;
}

class RemoteCommands : public ConnFixture
{
  protected:
    void SetUp() override
    {
        ConnFixture::SetUp();
        CNetStringTable::Create();
        gCalls.clear();
        Con::addVoidFunction("clientCmdProbe", RecordCall, "", 1, 30);
        Con::addVoidFunction("serverCmdProbe", RecordCall, "", 1, 30);
    }
    void TearDown() override
    {
        CNetConn::SetServerConnection(nullptr);
        ConnFixture::TearDown();
        CNetStringTable::Destroy();
    }
    static CommandConn* Make()
    {
        auto* conn = new CommandConn;
        EXPECT_TRUE(conn->Register());
        GetRootGroup()->AddObject(conn);
        return conn;
    }
    // "\1" and the id of the text.
    static std::string Tag(const char* text)
    {
        return "\1" + std::to_string(gNetStringTable->AddString(text));
    }
    static Bytes Pack(const std::vector<std::string>& args)
    {
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        RemoteCommandEvent event(static_cast<RHXi32>(argv.size()), argv.data());
        Bytes bytes(600, 0);
        CPacketStream stream(bytes.data(), 600);
        event.Pack(nullptr, &stream);
        bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
        packedBits = stream.GetBitPosition();
        return bytes;
    }
    // Everything sender queued goes to receiver in one event section.
    static void Deliver(CNetConn* sender, CNetConn* receiver)
    {
        Bytes buffer(1500, 0);
        CPacketStream out(buffer.data(), 1500);
        CPacketNotify notice;
        sender->EventWritePacket(&out, &notice);
        SetLastNetError("%s", "");
        CPacketStream in(buffer.data(), out.GetBytePosition());
        receiver->eventReadPacket(&in);
        sender->EventPacketReceived(&notice);
    }
    static bool SendArgs(CNetConn* conn, const std::vector<std::string>& args)
    {
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        return RemoteCommandEvent::Send(conn, static_cast<RHXi32>(argv.size()), argv.data());
    }
    static inline RHXi32 packedBits = 0;
};
} // namespace

TEST_F(RemoteCommands, aCommandAndAnIntegerAreTheHandWorkedBits)
{
    const std::string command = Tag("Probe");
    ASSERT_EQ(command, "\1" "1");
    const Bytes bytes = Pack({command, "42"});
    // count 2 in 5 bits; form 2 and id 1 in 12 bits; form 3, sign 0, below-128 flag, 42 in 7 bits.
    EXPECT_EQ(BitsOf(bytes, 0, packedBits), "01000"
                                            "01" "100000000000"
                                            "11" "0" "1" "0101010");
    EXPECT_EQ(packedBits, 5 + 14 + 2 + 1 + 1 + 7);
}

TEST_F(RemoteCommands, argumentFormsTable)
{
    const std::string command = Tag("Probe");
    struct Case
    {
        const char* text;
        const char* bits; // after the count and the command
        bool asText;      // form 1, then the text
    };
    const Case cases[] = {
        {"", "00", false},
        {"42", "11" "0" "1" "0101010", false},
        {"-5", "11" "1" "1" "1010000", false},
        {"200", "11" "0" "0" "1" "000100110000000", false},
        {"-40000", "11" "1" "0" "0" "0000001000111001" "000000000000000", false},
        {"2147483647", "11" "0" "0" "0" "1111111111111111111111111111111", false},
        {"042", "10", true},
        {"4x", "10", true},
        {"-0", "10", true},
        {"-2147483648", "10", true},
        {"99999999999", "10", true},
        {"hello", "10", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Bytes bytes = Pack({command, c.text});
        const std::string bits = BitsOf(bytes, 19, static_cast<RHXi32>(std::strlen(c.bits)));
        EXPECT_EQ(bits, c.bits);
        if (c.asText)
        {
            CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
            stream.SetBitPosition(21);
            char text[256] = {};
            stream.ReadString(text);
            EXPECT_STREQ(text, c.text);
        }
        else
        {
            EXPECT_EQ(packedBits, 19 + static_cast<RHXi32>(std::strlen(c.bits)));
        }
        // And back: the unpacked argument is the same text.
        RemoteCommandEvent back;
        CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
        back.Unpack(nullptr, &in);
        ASSERT_EQ(back.GetArgCount(), 2);
        EXPECT_STREQ(back.GetArg(1), c.text);
    }
}

TEST_F(RemoteCommands, twoCommandsShareOneNetStringAndArriveAsClientCmdCalls)
{
    CommandConn* sender = Make();
    CommandConn* receiver = Make();
    CNetConn::SetServerConnection(receiver);
    const std::string command = Tag("Probe");
    const RHXu32 id = gNetStringTable->AddString("Probe");
    gNetStringTable->Release(id);

    EXPECT_TRUE(SendArgs(sender, {command, "a", "", ""}));
    EXPECT_TRUE(SendArgs(sender, {command, "42", "-40000", "042"}));
    EXPECT_EQ(sender->GetOrderedSendQueueLength(), 3u) << "one net string, then the two commands";
    EXPECT_EQ(gNetStringTable->GetRefCount(id), 3u) << "each pending command holds its tag";
    Deliver(sender, receiver);

    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0], (std::vector<std::string>{"clientCmdProbe", "a"})) << "trailing empties dropped";
    EXPECT_EQ(gCalls[1], (std::vector<std::string>{"clientCmdProbe", "42", "-40000", "042"}));

    // From a connection that is not the server connection: "serverCmd" with its id first.
    gCalls.clear();
    EXPECT_TRUE(SendArgs(receiver, {command, "x"}));
    Deliver(receiver, sender);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0], (std::vector<std::string>{"serverCmdProbe", std::to_string(sender->GetId()), "x"}));
}

TEST_F(RemoteCommands, helloCallsTheScriptFunctionWithExpandedTags)
{
    CommandConn* sender = Make();
    CommandConn* receiver = Make();
    CNetConn::SetServerConnection(receiver);
    Con::evaluate("function clientCmdHello(%a, %b, %c) { $HelloArgs = %a @ \"|\" @ %b @ \"|\" @ %c; }");
    const std::string hello = Tag("Hello");
    const std::string hits = Tag("%1 hits %2");
    ASSERT_TRUE(SendArgs(sender, {hello, hits, "orc", "you"}));
    Deliver(sender, receiver);
    const std::string expected = hits + " orc hits you|orc|you";
    EXPECT_EQ(std::string(Con::getVariable("$HelloArgs")), expected);
}

TEST_F(RemoteCommands, refusedCommandsCallNothing)
{
    CommandConn* sender = Make();
    CommandConn* receiver = Make();
    CNetConn::SetServerConnection(receiver);
    ConsoleCapture console;

    EXPECT_FALSE(SendArgs(sender, {"Probe", "1"}));
    EXPECT_TRUE(console.Contains("Remote Command Error - command must be a tag."));
    EXPECT_EQ(sender->GetOrderedSendQueueLength(), 0u);

    for (const char* name : {"Foo::Probe", "Probe;quit", "Pro be", ""})
    {
        SCOPED_TRACE(name);
        console.Clear();
        ASSERT_TRUE(SendArgs(sender, {Tag(name), "1"}));
        Deliver(sender, receiver);
        EXPECT_TRUE(gCalls.empty());
        EXPECT_TRUE(console.Contains("Remote command refused"));
    }
}

TEST_F(RemoteCommands, commandToServerNeedsTheServerConnection)
{
    EXPECT_STREQ(Con::callFunction(3, "commandToServer", Tag("Probe").c_str(), "1"), "0");
    CommandConn* server = Make();
    CNetConn::SetServerConnection(server);
    EXPECT_STREQ(Con::callFunction(3, "commandToServer", Tag("Probe").c_str(), "1"), "1");
    EXPECT_EQ(server->GetOrderedSendQueueLength(), 2u);
}

TEST_F(RemoteCommands, moreThanTwentyArgumentsIsABadPacket)
{
    Bytes bytes(8, 0);
    CPacketStream out(bytes.data(), 8);
    out.WriteInt(21, 5);
    SetLastNetError("%s", "");
    RemoteCommandEvent event;
    CPacketStream in(bytes.data(), 8);
    event.Unpack(nullptr, &in);
    EXPECT_STRNE(CNetConn::GetLastError(), "");
    EXPECT_EQ(event.GetArgCount(), 0);
}
