// GetTickCount64 for every program of the Windows build, so that none of them
// imports it: Windows XP has no such export, and its loader refuses to start
// a program that names one. Our code never calls it; the static winpthreads
// of the posix thread model does, in every timed wait behind std::mutex and
// std::condition_variable.
//
// The import library reaches the function through the pointer
// __imp_GetTickCount64. This file defines that pointer itself, and as an
// object file it is linked before any library is searched, so the linker
// never takes kernel32's entry. Where the system has the function (Vista and
// later), the pointer leads to it; on XP the 32-bit tick count is widened by
// counting its wraps (TickWidener.h, tested on its own).
#include <windows.h>

#include <cstdint>

#include "TickWidener.h"

namespace {

using TickCount64Function = ULONGLONG(WINAPI*)();

// XP's 32-bit tick count with its wraps counted (TickWidener.h). The spin
// yields with SwitchToThread, which lets any thread of this processor run,
// the lock's holder too: Sleep(0) gives way only to threads of the same
// priority or higher, and a holder of lower priority would never get back.
ULONGLONG WINAPI WidenedTickCount() {
    static constinit tarnby_xp::TickWidener widener;
    return widener.Widen([] { return static_cast<std::uint32_t>(GetTickCount()); },
                         [] { SwitchToThread(); });
}

TickCount64Function SystemTickCount64() {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    FARPROC found = kernel ? GetProcAddress(kernel, "GetTickCount64") : nullptr;
    // GetProcAddress returns every export as one function type.
    return found ? reinterpret_cast<TickCount64Function>(reinterpret_cast<void*>(found))
                 : &WidenedTickCount;
}

// The first call finds the system's function and keeps it; racing first calls
// find the same one.
ULONGLONG WINAPI TickCount64() {
    static volatile TickCount64Function chosen = nullptr;
    TickCount64Function function = chosen;
    if (!function) {
        function = SystemTickCount64();
        chosen = function;
    }
    return function();
}

}  // namespace

// The import pointer's own name, which C++ cannot spell: 32-bit names carry a
// leading underscore and the size of the arguments.
#ifdef _WIN64
#define TARNBY_TICK_COUNT_64_IMPORT "__imp_GetTickCount64"
#else
#define TARNBY_TICK_COUNT_64_IMPORT "__imp__GetTickCount64@0"
#endif
extern "C" {
extern TickCount64Function const tarnby_tick_count_64_import __asm__(TARNBY_TICK_COUNT_64_IMPORT);
__attribute__((used)) TickCount64Function const tarnby_tick_count_64_import = &TickCount64;
}
