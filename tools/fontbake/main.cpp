// Bakes one of the game's bitmap fonts: a glyph table (JSON), its atlas (PNG) and, when the font
// has pair kerning, a kerning table (JSON). The format is described in content/fonts/README.md.
//
//   fontbake --name font0 --size 28 --out DIR [--chars FILE] FONT [FALLBACK ...]
//
// Characters come from the first font that has them; the private-use icons are drawn here.

#include "Icons.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr int ATLAS_WIDTH = 512;
constexpr int PADDING = 2; // empty texels around each glyph, so bilinear sampling never bleeds
constexpr char16_t ICON_BASE = 0xE000;
// Texts move their icons up by this much at start-up; both ranges are baked.
constexpr char16_t ICON_SHIFT = 17;

struct Glyph
{
    char16_t code = 0;
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    int advance = 0;
    std::vector<uint8_t> alpha;
    int atlasX = 0, atlasY = 0;
    int face = -1; // -1 for a drawn icon
};

struct Options
{
    std::string name;
    std::string outDir;
    std::string charsFile;
    int size = 28;
    std::vector<std::string> fonts;
};

void Usage()
{
    std::cerr << "usage: fontbake --name NAME --size PIXELS --out DIR [--chars FILE] FONT [FALLBACK ...]\n";
}

bool ParseArgs(int argc, char** argv, Options& opt)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        auto next = [&](std::string& to) {
            if (i + 1 >= argc)
                return false;
            to = argv[++i];
            return true;
        };
        std::string value;
        if (a == "--name")
        {
            if (!next(opt.name))
                return false;
        }
        else if (a == "--out")
        {
            if (!next(opt.outDir))
                return false;
        }
        else if (a == "--chars")
        {
            if (!next(opt.charsFile))
                return false;
        }
        else if (a == "--size")
        {
            if (!next(value))
                return false;
            opt.size = std::atoi(value.c_str());
        }
        else if (!a.empty() && a[0] == '-')
            return false;
        else
            opt.fonts.push_back(a);
    }
    return !opt.name.empty() && !opt.outDir.empty() && !opt.fonts.empty() && opt.size >= 8 && opt.size <= 256;
}

// Latin for the five European languages, the punctuation and symbols the texts use, and Japanese
// kana and full-width forms, which only a font that has them contributes.
std::set<char16_t> BaseCharacters()
{
    std::set<char16_t> set;
    auto range = [&](char16_t a, char16_t b) {
        for (char32_t c = a; c <= b; ++c)
            set.insert(static_cast<char16_t>(c));
    };
    range(0x20, 0x7E);
    range(0xA0, 0xFF);
    for (char16_t c :
         {0x0152, 0x0153, 0x0178, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122,
          0x2190, 0x2191, 0x2192, 0x2193, 0x25A0, 0x25A1, 0x25B2, 0x25BC, 0x25CB, 0x25CF, 0x2605, 0x2606, 0x266A})
        set.insert(c);
    range(0x3000, 0x30FF);
    range(0xFF01, 0xFF5E);
    return set;
}

// Adds every BMP character of a UTF-8 text file (for the kanji a table uses).
bool AddCharsFromFile(const std::string& path, std::set<char16_t>& set)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    for (size_t i = 0; i < s.size();)
    {
        const unsigned char c = s[i];
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, extra = 2;
        else
        {
            ++i;
            continue; // outside the BMP or malformed: a glyph id holds one code unit only
        }
        if (extra > 0 && i + extra >= s.size())
            break; // truncated at the end
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += 1 + extra;
        if (cp >= 0x20 && !(cp >= 0xD800 && cp <= 0xDFFF))
            set.insert(static_cast<char16_t>(cp));
    }
    return true;
}

bool Rasterize(FT_Face face, int faceIndex, char16_t code, int ascender, Glyph& g)
{
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0)
        return false;
    g.code = code;
    g.face = faceIndex;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.offsetX = slot->bitmap_left;
    g.offsetY = ascender - slot->bitmap_top; // pen y is the top of the line
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.alpha.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.alpha[static_cast<size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
    return true;
}

Glyph MakeIcon(int index, char16_t code, int pixelSize, int ascender)
{
    Glyph g;
    const int side = std::max(8, static_cast<int>(std::lround(pixelSize * 0.9)));
    g.code = code;
    g.width = g.height = side;
    g.offsetX = 1;
    // Centred on the middle of the line's cap height.
    g.offsetY = ascender - side + static_cast<int>(std::lround(side * 0.12));
    g.advance = side + 2;
    g.alpha = fontbake::DrawIcon(index, side);
    return g;
}

// Shelf packing, tallest first; the atlas grows in powers of two.
int Pack(std::vector<Glyph*>& glyphs)
{
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    int x = PADDING, y = PADDING, shelf = 0;
    for (Glyph* g : glyphs)
    {
        if (x + g->width + PADDING > ATLAS_WIDTH)
        {
            x = PADDING;
            y += shelf + PADDING;
            shelf = 0;
        }
        g->atlasX = x;
        g->atlasY = y;
        x += g->width + PADDING;
        shelf = std::max(shelf, g->height);
    }
    const int used = y + shelf + PADDING;
    int height = 64;
    while (height < used)
        height *= 2;
    return height;
}

// Frees FreeType on every way out of main.
struct FreeTypeFonts
{
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    ~FreeTypeFonts()
    {
        for (FT_Face face : faces)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!ParseArgs(argc, argv, opt))
    {
        Usage();
        return 2;
    }
    std::set<char16_t> chars = BaseCharacters();
    if (!opt.charsFile.empty() && !AddCharsFromFile(opt.charsFile, chars))
    {
        std::cerr << "fontbake: cannot read " << opt.charsFile << "\n";
        return 1;
    }

