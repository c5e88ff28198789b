/*
 * Converts parsed JSON into the track's value types: vectors, animation curves, segment data and
 * shape transforms. The object readers start from a default value and overwrite the fields
 * present, so a missing key keeps its default while an unknown one is an error. Each reader
 * extends `where` with the key or index before passing it down, so the std::runtime_error thrown
 * by Fail points at the exact spot. No partial result is returned: the first bad value ends the
 * read.
 */
#include "game/track/TrackJson.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace com::quivo::BezierCurve::TrackJson {

namespace {

// The noreturn mark lets Wrap end in a call to Fail without a return after it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Whole numbers pass too, so a file may write 1 for 1.0.
float Float(const json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number, got " + j.dump());
    return j.get<float>();
}

bool Bool(const json& j, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expected true or false, got " + j.dump());
    return j.get<bool>();
}

// The reverse does not hold: 3.0 is stored as a floating-point number and is refused, even though
// its value is whole.
int Int(const json& j, const std::string& where) {
    if (!j.is_number_integer()) Fail(where, "expected a whole number, got " + j.dump());
    return j.get<int>();
}

// Three names lead to Clamp, so "Once" and "ClampForever" behave alike here. A value that is not a
// string matches no name and ends in the same error as an unknown name.
engine::WrapMode Wrap(const json& j, const std::string& where) {
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "Clamp" || s == "ClampForever" || s == "Once") return engine::WrapMode::Clamp;
    if (s == "Loop") return engine::WrapMode::Loop;
    if (s == "PingPong") return engine::WrapMode::PingPong;
    Fail(where, "expected \"Clamp\", \"Loop\" or \"PingPong\", got " + j.dump());
}

}  // namespace

// Needs exactly two elements; a bad second one is reported as `where` followed by [1].
engine::Vector2 ReadVector2(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) Fail(where, "expected [x, y], got " + j.dump());
    return {Float(j[0], where + "[0]"), Float(j[1], where + "[1]")};
}

// Keys are gathered in a local list while the wrap modes go straight onto the curve. A key may be
// an array or an object, and one list may mix both forms.
engine::AnimationCurve ReadCurve(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected a curve object with \"keys\"");
    std::vector<engine::Keyframe> keys;
    engine::AnimationCurve curve;
    for (const auto& [name, value] : j.items()) {
        const std::string at = where + "." + name;
        if (name == "keys") {
            if (!value.is_array()) Fail(at, "expected a list of keys");
            for (size_t i = 0; i < value.size(); ++i) {
                const json& k = value[i];
                const std::string ki = at + "[" + std::to_string(i) + "]";
                engine::Keyframe key;
                if (k.is_array()) {
                    // Tangents are optional from the right: [0, 1] sets time and value, [0, 1, 2]
                    // adds the in tangent, and what is left out keeps the Keyframe default.
                    if (k.size() < 2 || k.size() > 4) Fail(ki, "expected [time, value, inTangent?, outTangent?]");
                    key.time = Float(k[0], ki);
                    key.value = Float(k[1], ki);
                    if (k.size() > 2) key.inTangent = Float(k[2], ki);
                    if (k.size() > 3) key.outTangent = Float(k[3], ki);
                } else if (k.is_object()) {
                    // In the object form no field is required; an absent one, time included, keeps
                    // the Keyframe default.
                    for (const auto& [kn, kv] : k.items()) {
                        if (kn == "time") key.time = Float(kv, ki + ".time");
                        else if (kn == "value") key.value = Float(kv, ki + ".value");
                        else if (kn == "inTangent") key.inTangent = Float(kv, ki + ".inTangent");
                        else if (kn == "outTangent") key.outTangent = Float(kv, ki + ".outTangent");
                        else Fail(ki + "." + kn, "unknown key field");
                    }
                } else {
                    Fail(ki, "expected a key");
                }
                keys.push_back(key);
            }
        } else if (name == "preWrapMode") {
            curve.preWrapMode = Wrap(value, at);
        } else if (name == "postWrapMode") {
            curve.postWrapMode = Wrap(value, at);
        } else {
            Fail(at, "unknown curve field");
        }
    }
    // Handed over after the loop, so the order of fields in the file does not matter. Without
    // "keys" the list is empty, which Spline::GetSamples treats as a constant factor of 1.
    curve.keys(std::move(keys));
    return curve;
}

CurveData ReadCurveData(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    CurveData c;
    for (const auto& [name, value] : j.items()) {
        const std::string at = where + "." + name;
        // Length is read as a whole number, so 1.5 is an error here while the angles and tilt take
        // fractions.
        if (name == "length") c.length = Int(value, at);
        else if (name == "angle") c.angle = Float(value, at);
        else if (name == "directionAngle") c.directionAngle = Float(value, at);
        else if (name == "tilt") c.tilt = Float(value, at);
        else Fail(at, "unknown field");
    }
    return c;
}

// Fills in the plain settings of a transform. The two reference fields are accepted but not read,
// so a file naming them loads without error and the result still has them empty.
PlatformShapeTransform ReadTransform(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    // The defaults matter for absent keys: scale stays (1, 1), and both trims stay at -1, which
    // means no cut.
    PlatformShapeTransform t;
    for (const auto& [name, value] : j.items()) {
        const std::string at = where + "." + name;
        if (name == "useCurveOffset") t.useCurveOffset = Bool(value, at);
        else if (name == "pivot") t.pivot = ReadVector2(value, at);
        else if (name == "offset") t.offset = ReadVector2(value, at);
        else if (name == "scale") t.scale = ReadVector2(value, at);
        else if (name == "useScaleCurveY") t.useScaleCurveY = Bool(value, at);
        else if (name == "scaleCurveY") t.scaleCurveY = ReadCurve(value, at);
        else if (name == "scaleCurveZ") t.scaleCurveZ = ReadCurve(value, at);
        else if (name == "textureScale") t.textureScale = ReadVector2(value, at);
        else if (name == "textureOffset") t.textureOffset = ReadVector2(value, at);
        else if (name == "startFence") t.startFence = Bool(value, at);
        else if (name == "finishFence") t.finishFence = Bool(value, at);
        else if (name == "startCap") t.startCap = Bool(value, at);
        else if (name == "finishCap") t.finishCap = Bool(value, at);
        else if (name == "startTrim") t.startTrim = Float(value, at);
        else if (name == "lengthTrim") t.lengthTrim = Float(value, at);
        else if (name == "curveOffsetTransformId") t.curveOffsetTransformId = Int(value, at);
        else if (name == "curveOffsetdistance") t.curveOffsetdistance = Float(value, at);
        else if (name == "useplatformMesh") t.useplatformMesh = Bool(value, at);
        else if (name == "curveOffsetConnect" || name == "platformMesh") continue;  // references: the caller's
        else Fail(at, "unknown field");
    }
    return t;
}

}  // namespace com::quivo::BezierCurve::TrackJson
