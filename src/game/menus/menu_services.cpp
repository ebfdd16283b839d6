/*
 * Implements the menus' link opening and click sound as free functions that tolerate a missing
 * engine or sound player.
 */
#include "engine/app/app_services.h"
#include "engine/runtime/engine.h"
#include "game/audio/sound_manager.h"
#include "game/menus/menu_click.h"
#include "game/menus/menu_links.h"

namespace menu_links {

std::string RateUsUrl() {
    const engine::Engine* e = engine::Engine::TryGet();
    return std::string(kStorePagePrefix) + (e ? engine::App::Get().PackageIdentifier() : std::string());
}

void Open(const std::string& url) {
    if (engine::Engine::TryGet()) engine::App::Get().OpenURL(url);
}

}  // namespace menu_links

namespace menu_click {

engine::Event<>& Played() {
    // Built on the first call, so subscribers depend on no start-up order between source files.
    static engine::Event<> e;
    return e;
}

void Play() {
    if (SoundManager* s = SoundManager::instance.Get()) s->PlayOneShotClip(s->buttonClickClip);
    Played().Invoke();
}

}  // namespace menu_click
