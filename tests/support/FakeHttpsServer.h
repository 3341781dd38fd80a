// The tests' own HTTPS server (fake_https_server.py) as a child process on a
// loopback port, with a certificate authority made for it at start. Requests
// reach it under real host names through HttpsSeams::connectTo, so the
// certificate is checked against the name in the URL.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/core/HttpsGet.h"

class FakeHttpsServer {
  public:
    struct Options {
        // Host names the certificate is made for.
        std::vector<std::string> names{"rdap.test.example"};
        // "PATH=SPEC" entries (see fake_https_server.py); files are read
        // from tests/support/rdap-replies.
        std::vector<std::string> routes;
        // Files of the test's own, written before the server starts and
        // named in routes as "file:@NAME".
        std::map<std::string, std::string> files;
    };

    explicit FakeHttpsServer(Options options);
    FakeHttpsServer() : FakeHttpsServer(Options{}) {}
    ~FakeHttpsServer();
    FakeHttpsServer(const FakeHttpsServer&) = delete;
    FakeHttpsServer& operator=(const FakeHttpsServer&) = delete;

    // False when the server did not come up (the reason is in Problem()).
    bool IsReady() const { return m_port != 0; }
    const std::string& Problem() const { return m_problem; }
    int Port() const { return m_port; }
    const std::string& CaFile() const { return m_caFile; }

    // Seams that trust the server's CA and send each host's port 443 to it.
    HttpsSeams Seams(const std::vector<std::string>& hosts) const;

    // The paths asked so far, in order.
    std::vector<std::string> Paths() const;

  private:
    std::string m_work;
    std::string m_log;
    std::string m_caFile;
    std::string m_problem;
    pid_t m_pid = -1;
    int m_port = 0;
};

// The bytes of a file under tests/support/rdap-replies.
std::string ReadRdapReplyFile(const std::string& name);
