#pragma once
// A button's web link, one per platform. The link opens through the application's link opener,
// which accepts only web and mail links and never runs a shell.

#include <string>

#include "engine/core/component.h"

class LinkURL : public lantern::Component {
    LANTERN_CLASS(LinkURL, lantern::Component)
public:
    /// Opens the link in use in the web browser.
    void OpenUrl();
    /// The link in use.
    const std::string& Url() const { return nURL; }

    void OnStart() override;

private:
    std::string androidULR;
    std::string desktopULR;
    std::string iosULR;
    std::string nURL;
};
