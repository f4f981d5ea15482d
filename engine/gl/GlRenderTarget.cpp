/*
 * Makes, binds, copies and frees a framebuffer that either has buffers of its own or stands for a
 * rectangle of the window. Ensure and UseWindow switch between the two, each first letting go of
 * what the other set up. The sample count tells whether the colour and depth names are textures or
 * renderbuffers, which decides how Release deletes them. Pictures move on through ResolveInto or
 * BlitInto, which both end with the target bound for drawing.
 */
#include "engine/gl/GlRenderTarget.h"

namespace engine {

GlRenderTarget::~GlRenderTarget()
{
    Release();
}

void GlRenderTarget::Release()
{
    if (window)
    {
        // Nothing is deleted here: fbo 0 is the window's own framebuffer. x and y go back to 0
        // because Bind uses them for offscreen targets too.
        window = false;
        width = height = x = y = 0;
        return;
    }
    if (fbo != 0)
        glDeleteFramebuffers(1, &fbo);
    if (samples == 0)
    {
        if (color != 0)
            glDeleteTextures(1, &color);
        if (depth != 0)
            glDeleteTextures(1, &depth);
    }
    else
    {
        if (color != 0)
            glDeleteRenderbuffers(1, &color);
        if (depth != 0)
            glDeleteRenderbuffers(1, &depth);
    }
    fbo = color = depth = 0;
    width = height = 0;
}

void GlRenderTarget::UseWindow(int wholeWidth, int wholeHeight, int atX, int atY, int w, int h)
{
    // Buffers made by Ensure would leak once fbo is overwritten; a repeated call just updates the
    // rectangle.
    if (!window)
        Release();
    window = true;
    fbo = 0;
    samples = 0;
    granted = 0;
    hasDepth = true;
    windowWidth = wholeWidth;
    windowHeight = wholeHeight;
    x = atX;
    y = atY;
    width = w;
    height = h;
}

bool GlRenderTarget::Ensure(int w, int h, int wantSamples, bool withDepth)
{
    if (window)
        Release();
    // The count asked for is compared, not the one granted: if 3 samples became 4, asking for 3
    // again still keeps the buffers.
    if (fbo != 0 && w == width && h == height && wantSamples == samples && withDepth == hasDepth)
        return true;
    // Has to come before samples changes, since Release picks the delete calls by the old value.
    Release();
    width = w;
    height = h;
    samples = wantSamples;
    granted = wantSamples;
    hasDepth = withDepth;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (samples == 0)
    {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth)
        {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                         nullptr);
            // Averaging the depths of two surfaces would give a point on neither.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        }
    }
    else
    {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        // Reads from the bound renderbuffer, so it must run before depth is bound.
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &granted);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (withDepth)
        {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Zeroes fbo, so Ready() is false and the next Ensure tries again.
    if (!ok)
        Release();
    return ok;
}

void GlRenderTarget::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(x, y, width, height);
    // Clears reach the whole framebuffer whatever the viewport: the scissor keeps them off the bars.
    if (window && (x > 0 || y > 0 || width < windowWidth || height < windowHeight))
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, width, height);
    }
    else
        glDisable(GL_SCISSOR_TEST);
}

void GlRenderTarget::ResolveInto(const GlRenderTarget& target, bool withDepth) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (withDepth && hasDepth && target.hasDepth)
        mask |= GL_DEPTH_BUFFER_BIT;
    // GL refuses to blit depth with a linear filter, and a multisampled source cannot be
    // stretched.
    glBlitFramebuffer(0, 0, width, height, target.x, target.y, target.x + target.width, target.y + target.height,
                      mask, GL_NEAREST);
    target.Bind();
}

void GlRenderTarget::BlitInto(const GlRenderTarget& target) const
{
    target.Bind(); // the scissor, for a letterboxed window
    // Bind has set both the read and the draw framebuffer to the target, so the source must be
    // named after it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
    // 960 x 540 into 1920 x 1080 is filtered; equal sizes are copied pixel for pixel.
    glBlitFramebuffer(0, 0, width, height, target.x, target.y, target.x + target.width, target.y + target.height,
                      GL_COLOR_BUFFER_BIT, width == target.width && height == target.height ? GL_NEAREST : GL_LINEAR);
    target.Bind();
}

} // namespace engine
