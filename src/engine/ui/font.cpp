/*
 * Rasterises glyphs on demand with SDL_ttf and packs them into one shared coverage atlas. The
 * library lives in the current UiState and loads on first use: a lookup goes through Available to
 * a face for the style and size, then to that face's glyph cache, and only a miss reaches
 * Rasterise and Pack. Glyphs sit side by side on horizontal shelves, and the atlas doubles in
 * height when no shelf has room. The texture version rises with each change of pixels, the
 * generation with each change of height.
 */
#include "engine/ui/font.h"

#include "engine/core/log.h"
#include "engine/ui/ui_state.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPad = 1;  // empty texels between glyphs so linear filtering never bleeds
// Must stay in ascending order, because BucketFor takes the first size that is large enough.
const std::vector<int> kBuckets = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160};
const int kPreloaded[] = {24, 32, 48};

}  // namespace

struct FontLibrary::Face {
    TTF_Font* font = nullptr;
    FontMetrics metrics;
    std::unordered_map<char32_t, Glyph> glyphs;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

FontLibrary& FontLibrary::Get() {
    UiState& ui = UiState::Current();
    if (!ui.fonts) ui.fonts.reset(new FontLibrary(ui.regularFont, ui.boldFont));
    return *ui.fonts;
}

FontLibrary* FontLibrary::TryGet() {
    UiState* ui = UiState::TryCurrent();
    return ui ? ui->fonts.get() : nullptr;
}

FontLibrary::FontLibrary(std::string regular, std::string bold) : m_regular(std::move(regular)), m_bold(std::move(bold)) {}

FontLibrary::~FontLibrary() { m_faces.clear(); }

void FontLibrary::Shutdown() {
    if (UiState* ui = UiState::TryCurrent()) ui->fonts.reset();
}

void FontLibrary::SetFontPaths(std::string regular, std::string bold) {
    UiState& ui = UiState::Current();
    ui.regularFont = std::move(regular);
    ui.boldFont = std::move(bold);
    // Destroys the library with its faces and glyphs, so references obtained earlier dangle; the
    // next Get builds one from the new paths.
    ui.fonts.reset();
}

const std::vector<int>& FontLibrary::Buckets() { return kBuckets; }

// Rounds up so that glyphs are scaled down rather than up: 33 gives 40. Above 160 the largest
// bucket is used.
int FontLibrary::BucketFor(float pixelSize) {
    for (int b : kBuckets)
        if (float(b) >= pixelSize) return b;
    return kBuckets.back();
}

bool FontLibrary::Available() {
    // Loading is tried once per library; after a failure the lookups return empty results until
    // the library is recreated.
    if (!m_tried) m_ok = Load();
    return m_ok;
}

bool FontLibrary::Load() {
    m_tried = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("ui: cannot start the font rasteriser: {}", TTF_GetError());
        return false;
    }
    m_atlas = std::make_shared<Texture>();
    m_atlas->width = kAtlasWidth;
    m_atlas->height = kAtlasStartHeight;
    m_atlas->alphaOnly = true;  // glyphs are white ink: only their coverage is kept
    // One byte per texel, so the size is width times height with no factor of four.
    m_atlas->rgba.assign(size_t(kAtlasWidth) * kAtlasStartHeight, 0);
    m_nextShelfY = 0;
    if (!GetFace(FontStyle::Normal, 32) || !GetFace(FontStyle::Bold, 32)) return false;
    // Must be set before the preload: GetGlyph checks Available, which would still report false
    // and return empty glyphs.
    m_ok = true;
    for (int bucket : kPreloaded) {
        for (FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
            for (char32_t c = 32; c < 127; ++c) GetGlyph(style, bucket, c);
            // Together with the loop above this covers the printable ASCII and Latin-1 ranges,
            // leaving out the control codes between them.
            for (char32_t c = 160; c < 256; ++c) GetGlyph(style, bucket, c);
        }
    }
    return true;
}

