#pragma once

#include <epoxy/gl.h>

namespace engine {

/// An offscreen framebuffer: colour and depth, either textures (to be read by later passes) or
/// multisampled renderbuffers (resolved into a texture target with ResolveInto).
class GlRenderTarget
{
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    /// (Re)makes the buffers when size or samples changed. samples 0: textures; withDepth false: colour only.
    /// Returns false when the driver refuses the combination.
    bool Ensure(int width, int height, int samples, bool withDepth);
    void Bind() const;
    /// Copies colour (and depth when asked and both have it) into a single-sample target of the same size.
    void ResolveInto(const GlRenderTarget& target, bool withDepth) const;
    void Release();
    void Abandon()
    {
        fbo = color = depth = 0;
        width = height = 0;
    }

    GLuint ColorTexture() const { return samples == 0 ? color : 0; }
    GLuint DepthTexture() const { return samples == 0 ? depth : 0; }
    GLuint Framebuffer() const { return fbo; }
    int Width() const { return width; }
    int Height() const { return height; }
    int Samples() const { return samples; }
    /// Samples the driver gave: it may round the count asked for up.
    int GrantedSamples() const { return granted; }
    bool HasDepth() const { return hasDepth; }

private:
    GLuint fbo = 0, color = 0, depth = 0;
    GLint granted = 0;
    int width = 0, height = 0, samples = 0;
    bool hasDepth = false;
};

} // namespace engine
