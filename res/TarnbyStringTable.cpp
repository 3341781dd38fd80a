#include "res/TarnbyStringTable.h"

#include "res/resource.h"

namespace {

constexpr ResourceString kStrings[] = {
    // Shown by the Windows start-up when Windows Sockets cannot start.
    {IDS_SOCKETS_INIT_FAILED, L"Windows sockets initialization failed."},
};

}  // namespace

const std::span<const ResourceString> kTarnbyStringTable = kStrings;
