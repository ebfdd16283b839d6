// Until the SQLite store lands, the data folder is not used.
#include "engine/store/store.h"

namespace engine {
std::unique_ptr<Store> OpenStore(const std::filesystem::path&) { return MakeMemoryStore(); }
}  // namespace engine
