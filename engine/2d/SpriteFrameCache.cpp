/*
 * Turns a sprite sheet into named frames and keeps one reference on each until it is replaced or
 * the cache is emptied. Loading runs in stages: parse the sheet, read every frame into a plain
 * record, settle the texture, check the rectangles against it, and only then create and store the
 * frames. A failure in an earlier stage therefore leaves the stored frames as they were. Records
 * hold pixels, while the frames made from them hold points.
 */
#include "engine/2d/SpriteFrameCache.h"

#include <cstdio>
#include <vector>

#include "engine/2d/PropertyList.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/renderer/ContentScale.h"
#include "engine/renderer/ResourcePath.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

// Reads the numbers of "{{1,2},{3,4}}" or "{1,2}"; false unless exactly `count` are found.
bool readNumbers(const std::string& text, float* out, int count) {
    // Braces, commas and blanks are all skipped as separators, so nesting is not checked: "1,2"
    // reads the same as "{1,2}".
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // end == p means no number starts here. Testing found == count before the store keeps a
        // surplus number from being written past the end of out.
        if (end == p || found == count) return false;
        out[found++] = v;
        p = end;
    }
    return found == count;
}

struct FrameRecord {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

// Fills out step by step, so it may be half filled after a false return; addFrames then drops all
// its records.
bool readFrame(const std::string& file, const std::string& name, const PlistValue& v,
               FrameRecord& out) {
    auto fail = [&](const char* what) {
        log("sprite sheet %s, line %d: frame \"%s\": %s", file.c_str(), v.line, name.c_str(), what);
        return false;
    };
    if (!v.isDict()) return fail("is not a dict");
    const PlistValue* frame = v.find("frame");
    float r[4];
    if (!frame || !readNumbers(frame->string, r, 4))
        return fail("no valid \"frame\" {{x,y},{w,h}}");
    if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0)
        return fail("\"frame\" has a bad rectangle");
    out.name = name;
    out.rect = Rect(r[0], r[1], r[2], r[3]);
    float o[2] = {0, 0};
    if (const PlistValue* offset = v.find("offset")) {
        if (!readNumbers(offset->string, o, 2)) return fail("\"offset\" is not {x,y}");
    }
    out.offset = Vec2(o[0], o[1]);
    if (const PlistValue* rotated = v.find("rotated")) {
        if (rotated->type != PlistValue::Type::BOOLEAN) return fail("\"rotated\" is not a boolean");
        out.rotated = rotated->boolean;
    }
    // Without a "sourceSize" the untrimmed picture is taken to be as large as the frame.
    float s[2] = {r[2], r[3]};
    if (const PlistValue* source = v.find("sourceSize")) {
        if (!readNumbers(source->string, s, 2) || s[0] <= 0 || s[1] <= 0)
            return fail("\"sourceSize\" is not a valid {w,h}");
    }
    out.sourceSize = Size(s[0], s[1]);
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();  // lives as long as the process
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addFrames(resolveResourcePath(plist), nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // Rejected here because addFrames takes a null texture as the request to load the one named in
    // the metadata.
    if (!texture) {
        log("sprite sheet %s: no texture given", plist.c_str());
        return false;
    }
    return addFrames(resolveResourcePath(plist), texture);
}

bool SpriteFrameCache::addFrames(const std::string& path, Texture2D* texture) {
    PlistValue root;
    if (!parsePropertyListFile(path, root)) return false;
    const PlistValue* frames = root.find("frames");
    if (!root.isDict() || !frames || !frames->isDict()) {
        log("sprite sheet %s: no \"frames\" dictionary", path.c_str());
        return false;
    }
    std::vector<FrameRecord> records;
    for (const auto& entry : frames->dict) {
        records.emplace_back();
        if (!readFrame(path, entry.first, entry.second, records.back())) return false;
    }
    if (!texture) {
        const PlistValue* meta = root.find("metadata");
        const PlistValue* file = meta ? meta->find("textureFileName") : nullptr;
        if (!file || file->type != PlistValue::Type::STRING || file->string.empty()) {
            log("sprite sheet %s: no \"metadata\" \"textureFileName\"", path.c_str());
            return false;
        }
        std::string texturePath = directoryOf(path) + file->string;
        texture = TextureCache::getInstance()->addImage(texturePath);
        if (!texture) {
            log("sprite sheet %s: its texture %s cannot be loaded", path.c_str(),
                texturePath.c_str());
            return false;
        }
    }
    // Every frame must lie inside the texture (a rotated one covers height x width).
    const float f = getContentScaleFactor();
    const Size textureSize = texture->getContentSizeInPixels();
    for (const FrameRecord& r : records) {
        // A 10 x 40 frame stored rotated at x = 100 covers 40 pixels across, so the texture must
        // be at least 140 wide.
        float w = r.rotated ? r.rect.size.height : r.rect.size.width;
        float h = r.rotated ? r.rect.size.width : r.rect.size.height;
        // A texture that reports zero width skips the check.
        if (textureSize.width > 0 &&
            (r.rect.origin.x + w > textureSize.width || r.rect.origin.y + h > textureSize.height)) {
            log("sprite sheet %s: frame \"%s\" reaches outside its %g x %g texture", path.c_str(),
                r.name.c_str(), textureSize.width, textureSize.height);
            return false;
        }
    }
    for (const FrameRecord& r : records) {
        // Pixels become points: at a scale factor of 2, a 30 x 40 frame is stored as 15 x 20. The
        // new frame is autoreleased; addSpriteFrame takes the reference that keeps it.
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, Rect(r.rect.origin / f, r.rect.size / f),
                                           r.rotated, r.offset / f, r.sourceSize / f);
        addSpriteFrame(frame, r.name);
    }
    _loadedFiles[path] = true;
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old entry is released: if the same frame is added again under its name,
    // the reverse order could destroy it first.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        log("sprite frame \"%s\" is not in the sprite-frame cache", name.c_str());
        return nullptr;
    }
    // The pointer is borrowed: a caller that keeps it must retain it, since a replacement or
    // removeSpriteFrames drops the cache's reference.
    return it->second;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // Resolved first, because addFrames records sheets under their resolved paths.
    return _loadedFiles.count(resolveResourcePath(plist)) > 0;
}

// Both maps are cleared together, so no sheet is reported as loaded once its frames are gone.
// Frames retained elsewhere live on.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : _frames) entry.second->release();
    _frames.clear();
    _loadedFiles.clear();
}

}  // namespace engine
