#pragma once
// The ears of the scene. The component marks where the listener stands (3D sources are heard
// relative to it); the statics are the engine's volume and pause that every source obeys (a new
// engine starts at volume 1, unpaused).
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    // Master volume in [0, 1].
    static void SetVolume(float volume);
    static float Volume();
    // While paused every source stands still (except those that ignore the listener's pause).
    static void SetPause(bool paused);
    static bool Paused();

    // Seconds of real time that do not pass while the listener is paused; sources play on it.
    static double AudioTime();
    // Real time since the engine started, paused or not.
    static double RealTime();

    // The enabled listener in the loaded scenes, or null (then nothing is attenuated by distance).
    static AudioListener* Active();

protected:
    // Enabled listeners register themselves, so finding the active one is no scene search.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
