// The TLS side of a WinHTTP request: which versions a session asks for, and
// what a failed handshake or a refused certificate means to the user.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <optional>

#include "platform/core/HttpsGet.h"

// What decides the TLS versions: the system's version and the WinHTTP
// default an administrator may have set (DefaultSecureProtocols).
struct SystemTls {
    DWORD major = 0;
    DWORD minor = 0;
    std::optional<DWORD> administratorDefault;
};

// This system, as RtlGetVersion (which no compatibility shim bends) and the
// registry tell it.
SystemTls ThisSystemTls();

// The WINHTTP_FLAG_SECURE_PROTOCOL_* set to ask for on `system`; 0: leave the
// system's own, which already has TLS 1.2 (and TLS 1.3 where the system has
// it). Where the defaults lack TLS 1.2, they are kept and TLS 1.2 is added;
// where WinHTTP has no TLS 1.2 at all (Windows XP and Server 2003), its own
// SSL 3.0 and TLS 1.0 are asked for by name.
DWORD TlsVersionsToAsk(const SystemTls& system);

// Whether WinHTTP on `system` cannot speak TLS 1.2 at all.
bool LacksTls12(const SystemTls& system);

// Sets `session`'s TLS versions for this system; returns what was asked (0:
// the system's own). The choice is also written to the debugger's output
// ("Tarnby TLS: ..."), so a run can be checked for which branch it took.
DWORD ChooseTlsVersions(HINTERNET session);

// What the last ChooseTlsVersions asked for, and whether it found the system
// without TLS 1.2: for tests that check which branch a request took.
struct TlsChoice {
    DWORD asked = 0;
    bool lacksTls12 = false;
};
TlsChoice LastTlsChoice();

// What a WinHTTP error means when it comes from TLS: a certificate refused,
// a handshake that failed, a server asking for a client certificate.
// `secureFailure` holds the WINHTTP_CALLBACK_STATUS_FLAG_* reported before
// the error. nullopt for an error that is not TLS's.
std::optional<HttpsOutcome> TlsFailure(DWORD error, DWORD secureFailure);
