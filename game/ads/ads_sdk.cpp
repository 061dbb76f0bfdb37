/*
 * Gives the ad network interface its name for the type system.
 */
#include "game/ads/ads_sdk.h"

void IAdsSdk::Bind(lantern::TypeBuilder<IAdsSdk>& type) { type.Name("IAdsSdk"); }
