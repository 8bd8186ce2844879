// A texture atlas of one skeleton: the picture file and the named pixel rectangles on it
// (the text format is described in docs/formats/skeleton.md). Parsing is pure text work; the
// texture itself is loaded by whoever draws.
#pragma once

#include <string>
#include <vector>

namespace skeleton {

struct AtlasRegion {
    std::string name;
    // Pixels of the texture, origin at its top-left corner.
    int x = 0, y = 0, width = 0, height = 0;
};

class Atlas {
  public:
    static constexpr int VERSION = 1;

    // Parses atlas text. `fileName` only names the file in messages. On failure returns false
    // and sets `error` to "<fileName>:<line>: <what is wrong>".
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    // Reads and parses a file; the texture path is resolved relative to the atlas's folder.
    bool loadFile(const std::string& path, std::string& error);

    // The texture file as written in the atlas, and as a path beside the atlas file
    // (after loadFile; the same as written after parse).
    const std::string& getTextureName() const { return _textureName; }
    const std::string& getTexturePath() const { return _texturePath; }
    int getTextureWidth() const { return _textureWidth; }
    int getTextureHeight() const { return _textureHeight; }
    const std::vector<AtlasRegion>& getRegions() const { return _regions; }
    // Null when the atlas has no region of that name.
    const AtlasRegion* findRegion(const std::string& name) const;

  private:
    std::string _textureName, _texturePath;
    int _textureWidth = 0, _textureHeight = 0;
    std::vector<AtlasRegion> _regions;
};

}  // namespace skeleton
