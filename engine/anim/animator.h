#pragma once
// Animator: named float parameters that animation state machines will read. For now they drive
// nothing; code sets and reads them (a walk speed, a blend).

#include "engine/core/component.h"

#include <set>
#include <string>
#include <vector>

namespace lantern {

/// A float parameter declared on an animator, with its start value.
struct AnimatorFloatParameter {
    LANTERN_STRUCT(AnimatorFloatParameter, void)
    std::string name;
    float value = 0;
};

class Animator final : public Component {
    LANTERN_CLASS(Animator, Component)
public:
    /// The declared parameters (designer data); SetFloat changes their values.
    std::vector<AnimatorFloatParameter> parameters;

    /// Sets a declared parameter. An undeclared name changes nothing and is reported with one
    /// error line (once per name).
    void SetFloat(const std::string& name, float value);
    /// A declared parameter's value; 0 (reported once per name) for an undeclared one.
    float GetFloat(const std::string& name) const;
    /// Whether a parameter of that name is declared.
    bool HasParameter(const std::string& name) const;

private:
    AnimatorFloatParameter* Find(const std::string& name);
    void ReportMissing(const char* operation, const std::string& name) const;
    mutable std::set<std::string, std::less<>> m_reported;
};

}  // namespace lantern
