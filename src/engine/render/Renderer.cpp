#include "engine/render/Renderer.h"

#include <SDL2/SDL_image.h>

#include <cmath>

#include "engine/render/SdlColor.h"

namespace anvil {

namespace {

// SDL_RenderGeometry calls stay below this many vertices.
constexpr size_t kGeometryBatch = 3 * 4096;

int Round(float v) { return static_cast<int>(std::lround(v)); }

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TextAlign ToTextAlign(UiTextDraw::Align align) {
    switch (align) {
    case UiTextDraw::Centre: return TextAlign::Centre;
    case UiTextDraw::Right: return TextAlign::Right;
    case UiTextDraw::Left: break;
    }
    return TextAlign::Left;
}

// World texts are rendered at a ladder of sizes and scaled to the exact one,
// so a text moving in depth does not make a new texture every frame.
int LadderPixelSize(float pixels) {
    if (pixels <= 12) return std::max(1, Round(pixels));
    float step = std::round(std::log(pixels / 12.0f) / std::log(1.15f));
    return std::min(FontLibrary::kMaxPixelSize, Round(12.0f * std::pow(1.15f, step)));
}

// Blending leaves the target's alpha channel meaningless; a screenshot shows
// what is on screen, which is opaque.
void ForceOpaque(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] |= 0xFF000000u;
    }
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), texts_(renderer, fonts) {}

void Renderer::Fail(std::string reason) {
    ok_ = false;
    lastError_ = std::move(reason);
}

