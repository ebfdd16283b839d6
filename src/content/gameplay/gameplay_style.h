#pragma once
// The gameplay HUD's house look: colours, plates with a thin light rim, bold outlined labels,
// round and wide buttons, and the HUD's icons drawn from signed distances (no image files).
#include "engine/ui/ui_factory.h"

#include <memory>
#include <string>

namespace content::hud {

inline constexpr glm::vec4 kPlate = engine::HexColor(0x0E1420, 0.80f);
inline constexpr glm::vec4 kPlateSolid = engine::HexColor(0x151D2C);
inline constexpr glm::vec4 kRim = engine::HexColor(0xFFFFFF, 0.22f);
inline constexpr glm::vec4 kGold = engine::HexColor(0xFFC629);
inline constexpr glm::vec4 kRed = engine::HexColor(0xE8412C);
inline constexpr glm::vec4 kGreen = engine::HexColor(0x3FCF5A);
inline constexpr glm::vec4 kBlue = engine::HexColor(0x2F9BFF);
inline constexpr glm::vec4 kOrange = engine::HexColor(0xFF8A1F);
inline constexpr glm::vec4 kGrey = engine::HexColor(0x5B6478);
inline constexpr glm::vec4 kWhite{1.f};
// Under every modal panel: a panel opened over another leaves only the top one readable.
inline constexpr glm::vec4 kDim = engine::HexColor(0x000000, 0.85f);
// Under a panel that opens over another open panel.
inline constexpr glm::vec4 kDimOver = engine::HexColor(0x000000, 0.96f);

// Anchors.
inline const glm::vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f}, kLeft{0.f, 0.5f},
    kCenter{0.5f, 0.5f}, kRight{1.f, 0.5f}, kBottomLeft{0.f, 0.f}, kBottom{0.5f, 0.f}, kBottomRight{1.f, 0.f};

enum class Icon { Heart, Coin, Bolt, Bullet, Missile, Skull, Cross, Pause, ArrowLeft, ArrowRight, ArrowUp, ArrowDown, Wheel,
                  Play, Home, Retry, Gear, Bag, Video, Warning, Flag, Clock, Star };
std::shared_ptr<engine::Sprite> IconSprite(Icon icon);

// Places a UI element: one anchor point, its pivot, position and size (canvas units).
engine::RectTransform* Place(engine::Component* c, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size);
// A full-screen, input-transparent container.
engine::GameObject* Layer(const std::string& name, engine::GameObject* parent);
// A rounded plate with a light rim.
engine::Image* Plate(const std::string& name, engine::GameObject* parent, glm::vec4 color = kPlate, int radius = 26);
// A bold label with a dark outline, stretched over its parent unless placed.
engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                    glm::vec4 color = kWhite, engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Image* IconImage(const std::string& name, engine::GameObject* parent, Icon icon, glm::vec4 color);
// A round button: a coloured disc with a darker rim and an icon.
engine::Button* RoundButton(const std::string& name, engine::GameObject* parent, Icon icon, glm::vec4 color,
                            float diameter);
// A count badge on a button's corner; returns its text.
engine::Text* CountBadge(engine::GameObject* button, float diameter);
// A wide panel button with a label (and an icon left of it when given).
engine::Button* WideButton(const std::string& name, engine::GameObject* parent, const std::string& label,
                           glm::vec4 color, glm::vec2 size, bool withIcon = false, Icon icon = Icon::Play);
// A horizontal bar: dark track, a filled image (returned) and an icon at its left end.
engine::Image* Bar(const std::string& name, engine::GameObject* parent, glm::vec4 color, Icon icon, glm::vec2 size);

}  // namespace content::hud
