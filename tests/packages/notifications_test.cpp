// The notification package: the schedule in the store (across a restart, with damaged records),
// cancel all, and a due notification shown once on the offset wall clock.
#include "support/engine_fixture.h"

#include "engine/app/app_services.h"
#include "engine/app/desktop_notifications.h"
#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "packages/notifications/notifications_manager.h"
#include "packages/notifications/schedule_record.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace pkg::notifications;

namespace {

// Runs a NotificationsManager through the engine fixture and compares three views of one schedule:
// the manager's list, the stored records and the notes that reach the desktop notifier. Add
// schedules through the current manager, RunFrames lets due notes come up, and the recording
// notifier appends them to the fixture's vector. A restart has to be followed by a new manager and
// notifier, so `m` is replaced each time while the recorded notes carry over.
class RecordingNotifier final : public DesktopNotifier {
public:
    explicit RecordingNotifier(std::vector<DesktopNote>* shown) : m_shown(shown) {}
    void Show(const DesktopNote& n) override { m_shown->push_back(n); }

private:
    // Borrowed from the fixture, not owned: every notifier that Install makes writes to the same
    // vector, so a test that wants only the notes shown after a restart must clear it first.
    std::vector<DesktopNote>* m_shown;
};

class NotificationsPackage : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Install();
    }

    // What a start of the app does: a manager on a fresh object, initialised, and a notifier.
    void Install() {
        App::Get().SetNotifier(std::make_unique<RecordingNotifier>(&shown));
        m = GameObject::Create("notifications")->AddComponent<NotificationsManager>();
        NotificationChannel c;
        // The same id that Add puts in `group`, so the test notes name a channel the manager was
        // initialised with.
        c.id = "game_channel0";
        m->Initialize({c});
    }

    void RestartApp() {
        Restart();
        Install();
    }

    // Needs an initialised manager with support on, since CreateNotification returns nothing
    // otherwise. The body is built from the id (7 gives "body 7"), which lets a test tell whose
    // fields came back. The returned record can still be changed after scheduling.
    PendingNotification Add(int id, long long inSeconds, const std::string& title = "T") {
        std::optional<Notification> n = m->CreateNotification();
        EXPECT_TRUE(n.has_value());
        n->id = id;
        n->title = title;
        n->body = "body " + std::to_string(id);
        n->group = "game_channel0";
        n->smallIcon = "icon_0";
        n->deliveryTime = DateTime::UtcNow().AddSeconds(static_cast<double>(inSeconds));
        return m->Schedule(*n);
    }

    // Keeps the manager's order, so comparing the result with a list checks the delivery order as
    // well as which ids are left.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const ScheduledNotification& s : m->Scheduled()) ids.push_back(s.notification.id);
        return ids;
    }

    std::vector<DesktopNote> shown;
    NotificationsManager* m = nullptr;
};

TEST_F(NotificationsPackage, TheScheduleSurvivesARestartWithEveryField) {
    const long long before = App::Get().WallClockSeconds();
    Add(7, 3600, "Later");
    Add(3, 60, "Sooner");
    PendingNotification p = Add(9, 7200);
    // Set after Schedule has returned, so the flag reaches the next start only if the change is
    // written through to the store.
    p.SetReschedule(true);
    // Scheduling an id again replaces it.
    Add(7, 5400, "Later still");

    RestartApp();
    const std::vector<ScheduledNotification> s = m->Scheduled();
    // Delivery offsets are now 60 for id 3, 5400 for id 7 and 7200 for id 9. Three entries, not
    // four, show that the second Add of 7 took the first one's place. It is an ASSERT because the
    // lines below index up to s[2].
    ASSERT_EQ(Ids(), (std::vector<int>{3, 7, 9})) << "by delivery time";
    EXPECT_EQ(s[1].notification.title, "Later still");
    EXPECT_EQ(s[1].notification.body, "body 7");
    EXPECT_EQ(s[1].notification.group, "game_channel0");
    EXPECT_EQ(s[1].notification.smallIcon, "icon_0");
    // The exact second of scheduling isn't known, so the time is bracketed: a clock reading from
    // before the first Add gives the lower bound, one taken now the upper.
    EXPECT_GE(s[1].notification.deliveryTime.Unix(), before + 5400);
    EXPECT_LE(s[1].notification.deliveryTime.Unix(), App::Get().WallClockSeconds() + 5400);
    EXPECT_FALSE(s[0].reschedule);
    EXPECT_TRUE(s[2].reschedule) << "the flag set on the returned record is stored";
    EXPECT_EQ(StoredSchedule().size(), 3u);
}

