/*
 * Prepares each frame on an SDL renderer and hands the nodes of a tree to drawNode in drawing
 * order. renderFrame clears the output, finds the pixel area of the content, clips to it and
 * combines each node's world matrix with the one from design space to pixels. The target is either
 * a renderer lent by the caller or a surface made by createHeadless, and readPixels copies the
 * result out of it.
 */
#include "platform/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/Director.h"
#include "platform/GLView.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/SdlViewport.h"

namespace engine {

// The renderer is borrowed: the caller keeps ownership and must let it outlive this object.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer), _canvas(std::make_unique<SdlCanvas>(renderer)) {}

// Takes over both the renderer and the surface; the destructor releases them.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : _renderer(renderer), _surface(surface), _ownsRenderer(true), _canvas(std::make_unique<SdlCanvas>(renderer)) {}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // Nothing owns the surface yet, so it has to be released here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer() {
    // Cached textures go before the renderer that made them.
    _canvas.reset();
    if (_ownsRenderer && _renderer) SDL_DestroyRenderer(_renderer);
    // Freed after the renderer, which draws into this surface.
    if (_surface) SDL_FreeSurface(_surface);
}

Size SdlRenderer::getOutputSize() const {
    int w = 0, h = 0;
    // A failed query counts as size zero, which makes readPixels return an empty buffer.
    if (_renderer && SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) w = h = 0;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

Rect SdlRenderer::getFrameRect() const {
    // Without a frame rectangle of positive size, the whole output is used.
    if (_frameRect.size.width > 0 && _frameRect.size.height > 0) return _frameRect;
    return Rect(Vec2::ZERO, getOutputSize());
}

std::vector<SdlRenderer::DrawItem> SdlRenderer::drawOrder(Node* root) {
    std::vector<DrawItem> items;
    if (!root) return items;
    root->visit([&](Node* n, const AffineTransform& world) { items.push_back({n, world}); });
    // The sort must be stable so that nodes of equal global z keep their visiting order: z values
    // 0, 1, 0 draw as first, third, second.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    return items;
}

void SdlRenderer::renderFrame(Node* root) {
    _drawn = 0;
    if (!_renderer) return;
    _canvas->resetStats();
    Director* director = Director::getInstance();
    if (!root) root = director->getRunningScene();
    const GLView* view = director->getOpenGLView();
    const Rect frame = getFrameRect();

    SDL_RenderSetClipRect(_renderer, nullptr);
    // Blending is off so that the letterbox and background colours replace the old pixels, alpha
    // included.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, _letterbox.r, _letterbox.g, _letterbox.b, _letterbox.a);
    SDL_RenderClear(_renderer);

    const Rect content = SdlViewport::contentRect(view, frame);
    // Rounded outwards so that partly covered edge pixels belong to the content: 10.4 to 20.2
    // becomes 10 to 21.
    const int x0 = static_cast<int>(std::floor(content.getMinX())), y0 = static_cast<int>(std::floor(content.getMinY()));
    const int x1 = static_cast<int>(std::ceil(content.getMaxX())), y1 = static_cast<int>(std::ceil(content.getMaxY()));
    const SDL_Rect clip{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    if (clip.w == 0 || clip.h == 0) return;
    SDL_SetRenderDrawColor(_renderer, _background.r, _background.g, _background.b, _background.a);
    SDL_RenderFillRect(_renderer, &clip);
    SDL_RenderSetClipRect(_renderer, &clip);

    // Applied on the left of each world matrix: a point goes from node to design space first, then
    // to pixels.
    const AffineTransform toPixels = SdlViewport::designToPixel(view, frame);
    for (const DrawItem& item : drawOrder(root))
        if (drawNode(item.node, toPixels * item.world)) ++_drawn;

    SDL_RenderSetClipRect(_renderer, nullptr);
    _canvas->getTextCache().endFrame();
}

bool SdlRenderer::drawNode(Node* node, const AffineTransform& m) {
    (void)node;
    (void)m;
    return false;
}

void SdlRenderer::present() {
    // Skipped for a headless renderer, which has no window; its picture is fetched with
    // readPixels.
    if (_renderer && !_surface) SDL_RenderPresent(_renderer);
}

PixelBuffer SdlRenderer::readPixels() const {
    const Size size = getOutputSize();
    PixelBuffer buf(static_cast<int>(size.width), static_cast<int>(size.height));
    if (buf.isEmpty()) return buf;
    // The row pitch is four bytes per pixel, with no padding between rows.
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, buf.getData().data(), buf.getWidth() * 4) != 0)
        return PixelBuffer();
    return buf;
}

bool SdlRenderer::saveScreenshot(const std::string& path) const { return readPixels().savePng(path); }

} // namespace engine
