#pragma once
// The interface font (DejaVu Sans, regular and bold), located through
// fontconfig, opened once per pixel size on demand.
#include <SDL2/SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace anvil {

// Fontconfig's files for a "DejaVu Sans" request and a bold one, from one
// loading of its configuration; each "" when what it offers is some other
// family or weight.
struct DejaVuFiles {
    std::string regular, bold;
};
DejaVuFiles MatchDejaVuFiles();

// Where to look for the font files: fontconfig first, then fixed paths.
struct FontSources {
    bool askFontconfig = true;
    // How fontconfig is asked: at once, or for an answer asked for earlier.
    std::function<DejaVuFiles()> match = MatchDejaVuFiles;
    std::string regularFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class MappedFile;

class FontLibrary {
public:
    // Finds the font files and starts SDL_ttf. Throws std::runtime_error,
    // naming the package to install, when no usable font is found.
    explicit FontLibrary(const FontSources& sources = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // `pixelSize` is the em height in pixels (clamped to 1..kMaxPixelSize).
    // Throws std::runtime_error if the file cannot be opened at that size.
    TTF_Font* Font(int pixelSize, bool bold);

    const std::string& RegularPath() const { return regularPath_; }
    // Equal to RegularPath() when no bold face was found; the regular face is
    // then emboldened by SDL_ttf.
    const std::string& BoldPath() const { return boldPath_; }
    size_t OpenFontCount() const { return fonts_.size(); }

    static constexpr int kMaxPixelSize = 512;

private:
    std::string regularPath_;
    std::string boldPath_;
    // The files in memory, read by every size opened from them; without a
    // mapping a size reads its file through seeks and small reads.
    std::unique_ptr<MappedFile> regularFile_, boldFile_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace anvil
