#pragma once

// The one way into RapidJSON. Version 1.1.0 offsets its still-null parse stack
// before the first allocation; harmless, but clang's pointer-overflow check
// stops on it. The standard headers it uses come first, so the exemption
// covers only the library's own functions.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
