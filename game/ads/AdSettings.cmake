# The advertising identifiers and test mode of this build. A build without real identifiers
# serves the advertising service's test adverts; a release build passes its own, e.g.
#   cmake -DFURROW_ADS_TEST_MODE=OFF -DFURROW_AD_APP_ID=... -DFURROW_AD_BANNER_ID=... ..
set(FURROW_AD_APP_ID "" CACHE STRING "The app's identifier with the advertising service")
set(FURROW_AD_BANNER_ID "" CACHE STRING "Unit identifier of the four standard banners")
set(FURROW_AD_NATIVE_ID "" CACHE STRING "Unit identifier of the 300 x 250 banner slot")
set(FURROW_AD_INTERSTITIAL_ID "" CACHE STRING "Unit identifier of the interstitial")
set(FURROW_AD_REWARDED_ID "" CACHE STRING "Unit identifier of the rewarded video")
set(FURROW_AD_FALLBACK_GAME_ID "" CACHE STRING
    "Game identifier of the fallback ad network (both mobile platforms)")
set(FURROW_AD_FALLBACK_TEST_ANDROID_ID "test-android-game" CACHE STRING
    "The fallback network's Android game identifier of a test build")
set(FURROW_AD_FALLBACK_TEST_IOS_ID "test-ios-game" CACHE STRING
    "The fallback network's iOS game identifier of a test build")
option(FURROW_ADS_TEST_MODE "Request the advertising service's test adverts" ON)

# The values land in a string literal of generated code: refuse what could end it early.
foreach(setting IN ITEMS FURROW_AD_APP_ID FURROW_AD_BANNER_ID FURROW_AD_NATIVE_ID
        FURROW_AD_INTERSTITIAL_ID FURROW_AD_REWARDED_ID FURROW_AD_FALLBACK_GAME_ID
        FURROW_AD_FALLBACK_TEST_ANDROID_ID FURROW_AD_FALLBACK_TEST_IOS_ID)
    if(NOT "${${setting}}" MATCHES "^[A-Za-z0-9_./:~@+-]*$")
        message(FATAL_ERROR "${setting} may hold only letters, digits and _ . / : ~ @ + -")
    endif()
endforeach()
if(FURROW_ADS_TEST_MODE)
    set(FURROW_ADS_TEST_MODE_VALUE true)
else()
    set(FURROW_ADS_TEST_MODE_VALUE false)
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/AdSettingsBuild.cpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/AdSettingsBuild.cpp @ONLY)
target_sources(furrow_game_ads PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/AdSettingsBuild.cpp)
