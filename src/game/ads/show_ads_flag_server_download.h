#pragma once
// Fetches the remote ad flags once per start: which ad kinds are on for this app and how far apart
// full-screen ads must be. The record of this app's package is written into the ad gate's switches
// and spacings, the download is marked done, and the gate is asked to set up the ad networks.
// Until then the switches keep their scene values. The request runs off the main thread with a
// timeout and a size cap; nothing is stored, so the next start downloads again.
#include "game/ads/ad_flags_records.h"

#include "engine/core/routine.h"
#include "engine/core/singleton.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HttpRequest;
}

class ShowAdsFlag_ServerDownload : public engine::Singleton<ShowAdsFlag_ServerDownload> {
public:
    // Base address of the flags file; the request appends getUTCTime() to it, nothing else. Empty:
    // no request at all (the build's default, so tests and CI never reach out).
    std::string serverUrlForLinks;
    std::vector<JsonStringInitialAndFinalIndex> initialAndFinalIndices;
    std::vector<std::string> jsonAdIdsForGames;
    // Set once a record for this app has been applied; the ad adapter waits for it.
    bool dataDownloadedFromServerFlag = false;

    // Deployment settings of the request itself.
    float requestTimeoutSeconds = 10.f;
    std::size_t maxResponseBytes = 64 * 1024;

    // Whole seconds since 1970 (UTC), as decimal text.
    static std::string getUTCTime();
    // Cuts the body into record texts by brace positions; false (logged) when it is refused.
    bool ParseJsonToArrays(const std::string& body);
    // Reads the record texts and applies every record of this app's package, in body order.
    void SettingGameAdIdsToDataBase();

    // The request in flight or done (null before it is sent).
    const engine::HttpRequest* Request() const { return m_request.get(); }
    bool DownloadFinished() const { return m_finished; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ReadJsonDataForAdIds();

    std::shared_ptr<engine::HttpRequest> m_request;
    bool m_finished = false;
};
