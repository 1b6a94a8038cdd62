#pragma once
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// The system's installed fonts, as the platform finds them: the UI's main face and, for a
/// character that face lacks, another installed face that has it. Main thread only.
class FontLookup {
public:
    /// A font face: its file and the face's index inside it (collections hold several).
    struct Face {
        std::string file;
        long index = 0;
        bool operator==(const Face&) const = default;
    };

    virtual ~FontLookup() = default;
    /// The system's sans-serif face; nullopt when it names none or its file is missing.
    virtual std::optional<Face> Sans() const = 0;
    /// The face nearest to the sans-serif one that has a glyph for `c` and can be drawn as a
    /// white coverage mask at any size (scalable, not a colour font); nullopt when no installed
    /// font qualifies. May be slow: callers cache it.
    virtual std::optional<Face> Covering(char32_t c) const = 0;

    /// The platform's lookup, or nullptr when none is installed (the UI then draws with its
    /// built-in default font only).
    static std::shared_ptr<const FontLookup> Installed();
    /// Installs the platform's lookup (nullptr removes it).
    static void Install(std::shared_ptr<const FontLookup> lookup);
};

}  // namespace engine
