// HttpsGet with libcurl's multi interface: curl_multi_poll waits in short
// slices, so the stop test is asked while a connect stalls or a server is
// silent, not only when data moves.
#include "platform/core/HttpsGet.h"

#include <curl/curl.h>
#include <settings/BuildSettings.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "DesktopProxy.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/HttpsUrl.h"

namespace {

// curl_global_init is not safe to race with itself or with other curl calls;
// it runs once, before the first request of the process.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    HttpsReply reply;
    bool tooLarge = false;
    CURL* easy = nullptr;
    // The URL of the latest response, as curl moves on to a redirect's
    // target before it refuses it.
    std::string answeredUrl;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > kMaxHttpsBodyBytes - transfer->reply.body.size()) {
        transfer->tooLarge = true;
        return 0;  // anything short of `bytes` aborts the transfer
    }
    transfer->reply.body.append(data, bytes);
    return bytes;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// Keeps the reason phrase, Retry-After, Expires and Cache-Control of the
// latest response; a redirect's are replaced by the next response's. HTTP/2 sends no reason
// phrase (curl writes its status line as "HTTP/2 404 "), so it stays empty.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        const std::size_t code = line.find(' ');
        const std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        transfer->reply.reason.assign(reason == std::string_view::npos
                                          ? std::string_view()
                                          : Trimmed(line.substr(reason + 1)));
        transfer->reply.retryAfter.clear();
        transfer->reply.expires.clear();
        transfer->reply.cacheControl.clear();
        const char* url = nullptr;
        curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &url);
        transfer->answeredUrl = url != nullptr ? url : "";
    } else if (StartsWithIgnoringAsciiCase(line, "Retry-After:")) {
        transfer->reply.retryAfter.assign(Trimmed(line.substr(12)));
    } else if (StartsWithIgnoringAsciiCase(line, "Expires:")) {
        transfer->reply.expires.assign(Trimmed(line.substr(8)));
    } else if (StartsWithIgnoringAsciiCase(line, "Cache-Control:")) {
        std::string& control = transfer->reply.cacheControl;
        control += control.empty() ? "" : ", ";
        control += Trimmed(line.substr(14));
    }
    return bytes;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

SlistPtr Append(SlistPtr list, const std::string& text) {
    curl_slist* grown = curl_slist_append(list.get(), text.c_str());
    if (grown == nullptr) {
        return list;
    }
    list.release();
    return SlistPtr(grown);
}

// curl reports a chain it cannot trust and a certificate for another name
// alike. OpenSSL checks the chain during the handshake and records its
// verdict (an X509_V_ERR_ number from 2 up); curl checks the name after a
// chain OpenSSL accepted, and then records 1 ("not OK") in its place, or
// OpenSSL's own name mismatch (62) where it leaves the check to OpenSSL.
// The numbers are OpenSSL's ABI; its headers are not needed for them.
constexpr long kVerifyOk = 0;
constexpr long kVerifyNameCheckFailed = 1;
constexpr long kVerifyHostnameMismatch = 62;

HttpsOutcome CertificateOutcome(CURL* easy) {
    long verdict = kVerifyOk;
    curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verdict);
    return verdict == kVerifyOk || verdict == kVerifyNameCheckFailed ||
                   verdict == kVerifyHostnameMismatch
               ? HttpsOutcome::CertificateWrongName
               : HttpsOutcome::CertificateUntrusted;
}

HttpsOutcome OutcomeOf(CURLcode code, const Transfer& transfer, CURL* easy) {
    switch (code) {
        case CURLE_OK:
            return HttpsOutcome::Ok;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpsOutcome::TimedOut;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpsOutcome::TooLarge;
        case CURLE_WRITE_ERROR:
            return transfer.tooLarge ? HttpsOutcome::TooLarge : HttpsOutcome::ReceiveFailed;
        case CURLE_PEER_FAILED_VERIFICATION:
            return CertificateOutcome(easy);
        case CURLE_UNSUPPORTED_PROTOCOL:
            // The first URL was checked to be https: this was a redirect.
            return HttpsOutcome::RedirectNotHttps;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpsOutcome::TooManyRedirects;
        // A name server's answer, not a firewall's: the user reads which.
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpsOutcome::ResolveFailed;
        // Connected, but TLS could not be agreed on: certificates have
        // codes of their own (above).
        case CURLE_SSL_CONNECT_ERROR:
            return HttpsOutcome::TlsHandshakeFailed;
        case CURLE_SSL_CLIENTCERT:
            return HttpsOutcome::ClientCertificateAsked;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
            return HttpsOutcome::ReceiveFailed;
        default:
            return HttpsOutcome::ConnectFailed;
    }
}

// A proxy's refusal of the tunnel: a sign-in it wants, or no way through
// it. Nothing when the tunnel was made or no proxy was asked.
std::optional<HttpsOutcome> TunnelRefusal(CURL* easy) {
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &code);
    if (code == 407) {
        return HttpsOutcome::ProxySignInNeeded;
    }
    if (code >= 300) {
        return HttpsOutcome::ConnectFailed;
    }
    return std::nullopt;
}

