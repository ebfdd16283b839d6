#pragma once
// The analytics SDK the game reports to: start, the tracking-permission request, progression and
// design events. Events are written to the device at once (event_log.h) and, with an upload
// address, sent to the collector in batches from the main thread's frame start, over the engine's
// HTTP workers, so no frame ever waits on the network. State belongs to the running engine.
#include "packages/analytics/event_format.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace pkg::analytics {

// The answers a phone's tracking-permission prompt can give.
enum class TrackingAnswer { NotDetermined, Restricted, Denied, Authorized };

// Raised by NewDesignEvent for a name or value the service would refuse.
struct EventError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AnalyticsSettings {
    std::string uploadUrl;  // empty: events stay on the device
    float requestTimeoutSeconds = 10.f;
    std::size_t maxAnswerBytes = 64 * 1024;
    std::size_t batchSize = 50;
    float firstRetrySeconds = 2.f;  // doubles after each failed try, up to maxRetrySeconds
    float maxRetrySeconds = 300.f;
};

struct UploadStats {
    int batchesSent = 0;       // requests started
    int batchesDelivered = 0;  // answered with the collector's success answer
    int failures = 0;          // failed tries, in all
    int failuresInARow = 0;
    double lastRetryDelay = 0;  // seconds, real time
    bool inFlight = false;
};

class Analytics {
public:
    // The running engine's SDK (made on first use); null when no engine runs.
    static Analytics* Current();

    Analytics();
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The upload settings; may be given again (a later scene's content), taking effect at once.
    void Configure(AnalyticsSettings settings);
    const AnalyticsSettings& Settings() const { return m_settings; }

    // Starts delivery. Events sent before are kept and go with the first batch.
    void Start();
    bool Started() const { return m_started; }

    // The tracking-permission prompt exists on one maker's phones only; this desktop build has
    // none, so this is false unless a test simulates such a device.
    bool TrackingPermissionAvailable() const { return m_simulatedPrompt; }
    // Asks the player; the listener gets the answer on a later frame (NotDetermined where there is
    // no prompt).
    void RequestTrackingPermission(std::function<void(TrackingAnswer)> listener);
    // Tests: behave as a phone with the prompt, which the player answers with `answer`.
    void SimulateTrackingPrompt(TrackingAnswer answer);

    // A progression string that fails the checks is logged and the event not sent.
    void NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                             const std::string& p3);
    // Throws EventError (and sends nothing) for a bad name or a value that is not finite.
    void NewDesignEvent(const std::string& name, float value);

    // Events not yet taken by the collector.
    std::size_t Waiting();
    std::filesystem::path MirrorPath();
    const UploadStats& Stats() const { return m_stats; }

    struct Impl;

private:
    void Write(const std::string& record);

    AnalyticsSettings m_settings;
    bool m_started = false;
    bool m_simulatedPrompt = false;
    TrackingAnswer m_simulatedAnswer = TrackingAnswer::NotDetermined;
    UploadStats m_stats;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace pkg::analytics