TEST_F(NotificationsPackage, CancelAllEmptiesTheStoredScheduleToo) {
    Add(1, 60);
    Add(2, 120);
    m->CancelAllNotifications();
    EXPECT_TRUE(m->Scheduled().empty());
    RestartApp();
    EXPECT_TRUE(m->Scheduled().empty());
    RunFrames(3);
    Add(4, 60);
    EXPECT_EQ(Ids(), std::vector<int>{4}) << "scheduling goes on after a cancel";
}

TEST_F(NotificationsPackage, ADueNotificationIsShownOnceOnTheOffsetClock) {
    Add(1, 100, "Soon");
    Add(2, 5000, "Much later");
    RunFrames(10);
    EXPECT_TRUE(shown.empty()) << "not before its time";

    // Moves the clock to the first note's time, 100 s after it was scheduled, and leaves the
    // second, at 5000 s, still waiting.
    App::Get().SetClockOffset(100);
    RunFrames(10);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Soon");
    EXPECT_EQ(shown[0].body, "body 1");
    EXPECT_EQ(shown[0].category, "game_channel0");
    EXPECT_EQ(Ids(), std::vector<int>{2});
    EXPECT_EQ(StoredSchedule().size(), 1u) << "the shown one has left the store";

    // Neither later frames nor the next start show it again.
    RunFrames(10);
    EXPECT_EQ(shown.size(), 1u);
    shown.clear();
    RestartApp();
    // Puts the restarted app past the first note's time again. Without this, an empty list could
    // just mean that the note wasn't due yet.
    App::Get().SetClockOffset(100);
    RunFrames(10);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Ids(), std::vector<int>{2});

    // A clock moved far on shows what is left, once.
    App::Get().SetClockOffset(86400);
    RunFrames(5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Much later");
    EXPECT_TRUE(m->Scheduled().empty());
}

TEST_F(NotificationsPackage, TwoManagersShareTheOneScheduleAndShowEachNoteOnce) {
    auto* other = GameObject::Create("another")->AddComponent<NotificationsManager>();
    Add(1, 50, "Once");
    ASSERT_NE(other->Find(1), nullptr) << "the other sees what this one scheduled";
    // Ten seconds past the delivery time, with two live managers running in the same frames: a
    // note still held by both would be recorded twice.
    App::Get().SetClockOffset(60);
    RunFrames(5);
    EXPECT_EQ(shown.size(), 1u);
    other->CancelAllNotifications();
    EXPECT_TRUE(m->Scheduled().empty());
}

TEST_F(NotificationsPackage, NothingIsMadeWithoutSupportOrBeforeInitialize) {
    // Install has already initialised this manager, so support is the one thing missing here; the
    // fresh manager below lacks only Initialize.
    m->supported = false;
    EXPECT_FALSE(m->CreateNotification().has_value());
    auto* fresh = GameObject::Create("uninitialised")->AddComponent<NotificationsManager>();
    EXPECT_FALSE(fresh->Initialized());
    EXPECT_FALSE(fresh->CreateNotification().has_value());
    // Creating reports failure with an empty optional, but scheduling before Initialize throws.
    EXPECT_THROW(fresh->Schedule(Notification{}), std::logic_error);
}

