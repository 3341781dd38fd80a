// The fake_whoisd program, as the end-to-end runs use it: two addresses of
// one port, a referral from the first to the second, the request log, and a
// clean end on SIGTERM.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "FakeWhoisServer.h"
#include "ReadFile.h"
#include "whois/QueryType.h"
#include "whois/ResolveWhoisHost.h"
#include "whois/WhoisClient.h"

// Starts the fake_whoisd program as a child process and sends it two lookups through a real
// WhoisClient. FreePort picks the port, and Daemon owns the child and the pipe from its standard
// output. The order matters: WaitReady before the first exchange, since the child needs time to
// listen, and Stop before the log is read. The second exchange follows the referral from the first
// reply. The environment declared here is handed on to the child.
extern char** environ;

namespace {

// A port free on 127.0.0.2 right now, for the program to listen on.
std::uint16_t FreePort() {
    // Port 0 lets the system choose a free port, and getsockname tells which one. Closing the
    // socket gives the port back so that the program can bind it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const SocketAddress any = MakeIPv4Address("127.0.0.2", 0);
    bind(fd, reinterpret_cast<const sockaddr*>(&any.address), any.length);
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    close(fd);
    return ntohs(bound.sin_port);
}

// Runs the program with its standard output on a pipe; ends it on destruction.
class Daemon {
  public:
    explicit Daemon(std::vector<std::string> arguments) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The pointers lead into the strings of arguments, a by-value parameter that lives until
        // the spawn is done. The list must end with a null pointer, and its first entry is also
        // the path of the program to run.
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            // Marks that there is no child, so that Stop neither signals nor waits.
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The child now has the only write end. If this one stayed open, read would not report the
        // end of the output when the child dies, and WaitReady would sit out its timeout.
        close(out[1]);
        m_output = out[0];
    }
    ~Daemon() {
        Stop();
        if (m_output != -1) {
            close(m_output);
        }
    }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    // Waits up to 10 s for the line "ready".
    bool WaitReady() {
        // Output is collected because one read may deliver only part of "ready" or more than one
        // line.
        std::string seen;
        pollfd entry{m_output, POLLIN, 0};
        while (seen.find("ready\n") == std::string::npos && poll(&entry, 1, 10000) == 1) {
            char buffer[256];
            const ssize_t got = read(m_output, buffer, sizeof(buffer));
            if (got <= 0) {
                break;
            }
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        return seen.find("ready\n") != std::string::npos;
    }

    // SIGTERM, then the exit status (-1 when it did not exit normally).
    int Stop() {
        // kill treats 0 and negative numbers as groups of processes, -1 even as every process it
        // may signal, so only a real child's number may get past this line.
        if (m_pid <= 0) {
            return -1;
        }
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        // The child has been reaped and its number may be reused. Resetting it makes the
        // destructor's call after an explicit Stop do nothing.
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t m_pid = -1;
    int m_output = -1;
};

TEST(FakeWhoisd, ServesEachAddressItsScriptAndLogsRequests) {
    const std::string port = std::to_string(FreePort());
    const std::string log = testing::TempDir() + "fake_whoisd_" + std::to_string(getpid()) + ".log";
    std::remove(log.c_str());
    const std::string reply = "verisign_com_notfound_2020_crlf.txt";
    // The options after each --listen belong to that address. The reply text is passed with
    // written-out \r\n escapes, which the program turns into real line ends before sending.
    Daemon daemon({FAKE_WHOISD, "--log", log, "--listen", "127.0.0.2:" + port, "--reply-file",
                   ReplyFilePath(reply), "--referral", "127.0.0.3", "--listen", "127.0.0.3:" + port,
                   "--reply-text", "slow\\r\\nreply", "--pieces", "3", "--pause", "5"});
    ASSERT_TRUE(daemon.WaitReady());

    WhoisClient client;
    client.Setup("example.com", QueryType::Domain, "127.0.0.2", 1);
    // A referral names a host without a port, so this lookup adds the test's port for both
    // addresses. That is why the two have to listen on the same one.
    client.seams.resolve = [port](const std::string& host) {
        return ResolveWhoisHost(host.c_str(), port.c_str());
    };
    ASSERT_EQ(client.Exchange(), 0);
    EXPECT_EQ(std::string(client.reply.data()), ReadReplyFile(reply) + "whois:        127.0.0.3\n");
    ASSERT_TRUE(client.hasReferral);
    EXPECT_EQ(client.server, "127.0.0.3");
    ASSERT_EQ(client.Exchange(), 0);
    EXPECT_EQ(std::string(client.reply.data()), "slow\r\nreply");

    EXPECT_EQ(daemon.Stop(), 0);
    // One line per request in the order of the two exchanges: address, tab, then the request with
    // its line end written as visible escapes.
    EXPECT_EQ(ReadWholeFile(log).value_or(""), "127.0.0.2:" + port + "\texample.com\\r\\n\n" +
                                                   "127.0.0.3:" + port + "\texample.com\\r\\n\n");
    std::remove(log.c_str());
}

}  // namespace
