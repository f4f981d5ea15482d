#pragma once

#include <epoxy/gl.h>

namespace engine {

/// An offscreen framebuffer: colour and depth, either textures (to be read by later passes) or
/// multisampled renderbuffers (resolved into a texture target with ResolveInto); or the window itself
/// (UseWindow): a rectangle of its default framebuffer, whose letterbox bars stay untouched.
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
    /// The window's framebuffer: the rectangle (x, y, width, height; origin bottom left) of a window of
    /// `windowWidth` x `windowHeight` pixels. Nothing is allocated; Release forgets it.
    void UseWindow(int windowWidth, int windowHeight, int x, int y, int width, int height);
    /// Binds it and sets the viewport (and, for a letterboxed window, the scissor) to its rectangle.
    void Bind() const;
    /// Copies colour (and depth when asked and both have it) into a single-sample target of the same size.
    void ResolveInto(const GlRenderTarget& target, bool withDepth) const;
    /// Copies colour into `target`'s rectangle, stretched (linear) when the sizes differ.
    void BlitInto(const GlRenderTarget& target) const;
    void Release();
    void Abandon()
    {
        fbo = color = depth = 0;
        width = height = 0;
        window = false;
    }

    GLuint ColorTexture() const { return samples == 0 ? color : 0; }
    GLuint DepthTexture() const { return samples == 0 ? depth : 0; }
    GLuint Framebuffer() const { return fbo; }
    /// Made (or the window): something can be drawn into it.
    bool Ready() const { return window || fbo != 0; }
    bool IsWindow() const { return window; }
    int X() const { return x; }
    int Y() const { return y; }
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
    int x = 0, y = 0;                          // the window's rectangle
    int windowWidth = 0, windowHeight = 0;     // the whole window
    bool hasDepth = false;
    bool window = false;
};

} // namespace engine
