#pragma once
// Outside addresses the menus open. Build settings: change them here for another store listing.
#include <string>

namespace menu_links {

// The maker's page on the store, listing the other games.
inline constexpr const char* kMoreGamesUrl = "https://play.google.com/store/apps/developer?id=Crashfire+Games";
inline constexpr const char* kPrivacyPolicyUrl = "https://crashfire.github.io/privacy-policy.html";
inline constexpr const char* kStorePagePrefix = "market://details?id=";

// The app's own page in the store app, for this build's package identifier.
std::string RateUsUrl();
// Hands `url` to the system's open-link service; a missing browser or store app goes unnoticed.
void Open(const std::string& url);

}  // namespace menu_links
