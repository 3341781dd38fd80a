// HttpsGet with WinHTTP in asynchronous mode: every step completes through a
// callback that sets an event, and the caller waits on it in slices of
// kHttpsStopTestMs, so the stop test is asked while a connect stalls or a
// server is silent. Works alike on Windows XP SP3's WinHTTP 5.1 and on Wine.
//
// Redirects are followed by hand (WinHTTP's own would follow them to plain
// http): each Location is checked to be https before it is asked.
//
// Certificates are verified by WinHTTP against the system's store, always;
// HttpsSeams::extraCaFile is not read here (trust on Windows comes from the
// certificate store only). HttpsSeams::connectTo sends a host's requests
// through the named endpoint as an HTTPS proxy (a CONNECT tunnel), so the
// server's certificate is still checked against the host in the URL. Every
// other host goes through the proxy the user has set (HttpsProxy.h), found
// before the request's time starts (HttpsProxyDiscovery.h); a proxy that
// asks for a sign-in is offered the user's logon once
// (HttpsProxySignIn.h). The TLS versions and what a TLS failure means are
// HttpsTls.h's.
#include "platform/core/HttpsGet.h"

#include <settings/BuildSettings.h>
#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <optional>
#include <string_view>

#include "HttpsProxy.h"
#include "HttpsProxySignIn.h"
#include "HttpsTls.h"
#include "HttpsUrlParts.h"
#include "SystemDllCheck.h"
#include "platform/core/CodePage.h"
#include "platform/core/HttpsUrl.h"

namespace {

constexpr DWORD kReadChunk = 16 * 1024;

// What the status callback reports back to the waiting caller. It lives on
// the heap and is shared with WinHTTP until the request handle has closed,
// because a completion (and a read into `buffer`) can still arrive after the
// caller has given up on the request.
struct RequestContext {
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> references{1};
    // The last completion; written by the callback before it sets `done`.
    DWORD status = 0;
    DWORD value = 0;  // bytes available or read, or the error of a failure
    // WINHTTP_CALLBACK_STATUS_FLAG_* of a certificate or TLS failure; it is
    // reported before the request error it leads to.
    DWORD secureFailure = 0;
    char buffer[kReadChunk] = {};

    ~RequestContext() {
        if (done != nullptr) {
            CloseHandle(done);
        }
    }
    void Release() {
        if (references.fetch_sub(1) == 1) {
            delete this;
        }
    }
};

void CALLBACK OnStatus(HINTERNET, DWORD_PTR user, DWORD status, void* info, DWORD infoLength) {
    auto* context = reinterpret_cast<RequestContext*>(user);
    if (context == nullptr) {
        return;
    }
    switch (status) {
        case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
            context->Release();
            return;
        case WINHTTP_CALLBACK_STATUS_SECURE_FAILURE:
            context->secureFailure = *static_cast<const DWORD*>(info);
            return;
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
            context->value = status == WINHTTP_CALLBACK_STATUS_READ_COMPLETE
                                 ? infoLength
                                 : *static_cast<const DWORD*>(info);
            break;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            context->value = static_cast<const WINHTTP_ASYNC_RESULT*>(info)->dwError;
            break;
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
            context->value = 0;
            break;
        default:
            return;
    }
    context->status = status;
    SetEvent(context->done);
}

struct InternetHandle {
    HINTERNET handle = nullptr;
    InternetHandle() = default;
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    ~InternetHandle() { Reset(nullptr); }
    void Reset(HINTERNET h) {
        if (handle != nullptr) {
            WinHttpCloseHandle(handle);
        }
        handle = h;
    }
    explicit operator bool() const { return handle != nullptr; }
};

// The proxy for a hop: the "CONNECT-HOST:CONNECT-PORT" a connectTo entry
// gives for host:port, else the user's; nullopt when a stop came first.
std::optional<ProxyChoice> ProxyFor(const HttpsSeams& seams, const UrlParts& url,
                                    const std::wstring& whole,
                                    const std::function<bool()>& isStopped) {
    const std::string key = WideToNarrow(url.host) + ":" + std::to_string(url.port) + ":";
    for (const std::string& entry : seams.connectTo) {
        if (entry.starts_with(key)) {
            ProxyChoice seam;
            seam.proxy = Utf8ToWide(entry.substr(key.size()));
            return seam;
        }
    }
    return UserProxyFor(whole, isStopped);
}

std::wstring QueryText(HINTERNET request, DWORD what) {
    DWORD bytes = 0;
    WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &bytes,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) {
        return {};
    }
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &bytes,
                             WINHTTP_NO_HEADER_INDEX)) {
        return {};
    }
    text.resize(bytes / sizeof(wchar_t));
    return text;
}

