/*
 * Assembles GLSL programs from text pieces and hands back their ids with the uniform locations a
 * renderer sets each draw. A program's source is a profile-dependent prelude, optional defines,
 * the shared bend function where needed, and a stage body, joined in that order. Each builder
 * passes the two joined strings to Link, which compiles both stages and links them. A failure
 * travels back as a zero id with the reason in the caller's error string, which is left untouched
 * on success. A GL context must be current, and the caller owns the program returned.
 */
#include "engine/platform/sdl/GlShaders.h"

#include <vector>

#include "engine/platform/sdl/GlApi.h"

namespace engine::sdl {
namespace {
// The shaders are written in the part of desktop GLSL 3.30 that GLSL ES 3.00 shares, so only
// their first lines differ. ES has no default float precision in fragment shaders and low
// precision for samplers: high precision for all keeps the maths, and the pictures, the same as
// on the desktop (every ES 3.0 device has it).
const char* Prelude(GlProfile profile) {
    return profile == GlProfile::Es
               ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
               : "#version 330 core\nprecision highp float;\n";
}

// The bend: view-space x and y move by the offset times the squared ratio of the distance along
// the view direction to "_Dist" (uInvDist = 1 / _Dist, zero when the material has no bend).
constexpr const char* kBend = R"(
uniform vec2 uQOffset;
uniform float uInvDist;
vec4 Bend(vec4 view) {
    float z = -view.z * uInvDist;
    view.xy += uQOffset * (z * z);
    return view;
}
)";

// Bend is called only under CURVED, and its definition must stand in front of this body. It moves
// x and y alone, so vDepth, taken before it, stays the true distance that the fog uses. The normal
// is not bent.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uTexST;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out float vDepth;
void main() {
    vec4 view = uView * (aModel * vec4(aPosition, 1.0));
    vDepth = -view.z;
#ifdef CURVED
    view = Bend(view);
#endif
    gl_Position = uProjection * view;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    vUV = aUV * uTexST.xy + uTexST.zw;
}
)";

// With uVertexColors at 0 the vertex colour counts as white, at 1 it multiplies in full. The
// interpolated normal is rescaled here, and one of nearly zero length gets ambient light only
// instead of a division by zero. Fog needs an end beyond its start, which also keeps its divisor
// positive: with a range of 10 to 30, a depth of 20 gives f = 0.5. Alpha is never fogged.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in float vDepth;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uVertexColors;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = uColor * texture(uMainTex, vUV);
#else
    vec4 albedo = uColor;
#endif
    albedo *= mix(vec4(1.0), vColor, uVertexColors);
#ifdef LIT
    float len = length(vNormal);
    float diffuse = len > 1e-4 ? max(dot(vNormal / len, uTowardsLight), 0.0) : 0.0;
    vec3 rgb = albedo.rgb * (uAmbient + uLightColor * diffuse);
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((vDepth - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
#else
    vec3 rgb = albedo.rgb;
#endif
    fragColor = vec4(rgb, albedo.a);
}
)";

// The corner is added after the centre has been moved to view space and bent, so the quad faces
// the camera and shifts as a whole without being distorted.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 view = Bend(uView * vec4(aCentreSize.xyz, 1.0));
    view.xy += aCorner * aCentreSize.w;
    gl_Position = uProjection * view;
    vCorner = aCorner;
    vColor = aColor;
}
)";

constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vCorner) * 2.0;
    float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// GL's log length counts the closing zero, so 0 or 1 means no message. The buffer always holds at
// least one zero byte, which keeps the conversion to a string valid.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it is read before the deletion.
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Stops at the first stage that fails, so the error names that one, and frees whatever was made
// before it.
GLuint Link(const std::string& vertex, const std::string& fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them when the program goes, so neither
    // outcome of the link has to clean them up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
}  // namespace

// The bodies must not carry a #version line of their own: GLSL wants it ahead of everything else,
// and the prelude supplies it.
unsigned BuildProgram(GlProfile profile, const std::string& vertexBody, const std::string& fragmentBody,
                      std::string& error) {
    const std::string prelude = Prelude(profile);
    return Link(prelude + vertexBody, prelude + fragmentBody, error);
}

GlMeshProgram BuildMeshProgram(GlProfile profile, bool lit, bool curved, bool textured, std::string& error) {
    // The defines follow the prelude because #version has to come first. Both stages get the same
    // header, though each tests only the names it uses.
    std::string header = Prelude(profile);
    if (lit) header += "#define LIT\n";
    if (curved) header += "#define CURVED\n";
    if (textured) header += "#define TEXTURED\n";
    GlMeshProgram p;
    p.id = Link(header + kBend + kMeshVertex, header + kMeshFragment, error);
    if (!p.id) return p;
    // A uniform that the variant does not use, such as uFogRange when unlit, yields -1. GL ignores
    // values set at -1, so callers need not know which variant they hold.
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.view = at("uView");
    p.projection = at("uProjection");
    p.qOffset = at("uQOffset");
    p.invDist = at("uInvDist");
    p.texST = at("uTexST");
    p.color = at("uColor");
    p.mainTex = at("uMainTex");
    p.vertexColors = at("uVertexColors");
    p.towardsLight = at("uTowardsLight");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.fogColor = at("uFogColor");
    p.fogRange = at("uFogRange");
    return p;
}

GlParticleProgram BuildParticleProgram(GlProfile profile, std::string& error) {
    GlParticleProgram p;
    const std::string prelude = Prelude(profile);
    p.id = Link(prelude + kBend + kParticleVertex, prelude + kParticleFragment, error);
    // On failure the locations keep their -1 defaults, and only the id tells the caller.
    if (!p.id) return p;
    p.view = glGetUniformLocation(p.id, "uView");
    p.projection = glGetUniformLocation(p.id, "uProjection");
    p.qOffset = glGetUniformLocation(p.id, "uQOffset");
    p.invDist = glGetUniformLocation(p.id, "uInvDist");
    return p;
}

}  // namespace engine::sdl
