#pragma once
// Small textures painted in code for the showcase props.
#include "engine/render/ui_draw_list.h"

#include <memory>

namespace content {

std::shared_ptr<engine::Texture> MakeDirtTexture(int size = 256);
std::shared_ptr<engine::Texture> MakeCrateTexture(int size = 128);
std::shared_ptr<engine::Texture> MakeStripeTexture(int size = 64);

}  // namespace content
