/*
 * Stores uniform values and a vertex layout on the CPU and replays them into GL at draw time. The
 * setters find or add one entry per location through slot(); nothing reaches GL until apply(),
 * which makes the program current before applyUniforms() sends the values. applyAttributes() is a
 * separate step and needs the vertex buffer, if one is used, bound first. A state holds a
 * reference to its program until it is destroyed, and to a texture until that is replaced or the
 * state goes.
 */
#include "engine/renderer/GLProgramState.h"

#include <cstring>
#include <unordered_map>

#include "engine/renderer/GL.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto* state = new GLProgramState(program);
    state->autorelease();
    return state;
}

// Shared states keep their creation reference in the map and are not removed here. Each also
// retains its program, so a key's address cannot be reused by another program. A value set on a
// shared state shows up for everyone using it.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    static auto* shared = new std::unordered_map<GLProgram*, GLProgramState*>();
    if (!program) return nullptr;
    auto it = shared->find(program);
    if (it != shared->end()) return it->second;
    auto* state = new GLProgramState(program);
    shared->emplace(program, state);
    return state;
}

GLProgramState::GLProgramState(GLProgram* program) : _program(program) {
    _program->retain();
}

GLProgramState::~GLProgramState() {
    for (auto& u : _uniforms)
        if (u.texture) u.texture->release();
    _program->release();
}

int GLProgramState::getUniformLocation(const std::string& name) const {
    return _program->getUniformLocation(name);
}

int GLProgramState::getVertexAttribLocation(const std::string& name) const {
    return _program->getAttribLocation(name);
}

// Finds the entry for a location or appends an empty one, so a later set replaces the earlier one
// even with another kind. The reference is good only until the next call, as push_back may move
// the entries.
GLProgramState::Uniform& GLProgramState::slot(int location, Kind kind) {
    for (auto& u : _uniforms) {
        if (u.location == location) {
            // Setting an int where a texture was set releases that texture here. Texture over
            // texture keeps the old pointer, which setUniformTexture() releases itself.
            if (u.kind == Kind::Texture && kind != Kind::Texture && u.texture) {
                u.texture->release();
                u.texture = nullptr;
            }
            u.kind = kind;
            return u;
        }
    }
    _uniforms.push_back(Uniform{location, kind, {}, 0, nullptr});
    return _uniforms.back();
}

void GLProgramState::setUniformMat4(int location, const Mat4& value) {
    if (location < 0) return;
    std::memcpy(slot(location, Kind::Mat4).values, value.m, sizeof value.m);
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    setUniformMat4(getUniformLocation(name), value);
}

void GLProgramState::setUniformFloat(int location, float value) {
    if (location < 0) return;
    slot(location, Kind::Float).values[0] = value;
}

void GLProgramState::setUniformVec4(int location, float x, float y, float z, float w) {
    if (location < 0) return;
    float* v = slot(location, Kind::Vec4).values;
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
}

void GLProgramState::setUniformInt(int location, int value) {
    if (location < 0) return;
    slot(location, Kind::Int).intValue = value;
}

void GLProgramState::setUniformTexture(int location, Texture2D* texture, int unit) {
    if (location < 0) return;
    Uniform& u = slot(location, Kind::Texture);
    // Retain comes before release so that setting the same texture again is harmless: a count of 1
    // goes to 2 and back to 1, not to 0.
    if (texture) texture->retain();
    if (u.texture) u.texture->release();
    u.texture = texture;
    u.intValue = unit;
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture, int unit) {
    setUniformTexture(getUniformLocation(name), texture, unit);
}

bool GLProgramState::setVertexAttribPointer(const std::string& name, int size, uint32_t type,
                                            bool normalized, int stride, size_t offset) {
    int location = getVertexAttribLocation(name);
    if (location < 0) return false;
    for (auto& a : _attributes) {
        if (a.location == location) {
            // Declaring an attribute again replaces its layout, so each location has one entry.
            a = Attribute{location, size, type, normalized, stride, offset};
            return true;
        }
    }
    _attributes.push_back(Attribute{location, size, type, normalized, stride, offset});
    return true;
}

void GLProgramState::apply() const {
    _program->use();
    applyUniforms();
}

void GLProgramState::applyUniforms() const {
    // Without a program, use() changed nothing, and these values would go to whichever program is
    // current.
    if (!_program->getProgram()) return;
    for (const auto& u : _uniforms) {
        switch (u.kind) {
            case Kind::Mat4:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, u.values);
                break;
            case Kind::Float:
                glUniform1f(u.location, u.values[0]);
                break;
            case Kind::Vec4:
                glUniform4f(u.location, u.values[0], u.values[1], u.values[2], u.values[3]);
                break;
            case Kind::Int:
                glUniform1i(u.location, u.intValue);
                break;
            case Kind::Texture:
                // For unit 2 this binds on GL_TEXTURE0 + 2 and sets the sampler to 2, then makes
                // unit 0 active again so later binds do not land on unit 2.
                glActiveTexture(GL_TEXTURE0 + u.intValue);
                glBindTexture(GL_TEXTURE_2D, u.texture ? u.texture->getName() : 0);
                glUniform1i(u.location, u.intValue);
                glActiveTexture(GL_TEXTURE0);
                break;
        }
    }
}

void GLProgramState::applyAttributes(const void* base) const {
    for (const auto& a : _attributes) {
        glEnableVertexAttribArray(a.location);
        // With a vertex buffer bound and a null base, an offset of 12 means byte 12 of that
        // buffer; with client memory, base is the first vertex's address. The arrays stay enabled
        // afterwards.
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                              a.stride, static_cast<const char*>(base) + a.offset);
    }
}

}  // namespace engine