std::optional<DWORD> QueryNumber(HINTERNET request, DWORD what) {
    DWORD number = 0;
    DWORD bytes = sizeof(number);
    if (!WinHttpQueryHeaders(request, what | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &number, &bytes,
                             WINHTTP_NO_HEADER_INDEX)) {
        return std::nullopt;
    }
    return number;
}

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request, one response: the steps of a hop, each awaited in slices.
class Hop {
  public:
    Hop(const std::function<bool()>& isStopped, DWORD deadline)
        : m_isStopped(isStopped), m_deadline(deadline) {}
    Hop(const Hop&) = delete;
    Hop& operator=(const Hop&) = delete;
    ~Hop() {
        // Closing the request cancels what is pending; the context goes when
        // WinHTTP reports the handle closed.
        m_request.Reset(nullptr);
        if (m_context != nullptr) {
            m_context->Release();
        }
    }

    // Opens the request; nullopt when it could, else the outcome.
    // `logonScheme`: the proxy asked for the user's logon in this scheme
    // (HttpsProxySignIn.h), 0 for none.
    std::optional<HttpsOutcome> Open(const UrlParts& url, const ProxyChoice& proxy,
                                     DWORD logonScheme) {
        const std::wstring agent = Utf8ToWide(kHttpUserAgent);
        DWORD access = WINHTTP_ACCESS_TYPE_NO_PROXY;
        if (!proxy.proxy.empty()) {
            access = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
        } else if (proxy.useMachineDefault) {
            access = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
        }
        m_session.Reset(
            WinHttpOpen(agent.c_str(), access,
                        proxy.proxy.empty() ? WINHTTP_NO_PROXY_NAME : proxy.proxy.c_str(),
                        proxy.bypass.empty() || proxy.proxy.empty() ? WINHTTP_NO_PROXY_BYPASS
                                                                    : proxy.bypass.c_str(),
                        WINHTTP_FLAG_ASYNC));
        if (!m_session) {
            return HttpsOutcome::ConnectFailed;
        }
        ChooseTlsVersions(m_session.handle);
        const int left = static_cast<int>(Left());
        WinHttpSetTimeouts(m_session.handle, left, left, left, left);
        m_connect.Reset(WinHttpConnect(m_session.handle, url.host.c_str(), url.port, 0));
        if (!m_connect) {
            return HttpsOutcome::ConnectFailed;
        }
        m_request.Reset(WinHttpOpenRequest(m_connect.handle, L"GET", url.pathAndQuery.c_str(),
                                           nullptr, WINHTTP_NO_REFERER,
                                           WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
        if (!m_request) {
            return HttpsOutcome::ConnectFailed;
        }
        // One header as written: a list of accept types would be joined
        // differently by different WinHTTP versions.
        static constexpr wchar_t kAccept[] =
            L"Accept: application/rdap+json, application/json;q=0.9";
        WinHttpAddRequestHeaders(m_request.handle, kAccept, static_cast<DWORD>(-1),
                                 WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
        // No connection is kept for a later request: Wine pools a proxy's
        // connections by the proxy's address, so a tunnel opened and verified
        // for one host would carry the next host's request unverified. A
        // lookup makes two or three requests; a handshake each costs little.
        // A sign-in with the user's logon (NTLM) needs the one connection for
        // its steps: there the server is asked to close it instead.
        DWORD features = WINHTTP_DISABLE_REDIRECTS;
        if (logonScheme == 0) {
            features |= WINHTTP_DISABLE_KEEP_ALIVE;
        } else {
            WinHttpAddRequestHeaders(m_request.handle, L"Connection: close", static_cast<DWORD>(-1),
                                     WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
            // Offered before sending, so that WinHTTP answers the proxy's
            // challenge on the one connection; a WinHTTP that takes it only
            // after a 407 gets it then (Exchange).
            m_logonOffered = OfferLogonToProxy(m_request.handle, logonScheme);
        }
        m_logonScheme = logonScheme;
        WinHttpSetOption(m_request.handle, WINHTTP_OPTION_DISABLE_FEATURE, &features,
                         sizeof(features));
        m_context = new RequestContext;
        if (m_context->done == nullptr) {
            return HttpsOutcome::ConnectFailed;
        }
        const DWORD_PTR user = reinterpret_cast<DWORD_PTR>(m_context);
        WinHttpSetOption(m_request.handle, WINHTTP_OPTION_CONTEXT_VALUE,
                         const_cast<DWORD_PTR*>(&user), sizeof(user));
        if (WinHttpSetStatusCallback(m_request.handle, &OnStatus,
                                     WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS |
                                         WINHTTP_CALLBACK_FLAG_HANDLES |
                                         WINHTTP_CALLBACK_FLAG_SECURE_FAILURE,
                                     0) == WINHTTP_INVALID_STATUS_CALLBACK) {
            return HttpsOutcome::ConnectFailed;
        }
        // From here on WinHTTP holds a reference, dropped as the handle closes.
        m_context->references.fetch_add(1);
        return std::nullopt;
    }

    // Sends the request and waits for the response's headers. Where the
    // logon could not be offered before sending, a proxy that asks for it
    // gets it after its 407, on this request.
    std::optional<HttpsOutcome> Exchange(const ProxyChoice& proxy) {
        if (auto failed = SendAndReceive()) {
            return failed;
        }
        if (m_logonScheme == 0 || m_logonOffered || Status() != HTTP_STATUS_PROXY_AUTH_REQ ||
            !AskedByProxy(proxy)) {
            return std::nullopt;
        }
        const DWORD scheme = LogonSchemeAsked(m_request.handle);
        if (scheme == 0 || !OfferLogonToProxy(m_request.handle, scheme)) {
            return std::nullopt;
        }
        return SendAndReceive();
    }

    DWORD Status() const {
        return QueryNumber(m_request.handle, WINHTTP_QUERY_STATUS_CODE).value_or(0);
    }

    // Whether a 407 came from a proxy this hop went through. Not on a
    // direct connection, whatever the response says; and not once the
    // secure connection to the server stands, as a proxy answers a CONNECT
    // before it: a 407 from inside the tunnel is the server's own, and the
    // user's logon is not offered to a server.
    bool AskedByProxy(const ProxyChoice& proxy) const {
        if (ProxyHostOf(proxy.proxy, m_request.handle).empty()) {
            return false;
        }
        DWORD bits = 0;
        DWORD size = sizeof(bits);
        const bool secured =
            WinHttpQueryOption(m_request.handle, WINHTTP_OPTION_SECURITY_KEY_BITNESS, &bits,
                               &size) != FALSE &&
            bits != 0;
        return !secured;
    }

    HINTERNET Request() const { return m_request.handle; }

    // Reads the whole body into `body`, within the cap.
    std::optional<HttpsOutcome> ReadBody(std::string& body) {
        for (;;) {
            if (!WinHttpQueryDataAvailable(m_request.handle, nullptr)) {
                return Failure(GetLastError(), true);
            }
            if (auto failed = Await(WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE, true)) {
                return failed;
            }
            if (m_context->value == 0) {
                return std::nullopt;
            }
            const DWORD wanted = m_context->value < kReadChunk ? m_context->value : kReadChunk;
            if (!WinHttpReadData(m_request.handle, m_context->buffer, wanted, nullptr)) {
                return Failure(GetLastError(), true);
            }
            if (auto failed = Await(WINHTTP_CALLBACK_STATUS_READ_COMPLETE, true)) {
                return failed;
            }
            const DWORD got = m_context->value;
            if (got == 0) {
                return std::nullopt;
            }
            if (got > kMaxHttpsBodyBytes - body.size()) {
                return HttpsOutcome::TooLarge;
            }
            body.append(m_context->buffer, got);
        }
    }

    DWORD Left() const {
        // Signed: past the deadline the difference is negative, and the
        // tick counter's wrap-around cancels out (limits are far below the
        // 24 days where this would fail).
        const auto remaining = static_cast<LONG>(m_deadline - GetTickCount());
        return remaining <= 0 ? 0 : static_cast<DWORD>(remaining);
    }

  private:
    std::optional<HttpsOutcome> SendAndReceive() {
        const DWORD_PTR user = reinterpret_cast<DWORD_PTR>(m_context);
        if (!WinHttpSendRequest(m_request.handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                WINHTTP_NO_REQUEST_DATA, 0, 0, user)) {
            return Failure(GetLastError(), false);
        }
        if (auto failed = Await(WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE, false)) {
            return failed;
        }
        if (!WinHttpReceiveResponse(m_request.handle, nullptr)) {
            return Failure(GetLastError(), true);
        }
        return Await(WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE, true);
    }

    // What a WinHTTP error means; `receiving`: the request had been sent
    // whole, so whatever broke now broke the reply (WinHTTP passes some
    // socket errors, as WSAECONNRESET, through as they are). TLS's own
    // errors are told apart in HttpsTls.cpp.
    HttpsOutcome Failure(DWORD error, bool receiving) const {
        const DWORD secureFailure = m_context != nullptr ? m_context->secureFailure : 0;
        if (const std::optional<HttpsOutcome> tls = TlsFailure(error, secureFailure)) {
            return *tls;
        }
        switch (error) {
            case ERROR_WINHTTP_TIMEOUT:
                return HttpsOutcome::TimedOut;
            case ERROR_WINHTTP_NAME_NOT_RESOLVED:
                return HttpsOutcome::ResolveFailed;
            case ERROR_WINHTTP_CANNOT_CONNECT:
                return HttpsOutcome::ConnectFailed;
            default:
                return receiving ? HttpsOutcome::ReceiveFailed : HttpsOutcome::ConnectFailed;
        }
    }

    // Waits for the completion `expected`, asking the stop test between
    // slices; a failure, a stop or the deadline ends the wait.
    std::optional<HttpsOutcome> Await(DWORD expected, bool receiving) {
        for (;;) {
            if (m_isStopped && m_isStopped()) {
                return HttpsOutcome::Canceled;
            }
            const DWORD left = Left();
            if (left == 0) {
                return HttpsOutcome::TimedOut;
            }
            const DWORD slice = left < static_cast<DWORD>(kHttpsStopTestMs)
                                    ? left
                                    : static_cast<DWORD>(kHttpsStopTestMs);
            if (WaitForSingleObject(m_context->done, slice) != WAIT_OBJECT_0) {
                continue;
            }
            if (m_context->status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) {
                return Failure(m_context->value, receiving);
            }
            if (m_context->status == expected) {
                return std::nullopt;
            }
        }
    }

    const std::function<bool()>& m_isStopped;
    const DWORD m_deadline;
    // Closed in reverse order of opening: the request, its connection, the
    // session.
    InternetHandle m_session;
    InternetHandle m_connect;
    InternetHandle m_request;
    RequestContext* m_context = nullptr;
    DWORD m_logonScheme = 0;
    bool m_logonOffered = false;
};

HttpsReply Failed(HttpsOutcome outcome, const std::wstring& host) {
    HttpsReply reply;
    reply.outcome = outcome;
    reply.host = WideToNarrow(host);
    return reply;
}

}  // namespace

HttpsReply HttpsGet(const std::string& url, const std::function<bool()>& isStopped,
                    const HttpsSeams& seams) {
    if (!IsHttpsUrl(url)) {
        HttpsReply reply;
        reply.outcome = HttpsOutcome::NotHttps;
        reply.host = HostOfUrl(url);
        return reply;
    }
    // Before any WinHTTP call: the delay-load helper would end the program
    // at the first call of a function this system's WinHTTP lacks.
    if (const MissingFromSystemDll& missing = WinHttpMissing(); !missing.Nothing()) {
        HttpsReply reply;
        reply.outcome = HttpsOutcome::SystemLacksHttps;
        reply.lackingDll = "winhttp.dll";
        reply.lackingFunction = missing.function;
        return reply;
    }
    const DWORD limitMs = HttpsTimeLimitMs(seams);
    DWORD deadline = GetTickCount() + limitMs;
    std::wstring current = Utf8ToWide(url);
    std::wstring host = Utf8ToWide(HostOfUrl(url));
    // The proxy's scheme for the user's logon, once it has asked for one,
    // and the hop it asked on: the logon is offered to that proxy for that
    // host alone, and forgotten when a redirect leads elsewhere.
    DWORD logonScheme = 0;
    std::wstring logonHost;
    ProxyChoice logonProxy;
    for (int redirects = 0;;) {
        if (!IsHttpsUrl(WideToNarrow(current))) {
            return Failed(HttpsOutcome::RedirectNotHttps, host);
        }
        const std::optional<UrlParts> parts = CrackHttpsUrl(current);
        if (!parts) {
            return Failed(HttpsOutcome::ConnectFailed, host);
        }
        host = parts->host;
        // Proxy discovery has a limit of its own: its time is not the
        // request's.
        const DWORD discoveryStart = GetTickCount();
        const std::optional<ProxyChoice> proxy = ProxyFor(seams, *parts, current, isStopped);
        if (!proxy) {
            return Failed(HttpsOutcome::Canceled, L"");
        }
        deadline += GetTickCount() - discoveryStart;
        if (logonScheme != 0 && (host != logonHost || proxy->proxy != logonProxy.proxy ||
                                 proxy->useMachineDefault != logonProxy.useMachineDefault)) {
            logonScheme = 0;
        }
        Hop hop(isStopped, deadline);
        if (auto failed = hop.Open(*parts, *proxy, logonScheme)) {
            return Failed(*failed, host);
        }
        if (auto failed = hop.Exchange(*proxy)) {
            return Failed(*failed, *failed == HttpsOutcome::Canceled ? L"" : host);
        }
        const DWORD status = hop.Status();
        // A 407 that no proxy sent is the server's answer, shown as any
        // other status is.
        if (status == HTTP_STATUS_PROXY_AUTH_REQ && hop.AskedByProxy(*proxy)) {
            // Once with the user's logon; a proxy that refuses that, or
            // wants a password, is named as the one that refused.
            if (logonScheme == 0) {
                logonScheme = LogonSchemeAsked(hop.Request());
                if (logonScheme != 0) {
                    logonHost = host;
                    logonProxy = *proxy;
                    continue;
                }
            }
            return Failed(HttpsOutcome::ProxySignInNeeded,
                          ProxyHostOf(proxy->proxy, hop.Request()));
        }
        const std::wstring location = QueryText(hop.Request(), WINHTTP_QUERY_LOCATION);
        // A redirect without a Location is an answer of its own.
        if (IsRedirect(status) && !location.empty()) {
            if (redirects == kHttpsMaxRedirects) {
                return Failed(HttpsOutcome::TooManyRedirects, host);
            }
            current = ResolveLocation(location, current);
            ++redirects;
            continue;
        }
        // A declared length over the cap is refused before it is read.
        const std::optional<DWORD> length =
            QueryNumber(hop.Request(), WINHTTP_QUERY_CONTENT_LENGTH);
        if (length.value_or(0) > kMaxHttpsBodyBytes) {
            return Failed(HttpsOutcome::TooLarge, host);
        }
        HttpsReply reply;
        if (auto failed = hop.ReadBody(reply.body)) {
            return Failed(*failed, *failed == HttpsOutcome::Canceled ? L"" : host);
        }
        // A connection closed in an orderly way before the declared length
        // has come is a reply cut short, not a whole one.
        if (length && reply.body.size() < *length) {
            return Failed(HttpsOutcome::ReceiveFailed, host);
        }
        reply.outcome = HttpsOutcome::Ok;
        reply.status = static_cast<long>(status);
        reply.reason = WideToNarrow(QueryText(hop.Request(), WINHTTP_QUERY_STATUS_TEXT));
        reply.retryAfter = WideToNarrow(QueryText(hop.Request(), WINHTTP_QUERY_RETRY_AFTER));
        reply.expires = WideToNarrow(QueryText(hop.Request(), WINHTTP_QUERY_EXPIRES));
        reply.cacheControl = WideToNarrow(QueryText(hop.Request(), WINHTTP_QUERY_CACHE_CONTROL));
        reply.contentType = WideToNarrow(QueryText(hop.Request(), WINHTTP_QUERY_CONTENT_TYPE));
        return reply;
    }
}
