// Starting and ending the tests' HTTPS server from a test program under
// Wine. Wine starts a Linux program through CreateProcess, but hands it none
// of our pipes and cannot end it: the server writes its ready line to a file
// and leaves when a stop file appears. Its CA goes into the current user's
// root store of the test's Wine prefix while the server runs.
#include <windows.h>
// wincrypt.h needs the types of windows.h.
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FakeHttpsServer.h"
#include "platform/core/CodePage.h"

namespace {

// Making two EC keys and starting Python takes well under a second; the
// deadline is generous for a loaded machine.
constexpr DWORD kStartDeadlineMs = 30000;
constexpr DWORD kPollMs = 20;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(HostPath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A new, empty folder under TARNBY_HTTPS_WORK_DIR, named after this process
// and a counter. A name already taken (left by an earlier process with the
// same id, or made by another at the same moment) is skipped, as mkdtemp
// does: a folder is never shared with what was in it before.
std::string MakeWorkDir() {
    static LONG counter = 0;
    CreateDirectoryW(Utf8ToWide(HostPath(TARNBY_HTTPS_WORK_DIR)).c_str(), nullptr);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = std::string(TARNBY_HTTPS_WORK_DIR) + "/https-w" +
                                 std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(InterlockedIncrement(&counter));
        if (CreateDirectoryW(Utf8ToWide(HostPath(path)).c_str(), nullptr)) {
            return path;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return {};
        }
    }
    return {};
}

std::wstring CommandLine(const std::vector<std::string>& args) {
    std::wstring line;
    for (const std::string& arg : args) {
        line += line.empty() ? L"\"" : L" \"";
        line += Utf8ToWide(arg);
        line += L"\"";
    }
    return line;
}

// The DER bytes of the first certificate of a PEM file.
std::vector<BYTE> DerOfPem(const std::string& pem) {
    DWORD size = 0;
    if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()),
                              CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
        return {};
    }
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()),
                              CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr)) {
        return {};
    }
    der.resize(size);
    return der;
}

// Adds (add == true) or removes the certificate in the user's root store.
bool ChangeRootStore(const std::vector<BYTE>& der, bool add) {
    HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
    if (store == nullptr) {
        return false;
    }
    bool done = false;
    if (add) {
        done = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(),
                                                static_cast<DWORD>(der.size()),
                                                CERT_STORE_ADD_REPLACE_EXISTING, nullptr) != FALSE;
    } else {
        PCCERT_CONTEXT wanted = CertCreateCertificateContext(X509_ASN_ENCODING, der.data(),
                                                             static_cast<DWORD>(der.size()));
        if (wanted != nullptr) {
            PCCERT_CONTEXT found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0,
                                                              CERT_FIND_EXISTING, wanted, nullptr);
            done = found != nullptr && CertDeleteCertificateFromStore(found) != FALSE;
            CertFreeCertificateContext(wanted);
        }
    }
    // The store writes to the registry as it closes; a failed write would
    // leave the change in memory only.
    return CertCloseStore(store, 0) != FALSE && done;
}

// Whether the user's root store, read afresh from the registry, holds the
// certificate.
bool RootStoreHolds(const std::vector<BYTE>& der) {
    HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
    if (store == nullptr) {
        return false;
    }
    bool held = false;
    PCCERT_CONTEXT wanted =
        CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
    if (wanted != nullptr) {
        PCCERT_CONTEXT found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0,
                                                          CERT_FIND_EXISTING, wanted, nullptr);
        held = found != nullptr;
        if (found != nullptr) {
            CertFreeCertificateContext(found);
        }
        CertFreeCertificateContext(wanted);
    }
    CertCloseStore(store, 0);
    return held;
}

// The trust problems of the certificate as this process's default chain
// engine (the one WinHTTP asks) sees it: 0 when it is a trusted root here.
DWORD ChainErrorsOf(const std::vector<BYTE>& der) {
    PCCERT_CONTEXT cert =
        CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
    if (cert == nullptr) {
        return CERT_TRUST_IS_NOT_SIGNATURE_VALID;
    }
    CERT_CHAIN_PARA para{};
    para.cbSize = sizeof(para);
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    DWORD errors = CERT_TRUST_IS_UNTRUSTED_ROOT;
    if (CertGetCertificateChain(nullptr, cert, nullptr, nullptr, &para, 0, nullptr, &chain)) {
        errors = chain->TrustStatus.dwErrorStatus;
        CertFreeCertificateChain(chain);
    }
    CertFreeCertificateContext(cert);
    return errors;
}

