#pragma once
// The mediation SDK's debugger screen: whether the SDK started, whether an SDK key is set (never
// the key), the consent, and every ad unit with its kind, state, last error, loads and shows.
// Refreshed each frame; its close button removes it.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace pkg::ads {

class DebuggerView : public engine::Component {
public:
    static constexpr int kSortOrder = 32100;
    static engine::GameObject* Open();
    // The listing as drawn, one line per row.
    std::string Listing() const;

protected:
    void Update() override;

private:
    static constexpr int kRows = 12;
    static constexpr int kColumns = 6;
    engine::Ref<engine::Text> m_status;
    // Unit rows: kind, unit, state, loads, shows, last error.
    std::vector<engine::Ref<engine::Text>> m_cells;
};

}  // namespace pkg::ads
