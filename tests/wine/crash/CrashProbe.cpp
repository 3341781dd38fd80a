// A program that crashes: it writes to address 0, as a call through an empty
// import slot would jump there. crash_test.sh runs it under Wine.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
