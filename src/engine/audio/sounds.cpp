/*
 * Keeps one process-wide table of sound clips, built from sounds.json, and fills each clip with
 * samples on demand. A lookup through Get builds the table if needed and hands back a clip whose
 * samples may not exist yet. When they are wanted, the clip calls back into Registry::Make, which
 * tries the cache folder and otherwise runs a recipe and stores the result. The preload worker
 * walks the same clips in Names() order, and a shared stop flag cuts it short. The folders have to
 * be set before first use, because the table and the cache key are each computed once.
 */
#include "engine/audio/sounds.h"

#include "engine/audio/synth/params.h"
#include "engine/core/log.h"

#include "synth_hash.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

namespace engine {

namespace {

// What a clip's making throws when an exit cut it short: the clip stays unmade.
struct CutShort : std::runtime_error {
    CutShort() : std::runtime_error("cut short by the exit") {}
};

// A cached clip: this header, then `values` floats (the clip's kept 16-bit samples). The sum covers the
// samples, so a file damaged past its header is made again instead of played as noise.
struct CacheHeader {
    // The struct goes to disk as raw bytes, so field order and sizes are the file format. After a
    // layout change the magic has to change too, or old files would be read with shifted fields.
    char magic[8];
    uint64_t key;
    uint32_t sampleRate;
    uint32_t channels;
    uint64_t values;
    uint64_t sum;
};
constexpr char kCacheMagic[8] = {'C', 'F', 'C', 'L', 'I', 'P', '0', '2'};
// Far above the longest loop; a bigger count is a damaged file, not a clip.
constexpr uint64_t kMaxCachedValues = uint64_t{1} << 27;

// FNV-1a, with the running hash passed in as `h` so that calls can be chained over several
// buffers. Zero bytes leave `h` unchanged.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// A word at a time: the longest loop's 10 MB are summed in a few milliseconds.
uint64_t SampleSum(const std::vector<float>& samples) {
    // The count is mixed into the seed, so buffers of different lengths start from different
    // states.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ samples.size();
    const auto* p = reinterpret_cast<const unsigned char*>(samples.data());
    const size_t bytes = samples.size() * sizeof(float);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        // Multiplication carries differences only towards the high bits; this shift brings them
        // back down to the low ones.
        h ^= h >> 29;
    }
    // An odd sample count leaves four bytes over: 3 samples are 12 bytes, one word above and four
    // single bytes here.
    for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// Owns the clips, the parsed data and the worker thread. Folders, warnings and the worker are
// handled under m_mutex, while the key and the clip table rely on call_once.
class Registry {
public:
    // A process that ends with the preload still running (a test) stops it rather than wait.
    ~Registry() {
        // The stop has to be requested before the join, or the join would last until the worker
        // had gone through its whole list.
        synth::RequestStop(true);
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
    void SetCacheDir(std::filesystem::path dir) {
        std::lock_guard lock(m_mutex);
        m_cacheDir = std::move(dir);
    }
    std::filesystem::path CacheDir() {
        std::lock_guard lock(m_mutex);
        return m_cacheDir;
    }

    uint64_t CacheKey() {
        // DataDir() takes m_mutex, which is not recursive, so neither this method nor Data() may
        // be called with that mutex held. A data folder set after the first call no longer changes
        // the key.
        std::call_once(m_keyed, [this] { m_key = Sounds::RecipeKey(DataDir()); });
        return m_key;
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
                // An empty object leaves the clip table empty as well, so Find returns null for
                // every name and callers need no separate error path.
                m_data = nlohmann::json::object();
            }
            // Every clip exists from here on, and is made when something first uses it.
            for (auto it = m_data.begin(); it != m_data.end(); ++it) {
                const std::string name = it.key();
                m_clips[name] = std::make_unique<AudioClip>(name, [this, name] { return Make(name); });
            }
        });
        return m_data;
    }

    AudioClip* Find(const std::string& name) {
        // Makes sure the table is filled. After that the map no longer changes, so the lookup
        // needs no lock even with the worker running.
        Data();
        auto it = m_clips.find(name);
        return it == m_clips.end() ? nullptr : it->second.get();
    }

