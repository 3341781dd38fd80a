// The entries of the server combo box.
#pragma once

#include <string>
#include <vector>

// The text by which the lookup knows that the user chose no server.
inline constexpr wchar_t kDefaultServerEntry[] = L"default server";

// "default server", then the build's preset servers in their order.
std::vector<std::wstring> ServerListEntries();
