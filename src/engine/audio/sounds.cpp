#include "engine/audio/sounds.h"

#include "engine/audio/synth/params.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace engine {

namespace {

struct Entry {
    std::once_flag once;
    std::unique_ptr<AudioClip> clip;
    std::atomic<bool> made{false};
};

class Registry {
public:
    ~Registry() {
        if (m_worker.joinable()) m_worker.join();
    }

    void SetDataDir(std::filesystem::path dir) {
        std::lock_guard lock(m_mutex);
        m_dir = std::move(dir);
    }
    std::filesystem::path DataDir() {
        std::lock_guard lock(m_mutex);
        return m_dir;
    }

    // The parsed sounds.json (null object when it cannot be read, which is logged once).
    const nlohmann::json& Data() {
        std::call_once(m_loaded, [this] {
            const auto path = DataDir() / "audio" / "sounds.json";
            std::ifstream in(path);
            if (!in) {
                Log::Error("audio: cannot open {}; sounds will be missing", path.string());
                m_data = nlohmann::json::object();
                return;
            }
            try {
                m_data = nlohmann::json::parse(in);
                if (!m_data.is_object()) throw std::runtime_error("expected an object of sounds by name");
            } catch (const std::exception& e) {
                Log::Error("audio: {}: {}", path.string(), e.what());
                m_data = nlohmann::json::object();
            }
            for (auto it = m_data.begin(); it != m_data.end(); ++it) m_entries[it.key()] = std::make_unique<Entry>();
        });
        return m_data;
    }

    Entry* Find(const std::string& name) {
        Data();
        auto it = m_entries.find(name);
        return it == m_entries.end() ? nullptr : it->second.get();
    }

    bool WarnUnknownOnce(const std::string& name) {
        std::lock_guard lock(m_mutex);
        return m_warned.insert(name).second;
    }

    void StartWorker() {
        std::lock_guard lock(m_mutex);
        if (m_worker.joinable()) return;
        m_worker = std::thread([] {
            for (const std::string& n : Sounds::Names()) Sounds::Get(n);
        });
    }
    void JoinWorker() {
        std::thread t;
        {
            std::lock_guard lock(m_mutex);
            t = std::move(m_worker);
        }
        if (t.joinable()) t.join();
    }

private:
    std::mutex m_mutex;
    std::filesystem::path m_dir = std::filesystem::path(CF_SOURCE_DIR) / "data";
    std::once_flag m_loaded;
    nlohmann::json m_data;
    std::map<std::string, std::unique_ptr<Entry>> m_entries;  // filled once, then only read
    std::set<std::string> m_warned;
    std::thread m_worker;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

void Sounds::SetDataDir(const std::filesystem::path& dir) { Reg().SetDataDir(dir); }
std::filesystem::path Sounds::DataDir() { return Reg().DataDir(); }

std::vector<std::string> Sounds::Names() {
    const nlohmann::json& data = Reg().Data();
    std::vector<std::string> shortOnes, music;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const bool isMusic = it->is_object() && it->value("recipe", "") == "music" && it->contains("score");
        (isMusic ? music : shortOnes).push_back(it.key());
    }
    shortOnes.insert(shortOnes.end(), music.begin(), music.end());
    return shortOnes;
}

std::unique_ptr<AudioClip> Sounds::Synthesize(const std::string& name, std::vector<std::string>* problems) {
    const nlohmann::json& data = Reg().Data();
    auto it = data.find(name);
    const nlohmann::json* entry = it == data.end() ? nullptr : &*it;
    synth::Params p(entry, "audio/sounds.json: " + name, DataDir());
    const std::string recipeName = p.S("recipe", name);
    synth::Rendered r;
    if (const synth::Recipe recipe = synth::FindRecipe(recipeName)) {
        r = recipe(p);
    } else {
        p.Problem("recipe: no recipe called " + recipeName);
    }
    const auto found = p.Problems();
    if (problems) {
        problems->insert(problems->end(), found.begin(), found.end());
    } else {
        for (const auto& text : found) Log::Error("audio: {}", text);
    }
    if (r.samples.empty()) r.samples.assign(static_cast<size_t>(r.channels), 0.f);
    return std::make_unique<AudioClip>(name, AudioClip::kSampleRate, r.channels, std::move(r.samples));
}

AudioClip* Sounds::Get(const std::string& name) {
    Entry* e = Reg().Find(name);
    if (!e) {
        if (Reg().WarnUnknownOnce(name)) Log::Warning("audio: no sound called {}", name);
        return nullptr;
    }
    std::call_once(e->once, [&] {
        e->clip = Synthesize(name);
        e->made = true;
    });
    return e->clip.get();
}

AudioClip* Sounds::TryGet(const std::string& name) {
    Entry* e = Reg().Find(name);
    if (!e) return Get(name);  // warns once and gives null
    if (e->made) return e->clip.get();
    PreloadAsync();
    return nullptr;
}

bool Sounds::IsMade(const std::string& name) {
    Entry* e = Reg().Find(name);
    return e && e->made;
}

void Sounds::PreloadAsync() { Reg().StartWorker(); }
void Sounds::WaitForPreload() { Reg().JoinWorker(); }

int Sounds::ExportAll(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    int n = 0;
    for (const std::string& name : Names()) {
        if (AudioClip* c = Get(name)) {
            c->WriteWav(dir / (name + ".wav"));
            ++n;
        }
    }
    return n;
}

}  // namespace engine
