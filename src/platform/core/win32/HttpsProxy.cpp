#include "HttpsProxy.h"

#include <winhttp.h>

#include <mutex>

namespace {

// How long a failed auto-detection is believed: long enough that a lookup's
// few requests pay for it once, short enough for a laptop that moves.
constexpr DWORD kAutoDetectRetryMs = 5 * 60 * 1000;

std::mutex g_autoDetectMutex;
bool g_autoDetectFailed = false;
DWORD g_autoDetectFailedAt = 0;

bool AutoDetectFailedLately() {
    const std::lock_guard<std::mutex> lock(g_autoDetectMutex);
    return g_autoDetectFailed && GetTickCount() - g_autoDetectFailedAt < kAutoDetectRetryMs;
}

void NoteAutoDetect(bool failed) {
    const std::lock_guard<std::mutex> lock(g_autoDetectMutex);
    g_autoDetectFailed = failed;
    g_autoDetectFailedAt = GetTickCount();
}

std::wstring TakeGlobalString(LPWSTR text) {
    if (text == nullptr) {
        return {};
    }
    std::wstring copy(text);
    GlobalFree(text);
    return copy;
}

struct UserSettings {
    bool autoDetect = false;
    std::wstring scriptUrl;
    std::wstring proxy;
    std::wstring bypass;
    bool read = false;
};

UserSettings ReadUserSettings() {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    UserSettings settings;
    if (!WinHttpGetIEProxyConfigForCurrentUser(&config)) {
        return settings;
    }
    settings.read = true;
    settings.autoDetect = config.fAutoDetect != FALSE;
    settings.scriptUrl = TakeGlobalString(config.lpszAutoConfigUrl);
    settings.proxy = TakeGlobalString(config.lpszProxy);
    settings.bypass = TakeGlobalString(config.lpszProxyBypass);
    return settings;
}

// Runs the script or auto-detection; false when neither gave an answer.
bool AskAutomaticConfiguration(const std::wstring& url, const UserSettings& settings,
                               bool autoDetect, DWORD timeLimitMs, ProxyChoice& choice) {
    HINTERNET session = WinHttpOpen(L"Tarnby", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    if (session == nullptr) {
        return false;
    }
    // 0 would mean no limit at all to WinHTTP.
    const int limit = timeLimitMs == 0 ? 1 : static_cast<int>(timeLimitMs);
    WinHttpSetTimeouts(session, limit, limit, limit, limit);
    WINHTTP_AUTOPROXY_OPTIONS options{};
    if (autoDetect) {
        options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    if (!settings.scriptUrl.empty()) {
        options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
        options.lpszAutoConfigUrl = settings.scriptUrl.c_str();
    }
    // A script behind a proxy that asks who we are gets the user's logon.
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO info{};
    const bool answered = WinHttpGetProxyForUrl(session, url.c_str(), &options, &info) != FALSE;
    WinHttpCloseHandle(session);
    if (autoDetect && settings.scriptUrl.empty()) {
        NoteAutoDetect(!answered);
    }
    if (!answered) {
        return false;
    }
    choice.proxy = TakeGlobalString(info.lpszProxy);
    choice.bypass = TakeGlobalString(info.lpszProxyBypass);
    if (info.dwAccessType != WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
        choice.proxy.clear();  // the script said DIRECT
        choice.bypass.clear();
    }
    return true;
}

}  // namespace

ProxyChoice UserProxyFor(const std::wstring& url, DWORD timeLimitMs) {
    const UserSettings settings = ReadUserSettings();
    ProxyChoice choice;
    if (!settings.read) {
        choice.useMachineDefault = true;
        return choice;
    }
    const bool autoDetect = settings.autoDetect && !AutoDetectFailedLately();
    if ((autoDetect || !settings.scriptUrl.empty()) &&
        AskAutomaticConfiguration(url, settings, autoDetect, timeLimitMs, choice)) {
        return choice;
    }
    // As browsers do: where the automatic configuration gives no answer, the
    // named proxy, if one is set, still applies.
    if (!settings.proxy.empty()) {
        choice.proxy = settings.proxy;
        choice.bypass = settings.bypass;
        return choice;
    }
    choice.useMachineDefault = true;
    return choice;
}
