/*
 * Start hands an initialized NotificationManager a fixed table of reminders, each with its own id,
 * delay and wording.
 */
#include "game/engagement/daily_retention_caller.h"

#include "engine/core/log.h"
#include "game/engagement/notification_manager.h"

#include <exception>
#include <string>

void DailyRetentionCaller::Start() {
    // A second copy of the component must not schedule the same reminders again.
    if (Instance() != this) return;
    NotificationManager* nm = NotificationManager::Instance();
    // The manager starts first on the same object; without it there are no reminders this run.
    if (!nm || !nm->IsInitialized()) return;
    // The delay and the wording are set separately: 82800 seconds is 23 hours but reads "1 day".
    struct Reminder {
        int id;
        int seconds;
        int amount;
        const char* unit;
    };
    static const Reminder kReminders[] = {
        {2, 7200, 2, " hours"},
        {3, 43200, 12, " hours"},
        {4, 82800, 1, " day"},
        {5, 600000, 7, " day"},
    };
    try {
        // An exception ends the loop, so the reminders after the failing one are not scheduled.
        for (const Reminder& r : kReminders)
            nm->RetentionReminderTest(r.seconds, "We miss you!",
                                      "You've been away for " + std::to_string(r.amount) + r.unit, r.id);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}
