#include "game/ads/practice_ads.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text_graphic.h"
#include "game/ads/ads_manager.h"

void PracticeAds::Bind(lantern::TypeBuilder<PracticeAds>& type) {
    type.Name("PracticeAds");
    type.Field("dropDownDifficult", &PracticeAds::dropDownDifficult);
    type.Field("infoBeforeAds", &PracticeAds::infoBeforeAds);
    type.Field("timerAds", &PracticeAds::timerAds);
    type.Operation("StartCoroutineAds", &PracticeAds::StartCoroutineAds);
    type.Operation("StopCoroutineAds", &PracticeAds::StopCoroutineAds);
}

namespace {

// The drop-down a difficulty selector holds in its "difficultDropDown" field, read through the
// type registry so that this component needs only the selector's field, not its module.
lantern::Dropdown* FieldDropdown(lantern::Component& selector) {
    const lantern::TypeInfo* type = selector.GetTypeInfo();
    const lantern::FieldInfo* field = type ? type->FindField("difficultDropDown") : nullptr;
    if (!field || field->shape != lantern::FieldShape::Reference ||
        field->type != &lantern::TypeOf<lantern::Dropdown>())
        return nullptr;
    // Fields are addressed from the most derived object, then through the declaring bases.
    void* owner = dynamic_cast<void*>(&selector);
    for (const lantern::TypeInfo* t = type; t; t = t->Base()) {
        for (const lantern::FieldInfo& own : t->OwnFields()) {
            if (&own == field) return static_cast<lantern::Dropdown*>(field->ValuePointer(owner));
        }
        owner = t->ToBase(owner);
    }
    return nullptr;
}

// The referenced component if it is a selector or a drop-down; else the first of either on its
// object (a reference by object id names the object's first component, its transform).
lantern::Dropdown* DropdownOf(lantern::Component& reference) {
    if (auto* dropdown = dynamic_cast<lantern::Dropdown*>(&reference)) return dropdown;
    if (lantern::Dropdown* dropdown = FieldDropdown(reference)) return dropdown;
    for (const auto& component : reference.GetGameObject().Components()) {
        if (lantern::Dropdown* dropdown = FieldDropdown(*component)) return dropdown;
    }
    return reference.GetComponent<lantern::Dropdown>();
}

// Kept out of the routine: inlined into the coroutine frame, a string assignment draws a false
// overflow warning from GCC 12.
[[gnu::noinline]] void ShowCount(lantern::TextGraphic* label, int count) {
    if (label) label->text = std::to_string(count);
}

}  // namespace

int PracticeAds::SelectedDifficulty() const {
    lantern::Component* selector = dropDownDifficult.Get();
    lantern::Dropdown* dropdown = selector ? DropdownOf(*selector) : nullptr;
    if (!dropdown) {
        lantern::Log::Error("[PracticeAds.StartCoroutineAds] '{0}' has no difficulty drop-down",
                            GetGameObject().Name());
        return -1;
    }
    return dropdown->Value();
}

void PracticeAds::StartCoroutineAds() {
    if (SelectedDifficulty() != 0) return;
    StartRoutine(PeriodicAds());
    if (AdsManager* manager = AdsManager::Instance.Get()) {
        manager->ShowInterstitial();
    } else {
        lantern::Log::Error("[PracticeAds.StartCoroutineAds] There is no AdsManager");
    }
}

void PracticeAds::StopCoroutineAds() {
    StopAllRoutines();
    if (lantern::GameObject* info = infoBeforeAds.Get()) info->SetActive(false);
}

lantern::Routine PracticeAds::PeriodicAds() {
    co_await lantern::WaitRealSeconds(adInterval);
    for (;;) {
        // Only a countdown that has not begun waits for the game to be unpaused.
        while (GetWorld().GetTime().TimeScale() < 0.1f) co_await lantern::NextFrame();
        int countdown = 5;
        if (lantern::GameObject* info = infoBeforeAds.Get()) info->SetActive(true);
        AdsManager* manager = AdsManager::Instance.Get();
        if (manager) manager->PreLoadInterstitial();
        while (countdown > 0) {
            ShowCount(timerAds.Get(), countdown);
            co_await lantern::WaitRealSeconds(1);
            --countdown;
        }
        ShowCount(timerAds.Get(), 0);
        if ((manager = AdsManager::Instance.Get())) manager->ShowInterstitial();
        if (lantern::GameObject* info = infoBeforeAds.Get()) info->SetActive(false);
        co_await lantern::WaitRealSeconds(adInterval);
    }
}
