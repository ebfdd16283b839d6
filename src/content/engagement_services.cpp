#include "content/engagement_services.h"

#include "content/content.h"
#include "content/data/content_db.h"
#include "engine/core/game_object.h"
#include "game/engagement/daily_retention_caller.h"
#include "game/engagement/notification_manager.h"
#include "packages/notifications/notifications_manager.h"

namespace content {

void EnsureNotificationServices() {
    if (NotificationManager::Instance()) return;
    engine::GameObject* go = engine::GameObject::Create("NotificationManager");
    // Inactive while it is put together: the singletons move it to the persistent scene as they wake.
    go->SetActive(false);
    auto* package = go->AddComponent<pkg::notifications::NotificationsManager>();
    package->iconFolder = (Db().dataDir / "icons").string();
    NotificationManager* manager = go->AddComponent<NotificationManager>();
    manager->manager = package;
    go->AddComponent<DailyRetentionCaller>();
    go->SetActive(true);
}

}  // namespace content
