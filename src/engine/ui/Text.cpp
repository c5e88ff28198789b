/*
 * Turns a string into glyph quads for the interface mesh and caches the result. Populate asks
 * Layout for the quads; Layout resolves the font, gathers the current settings and lays the text
 * out again only when something differs from the last run. Changing the string therefore doesn't
 * clear the layout, it only tells a parent group to re-arrange. Fields such as fontSize can be
 * written directly, since the next Layout call notices.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CIRRUS_REFLECT(Text) {
    t.Base<Graphic>()
        .Field("text", &Text::_text)
        .Field("font", &Text::font)
        .Field("fontStyle", &Text::fontStyle)
        .Field("fontSize", &Text::fontSize)
        .Range(0, 1000)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Range(0, 1000)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Range(0, 1000)
        .Method("text", static_cast<void (Text::*)(const std::string&)>(&Text::text));
}

void Text::text(const std::string& v) {
    if (v == _text) return;
    _text = v;
    MarkWidthChanged();
}

void Text::OnValidate() { MarkWidthChanged(); }

void Text::MarkWidthChanged() {
    // A text moves no rectangle of its own; a row sized to its texts re-arranges.
    if (auto* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr)
        rt->MarkParentGroupDirty();
}

namespace {
// Compares the settings that force a new layout. A field added to TextSettings must be compared
// here as well, or changing it leaves old quads on screen.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.pixelsPerUnit == b.pixelsPerUnit && a.extents == b.extents &&
           a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.lineSpacing == b.lineSpacing &&
           a.resizeTextForBestFit == b.resizeTextForBestFit && a.resizeTextMinSize == b.resizeTextMinSize &&
           a.resizeTextMaxSize == b.resizeTextMaxSize;
}
}  // namespace

Font* Text::ResolveFont() {
    // A null font also enters, so a font that wasn't found is asked for again on each call.
    if (!resolvedFont || resolvedName != font || resolvedStyle != fontStyle) {
        resolvedName = font;
        resolvedStyle = fontStyle;
        std::string name = font;
        // fontStyle picks a font only when no name is set; a named font is used as it stands.
        if (name.empty()) name = fontStyle == FontStyle::Bold ? "fonts/DejaVuSans-Bold" : Font::DefaultName();
        resolvedFont = Font::Get(name);
        // The cached quads hold positions in the old font's atlas.
        hasLayout = false;
    }
    return resolvedFont.get();
}

TextSettings Text::CurrentSettings() const {
    TextSettings s;
    s.fontSize = fontSize;
    const Canvas* c = canvas();
    s.pixelsPerUnit = c ? c->pixelsPerUnit() : 1.0f;
    if (const RectTransform* rt = rectTransform()) {
        const Rect r = rt->rect();
        s.extents = {r.width, r.height};
    }
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.resizeTextForBestFit = resizeTextForBestFit;
    s.resizeTextMinSize = resizeTextMinSize;
    s.resizeTextMaxSize = resizeTextMaxSize;
    return s;
}

const TextLayoutResult& Text::Layout() {
    Font* f = ResolveFont();
    const TextSettings s = CurrentSettings();
    const uint32_t generation = f ? f->atlas().generation() : 0;
    if (!hasLayout || layoutText != _text || !SameSettings(s, layoutSettings) ||
        generation != layoutGeneration) {
        layout = LayoutText(f, _text, s);
        layoutText = _text;
        layoutSettings = s;
        // Read again: if laying out has itself moved the atlas on, keeping the earlier number
        // would force another layout on the next call.
        layoutGeneration = f ? f->atlas().generation() : 0;
        hasLayout = true;
    }
    return layout;
}

float Text::preferredWidth() {
    const Canvas* c = canvas();
    // Measured without the rectangle or the best-fit settings, so the answer doesn't depend on the
    // size a layout group last gave this text.
    return PreferredTextSize(ResolveFont(), _text, fontSize, c ? c->pixelsPerUnit() : 1.0f, lineSpacing).x;
}

float Text::preferredHeight() {
    const Canvas* c = canvas();
    return PreferredTextSize(ResolveFont(), _text, fontSize, c ? c->pixelsPerUnit() : 1.0f, lineSpacing).y;
}

void Text::Populate(UiMesh& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt || _text.empty()) return;
    // Called before resolvedFont is used, because it is what resolves the font.
    const TextLayoutResult& l = Layout();
    mesh.atlas = resolvedFont ? &resolvedFont->atlas() : nullptr;
    if (!mesh.atlas) return;
    const Rect r = rt->rect();
    const Color c = drawColor();
    for (const auto& q : l.quads) {
        // Quads are laid out relative to the rectangle's corner: with r.x = -50, a glyph at 10
        // lands at -40.
        const Vector2 min{r.x + q.rect.x, r.y + q.rect.y};
        const Vector2 max{min.x + q.rect.width, min.y + q.rect.height};
        // Atlas pixels, rows from the top: the quad's bottom edge samples the bitmap's last row.
        const Vector2 uvMin{static_cast<float>(q.atlasX), static_cast<float>(q.atlasY + q.atlasHeight)};
        // A glyph at atlas row 10, 20 high, runs from 30 at the bottom to 10 at the top.
        const Vector2 uvMax{static_cast<float>(q.atlasX + q.atlasWidth), static_cast<float>(q.atlasY)};
        mesh.AddRect(min, max, uvMin, uvMax, c);
    }
}

}  // namespace engine
