/*
 * Keeps one process-wide list of sources and answers each query by adding up what they all give at
 * that position.
 */
#include "game/ball/CustomGravity.h"

#include <algorithm>

#include "game/ball/GravitySource.h"

namespace com::quivo::game {

using engine::Vector3;

std::vector<GravitySource*>& CustomGravity::sources() {
    static std::vector<GravitySource*> list;
    return list;
}

// Duplicates are not filtered: a source registered twice counts twice and needs two Unregister
// calls.
void CustomGravity::Register(GravitySource* source) { sources().push_back(source); }

void CustomGravity::Unregister(GravitySource* source) {
    auto& list = sources();
    auto it = std::find(list.begin(), list.end(), source);
    if (it != list.end()) list.erase(it);
}

Vector3 CustomGravity::GetGravity(Vector3 position) {
    Vector3 g;
    for (GravitySource* s : sources()) g += s->GetGravity(position);
    return g;
}

Vector3 CustomGravity::GetGravity(Vector3 position, Vector3& upAxis) {
    const Vector3 g = GetGravity(position);
    // A sum of (0, -10, 0) gives the up axis (0, 1, 0).
    upAxis = -g.normalized();
    return g;
}

Vector3 CustomGravity::GetUpAxis(Vector3 position) { return -GetGravity(position).normalized(); }

}  // namespace com::quivo::game
