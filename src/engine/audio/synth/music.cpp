// Music and jingles from a score: tracks of 16th-note steps played by synth voices and drums,
// mixed with panning, kick ducking, a ping-pong delay and a plate reverb. A looping score is
// made seamless: notes and echoes that ring past the end are folded back onto the start, and the
// effects are warmed up on the end of the loop before the loop itself is rendered.
#include "engine/audio/synth/instrument.h"
#include "engine/audio/synth/params.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <thread>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace engine::synth {

namespace {

struct Event {
    size_t step;
    size_t steps;
    std::vector<float> notes;  // MIDI numbers; for drums one entry, the velocity
};

bool ParseNote(const std::string& tok, float& midi) {
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (tok.size() < 2 || tok[0] < 'A' || tok[0] > 'G') return false;
    int semi = kSemis[tok[0] - 'A'];
    size_t i = 1;
    if (tok[i] == '#') ++semi, ++i;
    else if (tok[i] == 'b') --semi, ++i;
    if (i >= tok.size()) return false;
    try {
        size_t used = 0;
        const int octave = std::stoi(tok.substr(i), &used);
        if (i + used != tok.size()) return false;
        midi = static_cast<float>(12 * (octave + 1) + semi);
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<std::string> Bars(Params& t, const std::string& key) {
    std::vector<std::string> out;
    const nlohmann::json* j = t.Raw(key);
    if (!j) return out;
    if (!j->is_array()) {
        t.Problem(key + ": expected a list of bars");
        return out;
    }
    for (auto& b : *j) {
        if (b.is_string()) out.push_back(b.get<std::string>());
        else t.Problem(key + ": every bar is a string");
    }
    return out;
}

std::vector<int> Order(Params& t, int patterns, int bars) {
    std::vector<int> order;
    if (const nlohmann::json* j = t.Raw("order"); j && j->is_array()) {
        for (auto& v : *j) {
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() >= patterns) {
                t.Problem("order: every entry is the index of a bar pattern");
                return {};
            }
            order.push_back(v.get<int>());
        }
    } else if (j) {
        t.Problem("order: expected a list of pattern indices");
    }
    if (order.empty())
        for (int i = 0; i < patterns; ++i) order.push_back(i);
    std::vector<int> full;
    for (int b = 0; b < bars; ++b) full.push_back(order[static_cast<size_t>(b) % order.size()]);
    return full;
}

// Melodic bars: space-separated steps of a note ("A4", "C#5", chords "A3+C4+E4"), "-" to hold, "." rest.
std::vector<Event> NoteEvents(Params& t, const std::vector<std::string>& bars, const std::vector<int>& order,
                              int stepsPerBar) {
    std::vector<Event> events;
    bool open = false;
    size_t step = 0;
    for (size_t b = 0; b < order.size(); ++b) {
        std::istringstream in(bars[static_cast<size_t>(order[b])]);
        std::string tok;
        int count = 0;
        while (in >> tok) {
            ++count;
            if (tok == "-") {
                if (open) ++events.back().steps;
            } else if (tok == ".") {
                open = false;
            } else {
                Event e{step, 1, {}};
                std::stringstream chord(tok);
                std::string part;
                while (std::getline(chord, part, '+')) {
                    float midi = 0.f;
                    if (ParseNote(part, midi)) e.notes.push_back(midi);
                    else t.Problem("bar " + std::to_string(order[b]) + ": \"" + part + "\" is not a note");
                }
                events.push_back(e);
                open = true;
            }
            ++step;
        }
        if (count != stepsPerBar)
            t.Problem("bar " + std::to_string(order[b]) + " has " + std::to_string(count) + " steps, not " +
                      std::to_string(stepsPerBar));
        step = (b + 1) * static_cast<size_t>(stepsPerBar);
    }
    return events;
}

// Drum bars: one character a step: X accent, x hit, o ghost, . rest (spaces are ignored).
std::vector<Event> HitEvents(Params& t, const std::vector<std::string>& bars, const std::vector<int>& order,
                             int stepsPerBar) {
    std::vector<Event> events;
    for (size_t b = 0; b < order.size(); ++b) {
        int count = 0;
        for (char c : bars[static_cast<size_t>(order[b])]) {
            if (c == ' ') continue;
            const size_t step = b * static_cast<size_t>(stepsPerBar) + static_cast<size_t>(count++);
            if (c == 'X') events.push_back({step, 1, {1.f}});
            else if (c == 'x') events.push_back({step, 1, {0.75f}});
            else if (c == 'o') events.push_back({step, 1, {0.4f}});
            else if (c != '.') t.Problem("bar " + std::to_string(order[b]) + ": '" + std::string(1, c) + "' is not a hit");
        }
        if (count != stepsPerBar)
            t.Problem("bar " + std::to_string(order[b]) + " has " + std::to_string(count) + " steps, not " +
                      std::to_string(stepsPerBar));
    }
    return events;
}

// Runs `process(i)` for the frames of a loop with its state warmed up on the loop's own end.
template <class F>
void AroundLoop(size_t frames, size_t warm, F&& process) {
    warm = std::min(warm, frames);
    for (size_t i = frames - warm; i < frames; ++i) process(i, false);
    for (size_t i = 0; i < frames; ++i) {
        if (i % 8192 == 0 && StopRequested()) return;
        process(i, true);
    }
}

}  // namespace

Rendered RenderScore(Params& p) {
    // One score at a time (each already renders its tracks on up to four threads): two at once, say
    // the preload's and a scene's, would hold both sets of whole-length buffers.
    static std::mutex oneAtATime;
    std::lock_guard scoreLock(oneAtATime);
    const float bpm = std::clamp(p.F("bpm", 120.f), 30.f, 300.f);
    const int beatsPerBar = std::max(1, p.I("beats_per_bar", 4));
    const int stepsPerBeat = std::max(1, p.I("steps_per_beat", 4));
    const int bars = std::max(1, p.I("bars", 8));
    const float swing = p.F("swing", 0.f);
    const bool loop = p.S("mode", "loop") == "loop";
    const float tail = p.F("tail", 3.f);
    const float peak = p.F("peak", 0.8f);
    const float masterDrive = p.F("drive", 1.2f);
    const float reverbRoom = p.F("reverb_room", 0.8f);
    const float reverbDamp = p.F("reverb_damp", 0.4f);
    const float delaySteps = p.F("delay_steps", 3.f);
    const float delayFeedback = p.F("delay_feedback", 0.35f);
    const float delayDamp = p.F("delay_damp", 3000.f);
    const float transpose = p.F("transpose", 0.f);

    const int stepsPerBar = beatsPerBar * stepsPerBeat;
    const double stepSec = 60.0 / bpm / stepsPerBeat;
    const size_t loopFrames = static_cast<size_t>(std::llround(stepSec * stepsPerBar * bars * kRate));
    const size_t total = loopFrames + Samples(tail);
    auto stepFrame = [&](size_t step) {
        const double swingSec = (step % 2 == 1) ? swing * stepSec : 0.0;
        return static_cast<size_t>(std::llround((step * stepSec + swingSec) * kRate));
    };

    // First read every track into a plan, so the kick times are known before anything is ducked.
    struct Plan {
        bool isDrum = false;
        Drum drum = Drum::Kick;
        float tune = 1.f, decay = 1.f;
        Instrument ins;
        float hold = 0.9f, octave = 0.f;
        std::vector<Event> events;
        float volume, pan, reverb, delay, duck, humanize;
    };
    std::vector<Plan> plans;
    std::vector<size_t> kicks;
    const nlohmann::json* list = p.Raw("tracks");
    if (!list || !list->is_array() || list->empty()) p.Problem("tracks: expected a list of tracks");
    for (size_t ti = 0; list && list->is_array() && ti < list->size(); ++ti) {
        Params t(&(*list)[ti], p.Where() + ": tracks[" + std::to_string(ti) + "]");
        t.S("name", "");
        Plan pl;
        pl.volume = t.F("volume", 0.7f);
        pl.pan = std::clamp(t.F("pan", 0.f), -1.f, 1.f);
        pl.reverb = t.F("reverb", 0.15f);
        pl.delay = t.F("delay", 0.f);
        pl.duck = t.F("duck", 0.f);
        pl.humanize = t.F("humanize", 0.08f);
        const std::string drumName = t.S("drum", "");
        if (!drumName.empty()) {
            pl.isDrum = true;
            if (!ParseDrum(drumName, pl.drum)) t.Problem("drum: unknown drum " + drumName);
            pl.tune = t.F("tune", 1.f);
            pl.decay = t.F("decay", 1.f);
            const auto hits = Bars(t, "hits");
            if (hits.empty()) t.Problem("hits: a drum track needs bars of hits");
            else pl.events = HitEvents(t, hits, Order(t, static_cast<int>(hits.size()), bars), stepsPerBar);
            if (pl.drum == Drum::Kick)
                for (const Event& e : pl.events) kicks.push_back(stepFrame(e.step));
        } else {
            Params ip(t.Raw("instrument"), t.Where() + ": instrument");
            pl.ins = ReadInstrument(ip);
            t.Adopt(ip);
            pl.hold = t.F("gate", 0.9f);
            pl.octave = static_cast<float>(t.I("octave", 0));
            const auto notes = Bars(t, "notes");
            if (notes.empty()) t.Problem("notes: a melodic track needs bars of notes (or give it a drum)");
            else pl.events = NoteEvents(t, notes, Order(t, static_cast<int>(notes.size()), bars), stepsPerBar);
        }
        p.Adopt(t);
        plans.push_back(std::move(pl));
    }

    // Kick ducking: the ducked tracks dip under each kick and swell back, the pump of dance music.
    std::vector<float> duckEnv(total, 0.f);
    for (size_t k : kicks)
        for (size_t i = k; i < std::min(total, k + Samples(0.3f)); ++i)
            duckEnv[i] = std::max(duckEnv[i], Decay(static_cast<float>(i - k) / kRate, 0.09f));
    if (loop) {
        // A kick near the end ducks the start of the loop too.
        for (size_t i = loopFrames; i < total; ++i) duckEnv[i % loopFrames] = std::max(duckEnv[i % loopFrames], duckEnv[i]);
        for (size_t i = loopFrames; i < total; ++i) duckEnv[i] = duckEnv[i % loopFrames];
    }

    // Each track has its own seeds, so it renders the same on any thread.
    auto renderTrack = [&](size_t index, std::vector<float>& mono) {
        const Plan& pl = plans[index];
        uint32_t seed = 0x5EEDu + static_cast<uint32_t>(index) * 7919u;
        Noise human(seed++);
        for (const Event& e : pl.events) {
            if (StopRequested()) return;
            const size_t at = stepFrame(e.step);
            if (at >= total) continue;
            if (pl.isDrum) {
                RenderDrum(pl.drum, e.notes[0] * (1.f + pl.humanize * human.Next()), pl.tune, pl.decay,
                           mono.data() + at, total - at, seed++);
                continue;
            }
            const float hold = static_cast<float>(e.steps * stepSec) * pl.hold;
            const float vel = (1.f + pl.humanize * human.Next()) / std::sqrt(static_cast<float>(e.notes.size()));
            for (float m : e.notes)
                RenderNote(pl.ins, m + transpose + 12.f * pl.octave, hold, vel, mono.data() + at, total - at, seed++);
        }
    };
    std::vector<float> dry(total * 2, 0.f), reverbSend(total, 0.f), delaySend(total, 0.f);
    auto mixTrack = [&](const Plan& pl, const std::vector<float>& mono) {
        const float angle = (pl.pan + 1.f) * kPi * 0.25f;
        const float gl = std::cos(angle) * 1.4142f * pl.volume, gr = std::sin(angle) * 1.4142f * pl.volume;
        for (size_t i = 0; i < total; ++i) {
            const float x = mono[i] * (1.f - pl.duck * duckEnv[i]);
            dry[2 * i] += x * gl;
            dry[2 * i + 1] += x * gr;
            reverbSend[i] += x * pl.volume * pl.reverb;
            delaySend[i] += x * pl.volume * pl.delay;
        }
    };
    // Helpers take tracks off a counter and render them; this thread mixes them in track order as
    // they are done, so the sum (and so every sample) is the same whatever the threads do.
    // A helper starts a track only while it is fewer than `window` tracks ahead of the mix, so no
    // more than that many whole-length track buffers are alive at once.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    const size_t helpers = plans.empty() ? 0 : std::min(plans.size(), threads) - 1;
    const size_t window = std::max<size_t>(1, helpers);
    std::vector<std::vector<float>> done(plans.size());
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<size_t> next{0};
    size_t mixed = 0;  // under `lock`
    auto work = [&] {
        for (size_t i; (i = next++) < plans.size();) {
            {
                std::unique_lock g(lock);
                ready.wait(g, [&] { return i < mixed + window; });
            }
            std::vector<float> mono(total);
            renderTrack(i, mono);
            std::lock_guard g(lock);
            done[i] = std::move(mono);
            ready.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (size_t k = 0; k < helpers; ++k) workers.emplace_back(work);
    for (size_t i = 0; i < plans.size(); ++i) {
        // An exit: the helpers leave their tracks too, and what is left is thrown away. The window
        // is opened all the way, so no helper waits for a mix that will not come.
        if (StopRequested()) {
            std::lock_guard g(lock);
            mixed = plans.size();
            ready.notify_all();
            break;
        }
        std::vector<float> mono;
        if (helpers == 0) {
            mono.assign(total, 0.f);
            renderTrack(i, mono);
        } else {
            std::unique_lock g(lock);
            ready.wait(g, [&] { return !done[i].empty(); });
            mono = std::move(done[i]);
        }
        mixTrack(plans[i], mono);
        mono = {};
        std::lock_guard g(lock);
        ++mixed;
        ready.notify_all();
    }
    for (auto& w : workers) w.join();
    if (StopRequested()) return {2, {}};
    const size_t frames = loop ? loopFrames : total;
    if (loop) {
        FoldTail(dry, 2, loopFrames);
        FoldTail(reverbSend, 1, loopFrames);
        FoldTail(delaySend, 1, loopFrames);
    }

    Reverb reverb(reverbRoom, reverbDamp);
    Delay left(std::max<size_t>(1, static_cast<size_t>(delaySteps * stepSec * kRate)));
    Delay right(std::max<size_t>(1, static_cast<size_t>(delaySteps * stepSec * kRate)));
    OnePole dampL, dampR;
    dampL.SetCutoff(delayDamp);
    dampR.SetCutoff(delayDamp);
    // The wet signal is added into the dry buffer in place: each frame's dry value is read once, by
    // the pass that keeps it, and a second whole-length buffer is never needed.
    std::vector<float>& out = dry;
    auto process = [&](size_t i, bool keep) {
        float l = 0.f, r = 0.f;
        // Ping-pong: the send enters on the left, each echo crosses to the other side.
        const float el = left.Read(), er = right.Read();
        left.Write(delaySend[i] + dampR.Lp(er) * delayFeedback);
        right.Write(dampL.Lp(el));
        l += el;
        r += er;
        reverb.Process(reverbSend[i] + (el + er) * 0.3f, l, r);
        if (keep) {
            out[2 * i] += l;
            out[2 * i + 1] += r;
        }
    };
    if (loop) {
        AroundLoop(frames, std::min(frames, Samples(6.f)), process);
    } else {
        for (size_t i = 0; i < frames; ++i) process(i, true);
    }
    if (StopRequested()) return {2, {}};
    const float pre = Peak(out);
    if (pre > 1e-9f)
        for (float& v : out) v = SoftClip(v / pre * masterDrive);
    Normalize(out, peak);
    if (!loop) {
        // A jingle ends where its last echo has died away, not at the end of its last bar.
        size_t last = out.size();
        while (last > 0 && std::fabs(out[last - 1]) < 0.002f) --last;
        out.resize(std::min(out.size(), (last / 2 + Samples(0.05f)) * 2));
        FadeOut(out, 0.1f);
    }
    return {2, std::move(out)};
}

Rendered RenderMusic(Params& p) {
    const std::string file = p.S("score", "");
    if (file.empty()) return RenderScore(p);
    const std::filesystem::path path = p.DataDir() / "audio" / file;
    std::ifstream in(path);
    if (!in) {
        p.Problem("score: cannot open " + path.string());
        return {2, {}};
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        p.Problem(path.string() + ": " + e.what());
        return {2, {}};
    }
    Params sp(&doc, path.string(), p.DataDir());
    Rendered r = RenderScore(sp);
    p.Adopt(sp);
    return r;
}

}  // namespace engine::synth
