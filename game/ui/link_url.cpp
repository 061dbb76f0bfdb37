#include "game/ui/link_url.h"

#include "engine/core/world.h"
#include "engine/runtime/app_services.h"

void LinkURL::Bind(lantern::TypeBuilder<LinkURL>& type) {
    using lantern::Access;
    type.Name("LinkURL");
    type.Field("androidULR", &LinkURL::androidULR, Access::Private);
    type.Field("desktopULR", &LinkURL::desktopULR, Access::Private);
    type.Field("iosULR", &LinkURL::iosULR, Access::Private);
    type.Field("nURL", &LinkURL::nURL, Access::Private);
    type.Operation("OpenUrl", &LinkURL::OpenUrl);
}

// A desktop build links to the desktop page; the touch build (a phone, or --touch) to the
// phone store's, as phones do.
void LinkURL::OnStart() {
    lantern::AppServices* services = lantern::AppServices::Of(GetWorld());
    const bool touch = services && services->App().TouchControls();
    nURL = touch || desktopULR.empty() ? androidULR : desktopULR;
}

void LinkURL::OpenUrl() {
    if (lantern::AppServices* services = lantern::AppServices::Of(GetWorld())) {
        services->App().OpenURL(nURL);
    }
}
