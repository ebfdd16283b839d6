/*
 * Starts the downloads for the promotion panels and hands their results back. A caller keeps the
 * request returned by GetText or GetPicture, awaits Finished on it, then reads the response, using
 * PictureOf for pictures. OpenLink stands apart and lets through only what
 * promo_files::IsPromoLink accepts.
 */
#include "game/promo/promo_net.h"

#include "game/ads/ad_flags_records.h"
#include "game/promo/promo_records.h"

#include "engine/app/app_services.h"
#include "engine/core/log.h"
#include "engine/http/http_get.h"
#include "engine/ui/picture_decode.h"

namespace promo_net {

std::shared_ptr<engine::HttpRequest> GetText(const std::string& url, const PromoNetSettings& s) {
    engine::HttpGetOptions o;
    o.timeoutSeconds = s.requestTimeoutSeconds;
    o.maxBytes = s.maxFileBytes;
    return engine::HttpGet(url, o);
}

std::shared_ptr<engine::HttpRequest> GetPicture(const std::string& url, const PromoNetSettings& s) {
    engine::HttpGetOptions o;
    o.timeoutSeconds = s.requestTimeoutSeconds;
    o.maxBytes = s.maxPictureBytes;
    const engine::PictureLimits limits{s.maxPictureSide, s.maxPictureSide};
    // The limits are captured by value because this runs after GetPicture has returned.
    o.onWorker = [limits](engine::HttpResponse& r) {
        engine::DecodedPicture p = engine::DecodePicture(r.body, limits);
        r.body.clear();
        // clear() alone would keep the capacity, so the compressed bytes would stay allocated
        // beside the texture.
        r.body.shrink_to_fit();
        if (!p.texture) {
            // A picture that fails to decode becomes a failed response, so checking ok covers both
            // network and decoder.
            r.ok = false;
            r.error = p.error;
            return;
        }
        r.product = std::move(p.texture);
    };
    return engine::HttpGet(url, std::move(o));
}

engine::WaitAwaiter Finished(const std::shared_ptr<engine::HttpRequest>& request) {
    // Only a plain pointer in the predicate (gcc 12 may destroy a temporary in a co_await twice);
    // the caller's frame holds the request.
    const engine::HttpRequest* pending = request.get();
    return engine::Until([pending] { return pending->Done(); });
}

std::shared_ptr<engine::Texture> PictureOf(const engine::HttpResponse& response) {
    if (!response.ok) return nullptr;
    // The pointer form of any_cast gives null instead of throwing when product is empty or holds
    // another type.
    if (const auto* t = std::any_cast<std::shared_ptr<engine::Texture>>(&response.product)) return *t;
    return nullptr;
}

void OpenLink(const std::string& link) {
    if (!promo_files::IsPromoLink(link)) {
        engine::Log::Warning("cross-promotion: not opening \"{}\": not an http or https link", ad_flags::ForLog(link));
        return;
    }
    engine::App::Get().OpenURL(link);
}

}  // namespace promo_net
