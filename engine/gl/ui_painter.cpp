/*
 * Turns the world's UI into ImGui draw commands. Paint walks the items in the order UiSystem
 * collects them, so later ones cover earlier ones, and draws the immediate-mode labels last, on
 * top. Images become triangle fans over the item's parallelogram; texts go through DrawText, which
 * splits them into styled characters, breaks lines, aligns the block and emits glyphs. UI
 * rectangles count y from the bottom of the screen and ImGui from the top, so y is flipped just
 * before vertices or glyphs are written.
 */
#include "engine/gl/ui_painter.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/gl/blur_pass.h"
#include "engine/gl/gpu_resources.h"
#include "engine/gl/imgui_renderer.h"
#include "engine/gl/ui_fonts.h"
#include "engine/math/mathf.h"
#include "engine/render/graphic_material.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/styled_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace lantern {

namespace {

ImU32 ToImColor(const Color& c) {
    auto channel = [](float v) { return static_cast<ImU32>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

// ---- text ----

/// The next code point of UTF-8 text (U+FFFD for a broken sequence).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    int length = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
    // The length check keeps the loop below from reading past the end. An error skips one byte
    // only, so decoding always advances and can pick up again at the next valid lead byte.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The shifted mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three
    // or four bytes. The bytes D0 96 give 0x10, then 0x10 << 6 | 0x16 = 0x416.
    char32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = cp << 6 | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

// Accepts a listed name in lower case, #RRGGBB or #RRGGBBAA, with or without double quotes. On
// false `out` is left untouched, and the caller shows the tag as text.
bool ParseTagColor(std::string_view value, Color& out) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNamed[] = {{"white", Color::White()}, {"black", Color::Black()},
                                   {"red", Color::Red()},     {"green", Color::Green()},
                                   {"blue", Color::Blue()},   {"yellow", Color::Yellow()},
                                   {"grey", Color::Grey()},   {"gray", Color::Grey()}};
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
        value = value.substr(1, value.size() - 2);
    for (const auto& n : kNamed) {
        if (value == n.name) {
            out = n.color;
            return true;
        }
    }
    if (value.size() != 7 && value.size() != 9) return false;
    if (value[0] != '#') return false;
    // Alpha starts at 255 because the six-digit form never writes it: size 7 runs the loop for
    // three pairs, size 9 for four.
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k * 2 + 1 < value.size(); ++k) {
        const std::string pair(value.substr(1 + k * 2, 2));
        char* end = nullptr;
        v[k] = static_cast<unsigned>(std::strtoul(pair.c_str(), &end, 16));
        // Both characters must be consumed, so a pair like "0G", where strtoul stops after one,
        // rejects the whole value.
        if (end != pair.c_str() + 2) return false;
    }
    out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
    return true;
}

struct StyledChar {
    char32_t c;
    bool bold;
    float size;
    Color color;
};

/// The text as characters with their style; recognised tags are consumed.
std::vector<StyledChar> Style(const TextLayout& layout) {
    std::vector<StyledChar> out;
    // Weight, size and colour each have their own stack, so tags of different kinds may close in
    // any order. The bottom entry is the layout's own style; the closing tags never pop it, which
    // keeps back() valid and makes a stray closing tag harmless.
    std::vector<bool> bold{layout.style == FontStyle::Bold ||
                           layout.style == FontStyle::BoldAndItalic};
    std::vector<float> size{layout.pixelSize};
    std::vector<Color> color{layout.color};
    const std::string_view text = layout.text;
    std::size_t i = 0;
    while (i < text.size()) {
        if (layout.richText && text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") bold.push_back(true);
                else if (tag == "/b") {
                    if (bold.size() > 1) bold.pop_back();
                } else if (tag == "i" || tag == "/i") {
                }  // drawn upright: the atlas has no oblique face
                else if (tag.rfind("color=", 0) == 0) {
                    Color c;
                    // The tag's alpha is multiplied by the layout's, so a faded text fades its
                    // coloured parts too.
                    if (ParseTagColor(tag.substr(6), c))
                        color.push_back(Color(c.r, c.g, c.b, c.a * layout.color.a));
                    else known = false;
                } else if (tag == "/color") {
                    if (color.size() > 1) color.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    const std::string value(tag.substr(5));
                    char* end = nullptr;
                    const float s = std::strtof(value.c_str(), &end);
                    // A percentage refers to the layout's size, not to the enclosing tag: 50% of
                    // 40 pixels is 20 at any depth. A plain number is in the label's units, so 24
                    // at a unitScale of 1.5 gives 36 pixels.
                    if (end && *end == '%') size.push_back(layout.pixelSize * s / 100.0f);
                    else if (end != value.c_str() && s > 0) size.push_back(s * layout.unitScale);
                    else known = false;
                } else if (tag == "/size") {
                    if (size.size() > 1) size.pop_back();
                } else known = false;
                // An unknown tag falls through, and its '<' and the characters after it are drawn
                // as ordinary text.
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const char32_t c = NextCodePoint(text, i);
        out.push_back({c, bold.back(), size.back(), color.back()});
    }
    return out;
}

// Points into the vector returned by Style, which must outlive the lines and not be resized. `x`
// counts from the start of the line, before alignment.
struct PlacedChar {
    const StyledChar* ch;
    const ImFont* font;
    float x;
    float advance;
};

// `ascent` is the largest of the line's characters, so that mixed sizes share one baseline.
struct Line {
    std::vector<PlacedChar> chars;
    float width = 0;
    float ascent = 0;
    float height = 0;
};

}  // namespace

// Works in two stages: first all lines are laid out, then glyphs are emitted, because centring and
// lower alignment need the size of the whole block. `rect` has its y pointing up. Glyphs use the
// list's current texture, so the font atlas must be the one bound when this is called.
void UiPainter::DrawText(ImDrawList& list, const ImFontAtlas& atlas, const TextLayout& layout,
                         const Rect& rect, float screenHeight) {
    if (layout.text.empty() || layout.pixelSize <= 0) return;
    const std::vector<StyledChar> chars = Style(layout);

    std::vector<Line> lines(1);
    auto finish = [&](Line& line) {
        line.width = line.chars.empty() ? 0 : line.chars.back().x + line.chars.back().advance;
        // A line that received no character, such as one between two newlines, still needs a
        // height; it takes that of the regular face at the layout's size.
        if (line.height == 0) {
            const ImFont* f = PickUiFont(atlas, layout.pixelSize, false);
            const float scale = layout.pixelSize / f->FontSize;
            line.ascent = f->Ascent * scale;
            line.height = (f->Ascent - f->Descent) * scale;
        }
    };
    for (const StyledChar& ch : chars) {
        Line* line = &lines.back();
        if (ch.c == '\n') {
            finish(*line);
            lines.emplace_back();
            continue;
        }
        const ImFont* font = PickUiFont(atlas, ch.size, ch.bold);
        // No glyph has been emitted yet at this stage, so leaving here draws no partial text.
        if (!font) return;
        const float scale = ch.size / font->FontSize;
        const auto wc = static_cast<ImWchar>(ch.c <= 0xFFFF ? ch.c : 0xFFFD);
        const float advance = font->GetCharAdvance(wc) * scale + layout.characterSpacing;
        float x = line->chars.empty() ? 0 : line->chars.back().x + line->chars.back().advance;
        // A space never starts a wrap; it may hang over the edge. With advances of 10 and a width
        // of 40, "aa bb" fits up to the first b, which ends at 40. The second b would end at 50,
        // so the first moves down to x 0, the second follows at 10, and the upper line is trimmed
        // to a width of 20.
        if (layout.wrap && !line->chars.empty() && ch.c != ' ' && x + advance > rect.width) {
            // Break after the last space of the line; a word longer than the line breaks where it
            // stands.
            std::size_t cut = line->chars.size();
            for (std::size_t k = line->chars.size(); k-- > 0;) {
                if (line->chars[k].ch->c == ' ') {
                    cut = k + 1;
                    break;
                }
            }
            Line next;
            for (std::size_t k = cut; k < line->chars.size(); ++k)
                next.chars.push_back(line->chars[k]);
            line->chars.resize(cut);
            while (!line->chars.empty() && line->chars.back().ch->c == ' ') line->chars.pop_back();
            // The moved characters start the new line.
            const float shift = next.chars.empty() ? 0 : next.chars.front().x;
            for (auto& pc : next.chars) pc.x -= shift;
            // The moved characters were measured for the old line, so the new line must gather its
            // ascent and height from them again.
            for (const auto& pc : next.chars) {
                const float s = pc.ch->size / pc.font->FontSize;
                next.ascent = Mathf::Max(next.ascent, pc.font->Ascent * s);
                next.height = Mathf::Max(next.height, (pc.font->Ascent - pc.font->Descent) * s);
            }
            finish(*line);
            lines.push_back(std::move(next));
            // Adding to `lines` may have moved its elements, so the pointer is fetched again
            // before use.
            line = &lines.back();
            x = line->chars.empty() ? 0 : line->chars.back().x + line->chars.back().advance;
        }
        line->chars.push_back({&ch, font, x, advance});
        line->ascent = Mathf::Max(line->ascent, font->Ascent * scale);
        line->height = Mathf::Max(line->height, (font->Ascent - font->Descent) * scale);
    }
    finish(lines.back());

    float blockHeight = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Spacing goes between lines only: three lines of 20 with a spacing of 5 make 70, not 75.
        blockHeight += lines[k].height + (k + 1 < lines.size() ? layout.lineSpacing : 0);
    }
    const int a = static_cast<int>(layout.alignment);
    // The alignment's value is read as a 3 by 3 grid, row by row: 5 gives column 2 and row 1,
    // middle right. Reordering the enum would break this.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // ImGui counts y from the top of the screen.
    const float rectTop = screenHeight - rect.YMax();
    float y = row == 0   ? rectTop
              : row == 1 ? rectTop + (rect.height - blockHeight) * 0.5f
                         : rectTop + rect.height - blockHeight;
    for (const Line& line : lines) {
        const float x0 = column == 0   ? rect.x
                         : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                                       : rect.XMax() - line.width;
        const float baseline = y + line.ascent;
        for (const PlacedChar& pc : line.chars) {
            if (pc.ch->c == ' ') continue;
            const float scale = pc.ch->size / pc.font->FontSize;
            const auto wc = static_cast<ImWchar>(pc.ch->c <= 0xFFFF ? pc.ch->c : 0xFFFD);
            // RenderChar takes the top of the glyph's cell, so each character is raised from the
            // shared baseline by its own scaled ascent. Rounding to whole pixels keeps glyphs from
            // blurring between texels.
            pc.font->RenderChar(
                &list, pc.ch->size,
                ImVec2(std::round(x0 + pc.x), std::round(baseline - pc.font->Ascent * scale)),
                ToImColor(pc.ch->color), wc);
        }
        y += line.height + layout.lineSpacing;
    }
}