bool Renderer::Geometry(const std::vector<SDL_Vertex>& vertices) {
    for (size_t first = 0; first < vertices.size(); first += kGeometryBatch) {
        int count = static_cast<int>(std::min(kGeometryBatch, vertices.size() - first));
        if (SDL_RenderGeometry(renderer_, nullptr, vertices.data() + first, count, nullptr, 0) != 0) {
            Fail(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
            return false;
        }
    }
    return true;
}

bool Renderer::Draw(const DrawList& list, int outputWidth, int outputHeight) {
    ok_ = true;
    fit_ = CanvasFit::For(outputWidth, outputHeight);
    int left = Round(fit_.offsetX), top = Round(fit_.offsetY);
    canvasPixels_ = {left, top, Round(fit_.offsetX + fit_.Width()) - left, Round(fit_.offsetY + fit_.Height()) - top};

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (canvasPixels_.w <= 0 || canvasPixels_.h <= 0) {
        SDL_Color bars = ToSdlColor(kLetterboxColor);
        SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
        SDL_RenderClear(renderer_);
        texts_.EndFrame();
        return ok_;
    }
    DrawWorld(list, outputWidth, outputHeight);

    SDL_RenderSetClipRect(renderer_, &canvasPixels_);
    currentClip_ = canvasPixels_;

    uiVertices_.clear();
    for (const UiItem& item : list.ui) {
        if (const auto* rect = std::get_if<UiRectDraw>(&item)) DrawUiRect(*rect);
        else DrawUiText(std::get<UiTextDraw>(item));
    }
    FlushUi();
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.EndFrame();
    return ok_;
}

void Renderer::DrawWorld(const DrawList& list, int outputWidth, int outputHeight) {
    SDL_Color clear = ToSdlColor(list.camera.clear);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    WorldProjection projection(list.camera, {0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
    world_.Build(list, projection, worldVertices_);
    Geometry(worldVertices_);
    DrawWorldTexts(list, projection);
}

void Renderer::DrawWorldTexts(const DrawList& list, const WorldProjection& projection) {
    for (const WorldTextDraw& text : list.worldTexts) {
        if (text.text.empty() || text.size <= 0 || text.color.a <= 0) continue;
        std::optional<ProjectedPoint> p = projection.ProjectWorld(text.position);
        if (!p) continue;
        float pixels = text.size * p->pixelsPerUnit;
        if (pixels < 1) continue;
        int renderedSize = LadderPixelSize(pixels);
        std::string error;
        const TextTexture* t = texts_.Get({text.text, renderedSize, false, 0, TextAlign::Centre}, error);
        if (!t) {
            Fail(error);
            continue;
        }
        float scale = pixels / static_cast<float>(renderedSize);
        float w = static_cast<float>(t->width) * scale, h = static_cast<float>(t->height) * scale;
        SDL_FRect dst{p->screen.x - w * 0.5f, p->screen.y - h * 0.5f, w, h};
        SDL_Color c = ToSdlColor(text.color);
        SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t->texture, c.a);
        if (SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst) != 0)
            Fail(std::string("cannot draw world text: ") + SDL_GetError());
    }
}

bool Renderer::UseClip(const std::optional<CanvasRect>& clip) {
    SDL_Rect wanted = canvasPixels_;
    if (clip) {
        Vec2 a = fit_.CanvasToOutput({clip->x, clip->y});
        Vec2 b = fit_.CanvasToOutput({clip->x + clip->w, clip->y + clip->h});
        SDL_Rect pixels{Round(a.x), Round(a.y), Round(b.x) - Round(a.x), Round(b.y) - Round(a.y)};
        if (pixels.w <= 0 || pixels.h <= 0) return false;
        wanted = Intersect(pixels, canvasPixels_);
    }
    // An empty clip rect would switch clipping off in SDL, so skip the item.
    if (wanted.w <= 0 || wanted.h <= 0) return false;
    if (!SameRect(wanted, currentClip_)) {
        FlushUi();
        SDL_RenderSetClipRect(renderer_, &wanted);
        currentClip_ = wanted;
    }
    return true;
}

void Renderer::FlushUi() {
    if (uiVertices_.empty()) return;
    Geometry(uiVertices_);
    uiVertices_.clear();
}

void Renderer::EmitUiTriangles(const std::vector<Vec2>& triangles, Color color, const FillRegion& fill) {
    filledTriangles_.clear();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        AppendFilledPart(triangles[i], triangles[i + 1], triangles[i + 2], fill, filledTriangles_);
    SDL_Color c = ToSdlColor(color);
    for (Vec2 p : filledTriangles_) {
        Vec2 out = fit_.CanvasToOutput(p);
        uiVertices_.push_back(SDL_Vertex{{out.x, out.y}, c, {0, 0}});
    }
}

void Renderer::DrawUiRect(const UiRectDraw& rect) {
    if (rect.w <= 0 || rect.h <= 0 || rect.color.a <= 0 || rect.fill <= 0) return;
    if (!UseClip(rect.clip)) return;
    CanvasRect area{rect.x, rect.y, rect.w, rect.h};
    FillRegion fill{rect.fillMethod, rect.fill, area};
    if (!rect.picture) {
        shapeTriangles_.clear();
        AppendRoundedRect(area, rect.cornerRadius, fit_.scale, shapeTriangles_);
        EmitUiTriangles(shapeTriangles_, rect.color, fill);
        return;
    }
    for (const PictureShape& shape : rect.picture->shapes) {
        shapeTriangles_.clear();
        if (!AppendPictureShape(shape, area, fit_.scale, polygonScratch_, indexScratch_, shapeTriangles_))
            Fail("picture \"" + rect.picture->name + "\" has a polygon that crosses itself or has no area");
        EmitUiTriangles(shapeTriangles_, MultiplyColors(shape.color, rect.color), fill);
    }
}

void Renderer::DrawUiText(const UiTextDraw& text) {
    if (text.text.empty() || text.color.a <= 0 || text.fontSize <= 0) return;
    int pixelSize = Round(text.fontSize * fit_.scale);
    if (pixelSize < 1) return;
    if (!UseClip(text.clip)) return;
    FlushUi();
    Vec2 topLeft = fit_.CanvasToOutput({text.x, text.y});
    float w = text.w * fit_.scale, h = text.h * fit_.scale;
    TextRequest request{text.text, std::min(pixelSize, FontLibrary::kMaxPixelSize), text.bold,
                        std::max(0, Round(w)), ToTextAlign(text.align)};
    std::string error;
    const TextTexture* t = texts_.Get(request, error);
    if (!t) {
        Fail(error);
        return;
    }
    float x = topLeft.x;
    if (text.align == UiTextDraw::Centre) x += (w - static_cast<float>(t->width)) * 0.5f;
    else if (text.align == UiTextDraw::Right) x += w - static_cast<float>(t->width);
    float y = topLeft.y + (h - static_cast<float>(t->height)) * 0.5f;
    SDL_Rect dst{Round(x), Round(y), t->width, t->height};
    SDL_Color c = ToSdlColor(text.color);
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    if (SDL_RenderCopy(renderer_, t->texture, nullptr, &dst) != 0)
        Fail(std::string("cannot draw text: ") + SDL_GetError());
}

bool Renderer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        lastError_ = std::string("cannot read the output size: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        lastError_ = std::string("cannot make a surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    bool saved = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0)
        lastError_ = std::string("cannot read the pixels back: ") + SDL_GetError();
    else if (ForceOpaque(surface); IMG_SavePNG(surface, path.c_str()) != 0)
        lastError_ = "cannot write " + path + ": " + IMG_GetError();
    else
        saved = true;
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace anvil
