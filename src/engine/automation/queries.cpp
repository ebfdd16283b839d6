/*
 * Searches the active scene and then the persistent one, and turns what it finds into JSON. A path
 * search splits its key and descends one level per part, while name and tag searches visit whole
 * hierarchies. Destroyed objects are skipped together with their subtrees, but inactive ones still
 * match. Nothing is kept between calls except the demangled type names.
 */
#include "engine/automation/queries.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/window/screen.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine::automation {

namespace {

// Null scenes are left out, so callers can use the entries unchecked.
std::vector<Scene*> Scenes(Engine& e) {
    std::vector<Scene*> out;
    if (Scene* s = e.Scenes().ActiveScene()) out.push_back(s);
    if (Scene* s = e.Scenes().PersistentScene()) out.push_back(s);
    return out;
}

// Children are read after fn returns, so a parent is reported before anything below it.
void Walk(GameObject* g, const std::function<void(GameObject*)>& fn) {
    if (g->IsDestroyed()) return;
    fn(g);
    for (Transform* c : g->transform().Children()) Walk(c->gameObject(), fn);
}

// Yields at least one part, which MatchPath relies on when it reads parts[0]. Empty parts are
// kept: "Root//Child" gives "Root", "" and "Child".
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// parts[i] is the name wanted at the depth of g, and returning on the last part keeps i in range.
// Siblings that share a name are each followed, so one path can give several matches.
void MatchPath(GameObject* g, const std::vector<std::string>& parts, size_t i, std::vector<GameObject*>& out) {
    if (g->IsDestroyed() || g->Name() != parts[i]) return;
    if (i + 1 == parts.size()) {
        out.push_back(g);
        return;
    }
    for (Transform* c : g->transform().Children()) MatchPath(c->gameObject(), parts, i + 1, out);
}

nlohmann::json TreeNode(GameObject* g) {
    nlohmann::json children = nlohmann::json::array();
    for (Transform* c : g->transform().Children())
        if (!c->gameObject()->IsDestroyed()) children.push_back(TreeNode(c->gameObject()));
    // Every inner pair starts with a string, which makes the JSON library build an object here and
    // not an array.
    return {{"name", g->Name()}, {"active", g->ActiveInHierarchy()}, {"children", std::move(children)}};
}

}  // namespace

std::vector<GameObject*> FindObjects(Engine& e, FindBy by, const std::string& key) {
    std::vector<GameObject*> out;
    if (by == FindBy::Path) {
        std::string p = key;
        while (!p.empty() && p.front() == '/') p.erase(p.begin());
        const auto parts = Split(p);
        for (Scene* s : Scenes(e))
            for (GameObject* root : s->RootObjects()) MatchPath(root, parts, 0, out);
        return out;
    }
    for (Scene* s : Scenes(e))
        for (GameObject* root : s->RootObjects())
            Walk(root, [&](GameObject* g) {
                if ((by == FindBy::Name ? g->Name() : g->Tag()) == key) out.push_back(g);
            });
    return out;
}

// A leading slash is enough to choose the path search: "/Door" matches only root objects named
// Door, while "Door" matches at any depth.
GameObject* ResolveObject(Engine& e, const std::string& nameOrPath) {
    const auto all = FindObjects(e, nameOrPath.find('/') != std::string::npos ? FindBy::Path : FindBy::Name, nameOrPath);
    for (GameObject* g : all)
        if (g->ActiveInHierarchy()) return g;
    return all.empty() ? nullptr : all.front();
}

// Climbs to the root, putting each parent's name in front. Siblings may share a name, so a path
// need not identify a single object.
std::string ObjectPath(const GameObject& g) {
    std::string path = g.Name();
    for (const GameObject* p = g.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

std::string ComponentTypeName(const Component& c) {
    // Demangling allocates, so each type is named once (the names never change).
    static std::mutex m;
    static std::unordered_map<std::type_index, std::string> names;
    // typeid on a reference to a polymorphic class gives the dynamic type, so the derived class is
    // named, not Component.
    const std::type_index t(typeid(c));
    std::lock_guard lock(m);
    auto it = names.find(t);
    if (it != names.end()) return it->second;
    int status = 0;
    // The buffer comes from malloc, hence the free below. If demangling fails, the raw type name
    // is used.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : t.name();
    std::free(d);
    // Namespaces off, template arguments kept.
    const size_t angle = name.find('<');
    // Searching back from the '<' leaves namespaces inside template arguments alone:
    // "engine::Pool<game::Item>" has its '<' at 12 and the last "::" before it at 6, which leaves
    // "Pool<game::Item>".
    const size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return names.emplace(t, name).first->second;
}

nlohmann::json Describe(GameObject& g) {
    nlohmann::json j;
    j["name"] = g.Name();
    j["path"] = ObjectPath(g);
    j["tag"] = g.Tag();
    j["active"] = g.ActiveInHierarchy();
    j["active_self"] = g.ActiveSelf();
    const glm::vec3 p = g.transform().Position();
    j["position"] = {p.x, p.y, p.z};
    // A UI object takes its screen place from its own rect, not from the camera. Until it is laid
    // out, neither "screen" nor "rect" is written.
    if (auto* rt = g.GetComponent<RectTransform>()) {
        if (rt->LaidOut()) {
            const Rect r = rt->ScreenRect();
            j["screen"] = {r.Center().x, r.Center().y};
            j["rect"] = {r.min.x, r.min.y, r.Width(), r.Height()};
        }
    } else if (Camera* cam = Camera::main()) {
        const glm::vec3 s = cam->WorldToScreenPoint(p);
        if (s.z > 0.f) {
            // With a screen height of 600, a camera y of 100 is reported as 500.
            j["screen"] = {s.x, static_cast<float>(Screen::Height()) - s.y};  // the camera counts y from the bottom
        } else {
            j["screen"] = nullptr;  // behind the camera
        }
    }
    if (auto* t = g.GetComponent<Text>()) j["text"] = t->text();
    if (auto* im = g.GetComponent<Image>()) j["fill"] = im->FillAmount();
    if (auto* s = g.GetComponent<Selectable>()) j["interactable"] = s->IsInteractable();
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : g.Components()) comps.push_back(ComponentTypeName(*c));
    j["components"] = std::move(comps);
    return j;
}

nlohmann::json Tree(const Scene& s) {
    nlohmann::json roots = nlohmann::json::array();
    for (GameObject* g : s.RootObjects())
        if (!g->IsDestroyed()) roots.push_back(TreeNode(g));
    return {{"scene", s.Name()}, {"roots", std::move(roots)}};
}

}  // namespace engine::automation
