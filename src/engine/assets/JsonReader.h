#pragma once
// Typed reading of JSON content with errors that name the field: a reader wraps one
// value and knows where it sits in its file ("curveData.length", "shapes[2].points").
// Every failure throws AssetError("<field>: <what is wrong>"), which the asset database
// reports together with the asset's path and file.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace engine {

class JsonReader {
public:
    JsonReader(const nlohmann::json& value, std::string where = "")
        : _value(&value), _where(std::move(where)) {}

    // Parses text; on a syntax error throws AssetError naming line and column.
    static nlohmann::json Parse(const std::string& text);

    const nlohmann::json& json() const { return *_value; }
    // Field path of this value; empty at the top.
    const std::string& where() const { return _where; }

    bool IsObject() const { return _value->is_object(); }
    bool IsArray() const { return _value->is_array(); }
    bool Has(const std::string& key) const { return _value->is_object() && _value->contains(key); }
    // Number of elements of an array (or members of an object).
    size_t size() const { return _value->size(); }

    // Member key of an object; missing or not an object is an error.
    JsonReader operator[](const std::string& key) const;
    // Element i of an array; out of range or not an array is an error.
    JsonReader At(size_t i) const;
    std::optional<JsonReader> Find(const std::string& key) const;
    // Every element of an array (an error when this is not an array).
    std::vector<JsonReader> Elements() const;

    // This value as T: bool, int, float, double, std::string, Vector2, Vector3, Vector4
    // (arrays of numbers) or Color (3 or 4 numbers, alpha 1 by default).
    template <class T>
    T As() const;
    // Member key as T, or fallback when the key is absent (null counts as absent).
    template <class T>
    T Get(const std::string& key, T fallback) const {
        auto child = Find(key);
        return child && !child->json().is_null() ? child->As<T>() : fallback;
    }
    template <class T>
    T Require(const std::string& key) const {
        return (*this)[key].As<T>();
    }
    // Rejects members not in allowed (catches misspelt field names).
    void ExpectOnly(std::initializer_list<const char*> allowed) const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    std::string Child(const std::string& key) const;
    std::string TypeName() const;
    std::vector<float> Numbers(size_t minCount, size_t maxCount) const;

    const nlohmann::json* _value;
    std::string _where;
};

template <>
bool JsonReader::As<bool>() const;
template <>
int JsonReader::As<int>() const;
template <>
float JsonReader::As<float>() const;
template <>
double JsonReader::As<double>() const;
template <>
std::string JsonReader::As<std::string>() const;
template <>
Vector2 JsonReader::As<Vector2>() const;
template <>
Vector3 JsonReader::As<Vector3>() const;
template <>
Vector4 JsonReader::As<Vector4>() const;
template <>
Color JsonReader::As<Color>() const;

}  // namespace engine
