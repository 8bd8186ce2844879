/*
 * Hands out one texture per resolved path, so spellings that resolve alike share an entry. A
 * failed load leaves no entry, and the next request tries again. Returned pointers are borrowed: a
 * caller that keeps one past its removal needs its own reference.
 */
#include "engine/renderer/TextureCache.h"

#include "engine/renderer/ResourcePath.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();  // lives as long as the process
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string full = resolveResourcePath(path);
    auto it = _textures.find(full);
    if (it != _textures.end()) return it->second;
    // This first reference becomes the cache's own once the texture is in the map.
    auto* texture = new Texture2D();
    if (!texture->initWithImageFile(full)) {
        texture->release();
        return nullptr;
    }
    _textures.emplace(full, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = _textures.find(resolveResourcePath(path));
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    // The map is keyed by path, so finding a pointer takes a linear search.
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

}  // namespace engine
