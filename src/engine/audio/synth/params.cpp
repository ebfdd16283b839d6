/*
 * Reads typed fields from a JSON object, falling back to the caller's default, and gathers
 * problems instead of stopping at the first. Each lookup also records its key, so Problems can
 * report the fields nobody asked for. A process-wide stop flag lives here too.
 */
#include "engine/audio/synth/params.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace engine::synth {

// Keeps only a pointer, so the JSON must outlive this object. Anything but an object reads as
// empty.
Params::Params(const nlohmann::json* entry, std::string where, std::filesystem::path dataDir)
    : m_entry(entry && entry->is_object() ? entry : nullptr), m_where(std::move(where)), m_dir(std::move(dataDir)) {}

const nlohmann::json* Params::Get(const std::string& key) {
    // Recorded before the lookup, so a field of the wrong type isn't also reported as unknown.
    m_used.insert(key);
    if (!m_entry) return nullptr;
    auto it = m_entry->find(key);
    return it == m_entry->end() ? nullptr : &*it;
}

float Params::F(const std::string& key, float def) {
    const nlohmann::json* v = Get(key);
    if (!v) return def;
    if (!v->is_number()) {
        Problem(key + ": expected a number");
        return def;
    }
    return v->get<float>();
}

int Params::I(const std::string& key, int def) {
    const nlohmann::json* v = Get(key);
    if (!v) return def;
    // A value written as 2.0 is rejected too, since JSON parsing makes it a float.
    if (!v->is_number_integer()) {
        Problem(key + ": expected a whole number");
        return def;
    }
    return v->get<int>();
}

std::string Params::S(const std::string& key, const std::string& def) {
    const nlohmann::json* v = Get(key);
    if (!v) return def;
    if (!v->is_string()) {
        Problem(key + ": expected a string");
        return def;
    }
    return v->get<std::string>();
}

// Call this after the child's last read, or fields it has yet to read are copied as unknown.
void Params::Adopt(const Params& child) {
    for (auto& t : child.Problems()) m_problems.push_back(t);
}

const nlohmann::json* Params::Raw(const std::string& key) { return Get(key); }

std::vector<std::string> Params::Problems() const {
    std::vector<std::string> out = m_problems;
    if (m_entry)
        for (auto it = m_entry->begin(); it != m_entry->end(); ++it)
            if (!m_used.count(it.key())) out.push_back(m_where + ": " + it.key() + " is not a field of this recipe");
    return out;
}

namespace {
std::atomic<bool> g_stop{false};
}  // namespace

// Relaxed order is enough because the flag publishes no other data.
void RequestStop(bool stop) { g_stop.store(stop, std::memory_order_relaxed); }
bool StopRequested() { return g_stop.load(std::memory_order_relaxed); }

}  // namespace engine::synth
