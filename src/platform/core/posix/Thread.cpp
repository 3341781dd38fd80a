/*
 * Starts detached threads, which nobody joins and whose resources go back to the system when they
 * end. BeginThread packs the procedure and its argument into a heap block, and RunThread takes
 * that block over on the new thread and frees it once the procedure returns. The caller learns
 * only whether the start succeeded. A process-wide flag, tested first, makes starts fail on
 * request.
 */
#include "platform/core/Thread.h"

#include <pthread.h>

#include <atomic>
#include <memory>

namespace {

std::atomic<bool> g_failForTesting{false};

struct ThreadStart {
    ThreadProc proc;
    void* param;
};

void* RunThread(void* raw) {
    const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
    start->proc(start->param);
    return nullptr;
}

// Owns a pthread attribute object for the length of one start.
class DetachedAttributes {
  public:
    DetachedAttributes() {
        m_valid = pthread_attr_init(&m_attr) == 0 &&
                  pthread_attr_setdetachstate(&m_attr, PTHREAD_CREATE_DETACHED) == 0;
    }
    ~DetachedAttributes() { pthread_attr_destroy(&m_attr); }
    DetachedAttributes(const DetachedAttributes&) = delete;
    DetachedAttributes& operator=(const DetachedAttributes&) = delete;

    bool IsValid() const { return m_valid; }
    const pthread_attr_t* Get() const { return &m_attr; }

  private:
    pthread_attr_t m_attr{};
    bool m_valid = false;
};

}  // namespace

bool BeginThread(ThreadProc proc, void* param) {
    if (g_failForTesting.load()) {
        return false;
    }
    DetachedAttributes attributes;
    if (!attributes.IsValid()) {
        return false;
    }
    auto start = std::make_unique<ThreadStart>(ThreadStart{proc, param});
    pthread_t thread{};
    // On failure `start` still owns the block and frees it on return. On success the thread may
    // already have freed it, so nothing below may read through it.
    if (pthread_create(&thread, attributes.Get(), &RunThread, start.get()) != 0) {
        return false;
    }
    start.release();  // the new thread owns it now
    return true;
}

void SetBeginThreadFailsForTesting(bool fails) {
    g_failForTesting.store(fails);
}