    // Read from the cache, else synthesised (and cached). Called once per clip, by the clip.
    std::unique_ptr<AudioClip> Make(const std::string& name) {
        const auto cacheDir = CacheDir();
        std::unique_ptr<AudioClip> clip;
        // The key is asked for only when a cache folder is set, which spares a run without one
        // from reading and hashing the data files.
        if (!cacheDir.empty()) clip = Sounds::ReadCached(cacheDir, name, CacheKey());
        if (!clip) {
            clip = Sounds::Synthesize(name);
            // Cut short by an exit: neither kept nor cached.
            if (synth::StopRequested()) throw CutShort();
            if (!cacheDir.empty()) Sounds::WriteCached(cacheDir, *clip, CacheKey());
        }
        return clip;
    }

    bool WarnUnknownOnce(const std::string& name) {
        std::lock_guard lock(m_mutex);
        // insert() reports true only when the name was not in the set yet, so a sound requested
        // every frame is logged a single time.
        return m_warned.insert(name).second;
    }

    void StartWorker() {
        std::lock_guard lock(m_mutex);
        // A thread that has finished its list still counts as joinable, so repeated calls do
        // nothing until JoinWorker has moved it out.
        if (m_worker.joinable()) return;
        m_worker = std::thread([] {
            for (const std::string& n : Sounds::Names()) {
                // Checked between clips; a stop that arrives while a clip is being synthesised
                // comes back as CutShort from Make instead.
                if (synth::StopRequested()) return;
                try {
                    if (AudioClip* c = Sounds::Get(n)) c->Make();
                } catch (const CutShort&) {
                    return;
                }
            }
        });
    }
    void JoinWorker(bool stop) {
        if (stop) synth::RequestStop(true);
        std::thread t;
        {
            std::lock_guard lock(m_mutex);
            // Moved out under the lock but joined after it is released: the worker itself takes
            // m_mutex through DataDir() and CacheDir(), so joining with it held could deadlock.
            // The move also leaves m_worker empty, which lets a later StartWorker begin again.
            t = std::move(m_worker);
        }
        if (t.joinable()) t.join();
        // Cleared only once the worker is gone. Earlier, it might miss the request and carry on;
        // left set, every later synthesis would end in CutShort.
        synth::RequestStop(false);
    }

private:
    std::mutex m_mutex;
    std::filesystem::path m_dir = std::filesystem::path(CF_SOURCE_DIR) / "data";
    std::filesystem::path m_cacheDir;
    std::once_flag m_keyed;
    uint64_t m_key = 0;
    std::once_flag m_loaded;
    nlohmann::json m_data;
    std::map<std::string, std::unique_ptr<AudioClip>> m_clips;  // filled once, then only read
    std::set<std::string> m_warned;
    std::thread m_worker;
};

Registry& Reg() {
    static Registry r;
    return r;
}

std::filesystem::path CachePath(const std::filesystem::path& dir, const std::string& name) {
    return dir / (name + ".clip");
}

}  // namespace

uint64_t Sounds::RecipeKey(const std::filesystem::path& dataDir) {
    constexpr uint64_t code = CF_SYNTH_CODE_HASH;
    uint64_t h = Fnv(0xcbf29ce484222325ull, &code, sizeof code);
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception, and the key then rests on the code hash alone. Subfolders are not entered.
    for (const auto& f : std::filesystem::directory_iterator(dataDir / "audio", ec))
        if (f.is_regular_file(ec)) files.push_back(f.path());
    // Directory order is unspecified, so without sorting the same files could give a different key
    // on another run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string name = f.filename().string();
        // Hashing the name along with the contents makes a renamed file change the key too.
        h = Fnv(h, name.data(), name.size());
        h = Fnv(h, bytes.data(), bytes.size());
    }
    return h;
}

std::unique_ptr<AudioClip> Sounds::ReadCached(const std::filesystem::path& dir, const std::string& name, uint64_t key) {
    std::ifstream in(CachePath(dir, name), std::ios::binary);
    if (!in) return nullptr;
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    if (std::memcmp(h.magic, kCacheMagic, sizeof h.magic) != 0 || h.key != key) return nullptr;
    // The channel test comes first because it keeps a zero from reaching the modulo. The limits
    // are checked before the vector is sized, so a damaged count cannot demand a huge allocation.
    // Five values in two channels are refused as half a frame.
    if ((h.channels != 1 && h.channels != 2) || h.sampleRate != AudioClip::kSampleRate || h.values == 0 ||
        h.values > kMaxCachedValues || h.values % h.channels != 0)
        return nullptr;
    std::vector<float> samples(h.values);
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(h.values * sizeof(float))))
        return nullptr;
    // Any byte after the last sample also rejects the file, so its length has to match the header
    // exactly.
    if (in.peek() != std::char_traits<char>::eof() || SampleSum(samples) != h.sum) return nullptr;
    return std::make_unique<AudioClip>(name, static_cast<int>(h.sampleRate), static_cast<int>(h.channels),
                                       std::move(samples));
}

