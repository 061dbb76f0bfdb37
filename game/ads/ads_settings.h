#pragma once
// The ad network's settings, a data asset in content/ (content/data/AdsSettings.json): the SDK
// key and the two ad unit ids. Nothing of them is built into the code.

#include <string>

#include "engine/core/data_asset.h"
#include "engine/core/type_of.h"

struct AdsSettings : lantern::DataAsset {
    LANTERN_STRUCT(AdsSettings, lantern::DataAsset)
    /// 86 letters, digits or underscores.
    std::string sdkKey;
    /// 16 lowercase hexadecimal digits each.
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;

    /// Whether `text` has the SDK key's form.
    static bool IsSdkKey(const std::string& text);
    /// Whether `text` has an ad unit id's form.
    static bool IsAdUnitId(const std::string& text);
    /// Empty when every setting has its form; otherwise what is wrong, one clause per setting
    /// ("sdkKey is not 86 letters, digits or underscores; ..."), without the values.
    std::string Problems() const;
};
