// Whether a line of an address names a country, so that a holder's country
// is never a city or a street.
#pragma once

#include <string_view>

// True for an ISO 3166-1 code (alpha-2 or alpha-3) or the English name of a
// country, in any ASCII case ("SPAIN", "United States", "ZA", "ZAF").
bool IsCountryNameOrCode(std::string_view text);
