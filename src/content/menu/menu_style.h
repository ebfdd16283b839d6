#pragma once
// The menu scene's look: one palette, label and button helpers, and icons drawn in code.
#include "engine/ui/ui_factory.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace content::menu_style {

inline constexpr glm::vec4 kPanel = engine::HexColor(0x101623, 0.94f);
inline constexpr glm::vec4 kPanelLight = engine::HexColor(0x1C2638, 0.96f);
// Under every modal panel: dark enough that only the panel on top reads.
inline constexpr glm::vec4 kScrim = engine::HexColor(0x05070C, 0.9f);
// Under a screen that opens over another open screen (the arenas over the level cards).
inline constexpr glm::vec4 kScrimOver = engine::HexColor(0x05070C, 0.97f);
// A dialog's box: opaque, so nothing behind shows through its text.
inline constexpr glm::vec4 kDialog = engine::HexColor(0x101623);
inline constexpr glm::vec4 kFire = engine::HexColor(0xFF6A13);
inline constexpr glm::vec4 kGold = engine::HexColor(0xFFC629);
inline constexpr glm::vec4 kGreen = engine::HexColor(0x39C35A);
inline constexpr glm::vec4 kRed = engine::HexColor(0xE23B2E);
inline constexpr glm::vec4 kBlue = engine::HexColor(0x2F7FFF);
inline constexpr glm::vec4 kPurple = engine::HexColor(0x8A4DFF);
inline constexpr glm::vec4 kSlate = engine::HexColor(0x34425C);
inline constexpr glm::vec4 kText = engine::HexColor(0xFFFFFF);
inline constexpr glm::vec4 kMuted = engine::HexColor(0xA9B6CC);

inline const glm::vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
inline const glm::vec2 kMidLeft{0.f, 0.5f}, kCenter{0.5f, 0.5f}, kMidRight{1.f, 0.5f};
inline const glm::vec2 kBottomLeft{0.f, 0.f}, kBottom{0.5f, 0.f}, kBottomRight{1.f, 0.f};

// A bold outlined label placed at `anchor` (pivot the same) with its box.
engine::Text* Label(engine::GameObject* parent, const std::string& text, float size, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 box, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    glm::vec4 color = kText);
// A rounded button placed like Label; `onClick` is bound to its click.
engine::Button* BigButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                          glm::vec4 color, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                          std::function<void()> onClick, float fontSize = 60.f);
// A round button with an icon and a caption under it.
engine::Button* IconButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           std::shared_ptr<engine::Sprite> icon, glm::vec4 color, glm::vec2 anchor, glm::vec2 pos,
                           float diameter, std::function<void()> onClick);
// A full-screen panel root (stretched, inactive when `active` is false).
engine::GameObject* Screen(engine::GameObject* canvas, const std::string& name, bool active);
// A centred dialog over a dark scrim, with a title; returns the dialog box.
engine::GameObject* Dialog(engine::GameObject* screen, const std::string& title, glm::vec2 size,
                           glm::vec4 titleColor = kGold);
// A dark overlay with a lock and a caption stretched over `parent`.
engine::GameObject* LockOverlay(engine::GameObject* parent, const std::string& name, const std::string& caption);
// A back arrow at the top-left of a screen.
engine::Button* BackButton(engine::GameObject* screen, std::function<void()> onClick);
// A "coming soon" panel with a close button, for screens that are not in yet.
engine::GameObject* PlaceholderScreen(engine::GameObject* canvas, const std::string& name, const std::string& title,
                                      const std::string& message);
// The coin balance pill (polls the stored balance).
engine::GameObject* CoinsPill(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos);

// Icons, white on transparent, tinted by the Image colour.
std::shared_ptr<engine::Sprite> LockIcon();
std::shared_ptr<engine::Sprite> GearIcon();
std::shared_ptr<engine::Sprite> StarIcon();
std::shared_ptr<engine::Sprite> GridIcon();
std::shared_ptr<engine::Sprite> ShieldIcon();
std::shared_ptr<engine::Sprite> PowerIcon();
std::shared_ptr<engine::Sprite> ArrowIcon();  // pointing left
std::shared_ptr<engine::Sprite> PlayIcon();   // pointing right
std::shared_ptr<engine::Sprite> FlagIcon();
std::shared_ptr<engine::Sprite> CoinIcon();
std::shared_ptr<engine::Sprite> TruckIcon();    // a monster truck side on, facing right
std::shared_ptr<engine::Sprite> HealthIcon();   // a first-aid cross
std::shared_ptr<engine::Sprite> BulletsIcon();  // three rounds standing
std::shared_ptr<engine::Sprite> MissileIcon();
std::shared_ptr<engine::Sprite> NitroIcon();    // a nitro bottle

}  // namespace content::menu_style

namespace content::menu_style {
// The "CRASHFIRE" word mark: white CRASH, fiery FIRE, a strap line under it.
engine::GameObject* Logo(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float height,
                         bool strapLine = true);
std::shared_ptr<engine::Sprite> CrosshairIcon();
std::shared_ptr<engine::Sprite> CloseIcon();
}  // namespace content::menu_style
