#pragma once

// RapidJSON's declarations only, for headers that name its types; sources
// that use them include platform/base/RapidJson.h.
#include <rapidjson/fwd.h>
