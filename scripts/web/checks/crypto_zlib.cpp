// libcrypto's MD5 (the game's only use of it) and zlib's round trip.
#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "check.h"

// Checks MD5 against known digests and sends a generated text through zlib and back, with the
// tally of check::expect becoming the exit status. Md5Hex returns lowercase hex, or "error" when a
// digest step fails, which equals none of the expected digests.
static std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The chain stops at the first failure, so a null context never reaches the digest calls;
    // freeing null below does nothing.
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1 &&
              EVP_DigestUpdate(ctx, text.data(), text.size()) == 1 && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) return "error";
    std::string hex;
    // Two hex digits and the closing zero: a digest byte of 10 becomes "0a".
    char byte[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

int main() {
    check::expect(Md5Hex("") == "d41d8cd98f00b204e9800998ecf8427e", "MD5 of the empty string");
    check::expect(Md5Hex("abc") == "900150983cd24fb0d6963f7d28e17f72", "MD5 of abc");
    check::expect(Md5Hex(std::string(100000, 'x')) == Md5Hex(std::string(100000, 'x')) &&
                      Md5Hex(std::string(100000, 'x')) != Md5Hex(std::string(99999, 'x')),
                  "MD5 of long inputs");

    std::string text;
    for (int i = 0; i < 2000; ++i) text += "song " + std::to_string(i) + "\n";
    std::vector<Bytef> packed(compressBound(text.size()));
    // Goes in as the buffer's capacity and comes out as the bytes written, so uncompress must get
    // packedSize, not packed.size().
    uLongf packedSize = packed.size();
    check::expect(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size()) == Z_OK &&
                      packedSize < text.size() / 3,
                  "zlib compresses");
    std::vector<Bytef> unpacked(text.size());
    uLongf unpackedSize = unpacked.size();
    check::expect(uncompress(unpacked.data(), &unpackedSize, packed.data(), packedSize) == Z_OK &&
                      unpackedSize == text.size() && std::memcmp(unpacked.data(), text.data(), text.size()) == 0,
                  "zlib round trip");
    return check::finish("libcrypto+zlib");
}
