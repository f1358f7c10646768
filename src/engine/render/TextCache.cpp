/*
 * Turns a piece of text with its size, weight, wrap width and alignment into a texture once, then
 * hands the same one back while it stays in use. Get stamps an entry with the current frame on a
 * hit and renders only on a miss. EndFrame weighs those stamps against the frame counter, destroys
 * stale textures, then moves the counter on. The map never moves its entries, so a returned
 * pointer holds until its entry is dropped.
 */
#include "engine/render/TextCache.h"

#include <functional>
#include <stdexcept>

#include "engine/render/SdlTime.h"

namespace anvil {

size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(k.pixelSize));
    mix(static_cast<size_t>(k.wrapWidth));
    // Bold gives 0 or 2 and the alignment 0, 4 or 8, so each pairing mixes in a different number:
    // bold and Right give 10.
    mix(static_cast<size_t>(k.bold) * 2 + static_cast<size_t>(k.align) * 4);
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() {
    // Must run while the renderer lives, since SDL_DestroyRenderer frees the renderer's textures
    // itself.
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

const TextTexture* TextCache::Get(const TextRequest& request, std::string& error) {
    // A negative wrap width becomes 0 here, so both share one entry.
    KeyView view{request.text, request.pixelSize, std::max(request.wrapWidth, 0), request.bold, request.align};
    if (auto found = entries_.find(view); found != entries_.end()) {
        found->second.lastUsedFrame = frame_;
        return &found->second;
    }
    if (request.text.empty()) {
        error = "empty text has no texture";
        return nullptr;
    }
    // Making the texture is SDL's work (the font's opening included).
    SdlTime timer(sdlSeconds_);
    TTF_Font* font = nullptr;
    try {
        font = fonts_.Font(request.pixelSize, request.bold);
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
    std::string text(request.text);
    const SDL_Color white{255, 255, 255, 255};
    int wrappedAlign = request.align == TextAlign::Centre  ? TTF_WRAPPED_ALIGN_CENTER
                       : request.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT;
    // Alignment is state held by the font, so it is set before each render.
    TTF_SetFontWrappedAlign(font, wrappedAlign);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(view.wrapWidth));
    if (!surface) {
        error = "cannot render text \"" + text + "\": " + TTF_GetError();
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    TextTexture made{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) {
        error = "cannot make a texture for text \"" + text + "\": " + SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // texts are scaled while they pop
    auto [it, inserted] = entries_.emplace(Key{std::move(text), view.pixelSize, view.wrapWidth, view.bold, view.align},
                                           Entry{made, frame_});
    return &it->second;
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 5 survives the ends of frames 6 and 7 and goes at the end of
        // frame 8.
        if (frame_ - it->second.lastUsedFrame >= kFramesKept) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace anvil
