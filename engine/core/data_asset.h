#pragma once
// Data assets: designer-made data objects stored as JSON files in content/ and referenced by
// path (a service configuration, a combination table). Shared and loaded once per path.

#include <memory>
#include <string>

namespace lantern {

/// Base of every data asset class. Register subclasses with LANTERN_STRUCT(T, DataAsset).
class DataAsset {
public:
    virtual ~DataAsset() = default;
    /// The path it was loaded from (relative to content/, without extension).
    const std::string& AssetPath() const { return m_assetPath; }
    void SetAssetPath(std::string path) { m_assetPath = std::move(path); }

private:
    std::string m_assetPath;
};

/// A field holding a data asset loaded by path.
template <typename T>
using AssetRef = std::shared_ptr<T>;

}  // namespace lantern
