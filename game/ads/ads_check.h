#pragma once
// The advertising part of `stillhouse content check`: every AdsManager in a scene or template
// needs ads settings of the right forms and at least one cross-promotion panel.

namespace Ferrowin {

/// Registers the ads checks with `stillhouse content check` (safe to call again).
void RegisterAdsContentChecks();

}  // namespace Ferrowin
