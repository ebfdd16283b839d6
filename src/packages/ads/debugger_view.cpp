#include "packages/ads/debugger_view.h"

#include "packages/ads/mediation_sdk.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_factory.h"

#include <fmt/format.h>

namespace pkg::ads {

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
    Text* list = CreateText("Listing", canvas, "", 36.f, glm::vec4(0.92f, 0.94f, 0.97f, 1.f), TextAnchor::UpperLeft);
    list->rectTransform()->Stretch({80.f, 60.f, 80.f, 180.f});
    list->wrap = false;
    v->m_text = list;
    Button* close = CreateButton("CloseDebugger", canvas, "Close");
    close->rectTransform()->Place({1.f, 1.f}, {1.f, 1.f}, {-60.f, -40.f}, {260.f, 100.f});
    close->onClick.AddListener([] { MediationSdk::HideMediationDebugger(); });
    v->Update();
    return canvas;
}

std::string DebuggerView::Listing() const {
    std::string out = fmt::format("SDK: {}    SDK key: {}    Consent: {}\n\n", MediationSdk::IsInitialized() ? "started" : "not started",
                                  MediationSdk::HasSdkKey() ? "set" : "missing",
                                  !MediationSdk::ConsentSet() ? "not asked" : MediationSdk::HasUserConsent() ? "given" : "refused");
    const auto units = MediationSdk::Units();
    if (units.empty()) out += "No ad units requested yet.\n";
    for (const UnitStatus& u : units) {
        out += fmt::format("{:<22} {:<32} {:<11} loads {:<3} shows {:<3}{}\n", FormatName(u.format), u.unit,
                           UnitStateName(u.state), u.loads, u.shows,
                           u.lastError == ErrorCode::Unspecified ? "" : std::string("  last error ") + ErrorCodeName(u.lastError));
    }
    return out;
}

void DebuggerView::Update() {
    if (engine::Text* t = m_text.Get()) t->SetText(Listing());
}

}  // namespace pkg::ads
