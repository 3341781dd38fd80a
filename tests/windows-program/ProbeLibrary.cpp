// A DLL of our own: a program importing it must fail the import check.
extern "C" __declspec(dllexport) int TarnbyProbeValue() {
    return 42;
}
