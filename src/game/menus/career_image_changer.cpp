/*
 * Runs an endless slideshow on one image: hold the picture, flash through the transition frames,
 * then show the next.
 */
#include "game/menus/career_image_changer.h"

#include "engine/runtime/engine.h"
#include "engine/ui/image.h"

void CareerImageChanger::OnEnable() { StartRoutine(Slideshow()); }

engine::Routine CareerImageChanger::Slideshow() {
    // Runs while the button is active; deactivation stops it and keeps the picture index.
    for (;;) {
        co_await engine::WaitReal(interval);
        for (const auto& frame : whiteChangingImages) {
            if (engine::Image* img = targetImage.Get()) img->SetSprite(frame);
            // Waits about one frame, so each transition sprite gets drawn.
            co_await engine::WaitReal(engine::Time::UnscaledDeltaTime());
        }
        // Also guards the remainder below against division by zero.
        if (renders.empty()) continue;
        // Wraps around: with 3 pictures, 2 is followed by 0.
        renderNo = (renderNo + 1) % static_cast<int>(renders.size());
        if (engine::Image* img = targetImage.Get()) img->SetSprite(renders[static_cast<size_t>(renderNo)]);
    }
}
