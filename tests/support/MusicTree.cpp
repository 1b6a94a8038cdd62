#include "MusicTree.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "AudioFixtures.h"
#include "engine/render/ImageCodec.h"

namespace fs = std::filesystem;

namespace {
// Name pieces: many scripts, both spellings of an accent, marks stacked on letters, emoji
// sequences, and characters a shell, a glob or a URL would read.
const std::array<std::string, 16> kPieces = {
    "Café del Mar",                       // precomposed é
    "Cafe\u0301 del Mar",                 // e and a combining acute accent
    "Ωδή στη Χαρά",
    "Пётр и Волк",
    "موسيقى الليل",
    "שיר השירים",
    "राग यमन की बंदिश",
    "เพลงรักไทย",
    "東京の夜 夢",
    "노래하는 밤",
    "👩‍🎤 Rock 🎸🇯🇵👍🏽",
    "It's \"Live\" at O'Brien's",
    " Leading and trailing spaces ",
    "100% #1 Hit? & $HOME `date` ; | %41",
    "Z\u0351a\u0352l\u0353g\u0354o [glob] *star* back\\slash",
    "Ünïcødé ✨ mixed Ελλάδα 日本",
};

// One clip of the tree: its kind, the extensions its copies get (cases vary), and its tags.
struct ClipRecipe {
    Clip kind;
    std::array<const char*, 2> extensions;
    std::string album;
    int cover;  // index into the pictures, or -1
};

const std::array<ClipRecipe, 6> kClips = {{
    {Clip::Mp3, {".mp3", ".MP3"}, "Ünïcødé Album ✨", 0},
    {Clip::Flac, {".flac", ".FLAC"}, "Ελληνικά Τραγούδια", 1},
    {Clip::M4a, {".m4a", ".M4a"}, "日本語のアルバム", 2},
    {Clip::OggVorbis, {".ogg", ".Ogg"}, "Cafe\u0301 \"Quoted\" 'Album'", -1},
    {Clip::OggOpus, {".ogg", ".OGG"}, "", -1},
    {Clip::Wav, {".wav", ".WAV"}, "עברית", 0},
}};

// A small PNG of one colour per picture.
std::string Picture(int index) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 32 * 32; ++i)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(60 + 80 * index), 120, static_cast<std::uint8_t>(220 - 70 * index), 255});
    return engine::EncodePng(32, 32, rgba);
}

// Whole UTF-8 characters of `text` repeated, cut to at most `bytes`, then padded with '_' to
// exactly `bytes`.
std::string Fill(const std::string& text, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += text;
    size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    out.append(bytes - cut, '_');
    return out;
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// A hard link to the clip, or a copy where the file system refuses links.
void Place(const fs::path& clip, const fs::path& song) {
    std::error_code ec;
    fs::create_hard_link(clip, song, ec);
    if (ec) fs::copy_file(clip, song);
}

void Junk(const fs::path& folder, int f, const fs::path& someClip, MusicTree& tree) {
    Write(folder / "notes.txt", "liner notes");
    Write(folder / "cover.jpg", Picture(0));
    Write(folder / "README", "no extension");
    fs::copy_file(someClip, folder / ("song " + std::to_string(f) + ".mp3.part"));
    fs::create_symlink(folder / "nowhere.flac", folder / ("gone " + std::to_string(f) + ".flac"));
    fs::path broken = folder / ("broken “" + std::to_string(f) + "”.mp3");
    Write(broken, "not audio at all");
    fs::path empty = folder / ("empty " + std::to_string(f) + ".WAV");
    Write(empty, "");
    tree.unreadable.push_back(broken.string());
    tree.unreadable.push_back(empty.string());
}
}  // namespace

MusicTree MakeMusicTree(const fs::path& music, const fs::path& clips, const MusicTreeShape& shape) {
    fs::create_directories(music);
    fs::create_directories(clips);
    MusicTree tree;
    std::vector<fs::path> clipFiles;
    std::set<int> covers;
    for (size_t i = 0; i < kClips.size(); ++i) {
        const ClipRecipe& r = kClips[i];
        fs::path clip = clips / ("clip" + std::to_string(i) + r.extensions[0]);
        ClipTags tags;
        tree.albums.insert(r.album);
        if (!r.album.empty()) tags.album = r.album;
        if (r.cover >= 0) {
            tags.pictures.push_back(Picture(r.cover));
            covers.insert(r.cover);
            ++tree.coveredContents;
        }
        MakeSong(clip.string(), r.kind, tags);
        clipFiles.push_back(clip);
    }
    tree.distinctCovers = covers.size();

    // Long folder names are sized so that the deepest song with a name of 255 bytes stays within
    // the path budget.
    const size_t root = music.string().size();
    const size_t budget = shape.maxPathBytes > root + 1 + 255 ? shape.maxPathBytes - root - 1 - 255 : 0;
    const size_t longSegment = std::clamp<size_t>(budget / static_cast<size_t>(shape.depth), 2, 256) - 1;

    fs::path folder = music;
    for (int f = 0; f < shape.folders; ++f) {
        int chain = f / shape.depth, level = f % shape.depth;
        if (level == 0) folder = music;
        const std::string& piece = kPieces[static_cast<size_t>(chain + level) % kPieces.size()];
        std::string tag = " " + std::to_string(chain) + "." + std::to_string(level);
        std::string segment = chain % 4 == 0 ? Fill(piece, longSegment - tag.size()) + tag : piece + tag;
        folder /= segment;
        fs::create_directory(folder);
        ++tree.folders;

        for (int s = 0; s < shape.songsPerFolder; ++s) {
            // The first two songs share a clip and a name, spelt precomposed and decomposed.
            bool pair = s < 2;
            size_t clip = static_cast<size_t>(f * shape.songsPerFolder + (pair ? 0 : s)) % kClips.size();
            std::string ext = kClips[clip].extensions[static_cast<size_t>(f + (pair ? 0 : s)) % 2];
            std::string id = " " + std::to_string(f) + (pair ? "" : "-" + std::to_string(s));
            std::string name;
            if (pair) {
                name = kPieces[static_cast<size_t>(s)] + id + ext;
            } else if (s == 4 && f % 3 == 0) {
                // 253, 254 or 255 bytes in all.
                size_t total = 255 - static_cast<size_t>(f / 3 % 3);
                name = Fill(kPieces[static_cast<size_t>(f) % kPieces.size()], total - id.size() - ext.size()) + id + ext;
            } else {
                name = kPieces[static_cast<size_t>(f + s) % kPieces.size()] + id + ext;
                if (s == 2 && f % 9 == 0) name = "." + name;
            }
            fs::path song = folder / name;
            Place(clipFiles[clip], song);
            tree.songs.push_back(song.string());
            tree.longestName = std::max(tree.longestName, name.size());
            tree.longestPath = std::max(tree.longestPath, song.string().size());
        }
        if (f % shape.junkEvery == shape.junkEvery - 1) Junk(folder, f, clipFiles[0], tree);
    }
    if (tree.longestPath > shape.maxPathBytes) throw std::logic_error("a generated path is longer than asked");
    return tree;
}
