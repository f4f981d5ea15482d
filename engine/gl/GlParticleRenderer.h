#pragma once

#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include "engine/gl/FrameSignature.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/GlTextureCache.h"

namespace engine {

class Camera;
class Engine;

/// Draws every live particle of the active, enabled particle effects as a camera-facing square of its
/// size and colour, textured by the effect's texture or a soft round dot. Effects draw far to near,
/// their particles in birth order; depth is tested, not written.
class GlParticleRenderer
{
public:
    explicit GlParticleRenderer(GlTextureCache& textures) : textures(textures) {}
    ~GlParticleRenderer();
    GlParticleRenderer(const GlParticleRenderer&) = delete;
    GlParticleRenderer& operator=(const GlParticleRenderer&) = delete;

    bool Init(std::string* error);
    void Abandon();
    /// Into the bound target, after the opaque scene.
    void Render(Engine& engine, const Camera& camera, const glm::mat4& viewProjection);
    /// Adds every live particle Render would draw to `signature` (the camera's part is the scene's).
    void Sign(Engine& engine, FrameSignature& signature) const;
    int LastParticleCount() const { return drawn; }

private:
    struct Vertex
    {
        float centre[3];
        float corner[2];
        float size;
        float color[4];
        float uv[2];
    };
    GLuint DotTexture();

    GlTextureCache& textures;
    GlShader shader;
    GLuint vao = 0, vbo = 0, dot = 0;
    size_t vboBytes = 0; // the vertex buffer's size
    std::vector<Vertex> vertices;
    int drawn = 0;
};

} // namespace engine
