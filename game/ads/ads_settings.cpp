/*
 * Names the settings fields for the type system and checks their form. Problems runs the two form
 * checks over the three settings and joins what fails into one line of text. The checks look at
 * length and characters, so a well-formed key can still be one the network refuses.
 */
#include "game/ads/ads_settings.h"

#include <algorithm>

void AdsSettings::Bind(lantern::TypeBuilder<AdsSettings>& type) {
    type.Name("AdsSettings");
    type.Field("sdkKey", &AdsSettings::sdkKey);
    type.Field("interstitialAdUnitId", &AdsSettings::interstitialAdUnitId);
    type.Field("rewardedAdUnitId", &AdsSettings::rewardedAdUnitId);
}

bool AdsSettings::IsSdkKey(const std::string& text) {
    // The length is compared first, so an empty text fails there and does not pass as having no
    // wrong character.
    return text.size() == 86 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_';
           });
}

bool AdsSettings::IsAdUnitId(const std::string& text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string AdsSettings::Problems() const {
    std::string problems;
    auto add = [&](const char* clause) {
        // The separator goes before every clause but the first, so one problem gives no stray ";
        // ".
        if (!problems.empty()) problems += "; ";
        problems += clause;
    };
    // The values stay out of the log: the key identifies the game's account with the network.
    if (!IsSdkKey(sdkKey)) add("sdkKey is not 86 letters, digits or underscores");
    if (!IsAdUnitId(interstitialAdUnitId))
        add("interstitialAdUnitId is not 16 lowercase hexadecimal digits");
    if (!IsAdUnitId(rewardedAdUnitId))
        add("rewardedAdUnitId is not 16 lowercase hexadecimal digits");
    return problems;
}
