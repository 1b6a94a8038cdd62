// Song metadata from a file's bytes, through the tag reader the library scan uses: the first
// byte picks the file's extension (the reader goes by name and content), the rest is the file.
// Any bytes open as a tagged file or are refused with TagReadError; the album and pictures of
// what opens can be read.
#include <unistd.h>

#include <fstream>

#include "FuzzSupport.h"
#include "library/AudioTagFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    static const char* const kExtensions[] = {".mp3", ".flac", ".m4a", ".ogg", ".opus", ".wav"};
    // One scratch file per extension and process, removed at exit.
    static const struct Scratch {
        std::string base;
        Scratch() {
            const char* dir = std::getenv("TMPDIR");
            base = std::string(dir && *dir ? dir : "/tmp") + "/kestrune-fuzz-song-" + std::to_string(::getpid());
        }
        ~Scratch() {
            for (const char* ext : kExtensions) ::unlink((base + ext).c_str());
        }
    } scratch;
    const std::string path = scratch.base + kExtensions[data[0] % 6];
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        auto file = library::AudioTagFile::Open(path);
        fuzz::Check(file != nullptr, "an opened file is there");
        auto album = file->Album();
        for (const std::string& picture : file->Pictures())
            fuzz::Check(picture.size() <= size, "pictures come from the file");
        (void)album;
    } catch (const library::TagReadError& e) {
        fuzz::Check(*e.what() != '\0', "a refused file has a reason");
    }
    return 0;
}
