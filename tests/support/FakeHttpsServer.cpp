#include "FakeHttpsServer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// Making two EC keys and starting Python takes well under a second; the
// deadline is generous for a loaded machine.
constexpr int kStartDeadlineMs = 30000;

std::string MakeWorkDir() {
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
    return line.substr(0, line.find('\n'));
}

}  // namespace

FakeHttpsServer::FakeHttpsServer(Options options) {
    m_work = MakeWorkDir();
    if (m_work.empty()) {
        m_problem = "no work folder";
        return;
    }
    m_log = m_work + "/requests.log";
    for (const auto& [name, bytes] : options.files) {
        std::ofstream(m_work + "/" + name, std::ios::binary) << bytes;
    }
    std::vector<std::string> args = {
        "python3", TARNBY_FAKE_HTTPS_SERVER, "--work", m_work, "--log", m_log,
        "--base",  TARNBY_RDAP_REPLIES_DIR};
    for (const std::string& name : options.names) {
        args.insert(args.end(), {"--name", name});
    }
    for (const std::string& route : options.routes) {
        args.insert(args.end(), {"--route", route});
    }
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
    const int spawned = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        m_pid = -1;
        ::close(out[0]);
        m_problem = "python3 did not start";
        return;
    }
    const std::string line = ReadFirstLine(out[0]);
    ::close(out[0]);
    std::istringstream words(line);
    std::string ready;
    words >> ready >> m_port >> m_caFile;
    if (ready != "ready" || m_port == 0) {
        m_port = 0;
        m_problem = "fake_https_server.py did not report ready: \"" + line + "\"";
    }
}

FakeHttpsServer::~FakeHttpsServer() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (!m_work.empty()) {
        const std::string command = "rm -rf '" + m_work + "'";
        [[maybe_unused]] const int ignored = std::system(command.c_str());
    }
}

HttpsSeams FakeHttpsServer::Seams(const std::vector<std::string>& hosts) const {
    HttpsSeams seams;
    seams.extraCaFile = m_caFile;
    for (const std::string& host : hosts) {
        seams.connectTo.push_back(host + ":443:127.0.0.1:" + std::to_string(m_port));
    }
    return seams;
}

std::vector<std::string> FakeHttpsServer::Paths() const {
    std::vector<std::string> paths;
    std::ifstream log(m_log);
    for (std::string line; std::getline(log, line);) {
        paths.push_back(line);
    }
    return paths;
}

std::string ReadRdapReplyFile(const std::string& name) {
    std::ifstream file(std::string(TARNBY_RDAP_REPLIES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
