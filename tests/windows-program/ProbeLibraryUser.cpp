// Calls a function through a DLL import and exits 0 only if it returns 42.
extern "C" __declspec(dllimport) int TarnbyProbeValue();

int main() {
    return TarnbyProbeValue() == 42 ? 0 : 1;
}
