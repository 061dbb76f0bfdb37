#pragma once
// Moved to engine/runtime (no window, no GL); this path keeps older includes building.
#include "engine/runtime/content_check.h"
