#pragma once
// DejaVu Sans (regular and bold) through SDL2_ttf, rasterised into one shared glyph atlas.
// Glyphs are kept per size bucket (a fixed ladder of pixel sizes); text picks the bucket at or
// above the size it will show at and scales the quads, so it stays sharp at any canvas scale.
// Printable ASCII and Latin-1 are rasterised at a few common buckets on first use; anything else
// is added on demand. Without the font files an error is logged once and text draws nothing.
#include "engine/render/ui_draw_list.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1 };

struct Glyph {
    glm::ivec4 atlasRect{0};  // x, y, width, height in atlas pixels (0 size: nothing to draw)
    glm::vec2 offset{0.f};    // bitmap top-left from the pen on the baseline, pixels, +y down
    float advance = 0.f;      // pixels
};

struct FontMetrics {
    float ascent = 0.f;   // pixels above the baseline
    float descent = 0.f;  // pixels below the baseline (positive)
    float lineSkip = 0.f; // baseline to baseline
};

class FontLibrary {
public:
    // The running engine's library, made on first use; TryGet: null until then or without an engine.
    static FontLibrary& Get();
    static FontLibrary* TryGet();
    ~FontLibrary();

    // Where the running engine's faces come from (tests point these at missing files); drops the
    // faces loaded so far.
    static void SetFontPaths(std::string regular, std::string bold);

    // False if the fonts could not be loaded (an error was logged once).
    bool Available();

    static const std::vector<int>& Buckets();
    static int BucketFor(float pixelSize);

    const FontMetrics& Metrics(FontStyle style, int bucket);
    // The glyph for a code point, rasterised if new; unknown code points show as '?'.
    const Glyph& GetGlyph(FontStyle style, int bucket, char32_t cp);
    float Kerning(FontStyle style, int bucket, char32_t left, char32_t right);

    const std::shared_ptr<Texture>& Atlas() const { return m_atlas; }
    // Bumps whenever the atlas changes size (every glyph's texture coordinates move).
    uint32_t AtlasGeneration() const { return m_generation; }
    int GlyphCount() const { return m_glyphCount; }

    // Drops the running engine's faces and glyphs (the next use loads again).
    static void Shutdown();

private:
    FontLibrary(std::string regular, std::string bold);
    struct Face;
    bool Load();
    Face* GetFace(FontStyle style, int bucket);
    bool Rasterise(Face& f, char32_t cp, Glyph* out);
    bool Pack(int w, int h, glm::ivec2* at);
    void Grow();

    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    std::string m_regular, m_bold;
    bool m_tried = false;
    bool m_ok = false;
    std::map<std::pair<int, int>, std::unique_ptr<Face>> m_faces;  // (style, bucket)
    std::shared_ptr<Texture> m_atlas;
    std::vector<Shelf> m_shelves;
    int m_nextShelfY = 0;
    uint32_t m_generation = 1;
    int m_glyphCount = 0;
    bool m_fullLogged = false;
};

}  // namespace engine
