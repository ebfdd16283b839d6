/*
 * Points the analytics SDK, if there is one, at the deployment's upload address, then adds the
 * scene's controller either way.
 */
#include "content/analytics_services.h"

#include "content/deployment_settings.h"
#include "game/engagement/game_analytics_controller.h"
#include "packages/analytics/analytics.h"

#include "engine/core/game_object.h"

namespace content {

void BuildAnalyticsController() {
    if (pkg::analytics::Analytics* sdk = pkg::analytics::Analytics::Current()) {
        const DeploymentSettings d = CurrentDeploymentSettings();
        // Starts from the current settings so that fields not set here keep their values.
        pkg::analytics::AnalyticsSettings s = sdk->Settings();
        s.uploadUrl = d.analyticsUrl;
        s.requestTimeoutSeconds = d.requestTimeoutSeconds;
        sdk->Configure(s);
    }
    engine::GameObject::Create("GameAnalytics")->AddComponent<GameAnalyticsController>();
}

}  // namespace content