namespace {

// ---- images ----

/// Points (fractions of the rectangle, 0..1 each way) of the part of a Filled image shown,
/// as a fan around the first point.
std::vector<ImVec2> FillPolygon(const Image& image) {
    const float amount = image.FillAmount();
    const int origin = image.fillOrigin;
    switch (image.fillMethod) {
        case FillMethod::Horizontal: {
            // Origin 1 fills from the right: an amount of 0.3 covers x from 0.7 to 1. Other values
            // fill from the left.
            const float x0 = origin == 1 ? 1 - amount : 0, x1 = origin == 1 ? 1 : amount;
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case FillMethod::Vertical: {
            // Here y points up, so origin 1 fills down from the top and other values up from the
            // bottom.
            const float y0 = origin == 1 ? 1 - amount : 0, y1 = origin == 1 ? 1 : amount;
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        default:
            break;
    }
    // Radial fills sweep around a pivot: the centre (360), the middle of the origin edge (180)
    // or the origin corner (90), starting along the origin's direction.
    ImVec2 pivot(0.5f, 0.5f);
    float start = 0, sweep = 360;  // degrees, counter-clockwise from +X
    // Wraps the origin into 0 to 3 for the tables below, negative values included: -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    const float direction = image.fillClockwise ? -1.0f : 1.0f;
    if (image.fillMethod == FillMethod::Radial360) {
        static const float kStart[] = {-90, 0, 90, 180};  // bottom, right, top, left
        start = kStart[o];
    } else {
        // The pivot and the lower end of the angles the sweep covers inside the rectangle;
        // clockwise fills run from the upper end down.
        const bool half = image.fillMethod == FillMethod::Radial180;
        // Half fills pivot on the middle of the origin edge (bottom, right, top, left); quarter
        // fills on a corner (bottom-left, top-left, top-right, bottom-right).
        static const ImVec2 kHalfPivot[] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
        static const float kHalfLow[] = {0, 90, 180, -90};
        static const ImVec2 kCornerPivot[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float kCornerLow[] = {0, -90, 180, 90};
        pivot = half ? kHalfPivot[o] : kCornerPivot[o];
        sweep = half ? 180.0f : 90.0f;
        const float low = half ? kHalfLow[o] : kCornerLow[o];
        // For a half fill from the bottom edge the inside spans 0 to 180 degrees; clockwise starts
        // at 180 and moves down, counter-clockwise starts at 0 and moves up.
        start = image.fillClockwise ? low + sweep : low;
    }
    const float total = sweep * amount;
    std::vector<ImVec2> points{pivot};
    // Samples lie at most 3 degrees apart: a sweep of 90 gives 31 points. The minimum of 2 keeps
    // the division by steps - 1 valid when the amount is 0.
    const int steps = std::max(2, static_cast<int>(std::ceil(total / 3.0f)) + 1);
    for (int k = 0; k < steps; ++k) {
        const float angle =
            (start + direction * total * static_cast<float>(k) / static_cast<float>(steps - 1)) *
            Mathf::kDeg2Rad;
        const float dx = std::cos(angle), dy = std::sin(angle);
        // Where the ray from the pivot leaves the unit square.
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1 - pivot.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -pivot.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1 - pivot.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -pivot.y / dy);
        points.emplace_back(pivot.x + dx * t, pivot.y + dy * t);
    }
    return points;
}

}  // namespace

// Returns how many graphics and labels were handled, including texts that turned out empty, or 0
// when the world has no UiSystem. `width` and `height` are the screen's, in pixels.
int UiPainter::Paint(World& world, ImDrawList& list, const ImFontAtlas& atlas, int width,
                     int height) {
    const UiSystem* ui = UiSystem::Of(world);
    if (!ui) return 0;
    const Resources* resources = Resources::Of(world);
    const float screenW = static_cast<float>(width), screenH = static_cast<float>(height);
    int drawn = 0;
    for (const UiDrawItem& item : ui->CollectDrawList()) {
        Graphic* graphic = item.graphic.Get();
        if (!graphic || item.color.a <= 0) continue;
        RectTransform* rectTransform = graphic->Rect();
        const float localHeight = rectTransform ? rectTransform->Rect().height : 0;
        // Pixels per local unit: a rectangle 100 high shown at 150 gives 1.5, so a font size of 20
        // is drawn at 30. A graphic without a height uses 1 to avoid dividing by zero.
        const float scale = localHeight > 0 ? item.screenRect.height / localHeight : 1;

        if (auto* image = dynamic_cast<Image*>(graphic)) {
            const MaterialRef material = GraphicMaterial::Of(image->GetGameObject());
            Color color = item.color;
            // White is the fallback, so an image without texture or sprite shows as its plain
            // colour. A material's texture takes precedence over the sprite and is shown whole.
            GLuint texture = m_gpu.White();
            ImVec2 uv0(0, 0), uv1(1, 1);
            bool screenUv = false;
            if (material && material->shader == MaterialShader::Blur) {
                texture = m_blur.Blurred(material->GetFloat("_BlurAmount"));
                color = color * material->color;
                // The blurred picture is addressed by screen position, so the image acts as a
                // window onto the part of it at the same place.
                screenUv = true;
            } else {
                if (material) color = color * material->color;
                if (material && material->mainTexture) {
                    texture = m_gpu.Texture(material->mainTexture);
                } else if (image->sprite && resources) {
                    int tw = 1, th = 1;
                    texture = m_gpu.TextureAt(resources->Root(), image->sprite.texture, &tw, &th);
                    const Rect r = image->sprite.rect;
                    // The sprite's rectangle is in texels, so it is divided by the texture's size:
                    // 64 to 128 in a width of 256 becomes 0.25 to 0.5.
                    uv0 = ImVec2(r.x / static_cast<float>(tw), r.y / static_cast<float>(th));
                    uv1 = ImVec2(r.XMax() / static_cast<float>(tw),
                                 r.YMax() / static_cast<float>(th));
                }
            }
            // The parallelogram of the rectangle, optionally shrunk to the sprite's aspect.
            Vector3 bl = item.corners[0], tl = item.corners[1], br = item.corners[3];
            if (image->preserveAspect && image->sprite && image->sprite.Size().y > 0) {
                const float aspect = image->sprite.Size().x / image->sprite.Size().y;
                const float w = (br - bl).Magnitude(), h = (tl - bl).Magnitude();
                if (w > 0 && h > 0) {
                    // One factor stays 1 and the other shrinks. A sprite twice as wide as high in
                    // a 100 by 100 rectangle gets fw 1 and fh 0.5. Lengths are measured along the
                    // edges, so rotated rectangles work too.
                    const float fw = std::min(1.0f, h * aspect / w),
                                fh = std::min(1.0f, w / aspect / h);
                    const Vector3 across = br - bl, up = tl - bl;
                    // `bl` moves first, by half the spare space; the other two corners are then
                    // measured from its new place along the saved edges.
                    bl = bl + across * ((1 - fw) * 0.5f) + up * ((1 - fh) * 0.5f);
                    br = bl + across * fw;
                    tl = bl + up * fh;
                }
            }
            std::vector<ImVec2> polygon = image->imageType == ImageType::Filled
                                              ? FillPolygon(*image)
                                              : std::vector<ImVec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            if (polygon.size() < 3) continue;
            const ImU32 col = ToImColor(color);
            list.PushTextureID(ToTextureId(texture));
            const int vertexCount = static_cast<int>(polygon.size());
            // Exactly this many indices and vertices must be written below: 6 and 4 for a quad.
            list.PrimReserve((vertexCount - 2) * 3, vertexCount);
            // Read after PrimReserve, which may restart the numbering, and before PrimWriteVtx,
            // which advances it.
            const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
            for (const ImVec2& p : polygon) {
                // The same fraction places the vertex and picks its texture coordinate, so a
                // partial fill uncovers the sprite instead of squeezing it.
                const Vector3 s = bl + (br - bl) * p.x + (tl - bl) * p.y;
                const ImVec2 uv =
                    screenUv ? ImVec2(s.x / screenW, s.y / screenH)
                             : ImVec2(uv0.x + (uv1.x - uv0.x) * p.x, uv0.y + (uv1.y - uv0.y) * p.y);
                list.PrimWriteVtx(ImVec2(s.x, screenH - s.y), uv, col);
            }
            // A fan around the first point: a quad gives 0 1 2 and 0 2 3. For radial fills that
            // point is the pivot, which sees the whole outline, so shapes that are not convex come
            // out right as well.
            for (int k = 1; k + 1 < vertexCount; ++k) {
                list.PrimWriteIdx(base);
                list.PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
                list.PrimWriteIdx(static_cast<ImDrawIdx>(base + k + 1));
            }
            // Restores the texture in use before the image, which text drawn afterwards depends
            // on.
            list.PopTextureID();
            ++drawn;
        } else if (auto* label = dynamic_cast<TextGraphic*>(graphic)) {
            TextLayout layout;
            layout.text = label->text;
            layout.pixelSize = label->fontSize * scale;
            layout.unitScale = scale;
            layout.style = label->fontStyle;
            layout.alignment = label->alignment;
            layout.color = item.color;
            layout.wrap = true;
            if (auto* styled = dynamic_cast<StyledText*>(label)) {
                layout.richText = styled->richText;
                layout.wrap = styled->wordWrapping;
                // Both spacings are hundredths of the font size: 10 at 30 pixels adds 3 pixels.
                layout.characterSpacing = styled->characterSpacing / 100.0f * layout.pixelSize;
                layout.lineSpacing = styled->lineSpacing / 100.0f * layout.pixelSize;
            }
            DrawText(list, atlas, layout, item.screenRect, screenH);
            ++drawn;
        }
    }
    for (const GuiLabel& label : ui->Gui().Labels()) {
        TextLayout layout;
        layout.text = label.text;
        layout.pixelSize =
            label.style.fontSize > 0 ? static_cast<float>(label.style.fontSize) : 16.0f;
        layout.alignment = label.style.alignment;
        layout.color = label.style.textColor;
        // Immediate-mode rectangles count from the top-left corner.
        const Rect rect(label.rect.x, screenH - label.rect.YMax(), label.rect.width,
                        label.rect.height);
        DrawText(list, atlas, layout, rect, screenH);
        ++drawn;
    }
    return drawn;
}

}  // namespace lantern
