#pragma once
// The persistent key/value store: ints, floats and strings by key. Every setter is committed before
// it returns, so a value survives the process being killed right after.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Store {
public:
    virtual ~Store() = default;

    // A missing key, or a value stored as another type, reads as `def`.
    virtual int GetInt(const std::string& key, int def = 0) = 0;
    virtual float GetFloat(const std::string& key, float def = 0.f) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Folds the journal into the main file (the app is going to the background).
    virtual void Checkpoint() {}
    // False once writes fail and values are kept in memory only.
    virtual bool Persistent() const { return false; }
};

// Opens (or creates) <dataDir>/progress.db. A corrupt file is moved aside and a fresh one started;
// an unwritable folder gives a store that keeps values in memory after one logged error.
std::unique_ptr<Store> OpenStore(const std::filesystem::path& dataDir);
std::unique_ptr<Store> MakeMemoryStore();

// Static view of the running engine's store, as game code reads it.
namespace Prefs {
int GetInt(const std::string& key, int def = 0);
float GetFloat(const std::string& key, float def = 0.f);
std::string GetString(const std::string& key, const std::string& def = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
}  // namespace Prefs

}  // namespace engine
