#pragma once
// A text label: UTF-8 text in a DejaVu font (Latin, Turkish and Cyrillic), laid out in the
// rectangle with alignment, wrapping, truncation and best fit. Glyphs are rasterised at the
// size they have on screen, so labels stay sharp at every resolution. The layout is
// cached and redone only when the text, a setting, the size or the screen scale changes.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

enum class FontStyle { Normal = 0, Bold = 1 };

class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    // A new text can change the width a row of labels is laid out with.
    void text(const std::string& v);

    // Font by name (Font::Get); empty: the default DejaVu Sans (bold style picks DejaVu Sans Bold).
    std::string font;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 40;  // canvas units
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text() { raycastTarget = false; }  // labels let the pointer through to their button

    // Size the text wants without a width limit, canvas units.
    float preferredWidth();
    float preferredHeight();
    // The last layout (glyph quads, lines, size used).
    const TextLayoutResult& Layout();
    Font* ResolveFont();

    void Populate(UiMesh& mesh) override;
    void OnValidate() override;

    std::string _text;

private:
    TextSettings CurrentSettings() const;
    void MarkWidthChanged();

    std::shared_ptr<Font> resolvedFont;
    std::string resolvedName;
    FontStyle resolvedStyle = FontStyle::Normal;
    TextLayoutResult layout;
    TextSettings layoutSettings;
    std::string layoutText;
    uint32_t layoutGeneration = 0;
    bool hasLayout = false;
};

}  // namespace engine
