#pragma once
// A player of named clips on one object (and its children): play by name, stop, sample a
// clip at any time, end poses. One clip plays at a time; playing another replaces it.
// Time runs on scaled game time × speed, so a paused game (time scale 0) freezes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationBinder.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// AlwaysAnimate: every frame. BasedOnRenderers: a clip that only decorates (a spinning coin)
// keeps its time but writes no pose while no renderer under the object was drawn in the last
// frame (far away, behind the camera, or a run without a window); an object without
// renderers always animates, and a Once clip always shows its end. A looping clip out of
// sight leaves the frame's updates altogether until one of its renderers is drawn (or the
// objects under it change), and comes back at the phase it would have reached.
enum class AnimationCullingType { AlwaysAnimate = 0, BasedOnRenderers = 1 };

class Animation : public Behaviour {
public:
    // Authored: the clips it can play, the one Play() starts, whether it starts on enable.
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;
    float speed = 1.0f;
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

    // Plays the default clip / the named clip from its start. False (and a warning) when
    // there is no such clip.
    bool Play();
    bool Play(const std::string& name);
    // Stops playing; the pose stays where it is.
    void Stop();
    bool isPlaying() const { return _playing; }
    bool IsPlaying(const std::string& name) const;
    // The clip playing or last played; empty before the first play.
    const AnimationClip* current() const { return binder.clip().get(); }

    // Time into the current clip's play, seconds (before wrapping); set it to jump.
    float time() const;
    void time(float t);
    // Writes the current clip's pose at the current time now.
    void Sample();
    // Writes the named clip's pose at `t` seconds without playing it.
    bool SampleAt(const std::string& name, float t);
    // Writes the named clip's last pose (the end of a Once clip).
    bool GoToEnd(const std::string& name);

    AnimationClip* GetClip(const std::string& name) const;
    void AddClip(std::shared_ptr<AnimationClip> c);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Bind(const std::string& name);
    bool Culled();
    void Sleep();
    void Wake();

    AnimationBinder binder;
    float _time = 0.0f;
    bool _playing = false;
    std::vector<Ref<Component>> _drawn;     // renderers under the object, for culling
    std::optional<std::uint64_t> _drawnAt;  // the subtree's contentChanges() when gathered
    // While asleep: the scene time _time stood at; the clip's time runs on from there.
    std::optional<double> _sleptAt;
};

}  // namespace engine
