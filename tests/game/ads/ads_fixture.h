#pragma once
// The ads tests' fixture: the shared content fixture with the ad classes registered, a settings
// asset, the panels' pictures, a wall clock the test moves, and a scene builder for an ad
// manager with its network and cross-promotion panels.

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/ads/ads_custom_unit.h"
#include "game/ads/ads_manager.h"
#include "game/ads/register_ads.h"
#include "support/audio_fixture.h"

namespace stillhouse::test {

inline constexpr const char* kSdkKey =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_abcdefghijklmnopqrstuvw";
inline constexpr const char* kInterstitialUnit = "0123456789abcdef";
inline constexpr const char* kRewardedUnit = "fedcba9876543210";

class AdsFixture : public AudioFixture {
protected:
    /// A frame of 1/64 s: sums of it are exact, so waits of whole seconds end on a frame.
    static constexpr float kDt = 1.0f / 64.0f;

    AdsFixture() {
        Ferrowin::RegisterGameAds();
        WriteSettings(kSdkKey, kInterstitialUnit, kRewardedUnit);
        for (const char* picture : {"lighthouse_night", "lighthouse_storm", "orchard_dusk"}) {
            const std::string relative = std::string("textures/ads/") + picture + ".png";
            std::filesystem::create_directories((content / relative).parent_path());
            std::filesystem::copy_file(GameContentDir() / relative, content / relative,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        app.SetLocalClock([this] { return clockMicros; });
    }

    void WriteSettings(const std::string& key, const std::string& interstitial,
                       const std::string& rewarded) {
        WriteFile("data/AdsSettings.json", R"({"type": "AdsSettings", "sdkKey": ")" + key +
                                               R"(", "interstitialAdUnitId": ")" + interstitial +
                                               R"(", "rewardedAdUnitId": ")" + rewarded + R"("})");
    }

    /// A cross-promotion panel object (inactive) with its picture, fill bar and two buttons.
    static std::string Panel(const std::string& id, const std::string& extra = "") {
        return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "active": false, "components": [
                   {"type": "AdsCustomUnit", "adsImage": ")" +
               id + R"(_picture", "fillTimer": ")" + id + R"(_fill", "buttonInstall": ")" + id +
               R"(_install", "buttonClose": ")" + id +
               R"(_close", "playMarketUrl": "https://example.org/)" + id + "\"" + extra + R"(}],
                 "children": [
                   {"id": ")" +
               id +
               R"(_picture", "name": "Picture", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Image"}]},
                   {"id": ")" +
               id +
               R"(_fill", "name": "Fill", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Image"}]},
                   {"id": ")" +
               id +
               R"(_install", "name": "Install", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Image"}, {"type": "Lantern.Button"}]},
                   {"id": ")" +
               id +
               R"(_close", "name": "Close", "components": [{"type": "Lantern.RectTransform"}, {"type": "Lantern.Image"}, {"type": "Lantern.Button"}]}]})";
    }

    /// The scene's objects: an "Ads" manager with `network` (a component entry, or "") and the
    /// panels p1..pN under it, then `more` (further objects, each with a leading comma).
    bool LoadAds(const std::string& network, int panels = 1, const std::string& manager = "",
                 const std::string& more = "") {
        std::string units, children;
        for (int i = 1; i <= panels; ++i) {
            const std::string id = "p" + std::to_string(i);
            units += (i > 1 ? ", \"" : "\"") + id + "\"";
            children += (i > 1 ? ", " : "") + Panel(id);
        }
        return Load(R"([{"id": "ads", "name": "Ads", "tag": "Ads", "components": [
                          {"type": "AdsManager", "settings": "data/AdsSettings", "adsCustomUnits": [)" +
                    units + "]" + manager + "}" + (network.empty() ? "" : ", " + network) +
                    R"(], "children": [)" + children + "]}" + more + "]");
    }

    AdsManager& Manager() { return Get<AdsManager>("Ads"); }

    /// Steps frames of kDt for `seconds` of real time, moving the wall clock along.
    void Advance(double seconds) {
        const auto frames = static_cast<long>(std::lround(seconds / kDt));
        for (long i = 0; i < frames; ++i) {
            clockMicros += static_cast<std::int64_t>(std::llround(kDt * 1e6));
            world->Step(kDt);
        }
    }

    /// Names of the panels showing now, in hierarchy order.
    std::vector<std::string> Showing() {
        std::vector<std::string> names;
        for (AdsCustomUnit* unit : world->FindObjectsOfType<AdsCustomUnit>())
            names.push_back(unit->GetGameObject().Name());
        return names;
    }

    float TimeScale() const { return world->GetTime().TimeScale(); }

    /// The local wall clock the manager reads, in microseconds.
    std::int64_t clockMicros = 1'700'000'000'000'000;
};

}  // namespace stillhouse::test
