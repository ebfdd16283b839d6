#pragma once
// The near-death offer's 3D health kit (HealthRecoveryPannel::health3DModel).
namespace engine {
class GameObject;
}

namespace content {

// A red first-aid case with white crosses, a handle and latches, held in front of the main camera
// and spinning on real time. Built inactive; the offer panel shows it while it is open.
engine::GameObject* BuildHealthOfferModel(engine::GameObject* parent = nullptr);

}  // namespace content
