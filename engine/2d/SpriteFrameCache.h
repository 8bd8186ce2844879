// Sprite frames by name, loaded from sprite sheets: an XML property list with a "frames"
// dictionary (each frame: "frame" {{x,y},{w,h}} in pixels, "offset" {x,y}, "rotated" bool,
// "sourceSize" {w,h}) and a "metadata" dictionary whose "textureFileName" names the picture,
// relative to the sheet's folder.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    // Adds every frame of the sheet (a frame of the same name is replaced). On a missing or
    // malformed sheet or texture logs one line naming the file and what is wrong, adds nothing
    // and returns false.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Adds the frames with a texture given by the caller (the sheet's metadata is not read).
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when the name is unknown (logged once per call).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

  private:
    bool addFrames(const std::string& path, Texture2D* texture);

    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_map<std::string, bool> _loadedFiles;
};

}  // namespace engine
