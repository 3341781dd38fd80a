// Comparisons of host names, which are ASCII whatever the locale. The engine
// shares them with the HTTPS backends, where they live.
#pragma once

#include "platform/core/AsciiCase.h"