// Failures that happened at the proxy rather than at the server.
bool HappensAtProxy(CURLcode code) {
    return code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT;
}

// Longest wait for the desktop's proxy, and never more than half the
// request's time, so the request itself keeps time to run.
constexpr std::uint32_t kProxyDecisionMs = 3000;

std::uint32_t MsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
}

HttpsReply Canceled() {
    HttpsReply reply;
    reply.outcome = HttpsOutcome::Canceled;
    return reply;
}

}  // namespace

HttpsReply HttpsGet(const std::string& url, const std::function<bool()>& isStopped,
                    const HttpsSeams& seams) {
    Transfer transfer;
    if (!IsHttpsUrl(url)) {
        transfer.reply.outcome = HttpsOutcome::NotHttps;
        transfer.reply.host = HostOfUrl(url);
        return transfer.reply;
    }
    InitCurlOnce();
    const std::uint32_t limitMs = HttpsTimeLimitMs(seams);
    const auto start = std::chrono::steady_clock::now();
    // Decided before the request, once for its redirects too: a PAC script
    // that names other proxies for a redirect's host is not asked again.
    const DesktopProxy proxy = DecideDesktopProxy(
        url, isStopped, std::min(kProxyDecisionMs, limitMs / 2), kHttpsStopTestMs);
    if (proxy.outcome == DesktopProxy::Outcome::Canceled) {
        return Canceled();
    }
    // The time the decision took is the request's.
    const std::uint32_t leftMs =
        std::max<std::uint32_t>(1, limitMs - std::min(limitMs, MsSince(start)));
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        transfer.reply.host = HostOfUrl(url);
        return transfer.reply;
    }
    CURL* const e = easy.get();
    transfer.easy = e;
    const SlistPtr headers =
        Append(nullptr, "Accept: application/rdap+json, application/json;q=0.9");
    SlistPtr connectTo;
    for (const std::string& entry : seams.connectTo) {
        connectTo = Append(std::move(connectTo), entry);
    }

    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(kHttpsMaxRedirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!seams.extraCaFile.empty()) {
        curl_easy_setopt(e, CURLOPT_CAINFO, seams.extraCaFile.c_str());
    }
    if (connectTo) {
        curl_easy_setopt(e, CURLOPT_CONNECT_TO, connectTo.get());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, kHttpUserAgent);
    // Registries compress their replies; the cap counts the bytes unpacked.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(leftMs));
    // libproxy's answer alone, "" for none: curl reads no proxy from the
    // environment of its own, which libproxy has read already.
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.proxy.c_str());
    curl_easy_setopt(e, CURLOPT_NOPROXY, "");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxHttpsBodyBytes));
    // A worker thread must never get a signal for a resolver time-out.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);

    curl_multi_add_handle(multi.get(), e);
    CURLcode result = CURLE_COULDNT_CONNECT;
    bool canceled = false;
    for (;;) {
        if (isStopped && isStopped()) {
            canceled = true;
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            break;
        }
        if (running == 0) {
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    result = message->data.result;
                }
            }
            break;
        }
        if (curl_multi_poll(multi.get(), nullptr, 0, kHttpsStopTestMs, nullptr) != CURLM_OK) {
            break;
        }
    }
    curl_multi_remove_handle(multi.get(), e);

    if (canceled) {
        return Canceled();
    }
    const std::optional<HttpsOutcome> refusal =
        result == CURLE_OK || proxy.proxy.empty() ? std::nullopt : TunnelRefusal(e);
    transfer.reply.outcome = refusal ? *refusal : OutcomeOf(result, transfer, e);
    if (!proxy.proxy.empty() && (refusal || HappensAtProxy(result))) {
        transfer.reply.host = HostOfUrl(proxy.proxy);
        transfer.reply.body.clear();
        transfer.reply.reason.clear();
        transfer.reply.retryAfter.clear();
        transfer.reply.expires.clear();
        transfer.reply.cacheControl.clear();
    } else if (transfer.reply.outcome == HttpsOutcome::Ok) {
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &transfer.reply.status);
        const char* type = nullptr;
        curl_easy_getinfo(e, CURLINFO_CONTENT_TYPE, &type);
        transfer.reply.contentType = type != nullptr ? type : "";
    } else {
        // The last URL asked, a redirect's target included; for a refused
        // redirect, the one that sent it.
        const char* last = nullptr;
        curl_easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &last);
        transfer.reply.host = HostOfUrl(transfer.reply.outcome == HttpsOutcome::RedirectNotHttps
                                            ? transfer.answeredUrl
                                            : std::string(last != nullptr ? last : url.c_str()));
        transfer.reply.body.clear();
        transfer.reply.reason.clear();
        transfer.reply.retryAfter.clear();
        transfer.reply.expires.clear();
        transfer.reply.cacheControl.clear();
    }
    return transfer.reply;
}
