#include "packages/analytics/analytics.h"

#include "packages/analytics/event_log.h"

#include "engine/app/app_services.h"
#include "engine/core/log.h"
#include "engine/core/system.h"
#include "engine/http/http_get.h"
#include "engine/runtime/engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace pkg::analytics {

namespace {

// The collector's success answer: a JSON object with the count it stored.
bool SuccessAnswer(const engine::HttpResponse& r) {
    if (!r.ok) return false;
    const nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
    return j.is_object() && j.contains("stored") && j["stored"].is_number_integer();
}

// A 4xx other than a timeout or a throttle: the collector will never take this batch.
bool Refused(const engine::HttpResponse& r) {
    return r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429;
}

}  // namespace

// Sends the outbox's oldest events from each frame's start; one request at a time.
struct Analytics::Impl final : engine::System {
    Analytics& sdk;
    std::unique_ptr<EventLog> log;
    bool registered = false;
    bool maybeWaiting = true;  // the outbox may hold events (cleared when a read finds none)
    std::shared_ptr<engine::HttpRequest> request;
    std::vector<std::int64_t> sent;
    double nextTry = 0;
    std::minstd_rand jitter{std::random_device{}()};

    explicit Impl(Analytics& a) : sdk(a) {}

    ~Impl() override {
        // Abandoned: the events stay in the outbox and go again at the next start.
        if (request) request->Cancel();
        if (registered)
            if (engine::Context* c = engine::Context::TryGet()) c->RemoveSystem(this);
    }

    EventLog& Log() {
        if (!log) {
            const engine::Engine* e = engine::Engine::TryGet();
            log = std::make_unique<EventLog>(e ? e->Config().dataDir : std::filesystem::path());
        }
        return *log;
    }

    void FrameStart() override { Pump(); }

    void Pump() {
        const AnalyticsSettings& s = sdk.m_settings;
        if (!sdk.m_started || s.uploadUrl.empty()) return;
        engine::Context& ctx = engine::Context::Get();
        const double now = ctx.GetClock().RealTime();
        if (request) {
            if (!request->Done()) return;
            Finish(*request, now);
            request.reset();
        }
        if (now < nextTry || !maybeWaiting) return;
        if (const engine::AppServices* app = ctx.Find<engine::AppServices>(); app && app->Offline()) return;
        const std::vector<engine::OutboxEntry> batch = Log().Outbox().Oldest(std::max<std::size_t>(1, s.batchSize));
        if (batch.empty()) {
            maybeWaiting = false;
            return;
        }
        std::string body = "{\"events\":[";
        sent.clear();
        for (const engine::OutboxEntry& e : batch) {
            if (!sent.empty()) body += ',';
            body += WithSeq(e.seq, e.body);
            sent.push_back(e.seq);
        }
        body += "]}";
        engine::HttpGetOptions o;
        o.timeoutSeconds = s.requestTimeoutSeconds;
        o.maxBytes = s.maxAnswerBytes;
        o.maxRedirects = 0;  // a POST is not sent on elsewhere
        request = engine::HttpPost(s.uploadUrl, std::move(body), "application/json", o);
        ++sdk.m_stats.batchesSent;
        sdk.m_stats.inFlight = true;
    }

    void Finish(const engine::HttpRequest& done, double now) {
        UploadStats& st = sdk.m_stats;
        st.inFlight = false;
        const engine::HttpResponse& r = done.Response();
        if (SuccessAnswer(r)) {
            // Only now: a batch whose answer never came is sent again, and the collector drops
            // the ids it already has.
            Log().Outbox().Remove(sent);
            ++st.batchesDelivered;
            st.failuresInARow = 0;
            nextTry = now;
            return;
        }
        if (Refused(r)) {
            // Sent again it would block every later event; the mirror keeps a copy.
            engine::Log::Error("analytics: the collector refused {} events ({}); they are dropped", sent.size(),
                               r.error);
            Log().Outbox().Remove(sent);
            st.failuresInARow = 0;
            nextTry = now;
            return;
        }
        ++st.failures;
        ++st.failuresInARow;
        const AnalyticsSettings& s = sdk.m_settings;
        const double base = std::min<double>(s.maxRetrySeconds,
                                             s.firstRetrySeconds * std::pow(2.0, std::min(st.failuresInARow - 1, 30)));
        // Up to a quarter more, so phones that lost the network together do not come back together.
        const double delay = base * (1.0 + std::uniform_real_distribution<double>(0.0, 0.25)(jitter));
        st.lastRetryDelay = delay;
        nextTry = now + delay;
        engine::Log::Warning("analytics: upload of {} events failed ({}); next try in {:.1f} s", sent.size(),
                             r.ok ? "not the collector's answer" : r.error, delay);
    }
};

