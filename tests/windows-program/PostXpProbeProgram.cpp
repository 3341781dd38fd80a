// Imports a function that Windows XP lacks (slim reader/writer locks came
// with Vista), so the import check has a program it must refuse.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#include <windows.h>

int main() {
    SRWLOCK lock;
    InitializeSRWLock(&lock);
    AcquireSRWLockExclusive(&lock);
    ReleaseSRWLockExclusive(&lock);
    return 0;
}
