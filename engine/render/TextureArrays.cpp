/*
 * Packs sets of compatible 2D textures into GL texture arrays and keeps the arrays for reuse
 * between draws. TextureArrayFor looks for an entry of the live device that holds every requested
 * texture unchanged, and otherwise has Build make one from the CPU pixels. Each layer remembers
 * its texture's content version, so an edit to the texture stops the layer from matching.
 * AgeTextureArrays counts the frames without use and removes entries that are idle, outdated or
 * from another device; a hit in TextureArrayFor sets that count back to zero.
 */
#include "engine/render/TextureArrays.h"

#include "engine/render/GpuGeneration.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace engine::gpu
{

namespace
{

// The weak reference lets a texture die while its copy is still cached; the array does not need it
// after the upload.
struct Layer
{
    std::weak_ptr<Texture> texture;
    const Texture* key = nullptr; // for lookups; compared only while texture is alive
    uint32_t version = 0;
};

struct Entry
{
    std::vector<Layer> layers;
    uint32_t handle = 0;
    uint32_t generation = 0;
    int idleFrames = 0;
};

// Main thread only, like all drawing.
struct Cache
{
    std::vector<Entry> entries;
};

Cache& C()
{
    static Cache cache;
    return cache;
}

constexpr int MAX_IDLE_FRAMES = 120;
constexpr size_t MAX_ENTRIES = 16;

void Delete(Entry& e)
{
    // A name from an earlier device is only forgotten, since in the live one the number may belong
    // to something else.
    if (e.handle && e.generation == LiveGeneration())
        glDeleteTextures(1, &e.handle);
    e.handle = 0;
}

// The layer of t in e, or -1; a layer whose texture died or changed spoils the whole entry.
int Find(const Entry& e, const Texture* t)
{
    for (size_t i = 0; i < e.layers.size(); ++i)
        if (e.layers[i].key == t)
        {
            // The address alone proves nothing, as a new texture can be allocated where a dead one
            // stood. In that case lock() gives null, which differs from t, and the layer is
            // refused.
            const std::shared_ptr<Texture> live = e.layers[i].texture.lock();
            return live.get() == t && live->ContentVersion() == e.layers[i].version ? static_cast<int>(i) : -1;
        }
    return -1;
}

// Needs a non-empty list whose members are all compatible: size, format and sampler settings are
// taken from the first one, and each must still have its CPU pixels, because the uploads read them
// directly.
uint32_t Build(std::span<const std::shared_ptr<Texture>> textures, Entry& e)
{
    const Texture& first = *textures[0];
    const GLenum format = first.Format() == TextureFormat::RGBA32 ? GL_RGBA : GL_RGB;
    const GLenum internal = first.Format() == TextureFormat::RGBA32 ? GL_RGBA8 : GL_RGB8;
    glGenTextures(1, &e.handle);
    e.generation = LiveGeneration();
    glBindTexture(GL_TEXTURE_2D_ARRAY, e.handle);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, static_cast<GLint>(internal), first.Width(), first.Height(),
                 static_cast<GLsizei>(textures.size()), 0, format, GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < textures.size(); ++i)
    {
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), first.Width(), first.Height(), 1, format,
                        GL_UNSIGNED_BYTE, textures[i]->Pixels().data());
        // The version is stored with the copy, so that a later SetPixels or sampler change on the
        // texture shows up as a mismatch.
        e.layers.push_back({textures[i], textures[i].get(), textures[i]->ContentVersion()});
    }
    const GLint filter = first.GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = first.GetWrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return e.handle;
}

} // namespace

bool ArrayCompatible(const Texture& a, const Texture& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Format() == b.Format() &&
           a.GetFilterMode() == b.GetFilterMode() && a.GetWrapMode() == b.GetWrapMode() && !a.Pixels().empty() &&
           !b.Pixels().empty();
}

// An entry may hold more than was asked for. If its layers are A, B, C, a request for C, A returns
// that array with layers 2 and 0.
uint32_t TextureArrayFor(std::span<const std::shared_ptr<Texture>> textures, std::vector<float>& layers)
{
    const uint32_t live = LiveGeneration();
    if (live == 0 || textures.empty() || textures.size() > static_cast<size_t>(MAX_ARRAY_LAYERS))
        return 0;
    Cache& c = C();
    layers.resize(textures.size());
    for (Entry& e : c.entries)
    {
        if (e.generation != live)
            continue;
        bool all = true;
        for (size_t i = 0; i < textures.size() && all; ++i)
        {
            const int at = Find(e, textures[i].get());
            all = at >= 0;
            // A failed try leaves -1 or another entry's numbers here; the next match or the fill
            // before Build overwrites them.
            layers[i] = static_cast<float>(at);
        }
        if (all)
        {
            e.idleFrames = 0;
            return e.handle;
        }
    }
    // Room is made before the new entry goes in, so the list never exceeds MAX_ENTRIES. The entry
    // unused for longest goes, and the first of them on a tie.
    if (c.entries.size() >= MAX_ENTRIES)
    {
        auto oldest = std::max_element(c.entries.begin(), c.entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.idleFrames < b.idleFrames; });
        Delete(*oldest);
        c.entries.erase(oldest);
    }
    Entry& e = c.entries.emplace_back();
    for (size_t i = 0; i < textures.size(); ++i)
        layers[i] = static_cast<float>(i);
    return Build(textures, e);
}

void AgeTextureArrays()
{
    Cache& c = C();
    const uint32_t live = LiveGeneration();
    for (auto it = c.entries.begin(); it != c.entries.end();)
    {
        // With a limit of 120, an entry used now survives the next 120 calls without use and goes
        // on the 121st.
        bool stale = it->generation != live || ++it->idleFrames > MAX_IDLE_FRAMES;
        for (const Layer& l : it->layers)
        {
            const std::shared_ptr<Texture> t = l.texture.lock();
            // One dead or changed texture condemns the whole array, because Find would refuse that
            // layer from then on.
            stale = stale || !t || t->ContentVersion() != l.version;
        }
        if (stale)
        {
            Delete(*it);
            it = c.entries.erase(it);
        }
        else
            ++it;
    }
}

// GL names are freed only while their own device is live; after that the call just empties the
// list.
void ReleaseTextureArrays()
{
    Cache& c = C();
    for (Entry& e : c.entries)
        Delete(e);
    c.entries.clear();
}

} // namespace engine::gpu
