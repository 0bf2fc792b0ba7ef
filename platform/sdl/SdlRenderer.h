#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/SdlCanvas.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Label;
class Node;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
class Texture2D;
namespace skeletal {
class ArmatureDisplay;
class TextureAtlasData;
}
namespace ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class Widget;
}  // namespace ui

// Draws a scene graph onto an SDL renderer: a window's, or (headless) a
// software renderer onto a surface of its own, which needs no video driver.
//
// Order: the tree's visit order (children of negative local z, the node, the
// rest; invisible subtrees skipped), stably sorted by global z-order. Each
// node is drawn through its world transform and the view's resolution
// policy; the output outside the design area is letterbox.
class SdlRenderer {
public:
    struct DrawItem {
        Node* node = nullptr;
        AffineTransform world;
    };

    // Draws on a renderer owned by someone else (the window host).
    explicit SdlRenderer(SDL_Renderer* renderer);
    // A software renderer onto a width x height RGBA surface; null when SDL
    // cannot make one.
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* getSdlRenderer() const { return _renderer; }
    SdlCanvas& getCanvas() { return *_canvas; }
    // Output size in pixels.
    Size getOutputSize() const;

    // Where the view's frame lies in the output, in pixels from the top-left
    // corner; an empty rectangle (the default) means the whole output.
    void setFrameRect(const Rect& rect) { _frameRect = rect; }
    Rect getFrameRect() const;
    void setLetterboxColor(const Color4B& c) { _letterbox = c; }
    void setBackgroundColor(const Color4B& c) { _background = c; }

    // One frame of the tree under `root`, or of the running scene when null,
    // through the director's view.
    void renderFrame(Node* root = nullptr);
    // Shows the frame in the window (nothing for a headless renderer). Read
    // pixels before presenting: a window's buffer is undefined afterwards.
    void present();

    // The last frame's pixels; empty when they cannot be read.
    PixelBuffer readPixels() const;
    bool saveScreenshot(const std::string& path) const;

    // The nodes of a tree in drawing order with their world transforms.
    static std::vector<DrawItem> drawOrder(Node* root);
    // Nodes drawn in the last frame (those of a kind that draws something).
    std::size_t getDrawnNodeCount() const { return _drawn; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    // Draws one node; false when its kind draws nothing.
    bool drawNode(Node* node, const AffineTransform& m);
    bool drawSprite(Sprite* sprite, const AffineTransform& m);
    bool drawProgress(ProgressTimer* timer, const AffineTransform& m);
    bool drawLabel(Label* label, const AffineTransform& m);
    // A label's text drawn for `owner` (the label itself, or the widget
    // showing it): the owner's opacity and colour, inside `box`. With
    // `anchored` an axis without a set dimension takes the text's real size,
    // placed so the owner's anchor stays where the estimate put it.
    bool drawLabelText(Label* label, Node* owner, const Rect& box, bool anchored, const AffineTransform& m);
    bool drawWidget(ui::Widget* widget, const AffineTransform& m);
    bool drawLayout(ui::Layout* layout, const AffineTransform& m);
    bool drawButton(ui::Button* button, const AffineTransform& m);
    // A sprite's picture stretched from the sprite's content box over `box`;
    // `part` (in the same space) keeps only that part. A missing picture
    // draws the placeholder over the box.
    bool drawPicture(Sprite* sprite, const Rect& box, const AffineTransform& m, const Color4B& tint,
                     const Rect* part = nullptr);
    // The box a widget shows its picture in: its content box, or, without a
    // size, the picture's size around the widget's anchor.
    static Rect pictureBox(const Node* owner, const Sprite* picture);
    bool drawParticles(ParticleSystemQuad* particles, const AffineTransform& m);
    // Each slot's image cut from the armature's atlas, on its bone's pose,
    // in the slots' order; the labelled stand-in when the atlas cannot be read.
    bool drawArmature(skeletal::ArmatureDisplay* armature, const AffineTransform& m);
    bool drawArmatureStandIn(skeletal::ArmatureDisplay* armature, const AffineTransform& m);
    // The atlas's sheet, or nullptr (a missing one is tried again now and then).
    Texture2D* atlasSheet(const skeletal::TextureAtlasData* atlas);
    // A sprite's picture as the canvas takes it, with where it lies in the
    // sprite's content box; false when it has no drawable texture.
    bool spriteImage(Sprite* sprite, SdlCanvas::Image& image, Rect& dst);

    // The pixel rectangle a node's children are clipped to by clipping
    // layouts above them (and the content area); memoised per frame.
    struct Clip {
        bool computed = false;
        Rect rect;
    };
    Rect clipOfChildren(const Node* node, const AffineTransform& toPixels, const Rect& content);

    std::unordered_map<const Node*, Clip> _clips;
    // Background pictures and atlas sheets found missing, with the frame
    // they were last tried.
    std::unordered_map<std::string, unsigned long long> _missingBackgrounds;
    unsigned long long _frameNumber = 0;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;  // owned, headless only
    bool _ownsRenderer = false;
    std::unique_ptr<SdlCanvas> _canvas;
    Rect _frameRect;
    Color4B _letterbox{0, 0, 0, 255};
    Color4B _background{0, 0, 0, 255};
    std::size_t _drawn = 0;
};

} // namespace engine
