/*
 * Gathers the addresses of the game's outside pages from build-time macros and publishes them in
 * static fields of UI_Handler and Level_Changer. FromBuild changes no shared state; Apply does,
 * and has to run before the splash and menu are built, because their builders test the addresses
 * while laying out buttons.
 */
#include "content/scenes/FrontendScenes.h"

#include <system_error>

#include "engine/app/Application.h"
#include "game/frontend/UI_Handler.h"
#include "game/level/Level_Changer.h"

#ifndef FURROW_DEVELOPER_PAGE_URL
#define FURROW_DEVELOPER_PAGE_URL ""
#endif
#ifndef FURROW_STORE_PAGE_URL
#define FURROW_STORE_PAGE_URL ""
#endif
#ifndef FURROW_PRIVACY_POLICY_URL
#define FURROW_PRIVACY_POLICY_URL ""
#endif
#ifndef FURROW_REVIEW_PAGE_URL
#define FURROW_REVIEW_PAGE_URL ""
#endif

namespace furrow::content {

FrontendLinks FrontendLinks::FromBuild(const std::filesystem::path& assetDir) {
    FrontendLinks links{FURROW_DEVELOPER_PAGE_URL, FURROW_STORE_PAGE_URL, FURROW_PRIVACY_POLICY_URL,
                        FURROW_REVIEW_PAGE_URL};
    if (links.privacyPolicy.empty() && !assetDir.empty()) {
        std::error_code ec;
        const std::filesystem::path page =
            std::filesystem::absolute(assetDir / "pages" / "privacy-policy.html", ec);
        // The error_code overloads report failure instead of throwing, so a page that is absent
        // leaves the field unchanged; an address given at build time wins over the packaged file.
        if (!ec && std::filesystem::is_regular_file(page, ec)) {
            links.privacyPolicy = Application::FileURL(page.lexically_normal().string());
        }
    }
    return links;
}

void FrontendLinks::Apply() const {
    UI_Handler::moreAppsURL = developerPage;
    UI_Handler::storePageURL = storePage;
    UI_Handler::privacyPolicyURL = privacyPolicy;
    Level_Changer::reviewPageURL = reviewPage;
}

}  // namespace furrow::content
