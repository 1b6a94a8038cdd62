#pragma once
#include <string>

#include "engine/platform/sdl/GlProfile.h"

namespace engine::sdl {

/// Attribute slots shared by the shaders and the vertex layouts.
enum GlAttribute : unsigned {
    AttrPosition = 0,
    AttrNormal = 1,
    AttrColor = 2,
    AttrUV = 3,
    /// Per-instance model matrix: four slots from here.
    AttrModel = 4,
    /// Per-instance normal matrix: three slots from here.
    AttrNormalMatrix = 8,
    /// Particle quads: corner, then per-instance centre and size, then colour.
    AttrCorner = 0,
    AttrCentreSize = 1,
    AttrParticleColor = 2,
};

/// A linked mesh program and the locations of its uniforms.
struct GlMeshProgram {
    unsigned id = 0;
    int view = -1;
    int projection = -1;
    int qOffset = -1;
    int invDist = -1;
    int texST = -1;
    int color = -1;
    int mainTex = -1;
    int vertexColors = -1;
    int towardsLight = -1;
    int lightColor = -1;
    int ambient = -1;
    int fogColor = -1;
    int fogRange = -1;
};

/// A linked particle program and the locations of its uniforms.
struct GlParticleProgram {
    unsigned id = 0;
    int view = -1;
    int projection = -1;
    int qOffset = -1;
    int invDist = -1;
};

/// Compiles and links a program from shader bodies; the profile's version and precision lines
/// go in front.
unsigned BuildProgram(GlProfile profile, const std::string& vertexBody, const std::string& fragmentBody,
                      std::string& error);
/// Compiles and links the mesh program: lit (directional + ambient light, fog) or unlit, with or
/// without the tube's bend, sampling "_MainTex" or not (a software rasteriser pays for every
/// texture read). Zero id with the compiler's message on failure.
GlMeshProgram BuildMeshProgram(GlProfile profile, bool lit, bool curved, bool textured, std::string& error);
/// Compiles and links the program of camera-facing particle quads.
GlParticleProgram BuildParticleProgram(GlProfile profile, std::string& error);

}  // namespace engine::sdl
