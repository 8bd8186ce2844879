// A GLES2 driver that draws nothing, linked into the library-frame benchmark in place of the
// system's: every call the engine makes returns at once, but objects get names, shaders compile
// and programs link, and a program reports the uniforms and attributes its shaders declare. So
// the engine issues exactly the calls it issues on a real driver, and the benchmark times the
// library alone. The executable's definitions win over the shared libGLESv2 it also links.
#include <GLES2/gl2.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// One counter names shaders, programs, buffers, framebuffers and textures alike, so no two objects
// of any kind share a name. It is raised before use: the first name is 1, and 0 stays free as GL's
// value for no object, which glCreateShader and glCreateProgram return on failure.
GLuint lastName = 0;
std::map<GLuint, std::string> shaderSources;
// The order of attachment is kept because glLinkProgram walks it, and so it decides how uniforms
// and attributes are numbered.
std::map<GLuint, std::vector<GLuint>> programShaders;
// A name's position in its vector is both its active index and its location, so the order must not
// change once a program is linked.
struct Interface {
    std::vector<std::string> uniforms, attributes;
};
std::map<GLuint, Interface> programInterfaces;

// The names declared as `<qualifier> [precision] <type> <name>;` in a shader source.
void collect(const std::string& source, const char* qualifier, std::vector<std::string>& out) {
    // The added space ends the word, so "uniforms" is no match; the test of the character before
    // it guards the other end, so "my_uniform " is passed over too.
    const std::string word = std::string(qualifier) + " ";
    for (size_t at = source.find(word); at != std::string::npos; at = source.find(word, at + 1)) {
        if (at > 0 && source[at - 1] != '\n' && source[at - 1] != ' ' && source[at - 1] != ';')
            continue;
        const size_t end = source.find(';', at);
        // With no semicolon left in the source, no later declaration can be complete either, so
        // the search ends.
        if (end == std::string::npos) break;
        std::string declaration = source.substr(at, end - at);
        // The name is whatever follows the last blank, so precision and type need no parsing:
        // "uniform mediump vec4 u_color" gives "u_color".
        const size_t space = declaration.find_last_of(" \t");
        std::string name = declaration.substr(space + 1);
        const size_t bracket = name.find('[');
        // GL reports an active array by its first element: "u_c[4]" is stored as "u_c[0]".
        if (bracket != std::string::npos) name = name.substr(0, bracket) + "[0]";
        // The shaders of a program collect into the same vector, and a uniform declared in two of
        // them is one uniform with one location.
        bool known = false;
        for (const std::string& n : out) known = known || n == name;
        if (!known) out.push_back(name);
    }
}

// Keeps GL's rule for returned strings: at most bufSize - 1 characters, then a zero that length
// does not count. "u_color" into 4 bytes gives "u_c" and length 3. Without room or a buffer
// nothing is written, length included.
void copyName(const std::string& name, GLsizei bufSize, GLsizei* length, GLchar* out) {
    if (bufSize <= 0 || !out) return;
    const size_t n = std::min(name.size(), static_cast<size_t>(bufSize - 1));
    std::memcpy(out, name.data(), n);
    out[n] = 0;
    if (length) *length = static_cast<GLsizei>(n);
}

// An array answers to both "u_c" and "u_c[0]", as in GL. A name that is not declared gives -1,
// GL's location for an inactive name.
GLint indexOf(const std::vector<std::string>& names, const GLchar* name) {
    const std::string wanted(name);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == wanted || names[i] == wanted + "[0]") return static_cast<GLint>(i);
    }
    return -1;
}

void genNames(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) names[i] = ++lastName;
}

}  // namespace

