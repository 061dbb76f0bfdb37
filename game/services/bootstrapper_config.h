#pragma once
// The bootstrapper's configuration: a data asset of override rows.

#include "game/services/bs_config_entry.h"

#include "engine/core/data_asset.h"
#include "engine/core/type_of.h"

#include <vector>

namespace Halvory::ServiceLocator {

/// A data asset file, e.g. content/data/BootstrapperConfig.json:
///     {"type": "Halvory.ServiceLocator.BootstrapperConfig",
///      "Entries": [{"m_Interface": "...", "m_Implementation": "..."}]}
/// Rows apply in order; a later row for the same interface replaces an earlier one.
class BootstrapperConfig final : public lantern::DataAsset {
    LANTERN_STRUCT(BootstrapperConfig, lantern::DataAsset)
    std::vector<BSConfigEntry> Entries;
};

}  // namespace Halvory::ServiceLocator
