/*
 * Computes where a group's children go and writes the result into their RectTransforms. An Arrange
 * measures the active children, adds up the block they form, asks BlockOrigin for its lower-left
 * corner and hands each child to Place with a centre and a size. Coordinates are local to the
 * group's rectangle with y pointing up, so columns and grid rows run downwards by subtraction. The
 * layout pass in RectTransform calls Arrange after placing the group itself and before visiting
 * the children, which then lay out from the values written here.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

CIRRUS_REFLECT(RectOffset) {
    t.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

CIRRUS_REFLECT(LayoutGroup) {
    t.Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("spacing", &LayoutGroup::spacing);
}

CIRRUS_REFLECT(HorizontalLayoutGroup) {
    t.Base<LayoutGroup>().Field("fitTextWidth", &HorizontalLayoutGroup::fitTextWidth);
}

CIRRUS_REFLECT(VerticalLayoutGroup) { t.Base<LayoutGroup>(); }

CIRRUS_REFLECT(GridLayoutGroup) {
    t.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("gridSpacing", &GridLayoutGroup::gridSpacing)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Range(0, 1000);
}

namespace {

// The order of the Transform's children is the order of placement. A child that is switched off or
// has no RectTransform gets neither room nor spacing, so its neighbours close up.
std::vector<RectTransform*> ActiveChildren(const Component* group) {
    std::vector<RectTransform*> out;
    for (Transform* child : group->transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        if (auto* rt = go->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Where a block of this size starts (its lower-left corner) inside the padded rectangle.
Vector2 BlockOrigin(const Rect& r, const RectOffset& p, TextAnchor a, Vector2 block) {
    // The anchor's value is read as a 3 by 3 table, left to right and then top to bottom: 5 gives
    // column 2 and row 1, the right edge at middle height.
    const int column = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    const float x0 = r.x + p.left, x1 = r.x + r.width - p.right;
    const float y0 = r.y + p.bottom, y1 = r.y + r.height - p.top;
    // A block larger than the padded space is not shrunk. Centred, it overhangs both sides
    // equally: 140 units in a space from 0 to 100 start at -20.
    const float x = column == 0 ? x0 : column == 1 ? (x0 + x1 - block.x) * 0.5f : x1 - block.x;
    const float y = row == 0 ? y1 - block.y : row == 1 ? (y0 + y1 - block.y) * 0.5f : y0;
    return {x, y};
}

}  // namespace

// Asks for a full pass over the group's subtree, because a mark for placement alone would move the
// group without running Arrange.
void LayoutGroup::MarkArrangementDirty() {
    if (auto* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr)
        rt->MarkLayoutDirty();
}
void LayoutGroup::OnEnable() { MarkArrangementDirty(); }
// The layout pass skips a disabled group, and nothing here restores the anchors and sizes its
// children had before they were arranged.
void LayoutGroup::OnDisable() { MarkArrangementDirty(); }
void LayoutGroup::OnValidate() { MarkArrangementDirty(); }

void LayoutGroup::Place(RectTransform* child, Vector2 centre, Vector2 size, const Rect& parent) {
    // Anchored at the parent's centre with a centred pivot: the anchored position is the
    // centre's offset from the parent rectangle's centre.
    child->_anchorMin = child->_anchorMax = child->_pivot = {0.5f, 0.5f};
    // With both anchors on one point their span is zero, so sizeDelta is the full size. Writing
    // the fields above directly avoids the anchor setters, each of which would lay out the child
    // at once.
    child->sizeDelta(size);
    child->anchoredPosition(
        {centre.x - (parent.x + parent.width * 0.5f), centre.y - (parent.y + parent.height * 0.5f)});
}

void HorizontalLayoutGroup::Arrange() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    const Rect r = self->rect();
    auto children = ActiveChildren(this);
    // The whole row is measured first, because its total width decides where the first child
    // starts.
    std::vector<Vector2> sizes;
    float width = 0, height = 0;
    for (RectTransform* c : children) {
        Vector2 s = c->rect().width > 0 || c->rect().height > 0 ? Vector2{c->rect().width, c->rect().height}
                                                                : Vector2{};
        if (fitTextWidth)
            if (auto* text = c->GetComponent<Text>()) s.x = text->preferredWidth();
        sizes.push_back(s);
        width += s.x;
        height = std::max(height, s.y);
    }
    // There is one gap fewer than there are children; the check keeps an unsigned count of 0 from
    // wrapping round to a huge number.
    if (!children.empty()) width += spacing * static_cast<float>(children.size() - 1);
    const Vector2 origin = BlockOrigin(r, padding, childAlignment, {width, height});
    // x is the left edge of the next child. Widths 30 and 50 with spacing 10 make a row of 90;
    // centred on 0 it starts at -45, and the centres fall at -30 and 20.
    float x = origin.x;
    for (size_t i = 0; i < children.size(); ++i) {
        Place(children[i], {x + sizes[i].x * 0.5f, origin.y + height * 0.5f}, sizes[i], r);
        x += sizes[i].x + spacing;
    }
}

void VerticalLayoutGroup::Arrange() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    const Rect r = self->rect();
    auto children = ActiveChildren(this);
    float width = 0, height = 0;
    for (RectTransform* c : children) {
        width = std::max(width, c->rect().width);
        height += c->rect().height;
    }
    if (!children.empty()) height += spacing * static_cast<float>(children.size() - 1);
    const Vector2 origin = BlockOrigin(r, padding, childAlignment, {width, height});
    // y is the top edge of the next child. Heights 40 and 20 with spacing 10 make 70; centred on 0
    // the column starts at 35, and the centres fall at 15 and -25.
    float y = origin.y + height;  // first child on top
    for (RectTransform* c : children) {
        const Vector2 s{c->rect().width, c->rect().height};
        Place(c, {origin.x + width * 0.5f, y - s.y * 0.5f}, s, r);
        y -= s.y + spacing;
    }
}

void GridLayoutGroup::Arrange() {
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    const Rect r = self->rect();
    auto children = ActiveChildren(this);
    const int n = static_cast<int>(children.size());
    // Fewer children than constraintCount narrow the block, so two children in a three-column grid
    // are still aligned as a pair. The lower limit of 1 keeps the divisions below valid when the
    // count is 0.
    const int columns = std::max(1, std::min(constraintCount, std::max(n, 1)));
    const int rows = (n + columns - 1) / columns;
    // A non-zero value on either axis replaces spacing on both, so a gridSpacing of (0, 10) leaves
    // no gap between columns.
    const Vector2 gap = gridSpacing.x != 0 || gridSpacing.y != 0 ? gridSpacing : Vector2{spacing, spacing};
    const Vector2 block{columns * cellSize.x + (columns - 1) * gap.x,
                        rows * cellSize.y + std::max(0, rows - 1) * gap.y};
    const Vector2 origin = BlockOrigin(r, padding, childAlignment, block);
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;  // filled from the upper left, row by row
        const Vector2 centre{origin.x + col * (cellSize.x + gap.x) + cellSize.x * 0.5f,
                             origin.y + block.y - row * (cellSize.y + gap.y) - cellSize.y * 0.5f};
        Place(children[i], centre, cellSize, r);
    }
}

}  // namespace engine