FontLibrary::Face* FontLibrary::GetFace(FontStyle style, int bucket) {
    const auto key = std::make_pair(int(style), bucket);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second.get();
    const std::string& path = style == FontStyle::Bold ? m_bold : m_regular;
    TTF_Font* font = TTF_OpenFont(path.c_str(), bucket);
    if (!font) {
        Log::Error("ui: cannot open font {}: {}", path, TTF_GetError());
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->font = font;
    face->metrics.ascent = float(TTF_FontAscent(font));
    // SDL_ttf reports the descent as a negative number; it is stored as a positive distance below
    // the baseline.
    face->metrics.descent = float(-TTF_FontDescent(font));
    face->metrics.lineSkip = float(TTF_FontLineSkip(font));
    Face* raw = face.get();
    m_faces[key] = std::move(face);
    return raw;
}

const FontMetrics& FontLibrary::Metrics(FontStyle style, int bucket) {
    static const FontMetrics none;
    if (!Available()) return none;
    Face* f = GetFace(style, bucket);
    return f ? f->metrics : none;
}

float FontLibrary::Kerning(FontStyle style, int bucket, char32_t left, char32_t right) {
    if (!Available()) return 0.f;
    Face* f = GetFace(style, bucket);
    return f ? float(TTF_GetFontKerningSizeGlyphs32(f->font, left, right)) : 0.f;
}

// The returned reference outlives later insertions, since unordered_map does not move its elements
// when it rehashes.
const Glyph& FontLibrary::GetGlyph(FontStyle style, int bucket, char32_t cp) {
    static const Glyph none;
    if (!Available()) return none;
    Face* f = GetFace(style, bucket);
    if (!f) return none;
    auto it = f->glyphs.find(cp);
    if (it != f->glyphs.end()) return it->second;
    Glyph g;
    if (!TTF_GlyphIsProvided32(f->font, cp)) {
        // A character the font lacks borrows the question mark's glyph, cached under its own code.
        // The check for '?' itself ends the recursion when the font lacks that too.
        const Glyph& q = cp == U'?' ? none : GetGlyph(style, bucket, U'?');
        return f->glyphs.emplace(cp, q).first->second;
    }
    // The glyph is cached whatever the outcome, so a failed one is not retried. Its advance is
    // filled in early, so it can still take up its space in the line.
    Rasterise(*f, cp, &g);
    ++m_glyphCount;
    return f->glyphs.emplace(cp, g).first->second;
}

bool FontLibrary::Rasterise(Face& f, char32_t cp, Glyph* out) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f.font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    out->advance = float(advance);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f.font, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // alphaAt reads alpha from the top byte of each 32-bit pixel, which holds only for this
    // format.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != s) SDL_FreeSurface(s);
    if (!argb) return false;
    SDL_LockSurface(argb);
    auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        return uint8_t(row[x] >> 24);
    };
    // Trim to the inked pixels; the surface spans the whole line height.
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    bool ok = true;
    // A glyph without ink, such as a space, leaves x1 at -1; it takes no atlas room and keeps just
    // its advance.
    if (x1 >= x0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        glm::ivec2 at;
        // Pack may grow the atlas and reallocate its pixels, so the copy has to come after it.
        if (Pack(w, h, &at)) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    m_atlas->rgba[size_t(at.y + y) * size_t(m_atlas->width) + size_t(at.x + x)] = alphaAt(x0 + x, y0 + y);
            m_atlas->version++;
            // The offset's y is measured from the baseline, negative upwards: ink starting at row
            // 8 under an ascent of 30 gives -22.
            out->atlasRect = {at.x, at.y, w, h};
            // The surface's left edge sits at the pen, or left of it when the glyph overhangs.
            out->offset = {float(std::min(0, minx) + x0), float(y0) - f.metrics.ascent};
        } else {
            ok = false;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return ok;
}

bool FontLibrary::Pack(int w, int h, glm::ivec2* at) {
    // Needed because opening a new shelf below checks only the height; a wider glyph would spill
    // into the next row.
    if (w + kPad > kAtlasWidth) return false;
    for (;;) {
        // A shelf not much taller than the glyph with room left on it.
        for (Shelf& s : m_shelves) {
            // The glyph must fill at least 70% of the shelf's height: a 30-texel shelf accepts 21
            // with padding but not 20, which keeps small glyphs from wasting tall shelves.
            if (h + kPad <= s.height && (h + kPad) * 10 >= s.height * 7 && s.x + w + kPad <= kAtlasWidth) {
                *at = {s.x, s.y};
                s.x += w + kPad;
                return true;
            }
        }
        if (m_nextShelfY + h + kPad <= m_atlas->height) {
            Shelf s{m_nextShelfY, h + kPad, w + kPad};
            m_nextShelfY += h + kPad;
            m_shelves.push_back(s);
            *at = {0, s.y};
            return true;
        }
        // The error is logged once, though each further glyph that does not fit comes through
        // here.
        if (m_atlas->height >= kAtlasMaxHeight) {
            if (!m_fullLogged) Log::Error("ui: the glyph atlas is full; new glyphs will not show");
            m_fullLogged = true;
            return false;
        }
        Grow();
    }
}

void FontLibrary::Grow() {
    // Taller only: texels keep their pixel positions, texture coordinates change (generation).
    const int newH = m_atlas->height * 2;
    // Rows have a fixed width, so resizing only appends blank ones and existing glyph rectangles
    // stay valid.
    m_atlas->rgba.resize(size_t(kAtlasWidth) * size_t(newH), 0);
    m_atlas->height = newH;
    m_atlas->version++;
    m_generation++;
}

}  // namespace engine
