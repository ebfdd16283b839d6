// The showroom as the menu scene builds it from the shipped trucks: one truck per catalogue entry
// with its price and numbers behind the bars, buttons wired to the showroom, the camera following
// the shown truck, every truck's model built within a few frames.
#include "support/engine_fixture.h"

#include "content/content.h"
#include "content/data/content_db.h"
#include "content/menu/menu_content.h"
#include "game/menus/selection_camera.h"
#include "game/menus/tutorial_pannel_controller.h"
#include "game/menus/vehicle_selection.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_factory.h"

#include <cmath>

using namespace engine;

namespace {

// The fixture builds a fresh showroom for each test and leaves the panel closed, so a test that
// needs it open activates it first. The pointers vs and camera point into the objects held by
// built: one drives the trucks and bars, the other is compared with truck positions.
class ShowroomContentTest : public testing_support::EngineTest {
protected:
    // The base SetUp runs first, because the lines after it already create game objects.
    void SetUp() override {
        EngineTest::SetUp();
        canvas = CreateCanvas("Canvas");
        modePanel = GameObject::Create("ModePanel");
        levelPanel = GameObject::Create("LevelSelection");
        // Both panels start inactive, so levelPanel being active later in a test shows that a
        // click opened it.
        modePanel->SetActive(false);
        levelPanel->SetActive(false);
        built = content::BuildShowroom(canvas, {modePanel, levelPanel, nullptr});
        vs = built.panel->GetComponent<VehicleSelection>();
        camera = built.environment->GetComponentInChildren<SelectionCamera>();
    }
    const content::ContentDb& Db() const { return content::Db(); }
    // Returns the first button whose object has this name, or nullptr when there is none. The
    // tests call Click() on the result directly, so a button renamed in the builder must be
    // renamed here too.
    Button* ButtonNamed(const std::string& name) const {
        for (Button* b : built.panel->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->Name() == name) return b;
        return nullptr;
    }
    // Renderers on a truck's model: none until it is built.
    static size_t Renderers(const Ref<GameObject>& truck) {
        return truck->GetComponentsInChildren<MeshRenderer>().size();
    }

