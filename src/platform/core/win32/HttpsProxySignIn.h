// A proxy that answers 407: the request is offered the user's own logon
// (NTLM or Negotiate, the usual office setup) and sent once more. A proxy
// that asks only for a typed password (Basic, Digest) gets nothing: the
// program has none to give.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <string>

// The logon scheme to answer the proxy's challenge on `request` (which has
// just received a 407) with: WINHTTP_AUTH_SCHEME_NEGOTIATE or _NTLM, or 0
// where the proxy offers neither.
DWORD LogonSchemeAsked(HINTERNET request);

// Lets `request` answer the proxy with the current user's logon in `scheme`:
// the automatic-logon policy allows it for any host (the proxy included),
// and the default credentials are set for the proxy. False when WinHTTP
// refused either.
bool OfferLogonToProxy(HINTERNET request, DWORD scheme);

// The host of the proxy that serves https in a WinHTTP proxy list
// ("[scheme=][scheme://]host[:port][;...]"), for the line that names it.
std::wstring ProxyHostOfList(const std::wstring& proxyList);

// The host of the proxy `request` went through: from `proxyList` where the
// user's settings named it, else from the request (the machine's setting).
std::wstring ProxyHostOf(const std::wstring& proxyList, HINTERNET request);
