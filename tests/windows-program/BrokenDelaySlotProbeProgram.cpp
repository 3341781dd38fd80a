// Calls Winsock as its header declares it, dllimport, through a delay-load
// import library: the compiled call reads the import slot, GNU ld drops the
// delay stub that only the slot refers to, and the slot holds 0. The check
// must refuse this program, the fault that once stopped tarnby.exe at start
// (32-bit only: the 64-bit linker keeps the stub).
#undef WINSOCK_API_LINKAGE
#include <winsock2.h>

int main(int argc, char** /*argv*/) {
    WSADATA data;
    // Never called: the program is only read, and argc is never 99.
    if (argc == 99) {
        return WSAStartup(MAKEWORD(2, 2), &data);
    }
    return 0;
}
