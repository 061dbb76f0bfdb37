#pragma once
// Scheduler records of the world (internal to engine/core).

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <string>
#include <vector>

namespace lantern {

class Component;
class World;
struct OperationInfo;

/// One started routine: a stack of nested routines, the innermost last.
struct RoutineState {
    RoutineId id = 0;
    World* world = nullptr;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    std::vector<Routine::Handle> stack;
    RoutineWait wait;
    Routine::Handle pendingChild;
    bool running = false;
    bool finished = false;
};

/// One pending delayed call.
struct DelayedCall {
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    std::string operation;
    const OperationInfo* info = nullptr;
    double due = 0;
    float rate = 0;
    bool repeating = false;
    bool cancelled = false;
    std::uint64_t order = 0;
};

}  // namespace lantern
