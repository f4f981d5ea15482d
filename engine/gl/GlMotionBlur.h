#pragma once

#include <map>
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include "engine/gl/GlShader.h"

namespace engine {

/// Camera motion blur: each pixel's world point (from the depth buffer) is projected with the previous
/// frame's view-projection, and the colour is averaged along the screen motion between the two, over
/// the part of the frame the shutter is open.
class GlMotionBlur
{
public:
    GlMotionBlur() = default;
    ~GlMotionBlur();
    GlMotionBlur(const GlMotionBlur&) = delete;
    GlMotionBlur& operator=(const GlMotionBlur&) = delete;

    bool Init(std::string* error);
    void Abandon();
    static constexpr int maxSamples = 64; ///< taps per pixel at most

    /// Draws into the bound framebuffer. `shutter` is the open fraction of the frame (shutter angle / 360);
    /// `samples` taps along the motion, 0 for the default
    /// (PostProcessVolume::MotionBlur::defaultSampleCount). False, nothing drawn, when the program for
    /// those taps does not build.
    bool Apply(GLuint colorTexture, GLuint depthTexture, const glm::mat4& viewProjection,
               const glm::mat4& previousViewProjection, float shutter, int samples);

private:
    GlShader* Program(int taps); // built on first use; nullptr when it does not compile

    std::map<int, std::unique_ptr<GlShader>> shaders; // by taps; null for one that did not build
    GLuint vao = 0;
};

} // namespace engine
