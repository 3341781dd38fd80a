// The socket stand-in against real loopback peers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cerrno>
#include <string>

#include "FakeWhoisServer.h"
#include "platform/core/Socket.h"

namespace {

using namespace std::chrono_literals;

// Connects to the address, waiting in slices; gives up after about 2 s.
ConnectProgress ConnectWithin2s(const Socket& socket, const SocketAddress& address) {
    ConnectProgress progress = StartConnect(socket, address);
    for (int slice = 0; slice < 100 && progress == ConnectProgress::Pending; ++slice) {
        progress = WaitConnected(socket, 20);
    }
    return progress;
}

TEST(Resolve, NumericAddressGivesOneStreamEntryOnThePort) {
    AddressList addresses;
    ASSERT_EQ(ResolveIPv4("127.0.0.1", "43", addresses), 0);
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0].family, AF_INET);
    EXPECT_EQ(addresses[0].socketType, SOCK_STREAM);
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(&addresses[0].address);
    EXPECT_EQ(ntohs(ipv4->sin_port), 43);
}

TEST(Resolve, HostNameGivesOnlyStreamEntries) {
    AddressList addresses;
    ASSERT_EQ(ResolveIPv4("localhost", "43", addresses), 0);
    ASSERT_FALSE(addresses.empty());
    for (const SocketAddress& address : addresses) {
        EXPECT_EQ(address.socketType, SOCK_STREAM);
        EXPECT_EQ(address.family, AF_INET);
    }
}

TEST(Resolve, ReservedInvalidNameFailsWithCode) {
    AddressList addresses{SocketAddress{}};
    EXPECT_NE(ResolveIPv4("no-such-host.invalid", "43", addresses), 0);
    EXPECT_TRUE(addresses.empty());
}

TEST(Socket, OpensNonBlocking) {
    const Socket socket = OpenNonBlockingSocket(MakeIPv4Address("127.0.0.1", 1));
    ASSERT_TRUE(socket.IsOpen());
    EXPECT_NE(fcntl(socket.Get(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(Socket, MoveLeavesOneOwner) {
    Socket first = OpenNonBlockingSocket(MakeIPv4Address("127.0.0.1", 1));
    const int fd = first.Get();
    Socket second = std::move(first);
    EXPECT_EQ(first.Get(), -1);  // NOLINT(bugprone-use-after-move): checking the moved-from state
    EXPECT_EQ(second.Get(), fd);
    second.Close();
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);  // really closed
}

TEST(Socket, RefusedPortFailsToConnect) {
    const RefusingPort refusing;
    const Socket socket = OpenNonBlockingSocket(refusing.Endpoint());
    EXPECT_EQ(ConnectWithin2s(socket, refusing.Endpoint()), ConnectProgress::Failed);
}

TEST(Socket, UnansweredPortStaysPendingSliceAfterSlice) {
    const UnansweredPort unanswered;
    const Socket socket = OpenNonBlockingSocket(unanswered.Endpoint());
    ASSERT_EQ(StartConnect(socket, unanswered.Endpoint()), ConnectProgress::Pending);
    for (int slice = 0; slice < 5; ++slice) {
        EXPECT_EQ(WaitConnected(socket, 20), ConnectProgress::Pending);
    }
}

TEST(Socket, ReceiveDistinguishesNoDataFromDataAndEnd) {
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

TEST(Socket, ResetConnectionIsAnErrorAndSendingToItRaisesNoSignal) {
    const FakeWhoisServer server(ServerScript::ResetAfter(""));
    ASSERT_TRUE(server.IsListening());
    const Socket socket = OpenNonBlockingSocket(server.Endpoint());
    ASSERT_EQ(ConnectWithin2s(socket, server.Endpoint()), ConnectProgress::Connected);
    SendBytes(socket, "q\r\n", 3);
    ASSERT_TRUE(WaitReadable(socket, 5000));
    char buffer[16];
    const ReceiveResult got = ReceiveBytes(socket, buffer, sizeof(buffer));
    EXPECT_EQ(got.status, ReceiveStatus::Error);
    EXPECT_EQ(got.error, ECONNRESET);
    // Without MSG_NOSIGNAL this would end the test process with SIGPIPE.
    EXPECT_EQ(SendBytes(socket, "more", 4), -1);
}

}  // namespace
