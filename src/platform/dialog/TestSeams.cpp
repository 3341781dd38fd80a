// The state of the tests' seams into the desktop's services (message box,
// web opener, save prompt). Each backend asks them before it shows anything.
#include <mutex>
#include <variant>

#include "platform/dialog/MessageBoxSeam.h"
#include "platform/dialog/SaveFileDialog.h"
#include "platform/dialog/UrlOpener.h"

namespace {

// Held only while a value is copied, moved or swapped. The handlers themselves run in the caller
// after the lock is released, so a handler may call back into these seams without deadlock.
std::mutex g_seamMutex;

MessageBoxSeam::Handler g_autoAnswer;
UrlOpenerSeam::Handler g_capture;

struct Canceled {};
std::variant<std::monostate, SaveFileChoice, Canceled> g_nextAnswer;
std::optional<SaveFileOptions> g_lastOptions;

}  // namespace

void MessageBoxSeam::SetAutoAnswer(Handler handler) {
    const std::lock_guard lock(g_seamMutex);
    g_autoAnswer = std::move(handler);
}

void MessageBoxSeam::Clear() {
    SetAutoAnswer(Handler());
}

MessageBoxSeam::Handler MessageBoxSeam::Current() {
    const std::lock_guard lock(g_seamMutex);
    // A copy, so a handler already fetched stays valid when another thread replaces or clears it.
    return g_autoAnswer;
}

void UrlOpenerSeam::SetCapture(Handler handler) {
    const std::lock_guard lock(g_seamMutex);
    g_capture = std::move(handler);
}

void UrlOpenerSeam::Clear() {
    SetCapture(Handler());
}

UrlOpenerSeam::Handler UrlOpenerSeam::Current() {
    const std::lock_guard lock(g_seamMutex);
    return g_capture;
}

void FileDialogSeam::SetNextFileName(std::wstring typedName, std::size_t fileType) {
    const std::lock_guard lock(g_seamMutex);
    g_nextAnswer = SaveFileChoice{std::move(typedName), fileType};
}

void FileDialogSeam::SetNextCanceled() {
    const std::lock_guard lock(g_seamMutex);
    g_nextAnswer = Canceled{};
}

std::optional<SaveFileOptions> FileDialogSeam::LastOptions() {
    const std::lock_guard lock(g_seamMutex);
    return g_lastOptions;
}

void FileDialogSeam::Clear() {
    const std::lock_guard lock(g_seamMutex);
    g_nextAnswer = std::monostate{};
    g_lastOptions.reset();
}

std::optional<std::optional<SaveFileChoice>> FileDialogSeam::TakeAnswer(
    const SaveFileOptions& options) {
    const std::lock_guard lock(g_seamMutex);
    std::variant<std::monostate, SaveFileChoice, Canceled> answer;
    std::swap(answer, g_nextAnswer);
    if (std::holds_alternative<std::monostate>(answer)) return std::nullopt;
    g_lastOptions = options;
    if (std::holds_alternative<Canceled>(answer)) return std::optional<SaveFileChoice>();
    return std::optional<SaveFileChoice>(std::get<SaveFileChoice>(std::move(answer)));
}
