/*
 * Gives tests a randomly named folder that lives as long as its object, and whole-file text
 * helpers.
 */
#include "TempDir.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        path_ = fs::temp_directory_path() / ("kestrune-test-" + std::to_string(rd()));
        // False means the name is already taken, so another number is tried; other errors throw.
        if (fs::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code, file-system errors do not throw out of the destructor.
    fs::remove_all(path_, ec);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}
