// Textures loaded from files, shared by full path: the second request for a file returns the
// texture of the first. The cache holds one reference to each texture.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Texture2D;

class TextureCache {
  public:
    static TextureCache* getInstance();

    // The texture of the file (resolved below the resource root), loading it on first use.
    // Null, with one logged line naming the file, when it is missing or cannot be decoded.
    Texture2D* addImage(const std::string& path);
    // The cached texture of a path, or null; never loads.
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

  private:
    std::unordered_map<std::string, Texture2D*> _textures;
};

}  // namespace engine
