#pragma once
// Probe services for the registry tests: each records its calls in one journal. They live in
// the code library "Test.Services", opened after the game's.

#include "game/services/i_service.h"

#include <string>
#include <vector>

namespace probe {

/// Every call of every probe service, as "<class>.<operation>", in order.
std::vector<std::string>& Journal();

/// Registers the probe classes in "Test.Services" (once).
void RegisterProbeTypes();

class IProbe : public Halvory::ServiceLocator::IService {
    LANTERN_STRUCT(IProbe, Halvory::ServiceLocator::IService)
};

class IOther : public Halvory::ServiceLocator::IService {
    LANTERN_STRUCT(IOther, Halvory::ServiceLocator::IService)
};

/// A journalling service; `name` is what it writes.
class Recorder : public IProbe {
public:
    explicit Recorder(std::string name) : m_name(std::move(name)) {}
    void InitDeps() override { Journal().push_back(m_name + ".InitDeps"); }
    void Start() override { Journal().push_back(m_name + ".Start"); }
    void Clean() override { Journal().push_back(m_name + ".Clean"); }

private:
    std::string m_name;
};

/// Configured by rows.
class ProbeA final : public Recorder {
    LANTERN_STRUCT(ProbeA, IProbe)
    ProbeA() : Recorder("ProbeA") {}
};
class ProbeC final : public Recorder {
    LANTERN_STRUCT(ProbeC, IProbe)
    ProbeC() : Recorder("ProbeC") {}
};
/// The marked default of IProbe; counts its constructions.
class ProbeDefault final : public Recorder {
    LANTERN_STRUCT(ProbeDefault, IProbe)
    ProbeDefault() : Recorder("ProbeDefault") { ++constructed; }
    static inline int constructed = 0;
};

/// The marked default of IOther.
class OtherDefault final : public IOther {
    LANTERN_STRUCT(OtherDefault, IOther)
    void InitDeps() override { Journal().push_back("OtherDefault.InitDeps"); }
    void Start() override { Journal().push_back("OtherDefault.Start"); }
    void Clean() override { Journal().push_back("OtherDefault.Clean"); }
};

/// Registered, but not a service.
struct NotAService {
    LANTERN_STRUCT(NotAService, void)
    int x = 0;
};

}  // namespace probe
