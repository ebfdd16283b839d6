#pragma once
// How the cross-promotion fetches its files and pictures and opens store links. Every fetch is one
// plain GET off the main thread (engine/http) with a timeout and a size cap; a picture (PNG or JPEG) is also
// decoded, bounded, on the download's worker, so neither the network nor the decoder ever holds up
// a frame. Links go to the system's open-link service, http and https only, never through a shell.
#include "engine/core/routine.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {
class HttpRequest;
struct HttpResponse;
struct Texture;
}  // namespace engine

// Deployment settings of the requests (data/deployment.json); content fills them in.
struct PromoNetSettings {
    float requestTimeoutSeconds = 10.f;
    std::size_t maxFileBytes = 64 * 1024;      // a links, names or house-ad file
    std::size_t maxPictureBytes = 1024 * 1024;  // one picture file
    int maxPictureSide = 1024;                 // pixels, either way
};

namespace promo_net {

std::shared_ptr<engine::HttpRequest> GetText(const std::string& url, const PromoNetSettings& s);
std::shared_ptr<engine::HttpRequest> GetPicture(const std::string& url, const PromoNetSettings& s);
// Waits, frame by frame, until the request is done (the frame keeps `request` alive).
engine::WaitAwaiter Finished(const std::shared_ptr<engine::HttpRequest>& request);
// The picture a successful GetPicture decoded; null otherwise.
std::shared_ptr<engine::Texture> PictureOf(const engine::HttpResponse& response);

// Hands a promoted game's store link to the system; an empty or non-http(s) link is logged and
// not opened.
void OpenLink(const std::string& link);

}  // namespace promo_net
