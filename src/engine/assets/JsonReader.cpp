/*
 * Turns JSON values into typed engine values and throws AssetError at the first mismatch, with the
 * path of the offending value in the message. Text goes through Parse once; a reader is then put
 * on the result, and each navigation step returns a new reader with a longer path, until As
 * converts the value reached. Readers only point into the parsed document, so it must outlive them
 * and stay unmodified while they are in use.
 */
#include "engine/assets/JsonReader.h"

#include <cmath>
#include <limits>

#include "engine/assets/AssetError.h"
#include "engine/core/JsonNumbers.h"

namespace engine {

using nlohmann::json;

json JsonReader::Parse(const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // Turn the byte offset into the line and column an author's editor shows.
        size_t offset = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text starts "[json.exception.parse_error.101] parse error at line ...: "
        size_t colon = what.find(": ");
        // The library's own position ends at the first ": ", so cutting there avoids giving the
        // position twice; +2 skips the colon and the space.
        std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        throw AssetError("JSON syntax error at line " + std::to_string(line) + ", column " +
                         std::to_string(column) + ": " + detail);
    }
}

void JsonReader::Fail(const std::string& message) const {
    throw AssetError((_where.empty() ? std::string("top level") : "field '" + _where + "'") + ": " + message);
}

// At and Elements append an index without a dot, so "shapes" becomes "shapes[2]" there and
// "shapes[2].points" here.
std::string JsonReader::Child(const std::string& key) const {
    return _where.empty() ? key : _where + "." + key;
}

std::string JsonReader::TypeName() const { return _value->type_name(); }

JsonReader JsonReader::operator[](const std::string& key) const {
    // Failures are reported against the parent: a missing length in curveData reads "field
    // 'curveData': missing required field 'length'". Fail never returns, so the lookup below runs
    // on an object.
    if (!_value->is_object()) Fail("expected an object with '" + key + "', found " + TypeName());
    auto it = _value->find(key);
    if (it == _value->end()) Fail("missing required field '" + key + "'");
    return JsonReader(*it, Child(key));
}

std::optional<JsonReader> JsonReader::Find(const std::string& key) const {
    // Null reads as an object with no members, so Get on it yields the fallback. A member that is
    // present but null still comes back as a reader; Get tests for that itself.
    if (_value->is_null()) return std::nullopt;
    if (!_value->is_object()) Fail("expected an object, found " + TypeName());
    auto it = _value->find(key);
    if (it == _value->end()) return std::nullopt;
    return JsonReader(*it, Child(key));
}

JsonReader JsonReader::At(size_t i) const {
    if (!_value->is_array()) Fail("expected an array, found " + TypeName());
    // The library's const operator[] does not check bounds, so this test must come before the
    // access.
    if (i >= _value->size())
        Fail("index " + std::to_string(i) + " is past the end (" + std::to_string(_value->size()) +
             " elements)");
    return JsonReader((*_value)[i], _where + "[" + std::to_string(i) + "]");
}

std::vector<JsonReader> JsonReader::Elements() const {
    if (!_value->is_array()) Fail("expected an array, found " + TypeName());
    std::vector<JsonReader> out;
    out.reserve(_value->size());
    for (size_t i = 0; i < _value->size(); ++i)
        out.emplace_back((*_value)[i], _where + "[" + std::to_string(i) + "]");
    return out;
}

void JsonReader::ExpectOnly(std::initializer_list<const char*> allowed) const {
    if (!_value->is_object()) Fail("expected an object, found " + TypeName());
    for (auto& [key, v] : _value->items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        // A reader for the member itself puts the bad name in the path, as in "field
        // 'curveData.lenght': unknown field". Nested objects are not checked, and the first
        // unknown member ends the check.
        if (!known) JsonReader(v, Child(key)).Fail("unknown field");
    }
}

template <>
bool JsonReader::As<bool>() const {
    if (!_value->is_boolean()) Fail("expected true or false, found " + TypeName());
    return _value->get<bool>();
}

template <>
int JsonReader::As<int>() const {
    // The parser stores 2.0 as a float, so a float is let through when it has no fraction: 2.0
    // passes, 2.5 fails. With the kind settled here, a failed JsonToInt below is reported as a
    // range problem.
    if (_value->is_number_float()) {
        double d = _value->get<double>();
        if (d != std::floor(d)) Fail("expected a whole number, found " + _value->dump());
    } else if (!_value->is_number()) {
        Fail("expected a whole number, found " + TypeName());
    }
    int v = 0;
    if (!JsonToInt(*_value, v)) Fail("number " + _value->dump() + " does not fit a 32-bit integer");
    return v;
}

template <>
double JsonReader::As<double>() const {
    if (!_value->is_number()) Fail("expected a number, found " + TypeName());
    return _value->get<double>();
}

template <>
float JsonReader::As<float>() const {
    float v = 0.0f;
    // Conversion is tried first; the value's kind is looked at only on failure, to tell an
    // out-of-range number from something that is not a number.
    if (!JsonToFloat(*_value, v)) {
        if (_value->is_number()) Fail("number " + _value->dump() + " is beyond the range of a float");
        Fail("expected a number, found " + TypeName());
    }
    return v;
}

template <>
std::string JsonReader::As<std::string>() const {
    if (!_value->is_string()) Fail("expected a string, found " + TypeName());
    return _value->get<std::string>();
}

std::vector<float> JsonReader::Numbers(size_t minCount, size_t maxCount) const {
    // (3, 3) gives "3" and (3, 4) gives "3 or 4"; the wording suits bounds that are equal or one
    // apart, as in the calls below.
    std::string expected = minCount == maxCount
                               ? std::to_string(minCount)
                               : std::to_string(minCount) + " or " + std::to_string(maxCount);
    if (!_value->is_array() || _value->size() < minCount || _value->size() > maxCount)
        Fail("expected an array of " + expected + " numbers, found " +
             (_value->is_array() ? std::to_string(_value->size()) + " elements" : TypeName()));
    std::vector<float> out;
    // Going through At gives each element its own path, so a bad second number is reported at
    // "[1]" and not at the whole array.
    for (size_t i = 0; i < _value->size(); ++i) out.push_back(At(i).As<float>());
    return out;
}

template <>
Vector2 JsonReader::As<Vector2>() const {
    auto n = Numbers(2, 2);
    return {n[0], n[1]};
}

template <>
Vector3 JsonReader::As<Vector3>() const {
    auto n = Numbers(3, 3);
    return {n[0], n[1], n[2]};
}

template <>
Vector4 JsonReader::As<Vector4>() const {
    auto n = Numbers(4, 4);
    return {n[0], n[1], n[2], n[3]};
}

template <>
Color JsonReader::As<Color>() const {
    auto n = Numbers(3, 4);
    // Numbers has thrown unless there are 3 or 4 entries, so n[3] is read only when it exists.
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

}  // namespace engine
