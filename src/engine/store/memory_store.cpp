/*
 * Keeps preferences in an in-memory map that remembers each value's type, and forwards the free
 * Prefs functions to whichever store the current context holds. Every Prefs call looks the store
 * up again through its slot, so a store swapped in by Engine::SetStore serves the very next call.
 * The map has no lock of its own: callers on several threads must take turns, as SqliteStore
 * arranges with its mutex.
 */
#include "engine/core/context.h"
#include "engine/store/store.h"

#include <map>
#include <variant>

namespace engine {
namespace {

class MemoryStore final : public Store {
public:
    int GetInt(const std::string& k, int def) override { return Get<int>(k, def); }
    float GetFloat(const std::string& k, float def) override { return Get<float>(k, def); }
    std::string GetString(const std::string& k, const std::string& def) override { return Get<std::string>(k, def); }
    // Setting a key replaces its type along with its value.
    void SetInt(const std::string& k, int v) override { m_values[k] = v; }
    void SetFloat(const std::string& k, float v) override { m_values[k] = v; }
    void SetString(const std::string& k, const std::string& v) override { m_values[k] = v; }
    bool HasKey(const std::string& k) override { return m_values.count(k) > 0; }
    void DeleteKey(const std::string& k) override { m_values.erase(k); }
    void DeleteAll() override { m_values.clear(); }

private:
    template <class T>
    T Get(const std::string& k, const T& def) {
        // A stored value comes back only when its type is exactly T. After SetInt("a", 3),
        // GetFloat("a", 1.0f) gives 1.0f, although HasKey("a") is true.
        auto it = m_values.find(k);
        if (it == m_values.end()) return def;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return def;
    }
    std::map<std::string, std::variant<int, float, std::string>> m_values;
};

}  // namespace

std::unique_ptr<Store> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

namespace Prefs {
static Store& S() { return Context::Get().Slot<Store>(); }
int GetInt(const std::string& k, int def) { return S().GetInt(k, def); }
float GetFloat(const std::string& k, float def) { return S().GetFloat(k, def); }
std::string GetString(const std::string& k, const std::string& def) { return S().GetString(k, def); }
void SetInt(const std::string& k, int v) { S().SetInt(k, v); }
void SetFloat(const std::string& k, float v) { S().SetFloat(k, v); }
void SetString(const std::string& k, const std::string& v) { S().SetString(k, v); }
bool HasKey(const std::string& k) { return S().HasKey(k); }
void DeleteKey(const std::string& k) { S().DeleteKey(k); }
void DeleteAll() { S().DeleteAll(); }
}  // namespace Prefs

}  // namespace engine
