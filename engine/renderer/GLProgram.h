// A linked GLSL ES program with its active attributes and uniforms looked up by name, and the
// engine's built-in program for vertices with position, colour and texture coordinates
// (V3F_C4B_T2F): attributes "a_position", "a_color", "a_texCoord"; uniforms "u_MVPMatrix"
// (the whole transform from vertex space to clip space) and "u_texture" (sampler, unit 0).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class GLProgram : public Ref {
  public:
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_TEXTURE = "u_texture";
    // Attribute slots the engine binds before linking.
    enum : uint32_t {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR = 1,
        VERTEX_ATTRIB_TEX_COORD = 2
    };

    // Compiles and links; logs the compiler's message with `name` and returns null on failure.
    static GLProgram* createWithSources(const char* vertexSource, const char* fragmentSource,
                                        const std::string& name);
    // The built-in position-colour-texture program, made on first use in the current context.
    // Without a GL context it is an object with no GPU program (every location is -1).
    static GLProgram* getBuiltinPositionTextureColor();

    ~GLProgram() override;

    uint32_t getProgram() const { return _program; }
    const std::string& getName() const { return _name; }
    // -1 when the program has no active uniform / attribute of that name.
    int getUniformLocation(const std::string& name) const;
    int getAttribLocation(const std::string& name) const;
    void use() const;

    // After the GL context was lost and a new one is current: every live program is compiled
    // and linked again from its sources (the attribute slots are fixed, so layouts stay). The
    // old names died with their context and are not deleted.
    static void relinkAll();

  private:
    GLProgram();
    bool link(const char* vertexSource, const char* fragmentSource);
    void readActiveNames();

    uint32_t _program = 0;
    std::string _name;
    std::string _vertexSource, _fragmentSource;
    std::unordered_map<std::string, int> _uniforms;
    std::unordered_map<std::string, int> _attributes;
};

}  // namespace engine
