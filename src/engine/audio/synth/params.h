#pragma once
// Tuning values of one recipe, read from its entry in data/audio/sounds.json. Each read names a
// default used when the entry leaves the field out; a field of the wrong type, or one no read asks
// for (a typo), is reported with the file and the field.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace engine::synth {

class Params {
public:
    // `entry` may be null (every read gives its default); `where` names it in messages.
    Params(const nlohmann::json* entry, std::string where, std::filesystem::path dataDir = {});

    float F(const std::string& key, float def);
    int I(const std::string& key, int def);
    std::string S(const std::string& key, const std::string& def);
    // A nested object or array, or null when absent.
    const nlohmann::json* Raw(const std::string& key);
    const std::filesystem::path& DataDir() const { return m_dir; }
    const std::string& Where() const { return m_where; }

    void Problem(const std::string& text) { m_problems.push_back(m_where + ": " + text); }
    // Takes over the problems of a nested reader.
    void Adopt(const Params& child);
    // Type problems met so far plus fields no read asked for.
    std::vector<std::string> Problems() const;

private:
    const nlohmann::json* Get(const std::string& key);
    const nlohmann::json* m_entry;
    std::string m_where;
    std::filesystem::path m_dir;
    std::set<std::string> m_used;
    std::vector<std::string> m_problems;
};

// A rendered sound: interleaved float samples at kRate.
struct Rendered {
    int channels = 1;
    std::vector<float> samples;
};

using Recipe = Rendered (*)(Params&);

// Set while the process is leaving: long renders (music) stop early, and what they give is thrown
// away, so an exit never waits for sound nobody will hear.
void RequestStop(bool stop);
bool StopRequested();

// The recipe called `name`, or null.
Recipe FindRecipe(const std::string& name);
std::vector<std::string> RecipeNames();

}  // namespace engine::synth
