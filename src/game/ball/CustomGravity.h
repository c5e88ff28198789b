#pragma once
// The game's gravity: the sum of every enabled GravitySource, looked up by position. The
// ball and the loose props fall by it instead of the engine's own gravity. With no source
// registered gravity is zero and the up axis is the zero vector; callers must cope.
#include <vector>

#include "engine/core/Vector.h"

namespace com::quivo::game {

class GravitySource;

class CustomGravity {
public:
    // Registration order; sources join when enabled and leave when disabled.
    static std::vector<GravitySource*>& sources();
    static void Register(GravitySource* source);
    // Removes the first occurrence only.
    static void Unregister(GravitySource* source);

    // Sum of the sources' gravity at position, in list order.
    static engine::Vector3 GetGravity(engine::Vector3 position);
    // The same sum; upAxis := −(sum normalised), zero when the sum is zero.
    static engine::Vector3 GetGravity(engine::Vector3 position, engine::Vector3& upAxis);
    static engine::Vector3 GetUpAxis(engine::Vector3 position);
};

}  // namespace com::quivo::game