namespace {
struct Slot {
    Analytics sdk;
};
}  // namespace

Analytics* Analytics::Current() {
    engine::Context* c = engine::Context::TryGet();
    return c ? &c->Slot<Slot>().sdk : nullptr;
}

Analytics::Analytics() : m_impl(std::make_unique<Impl>(*this)) {}
Analytics::~Analytics() = default;

void Analytics::Configure(AnalyticsSettings settings) {
    // Each scene configures again: only a new address starts the retries over.
    if (settings.uploadUrl != m_settings.uploadUrl) {
        m_impl->nextTry = 0;
        m_stats.failuresInARow = 0;
        m_impl->maybeWaiting = true;
    }
    m_settings = std::move(settings);
}

void Analytics::Start() {
    if (m_started) return;
    m_started = true;
    const size_t waiting = m_impl->Log().Outbox().Size();
    m_impl->maybeWaiting = true;
    engine::Log::Info("analytics: started, {} events waiting{}", waiting,
                      m_settings.uploadUrl.empty() ? " (no upload address: they stay on the device)" : "");
    // Joined between frames, never while the loop walks its systems.
    engine::Context::Get().Queue().Post([impl = m_impl.get()] {
        if (impl->registered) return;
        impl->registered = true;
        engine::Context::Get().AddSystem(impl);
    });
}

void Analytics::RequestTrackingPermission(std::function<void(TrackingAnswer)> listener) {
    const TrackingAnswer answer = m_simulatedPrompt ? m_simulatedAnswer : TrackingAnswer::NotDetermined;
    if (!m_simulatedPrompt) engine::Log::Info("analytics: no tracking-permission prompt on this device");
    engine::Context::Get().Queue().Post([listener = std::move(listener), answer] {
        if (listener) listener(answer);
    });
}

void Analytics::SimulateTrackingPrompt(TrackingAnswer answer) {
    m_simulatedPrompt = true;
    m_simulatedAnswer = answer;
}

void Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                                    const std::string& p3) {
    for (const std::string* p : {&p1, &p2, &p3})
        if (std::string why = ProgressionProblem(*p); !why.empty()) {
            engine::Log::Error("analytics: progression event {} \"{}\" not sent: {}", StatusName(status), *p, why);
            return;
        }
    const engine::AppServices& app = engine::App::Get();
    Write(ProgressionRecord({NewEventId(), app.WallClockSeconds(), app.PackageIdentifier(), app.Version()}, status, p1,
                            p2, p3));
}

void Analytics::NewDesignEvent(const std::string& name, float value) {
    if (std::string why = DesignNameProblem(name); !why.empty())
        throw EventError("design event \"" + name + "\": " + why);
    if (!std::isfinite(value)) throw EventError("design event \"" + name + "\": the value is not a finite number");
    const engine::AppServices& app = engine::App::Get();
    Write(DesignRecord({NewEventId(), app.WallClockSeconds(), app.PackageIdentifier(), app.Version()}, name, value));
}

void Analytics::Write(const std::string& record) {
    m_impl->Log().Write(record);
    m_impl->maybeWaiting = true;
}

std::size_t Analytics::Waiting() { return m_impl->Log().Outbox().Size(); }

std::filesystem::path Analytics::MirrorPath() { return m_impl->Log().MirrorPath(); }

}  // namespace pkg::analytics
