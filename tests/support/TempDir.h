#pragma once
#include <filesystem>
#include <string>

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/// Reads a whole file ("" when absent).
std::string ReadText(const std::string& path);
/// Writes a whole file.
void WriteText(const std::string& path, const std::string& text);
