#pragma once

#include <string>

#include "platform/scene/Label.h"
#include "platform/ui/Widget.h"

namespace engine::ui {

// Text drawn with a bitmap font file ("font/lv.fnt"). Unified sizing is on
// by default: the content size is the text's.
class TextBMFont : public Widget {
public:
    ENGINE_CREATE_FUNC(TextBMFont)
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& file);
    const std::string& getFntFile() const { return _fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return _renderer->getString(); }
    int getStringLength() const { return _renderer->getStringLength(); }
    // What a renderer draws.
    Label* getVirtualRenderer() const { return _renderer.get(); }

protected:
    TextBMFont() = default;
    Size getRendererSize() const override;

    RefPtr<Label> _renderer;
    std::string _fntFile;
};

} // namespace engine::ui
