#pragma once
// The analytics controller of a scene, with the SDK's upload settings from data/deployment.json.
namespace content {

void BuildAnalyticsController();

}  // namespace content
