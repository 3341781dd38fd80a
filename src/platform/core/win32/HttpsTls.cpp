#include "HttpsTls.h"

#include <atomic>
#include <cstdio>

namespace {

constexpr DWORD kTls10 = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1;
constexpr DWORD kTls12 = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
// WinHTTP's documented defaults before Windows 8.1.
constexpr DWORD kOldDefaults = WINHTTP_FLAG_SECURE_PROTOCOL_SSL3 | kTls10;

// Set once the session's choice is known; read by TlsFailure, which needs
// it to tell a server that wants TLS 1.2 from any other failed handshake.
std::atomic<bool> g_lacksTls12{false};
std::atomic<DWORD> g_lastAsked{0};

std::optional<DWORD> AdministratorDefault() {
    // A 32-bit program reads the WOW6432Node copy here, as WinHTTP in it
    // does. (RegOpenKeyExW and RegQueryValueExW: XP has no RegGetValueW.)
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\WinHttp",
                      0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG read = RegQueryValueExW(key, L"DefaultSecureProtocols", nullptr, &type,
                                       reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

SystemTls ThisSystemTls() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    SystemTls system;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto getVersion =
        ntdll == nullptr ? nullptr
                         : reinterpret_cast<RtlGetVersionFn>(
                               reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (getVersion != nullptr && getVersion(&version) == 0) {
        system.major = version.dwMajorVersion;
        system.minor = version.dwMinorVersion;
    } else {
        system.major = 10;  // unknown: trust the system's own defaults
    }
    system.administratorDefault = AdministratorDefault();
    return system;
}

bool LacksTls12(const SystemTls& system) {
    return system.major < 6;
}

DWORD TlsVersionsToAsk(const SystemTls& system) {
    if (LacksTls12(system)) {
        return kOldDefaults;
    }
    // WinHTTP has TLS 1.2 on by default from Windows 8.1 on.
    if (system.major > 6 || (system.major == 6 && system.minor >= 3)) {
        return 0;
    }
    const DWORD defaults = system.administratorDefault.value_or(kOldDefaults);
    return (defaults & kTls12) != 0 ? 0 : defaults | kTls12;
}

DWORD ChooseTlsVersions(HINTERNET session) {
    static const SystemTls system = ThisSystemTls();
    DWORD asked = TlsVersionsToAsk(system);
    bool lacks = LacksTls12(system);
    // Vista and 7 learned TLS 1.2 from an update; without it the option is
    // refused, and the system's own stand.
    if (asked != 0 &&
        !WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &asked, sizeof(asked))) {
        asked = 0;
        lacks = true;
    }
    g_lacksTls12.store(lacks);
    g_lastAsked.store(asked);
    const char* branch =
        lacks ? "no TLS 1.2 on this system" : (asked == 0 ? "the system's own" : "TLS 1.2 added");
    char line[96];
    std::snprintf(line, sizeof(line), "Tarnby TLS: Windows %lu.%lu, asked 0x%lx (%s)\n",
                  static_cast<unsigned long>(system.major),
                  static_cast<unsigned long>(system.minor), static_cast<unsigned long>(asked),
                  branch);
    OutputDebugStringA(line);
    return asked;
}

TlsChoice LastTlsChoice() {
    return TlsChoice{g_lastAsked.load(), g_lacksTls12.load()};
}

std::optional<HttpsOutcome> TlsFailure(DWORD error, DWORD secureFailure) {
    // A chain that leads nowhere trusted is named first, as it is the
    // graver: a certificate for another name from an unknown authority
    // proves nothing about the name.
    constexpr DWORD kUntrustedFlags =
        WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA | WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CERT |
        WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED | WINHTTP_CALLBACK_STATUS_FLAG_CERT_REV_FAILED |
        WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID |
        WINHTTP_CALLBACK_STATUS_FLAG_CERT_WRONG_USAGE;
    const HttpsOutcome handshake = g_lacksTls12.load() ? HttpsOutcome::TlsVersionUnsupported
                                                       : HttpsOutcome::TlsHandshakeFailed;
    switch (error) {
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
            return HttpsOutcome::CertificateWrongName;
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
        case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
            return HttpsOutcome::CertificateUntrusted;
        case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
            return HttpsOutcome::ClientCertificateAsked;
        case ERROR_WINHTTP_SECURE_FAILURE:
            // Windows reports certificate problems this way, with their flags.
            if ((secureFailure & kUntrustedFlags) != 0) {
                return HttpsOutcome::CertificateUntrusted;
            }
            if ((secureFailure & WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID) != 0) {
                return HttpsOutcome::CertificateWrongName;
            }
            return handshake;
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
            // Wine reports a refused certificate this way too, without flags.
            return handshake;
        default:
            return std::nullopt;
    }
}