TEST_F(NotificationsPackage, DamagedStoredRecordsAreLoggedAndLeftOut) {
    const std::string good = R"({"id":5,"title":"A","body":"B","channel":"c","delivery_unix":2000000000})";
    // Each damaged entry has a single fault and stands before the good one, so id 5 survives only
    // if reading goes on past the bad entry. When the whole value can't be read as a list, nothing
    // is kept and there is one warning.
    const struct {
        const char* what;
        std::string stored;
        std::vector<int> kept;
        int warnings;
    } cases[] = {
        {"not JSON", "{{{", {}, 1},
        {"not a list", R"({"id":5})", {}, 1},
        {"a good entry", "[" + good + "]", {5}, 0},
        {"an entry without a title", R"([{"id":6,"body":"B","channel":"c","delivery_unix":1},)" + good + "]", {5}, 1},
        {"a time past the year 9999", R"([{"id":6,"title":"A","body":"B","channel":"c","delivery_unix":999999999999999},)" + good + "]", {5}, 1},
        {"an id of the wrong type", R"([{"id":"x","title":"A","body":"B","channel":"c","delivery_unix":1},)" + good + "]", {5}, 1},
        {"a number in place of the list", "42", {}, 1},
        // Numbers are taken whole and in range, never converted.
        {"a badge past int as a float", R"([{"id":6,"title":"A","body":"B","channel":"c","delivery_unix":1,"badge":3.1e51},)" + good + "]", {5}, 1},
        {"an id past int", R"([{"id":5000000000,"title":"A","body":"B","channel":"c","delivery_unix":1},)" + good + "]", {5}, 1},
        {"an id with a fraction", R"([{"id":6.5,"title":"A","body":"B","channel":"c","delivery_unix":1},)" + good + "]", {5}, 1},
        {"a time as a huge float", R"([{"id":6,"title":"A","body":"B","channel":"c","delivery_unix":1e300},)" + good + "]", {5}, 1},
        {"a time past 64 bits", R"([{"id":6,"title":"A","body":"B","channel":"c","delivery_unix":18446744073709551615},)" + good + "]", {5}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the restart so that the new manager finds it in the store, with the log
        // cleared in between so that the count covers this case alone. Initialize isn't called:
        // the stored schedule can be read without it.
        Prefs::SetString(kScheduleKey, c.stored);
        m_log.Clear();
        Restart();
        m = GameObject::Create("notifications")->AddComponent<NotificationsManager>();
        EXPECT_EQ(Ids(), c.kept);
        EXPECT_EQ(m_log.Count("notifications:", LogLevel::Warning), c.warnings);
        // The unreadable part is gone from the store, so it is told once.
        if (c.warnings) {
            // The store must shrink to what was kept: 0 records for "{{{", 1 where the good entry
            // sat beside a bad one.
            EXPECT_EQ(StoredSchedule().size(), c.kept.size());
        }
    }
}

TEST(NotificationsDateTime, StaysWithinTheYearsOneTo9999) {
    const DateTime t = DateTime::FromUnix(1798416000);  // 2026-12-28T00:00:00Z
    EXPECT_EQ(t.Iso(), "2026-12-28T00:00:00Z");
    EXPECT_EQ(t.AddSeconds(7200).Unix(), 1798416000 + 7200);
    EXPECT_EQ(DateTime::FromUnix(DateTime::kMaxUnix).Iso(), "9999-12-31T23:59:59Z");
    // The upper limit is inclusive: kMaxUnix itself converts, while one second more throws,
    // whether reached by adding or passed in directly. Values are refused, not clamped.
    EXPECT_THROW(DateTime::FromUnix(DateTime::kMaxUnix).AddSeconds(1), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnix(DateTime::kMinUnix).AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnix(DateTime::kMaxUnix + 1), std::out_of_range);
}

}  // namespace
