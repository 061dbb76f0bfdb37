// The UI font atlas holds DejaVu Sans with the Cyrillic glyphs, at every size and weight.

#include "engine/gl/render_system.h"

#include <imgui.h>

#include <gtest/gtest.h>

namespace lantern::test {
namespace {

TEST(FontAtlas, EveryUiFontHasLatinAndCyrillicGlyphs) {
    ImFontAtlas atlas;
    std::string error;
    ASSERT_TRUE(BuildUiFontAtlas(atlas, error)) << error;
    ASSERT_GE(atlas.Fonts.Size, 3);
    // Upper and lower case of both alphabets, ё, the dash and quotes Russian texts use.
    const ImWchar wanted[] = {u'A', u'z', u'Ж', u'Щ', u'я', u'ё', u'Ё', u'—', u'«', u'»', u'№'};
    for (const ImFont* font : atlas.Fonts) {
        SCOPED_TRACE(font->GetDebugName());
        for (ImWchar c : wanted) {
            const ImFontGlyph* glyph = font->FindGlyphNoFallback(c);
            ASSERT_NE(glyph, nullptr) << "U+" << std::hex << c;
            EXPECT_TRUE(glyph->Visible);
            EXPECT_GT(glyph->X1 - glyph->X0, 0);
            EXPECT_GT(glyph->V1, glyph->V0) << "the glyph has pixels in the atlas";
        }
    }
}

}  // namespace
}  // namespace lantern::test
