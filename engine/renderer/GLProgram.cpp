/*
 * Turns pairs of GLSL sources into linked programs and caches their name-to-location tables, so
 * lookups need no GL call. Both creation paths go through link(), which compiles, binds the fixed
 * attribute slots, links and then fills the tables with readActiveNames(). link() keeps the
 * sources even when it fails, and the constructor enters each object in a registry; together these
 * let relinkAll() rebuild the programs in a new context. A _program of 0 means there is nothing to
 * use or delete.
 */
#include "engine/renderer/GLProgram.h"

#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/GL.h"

namespace engine {

namespace {

const char* kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kPositionTextureColorFrag = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Returns 0 both when GL hands out no shader and when the source is rejected; otherwise the caller
// owns the shader and must delete it.
GLuint compile(GLenum type, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {0};
        glGetShaderInfoLog(shader, sizeof message - 1, nullptr, message);
        log("program %s: %s shader does not compile: %s", name.c_str(),
            type == GL_VERTEX_SHADER ? "vertex" : "fragment", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Every live program, for relinkAll (programs live on the GL thread only).
std::unordered_set<GLProgram*>& registry() {
    static std::unordered_set<GLProgram*> programs;
    return programs;
}

}  // namespace

GLProgram::GLProgram() {
    registry().insert(this);
}

GLProgram* GLProgram::createWithSources(const char* vertexSource, const char* fragmentSource,
                                        const std::string& name) {
    auto* program = new GLProgram();
    program->_name = name;
    if (!program->link(vertexSource, fragmentSource)) {
        // Drops the creation reference; the destructor then takes the failed object out of the
        // registry.
        program->release();
        return nullptr;
    }
    program->autorelease();
    return program;
}

GLProgram* GLProgram::getBuiltinPositionTextureColor() {
    static GLProgram* builtin = nullptr;  // one per process: the engine keeps one GL context
    if (!builtin) {
        // Not autoreleased, so the static pointer keeps its reference for the life of the process.
        builtin = new GLProgram();
        builtin->_name = "position_texture_color";
    }
    // Made without a context (CPU-only use) it links once a context is current.
    if (!builtin->_program) builtin->link(kPositionTextureColorVert, kPositionTextureColorFrag);
    return builtin;
}

GLProgram::~GLProgram() {
    registry().erase(this);
    if (_program) glDeleteProgram(_program);
}

void GLProgram::relinkAll() {
    // link() neither adds nor removes registry entries, so this iteration stays valid.
    for (GLProgram* program : registry()) {
        // Zeroed before linking: if link() fails, use() does nothing instead of naming a program
        // of the dead context.
        program->_program = 0;
        program->_uniforms.clear();
        program->_attributes.clear();
        if (!program->_vertexSource.empty()) {
            // link() assigns to both source members, so it gets copies rather than pointers into
            // the strings it overwrites.
            const std::string vertex = program->_vertexSource, fragment = program->_fragmentSource;
            program->link(vertex.c_str(), fragment.c_str());
        }
    }
}

// Sets _program only after a successful link. It does not delete an earlier program, so callers
// enter with _program at 0.
bool GLProgram::link(const char* vertexSource, const char* fragmentSource) {
    _vertexSource = vertexSource;
    _fragmentSource = fragmentSource;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, _name);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, _name) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Slot bindings take effect at the next glLinkProgram, so they must come before it.
    glBindAttribLocation(program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
    glBindAttribLocation(program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion and frees it when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {0};
        glGetProgramInfoLog(program, sizeof message - 1, nullptr, message);
        log("program %s: does not link: %s", _name.c_str(), message);
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    readActiveNames();
    return true;
}

void GLProgram::readActiveNames() {
    GLint count = 0;
    char name[256];
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, i, sizeof name, nullptr, &size, &type, name);
        std::string key(name);
        // GL reports an array uniform by its first element, so "u_colors[0]" is stored as
        // "u_colors" and callers ask for the plain name. The location is still queried with the
        // name as reported.
        if (key.size() > 3 && key.compare(key.size() - 3, 3, "[0]") == 0)
            key.resize(key.size() - 3);
        _uniforms[key] = glGetUniformLocation(_program, name);
    }
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(_program, i, sizeof name, nullptr, &size, &type, name);
        _attributes[name] = glGetAttribLocation(_program, name);
    }
}

int GLProgram::getUniformLocation(const std::string& name) const {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? -1 : it->second;
}

int GLProgram::getAttribLocation(const std::string& name) const {
    auto it = _attributes.find(name);
    return it == _attributes.end() ? -1 : it->second;
}

void GLProgram::use() const {
    if (_program) glUseProgram(_program);
}

}  // namespace engine
