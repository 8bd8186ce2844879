// The uniform values and vertex-attribute layout a node uses with a program. The renderer
// applies a state when it draws a command; values set here override the renderer's defaults
// ("u_MVPMatrix" = the current projection, "u_texture" = the command's texture on unit 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"

namespace engine {

class GLProgram;
class Texture2D;

class GLProgramState : public Ref {
  public:
    // A fresh state of the program (autoreleased); null program gives null.
    static GLProgramState* create(GLProgram* program);
    // The state shared by every node that sets nothing of its own.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return _program; }
    // -1 when the program has no active uniform / attribute of that name.
    int getUniformLocation(const std::string& name) const;
    int getVertexAttribLocation(const std::string& name) const;

    // Uniform values by location (a location of -1 is ignored) or by name.
    void setUniformMat4(int location, const Mat4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    void setUniformFloat(int location, float value);
    void setUniformVec4(int location, float x, float y, float z, float w);
    void setUniformInt(int location, int value);
    // Binds the texture to `unit` when applied and sets the sampler to that unit.
    void setUniformTexture(int location, Texture2D* texture, int unit = 0);
    void setUniformTexture(const std::string& name, Texture2D* texture, int unit = 0);

    // Declares a vertex attribute (byte offset into a vertex of `stride` bytes). Returns false,
    // declaring nothing, when the program has no active attribute of that name.
    bool setVertexAttribPointer(const std::string& name, int size, uint32_t type, bool normalized,
                                int stride, size_t offset);
    bool hasVertexAttribDeclarations() const { return !_attributes.empty(); }

    // Makes the program current and sends every uniform value set here.
    void apply() const;
    void applyUniforms() const;
    // Enables the declared attributes over the vertex data at `base` (a buffer offset when a
    // vertex buffer is bound).
    void applyAttributes(const void* base) const;

  private:
    explicit GLProgramState(GLProgram* program);

    enum class Kind : uint8_t { Mat4, Float, Vec4, Int, Texture };
    struct Uniform {
        int location;
        Kind kind;
        float values[16];
        int intValue;
        Texture2D* texture;
    };
    struct Attribute {
        int location, size;
        uint32_t type;
        bool normalized;
        int stride;
        size_t offset;
    };
    Uniform& slot(int location, Kind kind);

    GLProgram* _program;
    std::vector<Uniform> _uniforms;
    std::vector<Attribute> _attributes;
};

}  // namespace engine