    FreeTypeFonts ft;
    if (FT_Init_FreeType(&ft.library) != 0)
    {
        std::cerr << "fontbake: FreeType did not start\n";
        return 1;
    }
    std::vector<FT_Face>& faces = ft.faces;
    for (const std::string& path : opt.fonts)
    {
        FT_Face face;
        if (FT_New_Face(ft.library, path.c_str(), 0, &face) != 0)
        {
            std::cerr << "fontbake: cannot open font " << path << "\n";
            return 1;
        }
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(opt.size));
        faces.push_back(face);
    }
    // Line metrics come from the main font, so fallback glyphs sit on the same baseline.
    const int ascender = static_cast<int>((faces[0]->size->metrics.ascender + 63) >> 6);
    const int lineHeight = static_cast<int>((faces[0]->size->metrics.height + 63) >> 6);

    std::map<char16_t, Glyph> glyphs; // sorted by code, as the table must be
    for (char16_t code : chars)
        for (size_t f = 0; f < faces.size(); ++f)
        {
            Glyph g;
            if (Rasterize(faces[f], static_cast<int>(f), code, ascender, g))
            {
                glyphs[code] = std::move(g);
                break;
            }
        }
    for (int i = 0; i < fontbake::ICON_COUNT; ++i)
    {
        glyphs[static_cast<char16_t>(ICON_BASE + i)] = MakeIcon(i, ICON_BASE + i, opt.size, ascender);
        glyphs[static_cast<char16_t>(ICON_BASE + ICON_SHIFT + i)] =
            MakeIcon(i, ICON_BASE + ICON_SHIFT + i, opt.size, ascender);
    }

    std::vector<Glyph*> order;
    for (auto& [code, g] : glyphs)
        order.push_back(&g);
    const int atlasHeight = Pack(order);

    std::vector<uint8_t> rgba(static_cast<size_t>(ATLAS_WIDTH) * atlasHeight * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255; // white, coverage in alpha: the node colour tints it
    for (const auto& [code, g] : glyphs)
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                rgba[(static_cast<size_t>(g.atlasY + y) * ATLAS_WIDTH + g.atlasX + x) * 4 + 3] =
                    g.alpha[static_cast<size_t>(y) * g.width + x];

    const std::string base = opt.outDir + "/" + opt.name;
    if (!stbi_write_png((base + ".png").c_str(), ATLAS_WIDTH, atlasHeight, 4, rgba.data(), ATLAS_WIDTH * 4))
    {
        std::cerr << "fontbake: cannot write " << base << ".png\n";
        return 1;
    }

    // One glyph per line keeps the tables readable and their diffs small.
    std::string table = "{\n";
    table += "  \"format\": 1,\n";
    table += "  \"pixelSize\": " + std::to_string(opt.size) + ",\n";
    table += "  \"lineHeight\": " + std::to_string(lineHeight) + ",\n";
    table += "  \"ascender\": " + std::to_string(ascender) + ",\n";
    table += "  \"textureWidth\": " + std::to_string(ATLAS_WIDTH) + ",\n";
    table += "  \"textureHeight\": " + std::to_string(atlasHeight) + ",\n";
    table += "  \"glyphs\": [\n";
    const float w = ATLAS_WIDTH, h = static_cast<float>(atlasHeight);
    size_t n = 0;
    for (const auto& [code, g] : glyphs)
    {
        nlohmann::json j = {{"id", static_cast<int>(code)},      {"uv", {g.atlasX / w, g.atlasY / h}},
                            {"xy", {g.width / w, g.height / h}}, {"size", {g.width, g.height}},
                            {"offset", {g.offsetX, g.offsetY}},  {"xadvance", g.advance}};
        table += "    " + j.dump() + (++n < glyphs.size() ? ",\n" : "\n");
    }
    table += "  ]\n}\n";
    if (!WriteText(base + ".json", table))
    {
        std::cerr << "fontbake: cannot write " << base << ".json\n";
        return 1;
    }

    // Pairs of the main font only: a fallback font's glyphs have no pairs with it.
    std::vector<nlohmann::json> pairs;
    if (FT_HAS_KERNING(faces[0]))
        for (const auto& [first, g0] : glyphs)
        {
            if (g0.face != 0)
                continue;
            const FT_UInt left = FT_Get_Char_Index(faces[0], first);
            for (const auto& [second, g1] : glyphs)
            {
                if (g1.face != 0)
                    continue;
                FT_Vector k;
                if (FT_Get_Kerning(faces[0], left, FT_Get_Char_Index(faces[0], second), FT_KERNING_DEFAULT, &k) == 0 &&
                    k.x != 0)
                    pairs.push_back({{"first", static_cast<int>(first)},
                                     {"second", static_cast<int>(second)},
                                     {"amount", static_cast<float>(k.x) / 64.0f}});
            }
        }
    std::remove((base + ".kerning.json").c_str());
    if (!pairs.empty())
    {
        std::string kern = "{\n  \"format\": 1,\n  \"pairs\": [\n";
        for (size_t i = 0; i < pairs.size(); ++i)
            kern += "    " + pairs[i].dump() + (i + 1 < pairs.size() ? ",\n" : "\n");
        kern += "  ]\n}\n";
        if (!WriteText(base + ".kerning.json", kern))
        {
            std::cerr << "fontbake: cannot write " << base << ".kerning.json\n";
            return 1;
        }
    }

    std::cout << "fontbake: " << opt.name << ": " << glyphs.size() << " glyphs, " << pairs.size()
              << " kerning pairs, atlas " << ATLAS_WIDTH << "x" << atlasHeight << "\n";
    return 0;
}
