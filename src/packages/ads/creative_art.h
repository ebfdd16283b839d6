#pragma once
// The creatives' pictures, painted in code: a two-colour sky with speed stripes and the
// creative's emblem in its accent colour. Cached per creative and size.
#include "packages/ads/network_settings.h"

#include <memory>

namespace engine {
struct Texture;
}

namespace pkg::ads {

std::shared_ptr<engine::Texture> CreativePicture(const Creative& c, int width, int height);
// The small "i" triangle that marks an ad.
std::shared_ptr<engine::Texture> AdChoicesIcon();

}  // namespace pkg::ads
