#pragma once
// Deployment values fixed when the game is built; a build overrides them with -D definitions.
#include <string>

#ifndef CF_STORE_APP_DETAILS_URL
#define CF_STORE_APP_DETAILS_URL "https://play.google.com/store/apps/details"
#endif

struct BuildSettings {
    // The app store's app-details page; the app's package id goes in its "id" query key.
    inline static std::string storeAppDetailsUrl = CF_STORE_APP_DETAILS_URL;
};
