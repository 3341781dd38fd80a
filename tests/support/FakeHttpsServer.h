// The tests' own HTTPS server (fake_https_server.py) as a child process on a
// loopback port, with a certificate authority made for it at start. Requests
// reach it under real host names through HttpsSeams::connectTo, so the
// certificate is checked against the name in the URL.
//
// The CA is trusted the way each system trusts one: on Linux the seams name
// its file; on Windows it is added to the current user's root store (the
// tests run in a Wine prefix of their own), since WinHTTP trusts nothing but
// the store, and there every trusted server of a test program shares one CA.
#pragma once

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
        // "PATH=ANSWER" entries (see fake_https_server.py); files are read
        // from tests/support/rdap-replies.
        std::vector<std::string> routes;
        // Files of the test's own, written before the server starts and
        // named in routes as "file:@NAME".
        std::map<std::string, std::string> files;
        // False: clients are not told to trust the server's CA, so its
        // certificate must be refused.
        bool trustCa = true;
        // True: the server is nghttpd, speaking HTTP/2 only (see
        // fake_https_server.py --h2; POSIX only).
        bool http2 = false;
        // True: the server speaks TLS 1.3 only.
        bool tls13Only = false;
        // True: the server asks every client for a certificate and refuses
        // a handshake without one.
        bool clientCertificate = false;
        // As the server's proxy side: "refuse" every CONNECT with a 407
        // asking for the user's logon (Negotiate, NTLM), only the first
        // ("once"), or every one asking for a password ("password"); empty:
        // never (see fake_https_server.py --proxy-sign-in).
        std::string proxySignIn;
        // True: plain http, no TLS (--plain), as a configuration script's
        // host speaks; it logs its requests as Paths() all the same.
        bool plainHttp = false;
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
    // The tunnels asked for, as "CONNECT host:port", in order.
    std::vector<std::string> Tunnels() const;

  private:
    std::vector<std::string> LogLines(bool tunnels) const;

    // Per system: makes the work folder, writes `files` there, starts the
    // server with `args` and reads its "ready" line (sets m_port and
    // m_caFile, or m_problem); trusts the CA if asked.
    void Start(std::vector<std::string> args, const std::map<std::string, std::string>& files);
    // Per system: ends the server, forgets its CA, removes the work folder.
    void Stop();

    std::string m_work;
    std::string m_log;
    std::string m_caFile;
    std::string m_problem;
    bool m_trustCa = true;
    long long m_process = -1;
    int m_port = 0;
};

// Path of a file of the host's file system as this process opens it.
std::string HostPath(const std::string& path);

// Writes each named file into the folder `work`.
void WriteWorkFiles(const std::string& work, const std::map<std::string, std::string>& files);

// The first line of a server's output, "ready PORT CA-FILE", taken apart.
bool ParseReadyLine(const std::string& line, int& port, std::string& caFile);

// The bytes of a file under tests/support/rdap-replies.
std::string ReadRdapReplyFile(const std::string& name);