extern "C" {

void glActiveTexture(GLenum) {}
void glAttachShader(GLuint program, GLuint shader) {
    programShaders[program].push_back(shader);
}
void glBindAttribLocation(GLuint, GLuint, const GLchar*) {}
void glBindBuffer(GLenum, GLuint) {}
void glBindFramebuffer(GLenum, GLuint) {}
void glBindRenderbuffer(GLenum, GLuint) {}
void glBindTexture(GLenum, GLuint) {}
void glBlendFunc(GLenum, GLenum) {}
void glBufferData(GLenum, GLsizeiptr, const void*, GLenum) {}
void glBufferSubData(GLenum, GLintptr, GLsizeiptr, const void*) {}
GLenum glCheckFramebufferStatus(GLenum) {
    return GL_FRAMEBUFFER_COMPLETE;
}
void glClear(GLbitfield) {}
void glClearColor(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glCompileShader(GLuint) {}
GLuint glCreateProgram() {
    return ++lastName;
}
GLuint glCreateShader(GLenum) {
    return ++lastName;
}
void glDeleteBuffers(GLsizei, const GLuint*) {}
void glDeleteFramebuffers(GLsizei, const GLuint*) {}
// The name is not handed out again, since the counter only grows, so a later program cannot
// inherit these entries.
void glDeleteProgram(GLuint program) {
    programShaders.erase(program);
    programInterfaces.erase(program);
}
void glDeleteRenderbuffers(GLsizei, const GLuint*) {}
void glDeleteShader(GLuint) {}  // kept: a linked program still reads its sources
void glDeleteTextures(GLsizei, const GLuint*) {}
void glDepthMask(GLboolean) {}
void glDisable(GLenum) {}
// Neither the indices nor the bound buffers are read, so a draw costs the call alone, whatever its
// count.
void glDrawElements(GLenum, GLsizei, GLenum, const void*) {}
void glEnable(GLenum) {}
void glEnableVertexAttribArray(GLuint) {}
void glFinish() {}
void glFramebufferRenderbuffer(GLenum, GLenum, GLenum, GLuint) {}
void glFramebufferTexture2D(GLenum, GLenum, GLenum, GLuint, GLint) {}
void glGenBuffers(GLsizei n, GLuint* names) {
    genNames(n, names);
}
void glGenFramebuffers(GLsizei n, GLuint* names) {
    genNames(n, names);
}
void glGenRenderbuffers(GLsizei n, GLuint* names) {
    genNames(n, names);
}
void glGenTextures(GLsizei n, GLuint* names) {
    genNames(n, names);
}
void glGetActiveAttrib(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size,
                       GLenum* type, GLchar* name) {
    // The lookup adds an empty interface for a program not linked yet, which then reports no
    // names. An index past the end gives an empty name of length 0.
    const std::vector<std::string>& names = programInterfaces[program].attributes;
    if (size) *size = 1;
    if (type) *type = GL_FLOAT_VEC4;
    copyName(index < names.size() ? names[index] : std::string(), bufSize, length, name);
}
void glGetActiveUniform(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size,
                        GLenum* type, GLchar* name) {
    const std::vector<std::string>& names = programInterfaces[program].uniforms;
    if (size) *size = 1;
    if (type) *type = GL_FLOAT_VEC4;
    copyName(index < names.size() ? names[index] : std::string(), bufSize, length, name);
}
GLint glGetAttribLocation(GLuint program, const GLchar* name) {
    return indexOf(programInterfaces[program].attributes, name);
}
void glGetProgramInfoLog(GLuint, GLsizei bufSize, GLsizei* length, GLchar* log) {
    copyName(std::string(), bufSize, length, log);
}
void glGetProgramiv(GLuint program, GLenum name, GLint* value) {
    switch (name) {
        // These counts bound the indices for glGetActiveUniform and glGetActiveAttrib, and come
        // from the same vectors.
        case GL_ACTIVE_UNIFORMS:
            *value = static_cast<GLint>(programInterfaces[program].uniforms.size());
            break;
        case GL_ACTIVE_ATTRIBUTES:
            *value = static_cast<GLint>(programInterfaces[program].attributes.size());
            break;
        case GL_INFO_LOG_LENGTH:
            *value = 0;
            break;
        default:
            *value = GL_TRUE;  // linked, validated
    }
}
void glGetShaderInfoLog(GLuint, GLsizei bufSize, GLsizei* length, GLchar* log) {
    copyName(std::string(), bufSize, length, log);
}
void glGetShaderiv(GLuint, GLenum name, GLint* value) {
    *value = name == GL_INFO_LOG_LENGTH ? 0 : GL_TRUE;  // compiled
}
const GLubyte* glGetString(GLenum) {
    return reinterpret_cast<const GLubyte*>("");
}
// Locations come from the declarations alone, so a uniform that is declared but not used still has
// one, where a real compiler may drop it.
GLint glGetUniformLocation(GLuint program, const GLchar* name) {
    return indexOf(programInterfaces[program].uniforms, name);
}
void glLinkProgram(GLuint program) {
    Interface& interface = programInterfaces[program];
    // A second link starts afresh, so names from earlier sources do not linger. Sources are read
    // here and not at compile time: shaders must be attached and have their text before this call,
    // and a later change shows only after another link.
    interface = Interface();
    for (GLuint shader : programShaders[program]) {
        collect(shaderSources[shader], "uniform", interface.uniforms);
        collect(shaderSources[shader], "attribute", interface.attributes);
    }
}
void glPixelStorei(GLenum, GLint) {}
void glReadPixels(GLint, GLint, GLsizei width, GLsizei height, GLenum, GLenum, void* pixels) {
    // Four bytes are cleared per pixel whatever the format, so the buffer must hold width * height
    // * 4 bytes: 3,686,400 for 720 x 1280. The cast comes first so that the product is computed in
    // size_t, and the test keeps a negative size from turning into a huge one.
    if (pixels && width > 0 && height > 0) std::memset(pixels, 0, size_t(width) * height * 4);
}
void glRenderbufferStorage(GLenum, GLenum, GLsizei, GLsizei) {}
void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings,
                    const GLint* lengths) {
    std::string& source = shaderSources[shader];
    // New text replaces the old, as GL requires; the pieces are then joined in order with nothing
    // between them.
    source.clear();
    for (GLsizei i = 0; i < count; ++i) {
        // A length of zero or more takes exactly that many characters, so the piece needs no
        // terminator. A negative length, or no array of lengths, means the piece ends at its zero.
        if (lengths && lengths[i] >= 0)
            source.append(strings[i], static_cast<size_t>(lengths[i]));
        else
            source.append(strings[i]);
    }
}
// The pixels are not copied, so the benchmark counts what the engine does to prepare an upload but
// not the transfer.
void glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {}
void glTexParameteri(GLenum, GLenum, GLint) {}
void glTexSubImage2D(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) {}
void glUniform1f(GLint, GLfloat) {}
void glUniform1i(GLint, GLint) {}
void glUniform4f(GLint, GLfloat, GLfloat, GLfloat, GLfloat) {}
void glUniformMatrix4fv(GLint, GLsizei, GLboolean, const GLfloat*) {}
void glUseProgram(GLuint) {}
void glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}

}  // extern "C"
