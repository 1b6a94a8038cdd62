// Files whose album or audio the tag reader alone does not see: a WAV that names its album only
// in the RIFF INFO chunk, and Ogg files whose first stream is a video.
#include <infotag.h>
#include <wavfile.h>

#include <cstdlib>
#include <filesystem>

#include "AudioFixtures.h"
#include "LibraryFixture.h"
#include "engine/audio/AudioLoader.h"
#include "engine/platform/ffmpeg/FfmpegDecoder.h"
#include "library/Factory.h"

using namespace library;

namespace fs = std::filesystem;

namespace {
class ContainerTags : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        engine::AudioLoader::SetDecoder(std::make_shared<engine::ffmpeg::FfmpegDecoder>());
    }
    void TearDown() override {
        engine::AudioLoader::SetDecoder(nullptr);
        LibraryTest::TearDown();
    }
    // A WAV whose only album is its INFO chunk's IPRD (and, when given, an ID3v2 album too).
    std::string Wav(const std::string& name, const std::string& info, const std::string& id3 = "") {
        std::string path = music / name;
        EncodeClip(path, Clip::Wav);
        TagLib::RIFF::WAV::File file(path.c_str());
        file.InfoTag()->setAlbum(TagLib::String(info, TagLib::String::UTF8));
        if (!id3.empty()) file.ID3v2Tag()->setAlbum(TagLib::String(id3, TagLib::String::UTF8));
        EXPECT_TRUE(file.save());
        return path;
    }
    // An Ogg file made by the ffmpeg command from lavfi sources; `streams` are its arguments.
    std::string Ogg(const std::string& name, const std::string& streams) {
        std::string path = music / name;
        std::string make = "ffmpeg -nostdin -loglevel error -y " + streams + " '" + path + "'";
        EXPECT_EQ(std::system(make.c_str()), 0) << make;
        return path;
    }
};

const char* kVideo = "-f lavfi -i testsrc=size=64x48:rate=5:duration=1 ";
const char* kSound = "-f lavfi -i sine=duration=1 ";
}  // namespace

TEST_F(ContainerTags, AWavAlbumComesFromItsInfoChunkWhenTheId3TagHasNone) {
    EXPECT_EQ(Await(Factory::CreateMetadata(Wav("info.wav", "Riff Ålbum"))).Album,
              std::optional<std::string>("Riff Ålbum"));
    // Where both name one, the ID3v2 tag keeps the last word, as before.
    EXPECT_EQ(Await(Factory::CreateMetadata(Wav("both.wav", "Info", "Id3"))).Album, std::optional<std::string>("Id3"));
}

TEST_F(ContainerTags, AnOggWithAVideoBesideItsAudioIsListedWithItsAlbum) {
    std::string path =
        Ogg("film.ogg", std::string(kVideo) + kSound +
                            "-map 0:v -map 1:a -c:v libtheora -c:a libvorbis -metadata album='Film Album'");
    Metadata m = Await(Factory::CreateMetadata(path));
    EXPECT_EQ(m.SongName, std::optional<std::string>("film.ogg"));
    EXPECT_EQ(m.SongPath, std::optional<std::string>(path));
    EXPECT_EQ(m.Album, std::optional<std::string>("Film Album"));
    EXPECT_FALSE(m.CoverPath);
}

TEST_F(ContainerTags, AFileWithoutPlayableAudioIsStillRefused) {
    std::string video = Ogg("video-only.ogg", std::string(kVideo) + "-c:v libtheora");
    std::string error = AwaitError(Factory::CreateMetadata(video));
    EXPECT_NE(error.find("video-only.ogg"), std::string::npos) << error;
    // With the decoder at hand, text under audio names still fails as before.
    for (const char* name : {"text.mp3", "text.ogg", "text.wav"}) {
        WriteText(music / name, "This is a plain text file, not a song.\n");
        EXPECT_NE(AwaitError(Factory::CreateMetadata(music / name)), "") << name;
    }
}
