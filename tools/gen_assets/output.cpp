// Writing the generated tree: every file goes to a temporary name first and is renamed into
// place, so a tree being rewritten by another build never shows a half-written file.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "generator.h"

namespace pixel_art {

namespace fs = std::filesystem;

// Both writers join their relative name onto this, so it has to be set before the first save; an
// absolute name would replace it instead of landing below it.
std::filesystem::path outRoot;

namespace {

void ensureParent(const fs::path& p) { fs::create_directories(p.parent_path()); }

// The temporary file sits beside its target, so the rename stays within one directory, and the
// process id keeps simultaneous builds apart: a.png in process 42 becomes a.png.tmp42.
fs::path tempFor(const fs::path& p) {
    return p.parent_path() / (p.filename().string() + ".tmp" + std::to_string(getpid()));
}

// Replaces a file already at p in one step; a failed rename ends the program, so callers get no
// result to check.
void commit(const fs::path& tmp, const fs::path& p) {
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) {
        std::fprintf(stderr, "gen-assets: cannot write %s: %s\n", p.c_str(), ec.message().c_str());
        std::exit(1);
    }
}

}  // namespace

void savePng(const Image& img, const std::string& relative) {
    const fs::path p = outRoot / relative;
    ensureParent(p);
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which the byte
    // writes below rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(s);
    for (int y = 0; y < img.h; ++y) {
        // Rows are found by pitch because a surface row may be padded beyond w * 4 bytes.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < img.w; ++x) {
            const Colour c = img.get(x, y);
            // Fully transparent pixels are stored as 0,0,0,0 so equal pictures give equal files.
            const Colour v = c.a == 0 ? pal::Clear : c;
            row[x * 4 + 0] = v.r;
            row[x * 4 + 1] = v.g;
            row[x * 4 + 2] = v.b;
            row[x * 4 + 3] = v.a;
        }
    }
    SDL_UnlockSurface(s);
    const fs::path tmp = tempFor(p);
    if (IMG_SavePNG(s, tmp.c_str()) != 0) {
        std::fprintf(stderr, "gen-assets: cannot write %s: %s\n", p.c_str(), IMG_GetError());
        std::exit(1);
    }
    SDL_FreeSurface(s);
    commit(tmp, p);
}

void saveBytes(const std::string& bytes, const std::string& relative) {
    const fs::path p = outRoot / relative;
    ensureParent(p);
    const fs::path tmp = tempFor(p);
    {
        // The enclosing block closes the stream, flushing its buffer, before commit() gives the
        // file its final name.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "gen-assets: cannot write %s\n", p.c_str());
            std::exit(1);
        }
    }
    commit(tmp, p);
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // An empty file gives the same result, so callers cannot tell the two apart.
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pixel_art
