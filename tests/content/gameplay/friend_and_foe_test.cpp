// Friend and foe at a glance: every enemy car wears the hostile marks (a glowing light bar on its
// roof, stripes down its flanks) in the foe's colour, bosses in their own; no player truck wears
// either, and every vehicle of both sides can right itself.
#include "gameplay_fixture.h"

#include "content/gameplay/enemy_look.h"
#include "game/world/utilities/self_righting.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

#include <set>
#include <tuple>

using content_testing::GameplayContentTest;
using engine::GameObject;

namespace {

using Rgb = std::tuple<int, int, int>;
Rgb Key(const glm::vec4& c) {
    return {static_cast<int>(c.r * 255.f + 0.5f), static_cast<int>(c.g * 255.f + 0.5f), static_cast<int>(c.b * 255.f + 0.5f)};
}

struct Look {
    std::set<Rgb> glowing;  // unlit colours on the body
    float markTop = -1e9f;  // top of the glowing pieces
    float bodyTop = -1e9f;  // top of the rest
};

Look LookOf(GameObject* vehicle) {
    Look l;
    for (engine::MeshRenderer* r : vehicle->FindChild("Body")->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Material& m = *r->SharedMaterial();
        const float top = r->mesh->GetBounds().max.y;
        if (m.shader == engine::ShaderKind::Unlit) {
            l.glowing.insert(Key(m.color));
            l.markTop = std::max(l.markTop, top);
        } else {
            l.bodyTop = std::max(l.bodyTop, top);
        }
    }
    return l;
}

}  // namespace

TEST_F(GameplayContentTest, EnemiesWearTheFoesMarksBossesTheirOwnAndTrucksNeither) {
    std::set<Rgb> enemyMarks, bossMarks;
    for (const content::EnemyDef& def : Db().enemies) {
        SCOPED_TRACE(def.id);
        GameObject* e = Spawn(content::templates::Enemy(def.id), {0.f, 3.f, 0.f});
        ASSERT_NE(e, nullptr);
        const Look l = LookOf(e);
        const content::EnemyMarks marks = content::MarkAsEnemy(def.body, def.palette, def.isBoss);
        const Rgb mark = Key(glm::vec4(marks.palette.at(content::kEnemyMarkKey), 1.f));
        EXPECT_TRUE(l.glowing.count(mark)) << "the light bar";
        EXPECT_TRUE(l.glowing.count(Key(glm::vec4(marks.palette.at(content::kEnemyStripeKey), 1.f)))) << "the stripes";
        EXPECT_GE(l.markTop, l.bodyTop) << "the bar sits on top, seen over the car";
        (def.isBoss ? bossMarks : enemyMarks).insert(mark);
        EXPECT_NE(e->GetComponent<SelfRighting>(), nullptr);
        W().DestroyImmediate(e);
    }
    EXPECT_EQ(enemyMarks.size(), 1u) << "one foe colour for all";
    EXPECT_EQ(bossMarks.size(), 1u);
    EXPECT_NE(*enemyMarks.begin(), *bossMarks.begin()) << "bosses apart again";

    for (const content::TruckDef& def : Db().trucks) {
        SCOPED_TRACE(def.name);
        GameObject* t = Spawn(content::templates::PlayerTruck(def.index), {0.f, 3.f, 0.f});
        ASSERT_NE(t, nullptr);
        for (const Rgb& c : LookOf(t).glowing) {
            EXPECT_FALSE(enemyMarks.count(c) || bossMarks.count(c)) << "a player truck in the foe's colours";
        }
        EXPECT_NE(t->GetComponent<SelfRighting>(), nullptr);
        W().DestroyImmediate(t);
    }
}