    GameObject* canvas = nullptr;
    GameObject* modePanel = nullptr;
    GameObject* levelPanel = nullptr;
    content::ShowroomBuild built;
    VehicleSelection* vs = nullptr;
    SelectionCamera* camera = nullptr;
};

TEST_F(ShowroomContentTest, OneTruckPerCatalogueEntryWithItsPrice) {
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(built.panel->ActiveSelf()) << "built closed; the mode panel opens it";
    EXPECT_TRUE(built.panel->Parent() == canvas);
    // These sizes are asserted, not just expected, because the loops below index prices and
    // vehicles by truck.
    ASSERT_EQ(vs->VehicleCount(), static_cast<int>(Db().trucks.size()));
    ASSERT_EQ(vs->vehicles.size(), Db().trucks.size());
    // Prices are looked up by the truck's own index rather than its place in the catalogue, so the
    // check holds whatever order the catalogue lists the trucks in.
    for (const content::TruckDef& t : Db().trucks) EXPECT_EQ(vs->prices[static_cast<size_t>(t.index)], t.price);
    // Side by side, in index order.
    for (size_t i = 1; i < vs->vehicles.size(); ++i)
        EXPECT_GT(vs->vehicles[i]->transform().Position().x, vs->vehicles[i - 1]->transform().Position().x);
}

// The targets are checked for each truck without running a frame. The drawn fill is then checked
// for one truck, after its bars have had time to reach those targets.
TEST_F(ShowroomContentTest, BarsMatchTheTruckData) {
    built.panel->SetActive(true);
    for (const content::TruckDef& t : Db().trucks) {
        SCOPED_TRACE(t.name);
        // Ramming damage and health give the power and armour ratings of the data.
        EXPECT_NEAR(vs->HandlingTarget(t.index), t.bars.power, 0.011f);
        // The ratings are matched to within about a hundredth, since the target is worked out from
        // the truck's raw numbers and need not equal the written rating exactly.
        EXPECT_NEAR(vs->AccelerationTarget(t.index), t.bars.armor, 0.011f);
        // The data has no brake rating: the brake bar keeps the per-index one.
        EXPECT_FLOAT_EQ(vs->BrakeTarget(t.index), (t.index * 5 + 10) / 40.f);
        EXPECT_FLOAT_EQ(vs->SpeedTarget(t.index), t.bars.speed);
    }
    // The truck is read by position and selected by index, so this relies on the entry at position
    // 3 having index 3.
    const content::TruckDef& t = Db().trucks[3];
    vs->SelectMonsterTruck(3);
    // The bars move towards their targets over frames, so 300 frames pass before the fill is read.
    RunFrames(300);
    EXPECT_NEAR(vs->speedFillBar->FillAmount(), t.bars.speed, 1e-3f);
    // For index 3 the brake formula gives (3 * 5 + 10) / 40 = 25 / 40 = 0.625.
    EXPECT_NEAR(vs->brakeFillBar->FillAmount(), 25.f / 40.f, 1e-3f);
    // Here the fill is compared with the raw health over 3500 instead of the written rating, which
    // allows a tighter tolerance than above. A truck with 1750 HP would fill half the bar.
    EXPECT_NEAR(vs->accelerationFillBar->FillAmount(), t.HP / 3500.f, 1e-3f);
    EXPECT_NEAR(vs->handlingFillBar->FillAmount(), t.hitDamage / 250.f, 1e-3f);
}

// What the player reads beside each bar names the value it shows, found by where it sits on screen.
TEST_F(ShowroomContentTest, EachBarIsLabelledWithWhatItShows) {
    // The engine is handed the address of this local, so it is removed again at the end of the
    // test, before it goes out of scope.
    UiSystem ui;
    ui.SetScreenSize({1280, 720});
    E().AddSystem(&ui);
    built.panel->SetActive(true);
    RunFrames(1);
    // The field names differ from what the bars show: handlingFillBar shows ramming damage and
    // accelerationFillBar shows health. The label must follow the value, not the field.
    const struct {
        const char* field;
        Ref<Image> bar;
        const char* label;
    } rows[] = {{"handlingFillBar", vs->handlingFillBar, "RAMMING"},
                {"accelerationFillBar", vs->accelerationFillBar, "HEALTH"},
                {"brakeFillBar", vs->brakeFillBar, "BRAKES"},
                {"speedFillBar", vs->speedFillBar, "SPEED"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.field);
        ASSERT_TRUE(r.bar);
        const Rect bar = r.bar->rectTransform()->ScreenRect();
        const float middle = (bar.min.y + bar.max.y) / 2.f;
        // The label is the text left of the bar whose middle is level with the bar's.
        const Text* beside = nullptr;
        // Starts far above any distance on a 720-pixel screen, so the first text that qualifies
        // replaces it.
        float best = 1e9f;
        for (const Text* t : built.panel->GetComponentsInChildren<Text>()) {
            const Rect box = t->rectTransform()->ScreenRect();
            // Skips a text that reaches past the bar's left edge, which leaves out texts on the
            // bar or to its right. One that ends exactly at the edge still counts.
            if (box.max.x > bar.min.x) continue;
            const float off = std::abs((box.min.y + box.max.y) / 2.f - middle);
            if (off < best) best = off, beside = t;
        }
        ASSERT_NE(beside, nullptr);
        // The nearest text must also be close. A bar from y 300 to 320 has its middle at 310; a
        // label from 296 to 316 has 306, so it is 4 pixels off and passes.
        EXPECT_LT(best, 10.f) << "no label level with the bar";
        EXPECT_EQ(beside->text(), r.label);
    }
    E().RemoveSystem(&ui);
}

TEST_F(ShowroomContentTest, ButtonsDriveTheShowroom) {
    // The player gets exactly the price of truck 1, so buying it leaves 0 coins and the next
    // purchase has to fail.
    engine::Prefs::SetInt("Coins", Db().trucks[1].price);
    PlayerPrefsHandler::SetSelectedMode(0);
    built.panel->SetActive(true);
    RunFrames(1);
    ButtonNamed("Next")->Click();
    EXPECT_EQ(vs->currentVehicle, 1);
    ButtonNamed("Buy")->Click();
    EXPECT_EQ(engine::Prefs::GetInt("Vehicle1"), 1);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Prefs::GetInt("Coins", -1), 0);
    ButtonNamed("Next")->Click();
    // This Buy is for truck 2 with no coins left, so it opens the notEnoughCashPanel instead.
    ButtonNamed("Buy")->Click();
    EXPECT_TRUE(vs->notEnoughCashPanel->ActiveSelf());
    ButtonNamed("Ok")->Click();
    EXPECT_FALSE(vs->notEnoughCashPanel->ActiveSelf());
    // Steps back from the unbought truck 2 to the owned truck 1, so that Select has a truck it can
    // take.
    ButtonNamed("Previous")->Click();
    ButtonNamed("Select")->Click();
    EXPECT_EQ(PlayerPrefsHandler::PlayerSelected(), 1);
    EXPECT_TRUE(levelPanel->ActiveSelf());
    EXPECT_FALSE(built.panel->ActiveSelf());
}

