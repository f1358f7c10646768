/*
 * Locates regular and bold DejaVu Sans files, maps them into memory and hands out opened fonts
 * cached by pixel size and weight. The constructor settles the paths, trying fontconfig first if
 * asked and then the fallbacks, maps the files and only then starts SDL_ttf. Open fonts keep
 * reading from the mappings, so the destructor closes them in its body, before the members holding
 * the mappings are destroyed.
 */
#include "engine/render/FontLibrary.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace anvil {

// Failure to open or map is not reported here: data_ stays null, Stream returns null, and Font
// opens the file by path instead.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info {};
        // mmap rejects a length of zero, and SDL_RWFromConstMem takes its size as an int, hence
        // both bounds.
        if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
            void* mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                data_ = mapped;
                size_ = static_cast<size_t>(info.st_size);
            }
        }
        // The mapping stays valid after its descriptor is closed.
        close(fd);
    }
    ~MappedFile() {
        if (data_) munmap(data_, size_);
    }
    // A copy would unmap the same memory twice.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // A stream over the file for SDL_ttf, which closes it with the font;
    // null when the file could not be mapped.
    SDL_RWops* Stream() const { return data_ ? SDL_RWFromConstMem(data_, static_cast<int>(size_)) : nullptr; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

namespace {

bool IsFile(const std::string& path) {
    // With an error_code, a path that cannot be examined yields false instead of an exception.
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

std::string Pick(const std::string& matched, const std::string& fallback) {
    if (IsFile(matched)) return matched;
    return IsFile(fallback) ? fallback : std::string();
}

std::string Match(FcConfig* config, bool bold) {
    std::string result;
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (!pattern) return result;
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult matchResult = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &matchResult);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int weight = 0;
        // Fontconfig returns its nearest font even when DejaVu Sans is not installed, so family
        // and weight are checked before the match is accepted.
        bool isDejaVu = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                        std::string_view(reinterpret_cast<const char*>(family)) == "DejaVu Sans";
        bool weightFits = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                          (bold ? weight >= FC_WEIGHT_BOLD : weight < FC_WEIGHT_BOLD);
        if (isDejaVu && weightFits && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            result = reinterpret_cast<const char*>(file);
        // The file string belongs to the pattern, so it was copied into result before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

}  // namespace

DejaVuFiles MatchDejaVuFiles() {
    // Loading the configuration and its font lists is most of the cost.
    FcConfig* config = FcInitLoadConfigAndFonts();
    // Empty paths make the constructor turn to its fallbacks.
    if (!config) return {};
    DejaVuFiles files{Match(config, false), Match(config, true)};
    FcConfigDestroy(config);
    return files;
}

FontLibrary::FontLibrary(const FontSources& sources) {
    const DejaVuFiles matched = sources.askFontconfig ? sources.match() : DejaVuFiles{};
    regularPath_ = Pick(matched.regular, sources.regularFallback);
    if (regularPath_.empty())
        throw std::runtime_error("No DejaVu Sans font found (" +
                                 std::string(sources.askFontconfig ? "asked fontconfig, then " : "") + "looked for " +
                                 sources.regularFallback + "). Install the Debian package fonts-dejavu-core.");
    boldPath_ = Pick(matched.bold, sources.boldFallback);
    // A missing bold file is tolerated, unlike a missing regular one; equal paths tell Font to
    // embolden the regular face.
    if (boldPath_.empty()) boldPath_ = regularPath_;
    regularFile_ = std::make_unique<MappedFile>(regularPath_);
    boldFile_ = boldPath_ == regularPath_ ? nullptr : std::make_unique<MappedFile>(boldPath_);
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf failed to start: ") + TTF_GetError());
    try {
        // Opening one font of each weight makes an unusable file fail here rather than at the
        // first text drawn.
        Font(16, false);
        Font(16, true);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the fonts opened so far and
        // SDL_ttf are shut down here.
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
        TTF_Quit();
        throw;
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* FontLibrary::Font(int pixelSize, bool bold) {
    // Clamping before building the key lets out-of-range sizes share an entry: 0 and -5 both use
    // size 1.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    const std::string& path = bold ? boldPath_ : regularPath_;
    const MappedFile& file = bold && boldFile_ ? *boldFile_ : *regularFile_;
    SDL_RWops* stream = file.Stream();
    // Each font gets its own stream, and so its own read position, over the shared mapping. The 1
    // makes SDL_ttf responsible for closing it.
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font)
        throw std::runtime_error("Cannot open font " + path + " at " + std::to_string(pixelSize) +
                                 " px: " + TTF_GetError() + ". Reinstalling fonts-dejavu-core may help.");
    // The style belongs to this font object, which is cached under the bold key, so regular text
    // of the same size is unaffected.
    if (bold && boldPath_ == regularPath_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_.emplace(key, font);
    // The library keeps ownership: callers must not close the font or use it after the library is
    // destroyed.
    return font;
}

}  // namespace anvil
