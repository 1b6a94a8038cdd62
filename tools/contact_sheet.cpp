// Lays screenshots out as one contact sheet: each picture shrunk by a whole factor (the mean of
// each block of pixels), in rows of a given number of columns, on a dark ground.
//   contact_sheet OUT.png COLUMNS FACTOR IN.png...
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Pixels of ground between neighbouring cells and along the outer border.
constexpr int kGap = 8;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Loads a picture and shrinks it by averaging blocks of factor x factor pixels. Rows and columns
// that do not fill a block are dropped: 1285 pixels at factor 4 give 321, and the last one is
// lost. On a failed load `out` is left untouched.
bool Read(const char* path, int factor, Picture& out) {
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes the data RGB whatever the file holds, so the indexing below can
    // rely on it; n receives the file's own count.
    unsigned char* px = stbi_load(path, &w, &h, &n, 3);
    if (!px) return false;
    out.width = w / factor;
    out.height = h / factor;
    out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += px[(static_cast<size_t>(y * factor + dy) * w + (x * factor + dx)) * 3 + c];
                out.rgb[(static_cast<size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<unsigned char>(sum / (factor * factor));
            }
    stbi_image_free(px);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png COLUMNS FACTOR IN.png...\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number; raising it to 1 keeps the divisions by factor
    // and cols valid.
    const int columns = std::max(1, std::atoi(argv[2]));
    const int factor = std::max(1, std::atoi(argv[3]));
    std::vector<Picture> pictures;
    for (int i = 4; i < argc; ++i) {
        Picture p;
        if (!Read(argv[i], factor, p)) {
            std::fprintf(stderr, "contact_sheet: cannot read %s\n", argv[i]);
            return 1;
        }
        pictures.push_back(std::move(p));
    }
    // All cells share the largest width and height, so pictures of different sizes still line up.
    int cellW = 0, cellH = 0;
    for (const Picture& p : pictures) {
        cellW = std::max(cellW, p.width);
        cellH = std::max(cellH, p.height);
    }
    const int count = static_cast<int>(pictures.size());
    // The argument check guarantees at least one picture, so cols is never 0. The row count rounds
    // up: 7 pictures in 3 columns need 9 / 3 = 3 rows.
    const int cols = std::min(columns, count);
    const int rows = (count + cols - 1) / cols;
    const int width = cols * cellW + (cols + 1) * kGap;
    const int height = rows * cellH + (rows + 1) * kGap;
    std::vector<unsigned char> sheet(static_cast<size_t>(width) * height * 3, 24);
    for (int i = 0; i < count; ++i) {
        const Picture& p = pictures[static_cast<size_t>(i)];
        // Fills row by row: in 3 columns, picture 4 goes to column 1, row 1. Pictures sit at the
        // top left of their cell, and a smaller one leaves the ground showing.
        const int x0 = kGap + (i % cols) * (cellW + kGap), y0 = kGap + (i / cols) * (cellH + kGap);
        for (int y = 0; y < p.height; ++y)
            std::copy_n(&p.rgb[static_cast<size_t>(y) * p.width * 3], p.width * 3,
                        &sheet[(static_cast<size_t>(y0 + y) * width + x0) * 3]);
    }
    if (!stbi_write_png(argv[1], width, height, 3, sheet.data(), width * 3)) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
