// Whether the system folder's copy of a delay-loaded DLL has every function
// the program calls in it. The delay-load helper ends the program at the
// first call of a function that is not there, so whatever a DLL serves asks
// first: Winsock at start-up (src/app), WinHTTP before the first request.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// What the system folder's copy of a DLL lacks: the DLL itself (dllMissing),
// or the first of the functions asked for that it does not export. Nothing
// missing: dllMissing false and function empty.
struct MissingFromSystemDll {
    bool dllMissing = false;
    std::string function;

    bool Nothing() const { return !dllMissing && function.empty(); }
};

// How an export is found: GetProcAddress, unless a test stands in for it.
using ExportLookup = FARPROC(WINAPI*)(HMODULE, LPCSTR);

MissingFromSystemDll FindMissingFromSystemDll(const wchar_t* dll, const char* const* functions,
                                              std::size_t count,
                                              ExportLookup lookup = &GetProcAddress);

// What winhttp.dll lacks of the functions the program calls (the table made
// from cmake/system-dlls/winhttp.def), asked of it now.
MissingFromSystemDll FindMissingFromWinHttp(ExportLookup lookup = &GetProcAddress);

// The same, asked once per run, on the first call from any thread.
const MissingFromSystemDll& WinHttpMissing();
