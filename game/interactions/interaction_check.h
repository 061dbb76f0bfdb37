#pragma once
// The interaction part of `stillhouse content check`: lock conditions that name no
// interactable, clip names the animation player does not know, and required or message item
// ids that no item template carries. Each problem names the file and the object's path.

namespace Ferrowin::Interactions {

/// Registers the interaction checks with `stillhouse content check` (safe to call again).
void RegisterInteractionContentChecks();

}  // namespace Ferrowin::Interactions
