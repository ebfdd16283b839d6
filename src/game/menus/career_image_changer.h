#pragma once
// Played on the career button: its pictures in turn, every 5 real seconds, with a short
// transition of frames between two pictures.

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

class CareerImageChanger : public engine::Component {
public:
    engine::Ref<engine::Image> targetImage;
    std::vector<std::shared_ptr<engine::Sprite>> renders;
    std::vector<std::shared_ptr<engine::Sprite>> whiteChangingImages;
    int renderNo = 0;
    float interval = 5.f;  // real seconds a picture stays

protected:
    void OnEnable() override;

private:
    engine::Routine Slideshow();
};
