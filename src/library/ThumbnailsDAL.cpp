#include "library/ThumbnailsDAL.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/Application.h"
#include "engine/Files.h"
#include "library/AudioTagFile.h"

namespace library {

namespace {
namespace fs = std::filesystem;

// Closes a file descriptor on every path.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
// OpenSSL's own end-of-program clean-up would run while the worker threads still live and
// orphan their per-thread state; without it, that state goes with each thread.
void InitCrypto() {
    static const bool ready = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    (void)ready;
}

struct CtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
}  // namespace

std::string ThumbnailsDAL::FullFolderPath() {
    fs::path folder = fs::path(engine::Application::persistentDataPath()) / _folderName;
    std::error_code ec;
    // An existing folder is left as it is; a failure shows when a thumbnail is written.
    fs::create_directories(folder, ec);
    return folder.string();
}

std::string ThumbnailsDAL::CalculateMD5(const std::string& filePath) {
    auto fail = [&](const char* what) {
        return std::runtime_error(std::string("cannot ") + what + " '" + filePath + "': " + std::strerror(errno));
    };
    InitCrypto();
    // A regular file only: a named pipe or a device swapped in after the listing would wait
    // for ever or never end.
    std::string why;
    Fd file{engine::OpenRegularFile(filePath, why)};
    if (file.fd < 0) throw std::runtime_error("cannot open '" + filePath + "': " + why);
    ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("cannot start an MD5 digest");
    std::vector<unsigned char> buffer(1 << 17);
    for (;;) {
        ssize_t n = ::read(file.fd, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fail("read");
        }
        EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(n));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &size);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

std::string ThumbnailsDAL::FullThumbnailPath(const std::string& md5) {
    return (fs::path(FullFolderPath()) / (md5 + ".jpeg")).string();
}

bool ThumbnailsDAL::ThumbnailExists(const std::string& md5) {
    std::error_code ec;
    return fs::exists(FullThumbnailPath(md5), ec);
}

bool ThumbnailsDAL::TryCreateThumbnail(const std::string& songPath, const std::string& md5) {
    std::string target = FullThumbnailPath(md5);
    std::vector<std::string> pictures = AudioTagFile::Open(songPath)->Pictures();
    if (pictures.empty()) return false;
    // The first picture's bytes unchanged, whatever their image format; a temporary file renamed
    // into place, so a write cut short by a crash never leaves a damaged thumbnail to be reused.
    // Not flushed to disk: on a busy disk each flush costs more than hashing the song.
    std::string why;
    if (!engine::WriteFileReplacing(target, pictures.front(), &why))
        throw std::runtime_error("cannot write the thumbnail: " + why);
    return ThumbnailExists(md5);
}

engine::Task<std::optional<std::string>> ThumbnailsDAL::GetThumbnailPath(const std::string& songPath) {
    return engine::RunTask([songPath]() -> std::optional<std::string> {
        // One digest per song and refresh: the thumbnail, when written, is named by this one.
        std::string md5 = CalculateMD5(songPath);
        if (ThumbnailExists(md5) || TryCreateThumbnail(songPath, md5)) return FullThumbnailPath(md5);
        return std::nullopt;
    });
}

}  // namespace library
