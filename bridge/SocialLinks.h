#pragma once

// The game's own addresses: its store page, the promoted apps and the
// settings panel's policy pages. Nothing from outside is ever added to them.
namespace SocialLinks {

inline constexpr const char* kStorePage = "https://store.example.com/apps/details?id=com.tiletray.game";
inline constexpr const char* kPrivacyPolicy = "https://tiletray.example.com/privacy.html";
inline constexpr const char* kTermsOfUse = "https://tiletray.example.com/terms.html";

// A promoted app: its statistics code and its store page.
struct PromoApp {
    const char* code;
    const char* link;
};

inline constexpr PromoApp kPromoApps[3] = {
    {"tt_blocks", "https://store.example.com/apps/details?id=com.tiletray.blocks"},
    {"tt_words", "https://store.example.com/apps/details?id=com.tiletray.words"},
    {"tt_gems", "https://store.example.com/apps/details?id=com.tiletray.gems"},
};

} // namespace SocialLinks
