// The come-back reminders and the notification manager: the four reminders of a start, set again
// from each later start, the channels, the texts of the scene bindings, and the failure paths.
#include "support/engine_fixture.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "game/engagement/daily_retention_caller.h"
#include "game/engagement/notification_manager.h"
#include "packages/notifications/notifications_manager.h"
#include "packages/notifications/schedule_record.h"

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

using namespace engine;
using pkg::notifications::DateTime;
using pkg::notifications::NotificationsManager;
using pkg::notifications::ScheduledNotification;

namespace {

// Seconds since the epoch straight from the system clock, without the app's clock offset. A test
// that wants the app to believe it is some other moment sets the offset to target - RealNow().
long long RealNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Each test plays one or more runs of the app: StartApp makes the objects of a run, Restart ends
// it, and the next StartApp has to cope with whatever the earlier run left in the store.
class Reminders : public testing_support::EngineTest {
protected:
    // One start of the app: the objects content makes with the first scene, and its first frame.
    // Returns the wall clock just before the start.
    long long StartApp(long long clockOffset, bool withPackage = true, bool supported = true) {
        // The offset is set before the clock is read, so the returned time is on the app's shifted
        // clock and is never later than the time the reminders are counted from.
        App::Get().SetClockOffset(clockOffset);
        const long long t = App::Get().WallClockSeconds();
        GameObject* go = GameObject::Create("NotificationManager");
        // The object stays inactive until all its components are on it and `supported` has its
        // value, so the start-up code never meets a half-built set.
        go->SetActive(false);
        if (withPackage) go->AddComponent<NotificationsManager>()->supported = supported;
        go->AddComponent<NotificationManager>();
        go->AddComponent<DailyRetentionCaller>();
        go->SetActive(true);
        RunFrames(2);
        return t;
    }
    NotificationsManager* Package() { return FindObjectOfType<NotificationsManager>(); }
    // Goes through the package component without a check, so it is only for runs started with
    // withPackage true.
    std::vector<ScheduledNotification> Scheduled() { return Package()->Scheduled(); }
};

// The four reminders, counted from `start`.
void ExpectTheFourReminders(const std::vector<ScheduledNotification>& s, long long start) {
    // The body texts round the delays: 82800 s is 23 hours, and 600000 s is 6 days, 22 hours and
    // 40 minutes.
    const struct {
        int id;
        long long after;
        const char* body;
    } expected[] = {
        {2, 7200, "You've been away for 2 hours"},
        {3, 43200, "You've been away for 12 hours"},
        {4, 82800, "You've been away for 1 day"},
        {5, 600000, "You've been away for 7 day"},
    };
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
    // carries on after it.
    ASSERT_EQ(s.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(expected[k].id);
        const pkg::notifications::Notification& n = s[k].notification;
        EXPECT_EQ(n.id, expected[k].id);
        EXPECT_EQ(n.title, "We miss you!");
        EXPECT_EQ(n.body, expected[k].body);
        EXPECT_EQ(n.group, "reminder_channel1");
        EXPECT_EQ(n.smallIcon, "icon_0");
        EXPECT_EQ(n.largeIcon, "icon_1");
        EXPECT_FALSE(n.badgeNumber.has_value());
        EXPECT_FALSE(s[k].reschedule);
        // The start read the clock within a second or two of `start`.
        EXPECT_GE(n.deliveryTime.Unix(), start + expected[k].after);
        // The lower bound is exact because `start` was read before the objects were made; the 5 s
        // above it are room for a slow run. With start at 1000, reminder 2 must fall between 8200
        // and 8205.
        EXPECT_LE(n.deliveryTime.Unix(), start + expected[k].after + 5);
    }
}

TEST_F(Reminders, EveryStartSetsTheFourAgainFromThatStart) {
    // Three days are 259200 s, so reminders 2 to 4 are overdue while reminder 5, due at 600000 s,
    // is not. Ten days are 864000 s, past all four. With the clock set back, the second start lies
    // before the first, and the reminders must still follow the second.
    const struct {
        const char* what;
        long long secondStartOffset;  // clock offset of the second start
    } cases[] = {
        {"again within two hours", 3600},
        {"three days later, some reminders overdue", 3 * 86400},
        {"ten days later, all overdue", 10 * 86400},
        {"the clock set back a day", -86400},
        {"at once", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long long first = StartApp(0);
        ExpectTheFourReminders(Scheduled(), first);
        // Something else left scheduled by the first run is cleared by the next start.
        NotificationManager::Instance()->ShortNote(90);
        // The four reminders and note 90, which proves that there is something extra for the next
        // start to clear.
        EXPECT_EQ(Scheduled().size(), 5u);

        Restart();
        const long long second = StartApp(c.secondStartOffset);
        ExpectTheFourReminders(Scheduled(), second);
        // The stored list is checked apart from the live one: had the second start only added its
        // set, the store would hold 4 + 1 + 4 = 9 entries.
        EXPECT_EQ(pkg::notifications::StoredSchedule().size(), 4u) << "one set in the store";
        // Ends the second run and then wipes the prefs, so the next case does not begin with what
        // this one stored.
        Restart();
        Prefs::DeleteAll();
    }
}

TEST_F(Reminders, ASceneLoadNeitherClearsNorSchedulesAgain) {
    E().Scenes().Register("Next", [](SceneBuilder& b) { b.Step([] { GameObject::Create("next-root"); }); });
    const long long start = StartApp(0);
    // Note 91 is the witness for clearing: a schedule wiped by the scene load would lose it, even
    // if the reminders were set again.
    NotificationManager::Instance()->LongNote(91);
    E().Scenes().LoadScene("Next");
    // Moves the clock on 30 s, well beyond the 5 s tolerance, so reminders scheduled again by the
    // load would show up as late.
    App::Get().SetClockOffset(30);
    RunFrames(3);
    ASSERT_NE(NotificationManager::Instance(), nullptr) << "survives the load";
    const std::vector<ScheduledNotification> s = Scheduled();
    ASSERT_EQ(s.size(), 5u);
    // The helper insists on exactly four entries, so the extra note is taken out first.
    std::vector<ScheduledNotification> reminders;
    for (const auto& x : s)
        if (x.notification.id != 91) reminders.push_back(x);
    ExpectTheFourReminders(reminders, start);
}

TEST_F(Reminders, ALaterCopyDestroysItselfAndTouchesNoSchedule) {
    const long long start = StartApp(0);
    const std::vector<ScheduledNotification> before = Scheduled();
    NotificationManager* live = NotificationManager::Instance();
    // If the copy scheduled anything, its reminders would be 600 s later than `start` allows.
    App::Get().SetClockOffset(600);
    // A scene that brings its own copy, as the menu scene would on a return to it.
    GameObject* copy = GameObject::Create("NotificationManager");
    // The copy is built just as StartApp builds the first object, package component included, so
    // it differs only in arriving second.
    copy->SetActive(false);
    copy->AddComponent<NotificationsManager>();
    copy->AddComponent<NotificationManager>();
    copy->AddComponent<DailyRetentionCaller>();
    copy->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(NotificationManager::Instance(), live);
    EXPECT_EQ(W().FindObjectsOfType<NotificationManager>().size(), 1u);
    // Checks the delivery times as well as the count, since a cleared and rebuilt schedule would
    // also have four entries.
    ExpectTheFourReminders(Scheduled(), start);
    EXPECT_EQ(pkg::notifications::StoredSchedule().size(), before.size()) << "not cleared by the copy";
}

TEST_F(Reminders, TheThreeChannelsAreRegisteredInOrder) {
    StartApp(0);
    // The order is game, news, reminder, so the digits that end the ids run 0, 2, 1 and do not
    // give the position in the list.
    const auto& channels = Package()->Channels();
    const struct {
        const char* id;
        const char* name;
        const char* description;
    } expected[] = {
        {"game_channel0", "Game Alerts", "Game notifications"},
        {"news_channel2", "News", "News and Events"},
        {"reminder_channel1", "Reminders", "Reminder notifications"},
    };
    ASSERT_EQ(channels.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(expected[k].id);
        EXPECT_EQ(channels[k].id, expected[k].id);
        EXPECT_EQ(channels[k].name, expected[k].name);
        EXPECT_EQ(channels[k].description, expected[k].description);
        EXPECT_EQ(channels[k].style, pkg::notifications::ChannelStyle::Popup);
        EXPECT_TRUE(channels[k].showsBadge);
        EXPECT_FALSE(channels[k].lights);
        EXPECT_TRUE(channels[k].vibrates);
        EXPECT_FALSE(channels[k].highPriority);
        EXPECT_EQ(channels[k].privacy, pkg::notifications::LockScreen::Public);
        EXPECT_EQ(channels[k].vibrationPattern, (std::vector<int>{0, 400, 200, 400}));
    }
}

TEST_F(Reminders, TheSceneBindingsBuildTheirNotes) {
    const long long start = StartApp(0);
    NotificationManager* nm = NotificationManager::Instance();
    // Drops the start's own reminders, leaving only the notes made below.
    Package()->CancelAllNotifications();
    nm->ShortNote(20);
    nm->LongNote(21);
    nm->SendNotification("T", "B", DateTime::FromUnix(start + 500), 22, 3, true, "");
    // Note 22 above carries a badge and asks to be rescheduled; this one has no badge and names
    // its own channel, so both sides of each option are covered.
    nm->SendNotification("N", "B", DateTime::FromUnix(start + 600), 23, std::nullopt, false, "news_channel2");
    nm->EventAlarmTest(15, 24);
    const struct {
        int id;
        const char* title;
        const char* body;
        const char* channel;
        const char* small;
        const char* large;
    } expected[] = {
        {20, "Thanks for playing!", "Hope you had fun!", "game_channel0", "icon_0", "icon_1"},
        {21, "Play again soon!", "We miss you!", "game_channel0", "icon_0", "icon_1"},
        {22, "T", "B", "game_channel0", "", ""},
        {23, "N", "B", "news_channel2", "", ""},
        {24, "Event is Starting!", "It's 15 minutes after the hour", "game_channel0", "alarm", "icon_1"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        const ScheduledNotification* s = Package()->Find(e.id);
        // Ends the test at the first missing note, which is why the later checks can use Find(20)
        // to Find(23) without testing for null.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->notification.title, e.title);
        EXPECT_EQ(s->notification.body, e.body);
        EXPECT_EQ(s->notification.group, e.channel);
        EXPECT_EQ(s->notification.smallIcon, e.small);
        EXPECT_EQ(s->notification.largeIcon, e.large);
    }
    // A short note is due 10 s after the call and a long one 60 s after it. The 3 s either way
    // absorb the time between the start and the call.
    EXPECT_NEAR(static_cast<double>(Package()->Find(20)->notification.deliveryTime.Unix() - start), 10, 3);
    EXPECT_NEAR(static_cast<double>(Package()->Find(21)->notification.deliveryTime.Unix() - start), 60, 3);
    EXPECT_EQ(Package()->Find(22)->notification.badgeNumber, 3);
    EXPECT_TRUE(Package()->Find(22)->reschedule);
    EXPECT_FALSE(Package()->Find(23)->notification.badgeNumber.has_value());
}

TEST_F(Reminders, TheNextEventIsThisHourEvenWhenPast) {
    // 10:40:20 local time today, through the clock offset.
    const std::time_t now = static_cast<std::time_t>(RealNow());
    std::tm at{};
    localtime_r(&now, &at);
    at.tm_hour = 10;
    at.tm_min = 40;
    at.tm_sec = 20;
    // A negative value makes mktime work out for itself whether daylight saving time applies at
    // 10:40; the flag copied from the current time could be wrong for that hour.
    at.tm_isdst = -1;
    const long long target = static_cast<long long>(std::mktime(&at));
    App::Get().SetClockOffset(target - RealNow());
    // Asks for minute 15 while the app's clock reads 10:40:20. The answer is 10:15:00, which is 25
    // minutes and 20 seconds in the past.
    const DateTime e = NotificationManager::GetNextEvent(15);
    const std::time_t et = static_cast<std::time_t>(e.Unix());
    std::tm got{};
    localtime_r(&et, &got);
    EXPECT_EQ(got.tm_hour, 10);
    EXPECT_EQ(got.tm_min, 15);
    EXPECT_EQ(got.tm_sec, 0);
    EXPECT_EQ(got.tm_yday, at.tm_yday) << "the same day";
    EXPECT_LT(e.Unix(), App::Get().WallClockSeconds()) << "not moved on to the next hour";
}

// Two separate runs. Without the package component the manager exists but stays uninitialized;
// with an unsupported package the schedule stays empty. Neither counts as an error, so the log is
// checked after both.
TEST_F(Reminders, WithoutAManagerOrSupportThereAreNoRemindersAndNoMessage) {
    StartApp(0, /*withPackage=*/false);
    EXPECT_FALSE(NotificationManager::Instance()->IsInitialized());
    EXPECT_EQ(m_log.Count("", LogLevel::Error), 0);

    Restart();
    StartApp(0, true, /*supported=*/false);
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ(m_log.Count("", LogLevel::Error), 0);
}

TEST_F(Reminders, AnErrorWhileSchedulingIsLoggedAndTheEarlierRemindersStay) {
    // Half a day before the end of the year 9999: the 23-hour reminder has no date.
    const long long start = StartApp(DateTime::kMaxUnix - 50000 - RealNow());
    const std::vector<ScheduledNotification> s = Scheduled();
    // The start is 50000 s before the last valid second. Delays of 7200 and 43200 s still fit, but
    // 82800 s overshoots by 32800 s.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].notification.id, 2);
    EXPECT_EQ(s[1].notification.id, 3);
    EXPECT_NEAR(static_cast<double>(s[1].notification.deliveryTime.Unix() - start), 43200, 5);
    // Reminder 5 would have no date either, so a single message shows that scheduling stops at the
    // first failure.
    EXPECT_EQ(m_log.Count("years 1 to 9999", LogLevel::Error), 1);
}

}  // namespace
