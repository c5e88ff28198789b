#pragma once
// The persistent key-value store behind PlayerPrefs: 32-bit ints, floats and strings
// under string keys, kept in one JSON file "prefs.json" in a data folder.
//
// Values live in memory; Save() writes them crash-safely (see AtomicFile) and keeps the
// previous file as "prefs.json.bak". On open, a corrupt or unreadable main file is logged
// as an error with its path, moved aside to "prefs.json.corrupt" and the backup is used,
// so a damaged file never silently resets progress. A key holds one type at a time:
// reading it as another type gives the default. Main thread only.
//
// Changes that belong together (a level's progress index and its payout, a purchase and
// its price) go inside one Batch: Save() calls inside it write nothing, and closing the
// outermost batch writes every change in one atomic save. A kill at any moment leaves
// all of them on disk or none.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    // Where the values came from when the store was opened.
    enum class Source { Fresh, MainFile, Backup, Memory };

    static constexpr const char* kFileName = "prefs.json";

    // Opens the store kept in folder dir (created on first save). An empty dir keeps the
    // values in memory only: Save() succeeds and writes nothing.
    explicit PreferenceStore(std::string dir);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the values to disk if anything changed since the last save. False (with an
    // error line naming the file) when the write failed; the values stay dirty. Inside a
    // batch it writes nothing and returns true: the batch's close writes.
    bool Save();

    // Scope guard over BeginBatch/EndBatch. Batches nest; only the outermost one writes.
    // Never keep one open across a frame or a routine's wait.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store) : _store(&store) { store.BeginBatch(); }
        ~Batch() { Commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Closes the batch now; the result of its save (true when nothing needed writing).
        bool Commit();

    private:
        PreferenceStore* _store;
    };
    void BeginBatch() { ++_batchDepth; }
    // Closes one batch; the outermost one saves when anything changed.
    bool EndBatch();
    int batchDepth() const { return _batchDepth; }
    bool dirty() const { return _dirty; }
    // Grows with every change; lets a flush policy see that values moved.
    std::uint64_t changeCount() const { return _changeCount; }

    Source source() const { return _source; }
    const std::string& filePath() const { return _path; }
    const std::string& backupPath() const { return _backupPath; }
    std::size_t size() const { return _values.size(); }

    // The file's text for the current values (also what Save writes).
    std::string Serialize() const;

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void Load();
    // Parses text into result; false with a reason on any damage (result untouched).
    static bool Parse(const std::string& text, std::map<std::string, Value>& result, std::string& reason);
    void Set(const std::string& key, Value value);

    std::string _dir, _path, _backupPath;
    std::map<std::string, Value> _values;
    bool _dirty = false;
    int _batchDepth = 0;
    std::uint64_t _changeCount = 0;
    Source _source = Source::Memory;
};

}  // namespace engine