// Written beside and renamed into place, so a reader (or a second game) never sees half a file.
void Sounds::WriteCached(const std::filesystem::path& dir, const AudioClip& clip, uint64_t key) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto path = CachePath(dir, clip.Name());
    // The process id keeps two running games from writing to the same temporary file. It sits in
    // the target folder, so the rename stays within one directory.
    const auto tmp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        CacheHeader h{};
        std::memcpy(h.magic, kCacheMagic, sizeof h.magic);
        h.key = key;
        h.sampleRate = static_cast<uint32_t>(clip.SampleRate());
        h.channels = static_cast<uint32_t>(clip.Channels());
        const std::vector<float> samples = clip.Samples();  // a float copy of the kept 16-bit samples
        h.values = samples.size();
        h.sum = SampleSum(samples);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(float)));
        // This also catches a folder that could not be created: the open fails, the writes do
        // nothing and the stream reports it here. The enclosing block closes the file before the
        // rename below.
        if (!out) {
            Log::Warning("audio: cannot write the sound cache {}", tmp);
            out.close();
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Log::Warning("audio: cannot write the sound cache {}: {}", path.string(), ec.message());
        std::filesystem::remove(tmp, ec);
    }
}

void Sounds::SetDataDir(const std::filesystem::path& dir) { Reg().SetDataDir(dir); }
void Sounds::SetCacheDir(const std::filesystem::path& dir) { Reg().SetCacheDir(dir); }
std::filesystem::path Sounds::DataDir() { return Reg().DataDir(); }

std::vector<std::string> Sounds::Names() {
    const nlohmann::json& data = Reg().Data();
    std::vector<std::string> shortOnes, music;
    for (auto it = data.begin(); it != data.end(); ++it) {
        // is_object() has to come first, since value() throws on any other JSON type. An entry
        // counts as music only if it has a score as well, and since the worker follows this order,
        // the effects are ready before the music.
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
        // An unknown recipe is not fatal: `r` stays as it was, and the caller still receives a
        // clip.
        p.Problem("recipe: no recipe called " + recipeName);
    }
    const auto found = p.Problems();
    if (problems) {
        problems->insert(problems->end(), found.begin(), found.end());
    } else {
        for (const auto& text : found) Log::Error("audio: {}", text);
    }
    // Without samples the clip becomes one silent frame, such as two zeros for stereo. ReadCached
    // refuses a count of zero, so an empty clip could never be served from the cache.
    if (r.samples.empty()) r.samples.assign(static_cast<size_t>(r.channels), 0.f);
    return std::make_unique<AudioClip>(name, AudioClip::kSampleRate, r.channels, std::move(r.samples));
}

AudioClip* Sounds::Get(const std::string& name) {
    AudioClip* c = Reg().Find(name);
    if (!c && Reg().WarnUnknownOnce(name)) Log::Warning("audio: no sound called {}", name);
    return c;
}

AudioClip* Sounds::TryGet(const std::string& name) {
    AudioClip* c = Get(name);  // an unknown name warns once and gives null
    if (!c || c->IsMade()) return c;
    // Cheap enough to repeat every frame, as StartWorker returns at once while it holds a thread.
    PreloadAsync();
    return nullptr;
}

bool Sounds::IsMade(const std::string& name) {
    // Goes through Find rather than Get, so asking about an unknown name logs nothing.
    AudioClip* c = Reg().Find(name);
    return c && c->IsMade();
}

void Sounds::PreloadAsync() { Reg().StartWorker(); }
void Sounds::WaitForPreload() { Reg().JoinWorker(false); }
void Sounds::StopPreload() { Reg().JoinWorker(true); }

int Sounds::ExportAll(const std::filesystem::path& dir) {
    // Throws when the folder cannot be made, unlike the cache writer, which only logs a warning.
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
