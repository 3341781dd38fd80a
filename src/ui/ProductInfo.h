// The product's name and version as the product panel shows them and as the
// help and update pages receive them. The version is the one users know,
// not the four-part number of the build.
#pragma once

#include <string_view>

#include "res/ProductVersion.h"  // kProductVersion, from the build's version

inline constexpr std::string_view kProductName = "Tarnby";
