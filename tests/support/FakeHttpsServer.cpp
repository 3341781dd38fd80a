// What the tests' HTTPS server is the same on every system: its arguments,
// the seams that reach it, its request log. Starting and ending the Python
// child is per system (FakeHttpsServerPosix.cpp, FakeHttpsServerWin32.cpp).
#include "FakeHttpsServer.h"

#include <fstream>
#include <sstream>

// Start reads m_trustCa, so the initializer list sets it first. A failed start does not throw: the
// object exists with port 0, which IsReady() reports.
FakeHttpsServer::FakeHttpsServer(Options options) : m_trustCa(options.trustCa) {
    Start(
        [&] {
            std::vector<std::string> args = {"--base", TARNBY_RDAP_REPLIES_DIR};
            if (options.http2) {
                args.push_back("--h2");
            }
            if (options.tls13Only) {
                args.push_back("--tls13-only");
            }
            if (options.clientCertificate) {
                args.push_back("--client-certificate");
            }
            if (options.plainHttp) {
                args.push_back("--plain");
            }
            if (!options.proxySignIn.empty()) {
                args.insert(args.end(), {"--proxy-sign-in", options.proxySignIn});
            }
            // The flag is repeated for each value: names a and b become --name a --name b.
            for (const std::string& name : options.names) {
                args.insert(args.end(), {"--name", name});
            }
            for (const std::string& route : options.routes) {
                args.insert(args.end(), {"--route", route});
            }
            return args;
        }(),
        options.files);
}

void WriteWorkFiles(const std::string& work, const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) {
        // Binary mode keeps Windows from turning "\n" into "\r\n".
        std::ofstream(HostPath(work + "/" + name), std::ios::binary) << bytes;
    }
}

// Runs after a failed start too, so Stop() must cope with a server that never came up.
FakeHttpsServer::~FakeHttpsServer() {
    Stop();
}

HttpsSeams FakeHttpsServer::Seams(const std::vector<std::string>& hosts) const {
    HttpsSeams seams;
#ifndef _WIN32
    // Windows trusts the CA through its store, never through a file.
    if (m_trustCa) {
        seams.extraCaFile = m_caFile;
    }
#endif
    for (const std::string& host : hosts) {
        seams.connectTo.push_back(host + ":443:127.0.0.1:" + std::to_string(m_port));
    }
    return seams;
}

// Reads the log afresh at each call; a log that does not exist yet gives an empty list.
std::vector<std::string> FakeHttpsServer::LogLines(bool tunnels) const {
    std::vector<std::string> lines;
    std::ifstream log(HostPath(m_log));
    for (std::string line; std::getline(log, line);) {
        // True keeps the CONNECT lines, false all the others.
        if (line.starts_with("CONNECT ") == tunnels) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> FakeHttpsServer::Paths() const {
    return LogLines(false);
}

std::vector<std::string> FakeHttpsServer::Tunnels() const {
    return LogLines(true);
}

// "ready 5001 /w/ca.pem" gives 5001 and /w/ca.pem; a port that is no number reads as 0 and fails.
// The outputs may be changed even on false, so the caller must reset its port. The CA path ends at
// the first blank.
bool ParseReadyLine(const std::string& line, int& port, std::string& caFile) {
    std::istringstream words(line);
    std::string ready;
    words >> ready >> port >> caFile;
    return ready == "ready" && port != 0;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadRdapReplyFile(const std::string& name) {
    std::ifstream file(HostPath(std::string(TARNBY_RDAP_REPLIES_DIR) + "/" + name),
                       std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
