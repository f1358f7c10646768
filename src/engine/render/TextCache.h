#pragma once
// Rendered text kept as textures between frames. Text is rendered in white and
// tinted when drawn, so a colour or fade change reuses the texture; entries
// nobody asked for in the last few frames are destroyed.
#include <SDL2/SDL_render.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/render/FontLibrary.h"

namespace anvil {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// How wrapped lines sit against each other; matches UiTextDraw::Align.
enum class TextAlign { Left, Centre, Right };

struct TextRequest {
    std::string_view text;  // UTF-8, not empty
    int pixelSize = 16;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0 breaks lines only at '\n'
    TextAlign align = TextAlign::Left;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Nothing, with the reason in `error`, when SDL_ttf or SDL cannot make it.
    const TextTexture* Get(const TextRequest& request, std::string& error);
    // Counts as asking again for a texture Get gave out this frame or the last.
    void Keep(const TextTexture& texture) const { static_cast<const Entry&>(texture).lastUsedFrame = frame_; }
    // Ends a frame: drops textures unused for `kFramesKept` frames.
    void EndFrame();
    size_t Size() const { return entries_.size(); }
    // CPU seconds spent making textures (inside SDL and its text library)
    // since the last call.
    double TakeSdlSeconds() { return std::exchange(sdlSeconds_, 0.0); }

    static constexpr unsigned kFramesKept = 3;

private:
    struct Key {
        std::string text;
        int pixelSize, wrapWidth;
        bool bold;
        TextAlign align;
    };
    struct KeyView {
        std::string_view text;
        int pixelSize, wrapWidth;
        bool bold;
        TextAlign align;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(View(k)); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a).text == View(b).text && View(a).pixelSize == View(b).pixelSize &&
                   View(a).wrapWidth == View(b).wrapWidth && View(a).bold == View(b).bold &&
                   View(a).align == View(b).align;
        }
    };
    static KeyView View(const Key& k) { return {k.text, k.pixelSize, k.wrapWidth, k.bold, k.align}; }
    static KeyView View(const KeyView& k) { return k; }

    // What Get hands out is the texture part of one of these.
    struct Entry : TextTexture {
        mutable unsigned lastUsedFrame = 0;
    };

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries_;
    unsigned frame_ = 0;
    double sdlSeconds_ = 0;
};

}  // namespace anvil
