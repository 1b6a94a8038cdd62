#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// Key-value preferences: 32-bit integers, floats and texts, kept as prefs.json in the data folder.
///
/// The file is one JSON object {"int":{...},"float":{...},"string":{...}}. A key holds one value
/// of one kind; setting it with another kind replaces it. Writes go to memory; Save writes the
/// file atomically (temporary file, then rename), and the runner saves at quit.
class Prefs {
public:
    /// Reads the file at path (absent means empty). A corrupt file, one larger than 8 MB or
    /// something other than a regular file is logged as an error, moved aside under a new name
    /// and replaced by empty preferences. A file that cannot be read (or moved aside) is never
    /// saved over: the values live in memory only, said once in the log. Later saves go to path.
    static void Load(const std::string& path);
    /// Replaces the values in memory by those of a preferences text, keeping the file location;
    /// false with the reason, and the values unchanged, when the text is malformed.
    static bool LoadText(const std::string& text, std::string& error);
    /// Forgets every value and the file location (tests).
    static void Reset();
    /// Where Save writes ("" when the preferences live in memory only).
    static const std::string& path();

    static std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0);
    static void SetInt(const std::string& key, std::int32_t value);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    /// Sets a float; an infinite or NaN value is refused with an error line (the file could not
    /// hold it) and the key keeps what it had.
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes the file atomically; false (with an error line) when it cannot be written. Does
    /// nothing when the file found at load could not be read.
    static bool Save();
    /// Saves when a value was set or deleted since the last load or save (a platform whose
    /// program may end without a quit, a browser tab closed, saves so after every frame).
    static bool SaveIfChanged();
    /// The preferences as the JSON text that Save writes.
    static std::string Serialize();
};

}  // namespace engine
