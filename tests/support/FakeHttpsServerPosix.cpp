// Starting and ending the tests' HTTPS server on POSIX: a child process
// whose first line comes through a pipe, killed at the end.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FakeHttpsServer.h"

// Runs the server's lifetime through posix_spawnp, one pipe and SIGKILL. Start makes a fresh
// folder, fills it, spawns python3 with stdout on the pipe and takes port and CA path from its
// first line. Each failure there leaves m_port at 0 and a reason in m_problem. Stop relies on
// m_process and m_work alone, so it also cleans up after a Start that got only part way.
extern char** environ;

namespace {

// Making two EC keys and starting Python takes well under a second; the
// deadline is generous for a loaded machine.
constexpr int kStartDeadlineMs = 30000;

std::string MakeWorkDir() {
    // mkdtemp overwrites the six X in place, so the path has to be a writable string.
    std::string path = std::string(TARNBY_HTTPS_WORK_DIR) + "/https-XXXXXX";
    ::mkdir(TARNBY_HTTPS_WORK_DIR, 0755);
    if (::mkdtemp(path.data()) == nullptr) {
        return {};
    }
    return path;
}

// Reads the child's first line, waiting at most the deadline in all.
std::string ReadFirstLine(int fd) {
    std::string line;
    // Fixed once, so a line arriving in several pieces still shares a single time limit.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartDeadlineMs);
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[256];
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    // Without a line feed find gives npos and the whole partial text is returned, which then shows
    // up in m_problem.
    return line.substr(0, line.find('\n'));
}

}  // namespace

std::string HostPath(const std::string& path) {
    return path;
}

void FakeHttpsServer::Start(std::vector<std::string> extra,
                            const std::map<std::string, std::string>& files) {
    m_work = MakeWorkDir();
    if (m_work.empty()) {
        m_problem = "no work folder";
        return;
    }
    m_log = m_work + "/requests.log";
    WriteWorkFiles(m_work, files);
    std::vector<std::string> args = {"python3", TARNBY_FAKE_HTTPS_SERVER, "--work", m_work, "--log",
                                     m_log};
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers refer into args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) {
        m_problem = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        m_problem = "python3 did not start";
        return;
    }
    m_process = pid;
    // With the parent's write end closed, a child that dies early gives end of file here instead
    // of a wait for the full deadline.
    const std::string line = ReadFirstLine(out[0]);
    ::close(out[0]);
    if (!ParseReadyLine(line, m_port, m_caFile)) {
        // IsReady looks at the port alone, so a half-parsed line must not leave one behind.
        m_port = 0;
        m_problem = "fake_https_server.py did not report ready: \"" + line + "\"";
    }
}

void FakeHttpsServer::Stop() {
    // The initial -1 must not reach kill, where it would signal every process we may signal.
    if (m_process > 0) {
        const auto pid = static_cast<pid_t>(m_process);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (!m_work.empty()) {
        const std::string command = "rm -rf '" + m_work + "'";
        [[maybe_unused]] const int ignored = std::system(command.c_str());
    }
}