// Neither coins nor a purchase is set up here: TryIt hands over truck 17 without the player owning
// it.
TEST_F(ShowroomContentTest, TestDriveButtonTakesTruckSeventeen) {
    PlayerPrefsHandler::SetSelectedMode(0);
    built.panel->SetActive(true);
    auto* tutorial = built.panel->GetComponent<TutorialPannelController>();
    ASSERT_NE(tutorial, nullptr);
    for (const auto& p : tutorial->pannelToEnable) EXPECT_TRUE(p->ActiveSelf()) << "first run shows the tutorial";
    ButtonNamed("TryIt")->Click();
    EXPECT_EQ(PlayerPrefsHandler::PlayerSelected(), 17);
    EXPECT_TRUE(levelPanel->ActiveSelf());
}

TEST_F(ShowroomContentTest, CameraTargetFollowsTheShownTruck) {
    built.panel->SetActive(true);
    RunFrames(2);
    // The camera's offset is measured once at truck 0 and reused below, so each truck must be
    // framed from the same relative position.
    const glm::vec3 offset = camera->TargetPosition() - vs->vehicles[0]->transform().Position();
    // The order mixes steps to a neighbour, long jumps and a return across the whole row from 19
    // to 0.
    for (int truck : {1, 2, 9, 19, 0}) {
        SCOPED_TRACE(truck);
        vs->SelectMonsterTruck(truck);
        const glm::vec3 at = vs->vehicles[static_cast<size_t>(truck)]->transform().Position();
        // The target moves as soon as the truck is selected, before any frame runs; the camera
        // itself follows during the frames below.
        EXPECT_NEAR(glm::distance(camera->TargetPosition(), at + offset), 0.f, 1e-3f);
        RunFrames(1);
        const float left = glm::distance(camera->transform().Position(), at + offset);
        EXPECT_GT(left, 1e-3f) << "glides, not a jump";
        RunFrames(240);
        EXPECT_LT(glm::distance(camera->transform().Position(), at + offset), 1e-2f);
    }
}

TEST_F(ShowroomContentTest, FarTrucksAreDressedAfterTheFirstFrames) {
    EXPECT_GT(Renderers(vs->vehicles[0]), 0u) << "the first truck is there on the first frame";
    // Each comparison adds 1 for a truck without renderers. At least one must still be bare here,
    // or the spreading of the work over frames would go untested.
    size_t bare = 0;
    for (const auto& t : vs->vehicles) bare += Renderers(t) == 0;
    EXPECT_GT(bare, 0u);
    // Allows one frame per truck and two to spare: 20 trucks would get 22 frames.
    RunFrames(static_cast<int>(vs->vehicles.size()) + 2);
    for (size_t i = 0; i < vs->vehicles.size(); ++i) EXPECT_GT(Renderers(vs->vehicles[i]), 0u) << i;
    // Every model of a truck shares one set of meshes: the set's draw calls stay few.
    const auto a = vs->vehicles[3]->GetComponentsInChildren<MeshRenderer>();
    EXPECT_LE(a.size(), 11u);
}

}  // namespace