void RemoveTree(const std::string& folder) {
    const std::wstring wide = Utf8ToWide(HostPath(folder));
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((wide + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..") {
                DeleteFileW((wide + L"\\" + name).c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(wide.c_str());
}

// Wine's certificate chain engine reads the root store once per process, at
// the first certificate it checks, and never sees a CA added after that. So
// the trusted servers of a test program all sign with one CA, made by the
// first of them and trusted from its start until the program ends. (A test
// of an untrusted CA therefore runs in a program of its own.)
class SharedCa {
  public:
    SharedCa() : m_folder(MakeWorkDir()) {}
    ~SharedCa() {
        if (m_trusted) {
            ChangeRootStore(m_der, false);
        }
        if (!m_folder.empty()) {
            RemoveTree(m_folder);
        }
    }
    SharedCa(const SharedCa&) = delete;
    SharedCa& operator=(const SharedCa&) = delete;

    const std::string& Folder() const { return m_folder; }

    // Adds the CA in `caFile` to the root store, once, and checks that this
    // process trusts it. Empty, or what went wrong.
    std::string Trust(const std::string& caFile) {
        if (m_trusted) {
            return {};
        }
        m_der = DerOfPem(ReadWholeFile(caFile));
        if (m_der.empty()) {
            return "the test CA " + caFile + " could not be read";
        }
        // Once seen on a freshly made Wine prefix: every handshake of a test
        // program failed as if its CA were unknown. The add is therefore
        // read back from the registry, and tried again until it holds.
        for (const DWORD start = GetTickCount();; Sleep(kPollMs)) {
            if (ChangeRootStore(m_der, true) && RootStoreHolds(m_der)) {
                break;
            }
            if (GetTickCount() - start >= kStartDeadlineMs) {
                return "the test CA could not be added to the root store";
            }
        }
        m_trusted = true;
        const DWORD errors = ChainErrorsOf(m_der);
        if (errors != 0) {
            char hex[16];
            std::snprintf(hex, sizeof(hex), "0x%lx", static_cast<unsigned long>(errors));
            return "the root store holds the test CA, but this process's chain engine reports " +
                   std::string(hex) + " for it";
        }
        return {};
    }

  private:
    std::string m_folder;
    std::vector<BYTE> m_der;
    bool m_trusted = false;
};

SharedCa& TheSharedCa() {
    static SharedCa ca;
    return ca;
}

}  // namespace

// Wine shows the host's file system as drive Z:.
std::string HostPath(const std::string& path) {
    return path.starts_with("/") ? "Z:" + path : path;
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
    const std::string readyFile = m_work + "/ready";
    std::vector<std::string> args = {"/usr/bin/python3",
                                     TARNBY_FAKE_HTTPS_SERVER,
                                     "--work",
                                     m_work,
                                     "--log",
                                     m_log,
                                     "--ready-file",
                                     readyFile,
                                     "--stop-file",
                                     m_work + "/stop"};
    if (m_trustCa) {
        // Without its folder the CA would be made afresh per server, and
        // this process's chain engine would trust none but the first.
        if (TheSharedCa().Folder().empty()) {
            m_problem = "no folder for the shared test CA";
            return;
        }
        args.insert(args.end(), {"--ca-dir", TheSharedCa().Folder()});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    std::wstring command = CommandLine(args);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        m_problem = "python3 did not start (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    m_process = 0;  // running: the stop file ends it

    const DWORD start = GetTickCount();
    std::string line;
    while (GetTickCount() - start < kStartDeadlineMs) {
        line = ReadWholeFile(readyFile);
        if (!line.empty()) {
            break;
        }
        Sleep(kPollMs);
    }
    if (!ParseReadyLine(line, m_port, m_caFile)) {
        m_port = 0;
        m_problem = "fake_https_server.py did not report ready: \"" + line + "\"";
        return;
    }
    if (m_trustCa) {
        const std::string problem = TheSharedCa().Trust(m_caFile);
        if (!problem.empty()) {
            m_port = 0;
            m_problem = problem;
        }
    }
}

void FakeHttpsServer::Stop() {
    if (m_process == 0) {
        // The server leaves within 100 ms of either the stop file or the
        // removal of its folder, whichever it sees.
        std::ofstream(HostPath(m_work + "/stop")) << "stop\n";
    }
    if (!m_work.empty()) {
        RemoveTree(m_work);
    }
}
