/*
 * Carries the four page addresses, which the build can set through macros, into the static fields
 * of UI_Handler and Level_Changer.
 */
#include "content/FrontendScenes.h"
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

FrontendLinks FrontendLinks::FromBuild() {
    return {FURROW_DEVELOPER_PAGE_URL, FURROW_STORE_PAGE_URL, FURROW_PRIVACY_POLICY_URL,
            FURROW_REVIEW_PAGE_URL};
}

// Has to run before the scenes are built, because BuildSplashScene and BuildMainMenuScene read
// privacyPolicyURL while they set up the policy link.
void FrontendLinks::Apply() const {
    UI_Handler::moreAppsURL = developerPage;
    UI_Handler::storePageURL = storePage;
    UI_Handler::privacyPolicyURL = privacyPolicy;
    Level_Changer::reviewPageURL = reviewPage;
}

}  // namespace furrow::content
