/*
 * Builds a table of text cells once, then rewrites their strings from MediationSdk's answers. Open
 * creates the canvas and stores the unit cells row by row, so a cell's index in m_cells is row *
 * kColumns + col; Update relies on that order. Listing makes its own text from the same calls and
 * does not read the cells. The screen keeps no copy of the SDK's state.
 */
#include "packages/ads/debugger_view.h"

#include "packages/ads/mediation_sdk.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_factory.h"

#include <fmt/format.h>

namespace pkg::ads {

// Does not look for a screen that is already open; ShowMediationDebugger does so before it calls
// this, and keeps the returned canvas to destroy it later.
engine::GameObject* DebuggerView::Open() {
    using namespace engine;
    GameObject* canvas = CreateCanvas("MediationDebugger", nullptr, kSortOrder);
    DontDestroyOnLoad(canvas);
    DebuggerView* v = canvas->AddComponent<DebuggerView>();
    Image* back = CreateImage("Backdrop", canvas, glm::vec4(0.05f, 0.06f, 0.09f, 0.96f));
    back->rectTransform()->Stretch();
    Text* head = CreateText("Heading", canvas, "Mediation Debugger", 60.f, glm::vec4(1.f, 0.8f, 0.2f, 1.f),
                            TextAnchor::UpperLeft);
    head->fontStyle = FontStyle::Bold;
    head->rectTransform()->Stretch({80.f, 900.f, 80.f, 50.f});
    Text* status = CreateText("Status", canvas, "", 38.f, glm::vec4(0.92f, 0.94f, 0.97f, 1.f), TextAnchor::UpperLeft);
    status->rectTransform()->Stretch({80.f, 860.f, 80.f, 160.f});
    v->m_status = status;
    // Fixed columns, so the rows line up whatever the font.
    const float x[kColumns] = {80.f, 520.f, 1120.f, 1360.f, 1520.f, 1680.f};
    const char* heads[kColumns] = {"Kind", "Ad unit", "State", "Loads", "Shows", "Last error"};
    // Row -1 is the heading row. Its cells are not stored, so m_cells starts at the first unit
    // row.
    for (int row = -1; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const bool head = row < 0;
            Text* t = CreateText(head ? "Head" : "Cell", canvas, head ? heads[col] : "", head ? 34.f : 32.f,
                                 head ? glm::vec4(1.f, 0.8f, 0.2f, 1.f) : glm::vec4(0.92f, 0.94f, 0.97f, 1.f),
                                 TextAnchor::MiddleLeft);
            t->wrap = false;
            // Each cell ends 20 units before the next column, and the last one ends at 1860. The
            // first column is 520 - 20 - 80 = 420 wide.
            const float right = col + 1 < kColumns ? x[col + 1] - 20.f : 1860.f;
            // Rows step down by 52 and are 48 high, leaving a gap of 4: the headings sit at -270,
            // the first unit at -322 and the twelfth at -894.
            t->rectTransform()->Place({0.f, 1.f}, {0.f, 1.f}, {x[col], -270.f - 52.f * float(row + 1)}, {right - x[col], 48.f});
            if (!head) v->m_cells.push_back(t);
        }
    }
    Button* close = CreateButton("CloseDebugger", canvas, "Close");
    close->rectTransform()->Place({1.f, 1.f}, {1.f, 1.f}, {-60.f, -40.f}, {260.f, 100.f});
    // Goes through the SDK instead of destroying the canvas here, so that the SDK's reference to
    // it is reset too.
    close->onClick.AddListener([] { MediationSdk::HideMediationDebugger(); });
    // Fills the cells at once, so the screen does not wait for its first frame update.
    v->Update();
    return canvas;
}

// Lists every unit, while the table on screen stops at kRows.
std::string DebuggerView::Listing() const {
    std::string out = fmt::format("SDK: {}    SDK key: {}    Consent: {}\n\n", MediationSdk::IsInitialized() ? "started" : "not started",
                                  MediationSdk::HasSdkKey() ? "set" : "missing",
                                  !MediationSdk::ConsentSet() ? "not asked" : MediationSdk::HasUserConsent() ? "given" : "refused");
    const auto units = MediationSdk::Units();
    if (units.empty()) out += "No ad units requested yet.\n";
    for (const UnitStatus& u : units) {
        // The widths are minimums: a unit name longer than 32 characters is kept whole and pushes
        // the rest of its line to the right.
        out += fmt::format("{:<22} {:<32} {:<11} loads {:<3} shows {:<3}{}\n", FormatName(u.format), u.unit,
                           UnitStateName(u.state), u.loads, u.shows,
                           u.lastError == ErrorCode::Unspecified ? "" : std::string("  last error ") + ErrorCodeName(u.lastError));
    }
    return out;
}

void DebuggerView::Update() {
    if (engine::Text* t = m_status.Get())
        t->SetText(fmt::format("SDK: {}    SDK key: {}    Consent: {}", MediationSdk::IsInitialized() ? "started" : "not started",
                               MediationSdk::HasSdkKey() ? "set" : "missing",
                               !MediationSdk::ConsentSet() ? "not asked" : MediationSdk::HasUserConsent() ? "given" : "refused"));
    const auto units = MediationSdk::Units();
    for (int row = 0; row < kRows; ++row) {
        // Null for rows past the last unit. Those cells get empty strings, which also clears text
        // left from an earlier frame. The pointer is into the local list, so it must not outlive
        // this call.
        const UnitStatus* u = row < static_cast<int>(units.size()) ? &units[static_cast<size_t>(row)] : nullptr;
        const std::string cells[kColumns] = {
            u ? FormatName(u->format) : "", u ? u->unit : "", u ? UnitStateName(u->state) : "",
            u ? std::to_string(u->loads) : "", u ? std::to_string(u->shows) : "",
            u && u->lastError != ErrorCode::Unspecified ? ErrorCodeName(u->lastError) : ""};
        for (int col = 0; col < kColumns; ++col)
            if (engine::Text* t = m_cells[static_cast<size_t>(row * kColumns + col)].Get()) t->SetText(cells[col]);
    }
}

}  // namespace pkg::ads
