/*
 * Stores named floats in a plain list. Set, read and the existence check share one lookup by name.
 * Set and read log an unknown name, while the existence check stays silent.
 */
#include "engine/anim/animator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace lantern {

void AnimatorFloatParameter::Bind(TypeBuilder<AnimatorFloatParameter>& type) {
    type.Name("Lantern.AnimatorFloatParameter");
    type.Field("name", &AnimatorFloatParameter::name);
    type.Field("value", &AnimatorFloatParameter::value);
}

void Animator::Bind(TypeBuilder<Animator>& type) {
    type.Name("Lantern.Animator");
    type.Field("parameters", &Animator::parameters);
}

// Scans in list order, so with duplicate names the first wins. The pointer holds only until the
// list is resized.
AnimatorFloatParameter* Animator::Find(const std::string& name) {
    for (auto& p : parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

void Animator::ReportMissing(const char* operation, const std::string& name) const {
    // One set serves both operations, so a name missed by SetFloat is not logged again when
    // GetFloat misses it.
    if (m_reported.insert(name).second) {
        Log::Error("[Animator.{0}] '{1}' has no parameter named '{2}'", operation,
                   GetGameObject().Name(), name);
    }
}

void Animator::SetFloat(const std::string& name, float value) {
    if (AnimatorFloatParameter* p = Find(name)) {
        p->value = value;
    } else {
        ReportMissing("SetFloat", name);
    }
}

float Animator::GetFloat(const std::string& name) const {
    if (const AnimatorFloatParameter* p = const_cast<Animator*>(this)->Find(name)) return p->value;
    ReportMissing("GetFloat", name);
    return 0.0f;
}

bool Animator::HasParameter(const std::string& name) const {
    return const_cast<Animator*>(this)->Find(name) != nullptr;
}

}  // namespace lantern
