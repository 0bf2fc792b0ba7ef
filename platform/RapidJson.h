#pragma once

// The one way our code includes rapidjson. rapidjson 1.1 (the Debian package)
// adds to a null pointer when its parse stack makes its first allocation,
// which clang's undefined-behaviour checks stop on; the arithmetic is
// harmless and not ours, so that one check is off inside rapidjson only.
// Standard headers rapidjson pulls in come first, so the attribute below
// lands on rapidjson's own functions only.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
