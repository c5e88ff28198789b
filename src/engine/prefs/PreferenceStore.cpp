/*
 * Keeps typed preference values in memory and mirrors them to one JSON file. Construction loads
 * the main file, then the backup, then falls back to empty values; edits only touch the map, mark
 * it dirty and raise a change counter that FlushPolicy reads. Save writes the whole map through
 * AtomicFile and holds back while a batch is open, so closing the outermost batch is what writes
 * its changes together. A failed save leaves the store dirty for another try.
 */
#include "engine/prefs/PreferenceStore.h"

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonNumbers.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr int kFormat = 1;

}  // namespace

PreferenceStore::PreferenceStore(std::string dir) : _dir(std::move(dir)) {
    // An empty folder means memory only: nothing is loaded, and Save merely clears the dirty flag.
    if (_dir.empty()) return;
    while (_dir.size() > 1 && _dir.back() == '/') _dir.pop_back();
    _path = _dir + "/" + kFileName;
    _backupPath = _path + ".bak";
    Load();
}

bool PreferenceStore::Parse(const std::string& text, std::map<std::string, Value>& result,
                            std::string& reason) {
    // Filled aside and handed over whole: a file damaged half-way leaves nothing of itself.
    std::map<std::string, Value> out;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "top level is not an object";
        return false;
    }
    // The sections fill one map, so a key present in two ends up with the later section's value. A
    // missing section is skipped.
    for (const char* section : {"ints", "floats", "strings"}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) {
            reason = std::string("\"") + section + "\" is not an object";
            return false;
        }
        for (auto& [key, v] : it->items()) {
            std::string where = std::string(section) + "." + key;
            if (section[0] == 'i') {
                // Unsigned JSON numbers are compared as such: 2^64-1 must not read as -1.
                const bool fits =
                    v.is_number_unsigned()
                        ? v.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                        : v.is_number_integer() &&
                              v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                              v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
                // 2147483647 fits and 2147483648 does not; 3.0 is refused too, since the parser
                // stores it as a float.
                if (!fits) {
                    reason = where + " is not a 32-bit integer";
                    return false;
                }
                out[key] = static_cast<std::int32_t>(v.get<std::int64_t>());
            } else if (section[0] == 'f') {
                // JSON has no NaN or infinity: they are written as null and read back as NaN.
                if (v.is_null()) {
                    out[key] = std::numeric_limits<float>::quiet_NaN();
                    continue;
                }
                float f = 0.0f;
                if (!JsonToFloat(v, f)) {
                    reason = where + " is not a 32-bit float";
                    return false;
                }
                out[key] = f;
            } else {
                if (!v.is_string()) {
                    reason = where + " is not a string";
                    return false;
                }
                out[key] = v.get<std::string>();
            }
        }
    }
    result = std::move(out);
    return true;
}

void PreferenceStore::Load() {
    std::string text, error, reason;
    bool mainExists = AtomicFile::Exists(_path);
    if (mainExists) {
        // Parse fills _values only on success, so a damaged main file leaves them untouched for
        // the backup attempt.
        if (AtomicFile::Read(_path, text, &error) && Parse(text, _values, reason)) {
            _source = Source::MainFile;
            return;
        }
        // Parse gives a reason whenever it fails, so an empty one means the read failed.
        if (reason.empty()) reason = error;
        Log::Error("Preferences file " + _path + " is damaged (" + reason + "); using the last good copy " +
                   _backupPath);
        // Keep the damaged file for inspection, out of the way of the next save.
        std::string aside = _path + ".corrupt";
        // Save turns an existing main file into the backup, so leaving the damaged one there would
        // let it replace the good copy.
        if (std::rename(_path.c_str(), aside.c_str()) != 0)
            Log::Error("Cannot move the damaged preferences file aside to " + aside);
    }
    if (AtomicFile::Exists(_backupPath)) {
        // Otherwise the main file's reason would hide a failed read of the backup.
        reason.clear();
        if (AtomicFile::Read(_backupPath, text, &error) && Parse(text, _values, reason)) {
            if (!mainExists)
                Log::Warning("Preferences file " + _path + " is missing; restored the last good copy " +
                             _backupPath);
            _source = Source::Backup;
            // The main file is gone or damaged: write one from the restored values soon.
            _dirty = true;
            return;
        }
        if (reason.empty()) reason = error;
        Log::Error("Preferences backup " + _backupPath + " is damaged too (" + reason +
                   "); starting from defaults");
        _values.clear();
    } else if (mainExists) {
        Log::Error("No preferences backup at " + _backupPath + "; starting from defaults");
    }
    // No file was usable; unlike a backup restore, this does not mark the store dirty.
    _source = Source::Fresh;
}

std::string PreferenceStore::Serialize() const {
    json ints = json::object(), floats = json::object(), strings = json::object();
    // Each key goes to the section of the type it holds, which is how Parse gets the type back.
    for (auto& [key, v] : _values) {
        if (auto* i = std::get_if<std::int32_t>(&v))
            ints[key] = *i;
        else if (auto* f = std::get_if<float>(&v))
            floats[key] = *f;
        else
            strings[key] = std::get<std::string>(v);
    }
    json doc = {{"format", kFormat}, {"ints", ints}, {"floats", floats}, {"strings", strings}};
    // Strings that are not valid UTF-8 are written with replacement characters, not thrown on.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool PreferenceStore::Save() {
    // Inside a batch this reports success without writing; the dirty flag stays set so that the
    // closing EndBatch writes.
    if (!_dirty || _batchDepth > 0) return true;
    if (_dir.empty()) {
        _dirty = false;
        return true;
    }
    std::string error;
    // The folder must exist before Replace can create its temporary file in it; if making it
    // fails, the write is skipped.
    if (!AtomicFile::MakeDirectories(_dir, &error) ||
        !AtomicFile::Replace(_path, Serialize(), _backupPath, true, &error)) {
        Log::Error("Cannot save preferences to " + _path + ": " + error);
        return false;
    }
    _dirty = false;
    return true;
}

bool PreferenceStore::EndBatch() {
    // An extra close is logged and treated as a plain Save, so the depth never drops below zero.
    if (_batchDepth == 0) {
        Log::Error("Preferences batch closed twice");
        return Save();
    }
    // At depth 2 this drops to 1 and returns without writing; from 1 to 0 it saves.
    if (--_batchDepth > 0) return true;
    return Save();
}

bool PreferenceStore::Batch::Commit() {
    if (!_store) return true;
    PreferenceStore* store = _store;
    // Cleared first, so a second Commit does not close an outer batch.
    _store = nullptr;
    return store->EndBatch();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // A key stored under another type gives the default, with no conversion: GetInt on a float 2.0
    // returns defaultValue, not 2.
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void PreferenceStore::Set(const std::string& key, Value value) {
    auto it = _values.find(key);
    // Equal means same type and value, so int 1 over float 1.0 is a change, while rewriting the
    // same value costs no disk write.
    if (it != _values.end() && it->second == value) return;
    _values[key] = std::move(value);
    _dirty = true;
    ++_changeCount;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Set(key, static_cast<std::int32_t>(value));
}
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PreferenceStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
    // Deleting a missing key is no change and must not trigger a save.
    if (_values.erase(key) == 0) return;
    _dirty = true;
    ++_changeCount;
}

void PreferenceStore::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
    // The counter goes up by one however many keys were removed.
    ++_changeCount;
}

}  // namespace engine
