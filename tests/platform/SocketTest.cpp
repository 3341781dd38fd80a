// The socket stand-in against real loopback peers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FakeWhoisServer.h"
#include "TestSockets.h"
#include "platform/core/NetworkSession.h"
#include "platform/core/Socket.h"

namespace {

using namespace std::chrono_literals;

// Every test's sockets need the socket library started on its thread.
class SocketTest : public testing::Test {
  protected:
    NetworkSession network;
    void SetUp() override { ASSERT_TRUE(network.IsStarted()); }
};

// The port of an IPv4 address the resolver gave, in host order.
int PortOf(const SocketAddress& address) {
    // sin_port sits after the two-byte family in every IPv4 sockaddr.
    unsigned char port[2];
    std::memcpy(port, address.address.bytes + 2, 2);
    return port[0] * 256 + port[1];
}

// Connects to the address, waiting in slices; gives up after about 2 s.
ConnectProgress ConnectWithin2s(const Socket& socket, const SocketAddress& address) {
    ConnectProgress progress = StartConnect(socket, address);
    for (int slice = 0; slice < 100 && progress == ConnectProgress::Pending; ++slice) {
        progress = WaitConnected(socket, 20);
    }
    return progress;
}

using Resolve = SocketTest;
using Sockets = SocketTest;

// AF_INET and SOCK_STREAM are 2 and 1 on every system the program runs on.
constexpr int kIPv4 = 2;
constexpr int kStream = 1;

TEST_F(Resolve, NumericAddressGivesOneStreamEntryOnThePort) {
    AddressList addresses;
    ASSERT_EQ(ResolveIPv4("127.0.0.1", "43", addresses), 0);
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0].family, kIPv4);
    EXPECT_EQ(addresses[0].socketType, kStream);
    EXPECT_EQ(PortOf(addresses[0]), 43);
}

TEST_F(Resolve, HostNameGivesOnlyStreamEntries) {
    AddressList addresses;
    ASSERT_EQ(ResolveIPv4("localhost", "43", addresses), 0);
    ASSERT_FALSE(addresses.empty());
    for (const SocketAddress& address : addresses) {
        EXPECT_EQ(address.socketType, kStream);
        EXPECT_EQ(address.family, kIPv4);
    }
}

TEST_F(Resolve, ReservedInvalidNameFailsWithCode) {
    AddressList addresses{SocketAddress{}};
    EXPECT_NE(ResolveIPv4("no-such-host.invalid", "43", addresses), 0);
    EXPECT_TRUE(addresses.empty());
}

TEST_F(Sockets, OpensNonBlocking) {
    // A server that sends nothing: a blocking receive would wait for ever.
    const FakeWhoisServer server(ServerScript::Silent());
    ASSERT_TRUE(server.IsListening());
    const Socket socket = OpenNonBlockingSocket(server.Endpoint());
    ASSERT_TRUE(socket.IsOpen());
    ASSERT_EQ(ConnectWithin2s(socket, server.Endpoint()), ConnectProgress::Connected);
    char buffer[4];
    EXPECT_EQ(ReceiveBytes(socket, buffer, sizeof(buffer)).status, ReceiveStatus::NoData);
}

TEST_F(Sockets, MoveLeavesOneOwner) {
    Socket first = OpenNonBlockingSocket(MakeIPv4Address("127.0.0.1", 1));
    const SocketHandle fd = first.Get();
    ASSERT_TRUE(IsOpenSocket(fd));
    Socket second = std::move(first);
    EXPECT_EQ(first.Get(), -1);  // NOLINT(bugprone-use-after-move): checking the moved-from state
    EXPECT_EQ(second.Get(), fd);
    second.Close();
    EXPECT_FALSE(IsOpenSocket(fd));  // really closed
}

TEST_F(Sockets, RefusedPortFailsToConnect) {
    const RefusingPort refusing;
    const Socket socket = OpenNonBlockingSocket(refusing.Endpoint());
    EXPECT_EQ(ConnectWithin2s(socket, refusing.Endpoint()), ConnectProgress::Failed);
}

TEST_F(Sockets, UnansweredPortStaysPendingSliceAfterSlice) {
    const UnansweredPort unanswered;
    const Socket socket = OpenNonBlockingSocket(unanswered.Endpoint());
    ASSERT_EQ(StartConnect(socket, unanswered.Endpoint()), ConnectProgress::Pending);
    for (int slice = 0; slice < 5; ++slice) {
        EXPECT_EQ(WaitConnected(socket, 20), ConnectProgress::Pending);
    }
}

TEST_F(Sockets, ReceiveDistinguishesNoDataFromDataAndEnd) {
    const FakeWhoisServer server(ServerScript().Pause(300ms).Write("hello").Pause(100ms));
    ASSERT_TRUE(server.IsListening());
    const Socket socket = OpenNonBlockingSocket(server.Endpoint());
    ASSERT_EQ(ConnectWithin2s(socket, server.Endpoint()), ConnectProgress::Connected);
    ASSERT_EQ(SendBytes(socket, "q\r\n", 3), 3);

    char buffer[16] = {};
    EXPECT_EQ(ReceiveBytes(socket, buffer, sizeof(buffer)).status, ReceiveStatus::NoData);
    // Nothing comes for 300 ms: a 20 ms wait ends empty-handed.
    EXPECT_FALSE(WaitReadable(socket, 20));

    ASSERT_TRUE(WaitReadable(socket, 5000));
    // The capacity bounds one read.
    ReceiveResult got = ReceiveBytes(socket, buffer, 2);
    EXPECT_EQ(got.status, ReceiveStatus::Data);
    EXPECT_EQ(std::string(buffer, got.bytes), "he");
    got = ReceiveBytes(socket, buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer, got.bytes), "llo");

    ASSERT_TRUE(WaitReadable(socket, 5000));
    EXPECT_EQ(ReceiveBytes(socket, buffer, sizeof(buffer)).status, ReceiveStatus::Closed);
}

TEST_F(Sockets, ResetConnectionIsAnErrorAndSendingToItRaisesNoSignal) {
    if (!ConnectionsCanBeReset()) {
        GTEST_SKIP()
            << "this system closes a zero-linger socket in order, so no reset can be staged";
    }
    const FakeWhoisServer server(ServerScript::ResetAfter(""));
    ASSERT_TRUE(server.IsListening());
    const Socket socket = OpenNonBlockingSocket(server.Endpoint());
    ASSERT_EQ(ConnectWithin2s(socket, server.Endpoint()), ConnectProgress::Connected);
    SendBytes(socket, "q\r\n", 3);
    ASSERT_TRUE(WaitReadable(socket, 5000));
    char buffer[16];
    const ReceiveResult got = ReceiveBytes(socket, buffer, sizeof(buffer));
    EXPECT_EQ(got.status, ReceiveStatus::Error);
    EXPECT_EQ(got.error, ConnectionResetCode());
    // On POSIX, without MSG_NOSIGNAL this would end the test process with SIGPIPE.
    EXPECT_EQ(SendBytes(socket, "more", 4), -1);
}

}  // namespace
