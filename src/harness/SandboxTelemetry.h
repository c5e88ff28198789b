#pragma once
// One JSON line per fixed step of the sandbox, for anyone tuning the ball's feel:
//   {"t":…,"position":[x,y,z],"velocity":[x,y,z],"onGround":…,"groundContacts":…,"upAxis":[x,y,z]}
// t is seconds of game time at the step. Lines are flushed as they are written, so a run
// cut short keeps everything up to its last step.
#include <cstdio>
#include <string>

#include "engine/core/Vector.h"

namespace cirrus {

class SandboxTelemetry {
public:
    struct Sample {
        float t = 0.0f;
        engine::Vector3 position, velocity, upAxis;
        bool onGround = false;
        int groundContacts = 0;
    };

    SandboxTelemetry() = default;
    ~SandboxTelemetry();
    SandboxTelemetry(const SandboxTelemetry&) = delete;
    SandboxTelemetry& operator=(const SandboxTelemetry&) = delete;

    // Creates (truncates) the file; false with a message when it cannot.
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    void Write(const Sample& s);

    static std::string Line(const Sample& s);
    // "[x,y,z]" as in the lines.
    static std::string Vector(engine::Vector3 v);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace cirrus
