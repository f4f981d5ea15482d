#pragma once

#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/gl/FrameSignature.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/TextLayout.h"

namespace engine {

/// One rectangle to paint, in framebuffer pixels with the origin at the bottom left, y up.
struct PaintRect
{
    glm::vec4 rect{0.0f};                     ///< x, y, width, height
    Color color = Color::White();             ///< straight alpha; multiplied with the texture
    GLuint texture = 0;                       ///< 0: plain colour
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};     ///< u0, v0 (bottom left), u1, v1 (top right)
    glm::vec4 radii{0.0f};                    ///< pixels: top-left, top-right, bottom-right, bottom-left
    glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f}; ///< x0, y0, x1, y1: nothing is drawn outside
};

/// Paints the interface: rectangles (rounded with a signed-distance edge that stays smooth at any
/// scale), parts of rectangles given as triangles (image fills), textured quads and text. Draws between
/// Begin() and End() are only gathered; End() sends them in one vertex buffer, one draw call per run of
/// the same texture and program, so a frame can be compared with the last one (Sign) before anything is
/// drawn. On a software renderer the program's work per pixel is most of the interface's cost, so each
/// run takes the least program that paints it: only rounded corners and a clip that cuts into what is
/// drawn need the shaped one, and only a texture other than the plain colours' white one is sampled.
class GlUiPainter
{
public:
    /// The programs, by what they do per pixel (bits: shaped, textured).
    enum class Program : int
    {
        PlainColour = 0,   ///< box edges' coverage, the vertex colour
        PlainTexture = 1,  ///< the same, times the texture (or the glyph atlas's coverage)
        ShapedColour = 2,  ///< rounded corners and the clip, the vertex colour
        ShapedTexture = 3, ///< both: paints everything the others do
    };

    GlUiPainter() = default;
    ~GlUiPainter();
    GlUiPainter(const GlUiPainter&) = delete;
    GlUiPainter& operator=(const GlUiPainter&) = delete;

    bool Init(std::string* error);
    /// The context was lost: forget GL names, Init() again later.
    void Abandon();

    /// Starts gathering a painting for a framebuffer of the given size.
    void Begin(int width, int height);
    void Draw(const PaintRect& r);
    /// Only the given triangles (three points each, 0..1 across the rectangle, y up) of the rectangle:
    /// image fills. Texture, colour, rounding and clip as for Draw.
    void DrawTriangles(const PaintRect& r, const std::vector<glm::vec2>& unitTriangles);
    /// Glyphs laid out by TextLayout in a box whose top-left corner is `topLeft` (y up), coverage from
    /// the single-channel `atlasTexture` of `atlasSize` pixels; `slant` leans the glyphs (italics);
    /// `stretch` scales the whole layout about `topLeft`.
    void DrawText(const TextLayout::Result& text, glm::vec2 topLeft, GLuint atlasTexture, glm::vec2 atlasSize,
                  Color color, const glm::vec4& clip, float slant = 0.0f, glm::vec2 stretch = glm::vec2(1.0f));
    /// Closes the current run of one texture (the next draw starts a new one).
    void Flush();
    /// Adds what has been gathered since Begin() to `signature`.
    void Sign(FrameSignature& signature);
    /// Where the painting's corner lies in the bound framebuffer (a letterboxed window); Begin() resets it.
    void SetOrigin(int x, int y)
    {
        originX = x;
        originY = y;
    }
    /// Paints everything gathered since Begin() onto the bound framebuffer.
    void End();
    /// Drops what was gathered since Begin() unpainted.
    void Cancel()
    {
        vertices.clear();
        batches.clear();
    }

    /// A 1x1 white texture (plain colours use it).
    GLuint WhiteTexture() const { return white; }
    int DrawCalls() const { return drawCalls; }
    /// The program of each draw call of the last End(), in order.
    const std::vector<Program>& LastPrograms() const { return lastPrograms; }
    /// false: every run takes the program that paints everything (ShapedTexture), as a reference picture
    /// for the lean ones. Takes effect at the next Begin().
    void UseLeanPrograms(bool on) { leanAsked = on; }

private:
    struct Vertex
    {
        float pos[2];
        float uv[2];
        float color[4];
        float local[2]; // pixels from the rectangle's centre
        float half[2];  // half size, pixels
        float radii[4];
        float clip[4];
        float kind; // 0 colour texture, 1 coverage atlas
    };
    static Vertex At(const PaintRect& r, glm::vec2 unit);
    void Push(const Vertex (&quad)[4]);
    /// What comes next is drawn from `texture` (0: plain colour); `shaped`: it is rounded or the clip cuts it.
    void Use(GLuint texture, bool shaped);
    int ProgramFor(GLuint texture, bool shaped) const;

    struct Batch
    {
        GLuint texture = 0;
        int program = 0;
        size_t first = 0, count = 0; // vertices
    };
    static constexpr int shapedBit = 2, texturedBit = 1, programCount = 4;

    GlShader shaders[programCount]; // by Program
    std::vector<Program> lastPrograms;
    bool lean = true, leanAsked = true;
    int currentProgram = 0;
    GLuint vao = 0, vbo = 0, white = 0;
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    GLuint currentTexture = 0;
    int width = 1, height = 1;
    int originX = 0, originY = 0;
    size_t vboBytes = 0; // the vertex buffer's size: grown, never made anew for a frame that fits
    int drawCalls = 0;
};

} // namespace engine
