/*
 * Turns rectangles, triangles and glyphs into one list of vertices and paints it in runs that
 * share a texture and a program. Init has to succeed before Begin; after that each draw picks its
 * texture and program through Use, which closes the current run when either changes, and then
 * appends vertices that carry their own colour, radii and clip. Sign reads the gathered data
 * without drawing, and End uploads it and draws the runs in the order they were gathered, so later
 * draws cover earlier ones.
 */
#include "engine/gl/GlUiPainter.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {
// Maps painting pixels to clip space: at a width of 800, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
// The flat outputs are not interpolated, which works because all vertices of one shape carry the
// same half size, radii, clip and kind. The locations must match the attribute calls in Init.
const char* const uiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec4 aRadii;
layout(location = 6) in vec4 aClip;
layout(location = 7) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vRadii;
flat out vec4 vClip;
flat out float vKind;
void main()
{
    vUv = aUv; vColor = aColor; vLocal = aLocal; vHalf = aHalf; vRadii = aRadii;
    vClip = aClip; vKind = aKind;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One body, four programs: SHAPED draws rounded corners and cuts at the clip rectangle; TEXTURED samples
// the texture (a plain colour's white one would multiply by 1). A box without either needs only the
// coverage of its edges, the same distance as the rounded box's with no corner to round.
const char* const uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vRadii;
flat in vec4 vClip;
flat in float vKind;
uniform sampler2D uTexture;
uniform vec2 uOrigin;
layout(location = 0) out vec4 outColor;

#if SHAPED
// Distance to a box with one radius per corner (top-left, top-right, bottom-right, bottom-left).
float RoundedBox(vec2 p, vec2 halfSize, vec4 radii)
{
    float r = p.x > 0.0 ? (p.y > 0.0 ? radii.y : radii.z) : (p.y > 0.0 ? radii.x : radii.w);
    r = min(r, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}
#endif

void main()
{
#if SHAPED
    vec2 at = gl_FragCoord.xy - uOrigin; // the clip is in the painting's pixels, like the rectangles
    if (at.x < vClip.x || at.y < vClip.y || at.x > vClip.z || at.y > vClip.w)
        discard;
    float coverage = clamp(0.5 - RoundedBox(vLocal, vHalf, vRadii), 0.0, 1.0);
#else
    float coverage = clamp(0.5 + min(vHalf.x - abs(vLocal.x), vHalf.y - abs(vLocal.y)), 0.0, 1.0);
#endif
#if TEXTURED
    vec4 tex = texture(uTexture, vUv);
    vec4 c = vKind > 0.5 ? vec4(vColor.rgb, vColor.a * tex.r) : vColor * tex;
#else
    vec4 c = vColor;
#endif
    c.a *= coverage;
#if SHAPED
    if (c.a <= 0.0)
        discard;
#endif
    outColor = vec4(c.rgb * c.a, c.a);
}
)";

// Touching the clip's edge is not a cut. A shape wholly outside the clip does count as cut, so it
// goes to the shaped program, which discards its pixels.
bool Cuts(const glm::vec4& clip, glm::vec2 low, glm::vec2 high)
{
    return low.x < clip.x || low.y < clip.y || high.x > clip.z || high.y > clip.w;
}

bool Rounded(const glm::vec4& radii)
{
    return radii.x > 0.0f || radii.y > 0.0f || radii.z > 0.0f || radii.w > 0.0f;
}

// Indexed by the program's bits, so the order must follow the Program enum.
constexpr const char* programNames[] = {"interface, plain colour", "interface, plain texture",
                                        "interface, shaped colour", "interface, shaped texture"};
} // namespace

GlUiPainter::~GlUiPainter()
{
    // The three names are made only after every program has built, so a zero vao means there is
    // nothing to delete.
    if (vao != 0)
    {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteTextures(1, &white);
    }
}

bool GlUiPainter::Init(std::string* error)
{
    for (int program = 0; program < programCount; ++program)
    {
        // The bits of the index become the switches of the shared body: program 2 gets SHAPED 1
        // and TEXTURED 0. The defines must come before the body, whose #if lines read them.
        const std::string body = std::string("#define SHAPED ") + ((program & shapedBit) ? "1" : "0") +
                                 "\n#define TEXTURED " + ((program & texturedBit) ? "1" : "0") + "\n" + uiFragment;
        if (!shaders[program].Build(programNames[program], uiVertex, body, error))
            return false;
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    // Each attribute pointer records the buffer bound at that moment, so the buffer is bound
    // first. End later resizes the storage under the same name, and the vertex array stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attrib = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(Vertex, pos));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 4, offsetof(Vertex, color));
    attrib(3, 2, offsetof(Vertex, local));
    attrib(4, 2, offsetof(Vertex, half));
    attrib(5, 4, offsetof(Vertex, radii));
    attrib(6, 4, offsetof(Vertex, clip));
    attrib(7, 1, offsetof(Vertex, kind));
    glBindVertexArray(0);

    const unsigned char pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void GlUiPainter::Abandon()
{
    for (GlShader& shader : shaders)
        shader.Abandon();
    vao = vbo = white = 0;
    // The next Init makes a buffer without storage. A size kept from the old one would let End
    // write into it without allocating first.
    vboBytes = 0;
    vertices.clear();
    batches.clear();
}

void GlUiPainter::Begin(int w, int h)
{
    // At least 1, because the vertex shader divides by the size.
    width = std::max(1, w);
    height = std::max(1, h);
    originX = originY = 0;
    drawCalls = 0;
    // Taken over only here, so one painting never mixes lean and reference runs.
    lean = leanAsked;
    vertices.clear();
    batches.clear();
    currentTexture = white;
    currentProgram = 0;
}

int GlUiPainter::ProgramFor(GLuint texture, bool shaped) const
{
    if (!lean)
        return shapedBit | texturedBit;
    // Example: a rounded box in the white texture gives 2, and a glyph that the clip leaves whole
    // gives 1.
    return (shaped ? shapedBit : 0) | (texture != white ? texturedBit : 0);
}

void GlUiPainter::Use(GLuint texture, bool shaped)
{
    // Both ways of asking for plain colour become the same name. Otherwise 0 would differ from
    // white, break the run and select a textured program.
    if (texture == 0)
        texture = white;
    const int program = ProgramFor(texture, shaped);
    if (texture != currentTexture || program != currentProgram)
    {
        // Has to run before the two fields change, since Flush files the gathered vertices under
        // the current texture and program. For the same reason callers add their vertices after
        // Use.
        Flush();
        currentTexture = texture;
        currentProgram = program;
    }
}

// Splits a quad into the triangles 0, 1, 2 and 0, 2, 3; the corners must come in order around the
// quad.
void GlUiPainter::Push(const Vertex (&q)[4])
{
    vertices.push_back(q[0]);
    vertices.push_back(q[1]);
    vertices.push_back(q[2]);
    vertices.push_back(q[0]);
    vertices.push_back(q[2]);
    vertices.push_back(q[3]);
}

// Makes the vertex at a point given as 0..1 across the rectangle, y up. The texture coordinates
// are interpolated from u0, v0 to u1, v1, so swapped ends mirror the picture.
GlUiPainter::Vertex GlUiPainter::At(const PaintRect& r, glm::vec2 unit)
{
    Vertex v{};
    v.pos[0] = r.rect.x + unit.x * r.rect.z;
    v.pos[1] = r.rect.y + unit.y * r.rect.w;
    v.uv[0] = r.uv.x + (r.uv.z - r.uv.x) * unit.x;
    v.uv[1] = r.uv.y + (r.uv.w - r.uv.y) * unit.y;
    v.color[0] = r.color.r;
    v.color[1] = r.color.g;
    v.color[2] = r.color.b;
    v.color[3] = r.color.a;
    // The fragment shader measures edge coverage from this. In a box 20 pixels wide on whole
    // pixels, the last pixel centre lies at 9.5 of a half size of 10, giving 0.5 + 0.5 = 1, a
    // crisp edge; at 9.8 it would give 0.7.
    v.local[0] = (unit.x - 0.5f) * r.rect.z;
    v.local[1] = (unit.y - 0.5f) * r.rect.w;
    v.half[0] = r.rect.z * 0.5f;
    v.half[1] = r.rect.w * 0.5f;
    v.radii[0] = r.radii.x;
    v.radii[1] = r.radii.y;
    v.radii[2] = r.radii.z;
    v.radii[3] = r.radii.w;
    v.clip[0] = r.clip.x;
    v.clip[1] = r.clip.y;
    v.clip[2] = r.clip.z;
    v.clip[3] = r.clip.w;
    v.kind = 0.0f;
    return v;
}

void GlUiPainter::Draw(const PaintRect& r)
{
    if (r.rect.z <= 0.0f || r.rect.w <= 0.0f || r.color.a <= 0.0f)
        return;
    Use(r.texture, Rounded(r.radii) || Cuts(r.clip, {r.rect.x, r.rect.y}, {r.rect.x + r.rect.z, r.rect.y + r.rect.w}));
    const Vertex q[4] = {At(r, {0, 0}), At(r, {1, 0}), At(r, {1, 1}), At(r, {0, 1})};
    Push(q);
}

void GlUiPainter::DrawTriangles(const PaintRect& r, const std::vector<glm::vec2>& unitTriangles)
{
    if (r.rect.z <= 0.0f || r.rect.w <= 0.0f || r.color.a <= 0.0f || unitTriangles.size() < 3)
        return;
    // Leftover points that make no full triangle are dropped: 7 points give 6.
    const size_t n = unitTriangles.size() - unitTriangles.size() % 3;
    // Bounds of the triangles, not of the whole rectangle: a clip that cuts only the unfilled part
    // does not call for the shaped program.
    glm::vec2 low(1e30f), high(-1e30f);
    for (size_t i = 0; i < n; ++i)
    {
        const glm::vec2 at(r.rect.x + unitTriangles[i].x * r.rect.z, r.rect.y + unitTriangles[i].y * r.rect.w);
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    Use(r.texture, Rounded(r.radii) || Cuts(r.clip, low, high));
    for (size_t i = 0; i < n; ++i)
        vertices.push_back(At(r, unitTriangles[i]));
}

void GlUiPainter::DrawText(const TextLayout::Result& text, glm::vec2 topLeft, GLuint atlasTexture,
                           glm::vec2 atlasSize, Color color, const glm::vec4& clip, float slant, glm::vec2 stretch)
{
    if (text.glyphs.empty() || color.a <= 0.0f)
        return;
    for (const PlacedGlyph& g : text.glyphs)
    {
        Vertex q[4];
        const std::array<glm::vec2, 4> corners = GlyphCorners(g, topLeft, slant);
        // A glyph that the clip does not cut takes the plain program; the run breaks only where that changes.
        glm::vec2 low(1e30f), high(-1e30f);
        for (const glm::vec2& c : corners)
        {
            // Scales about the top-left corner: with topLeft (100, 200) and a stretch of 0.5, a
            // corner at (110, 190) lands on (105, 195). The bounds use the stretched points
            // because the clip is in final pixels.
            const glm::vec2 at = topLeft + (c - topLeft) * stretch;
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        Use(atlasTexture, Cuts(clip, low, high));
        // Corners 0 and 1 take the bitmap's last row, 2 and 3 its first, so GlyphCorners has to go
        // round from the bottom left by way of the bottom right.
        const float us[4] = {0, 1, 1, 0};
        const float vs[4] = {1, 1, 0, 0};
        for (int i = 0; i < 4; ++i)
        {
            Vertex& v = q[i];
            v = Vertex{};
            const glm::vec2 at = topLeft + (corners[static_cast<size_t>(i)] - topLeft) * stretch;
            v.pos[0] = at.x;
            v.pos[1] = at.y;
            // Atlas rows run top down, and so does the uploaded texture's v.
            v.uv[0] = (static_cast<float>(g.atlasX) + us[i] * static_cast<float>(g.width)) / atlasSize.x;
            v.uv[1] = (static_cast<float>(g.atlasY) + vs[i] * static_cast<float>(g.height)) / atlasSize.y;
            v.color[0] = color.r;
            v.color[1] = color.g;
            v.color[2] = color.b;
            v.color[3] = color.a;
            // Local stays 0 and the half size is huge, so box coverage comes out as 1 and the
            // atlas alone shapes the glyph's edge.
            v.half[0] = v.half[1] = 1e6f;
            v.clip[0] = clip.x;
            v.clip[1] = clip.y;
            v.clip[2] = clip.z;
            v.clip[3] = clip.w;
            v.kind = 1.0f;
        }
        Push(q);
    }
}

void GlUiPainter::Flush()
{
    // A run starts where the last one ended: after a run of vertices 0 to 11, 18 gathered vertices
    // give first 12 and count 6. With nothing new no run is added, so repeated calls do no harm.
    const size_t first = batches.empty() ? 0 : batches.back().first + batches.back().count;
    if (vertices.size() > first)
        batches.push_back({currentTexture, currentProgram, first, vertices.size() - first});
}

void GlUiPainter::Sign(FrameSignature& signature)
{
    // Closes the last run, which would otherwise be missing from the signature. Textures enter by
    // name only, so a change of their contents does not show here.
    Flush();
    signature.Add(width);
    signature.Add(height);
    signature.Add(vertices.data(), vertices.size() * sizeof(Vertex));
    for (const Batch& b : batches) // field by field: the struct has padding
    {
        signature.Add(b.texture);
        signature.Add(b.program);
        signature.Add(b.first);
        signature.Add(b.count);
    }
}

void GlUiPainter::End()
{
    // Everything painted since Begin goes up in one buffer, then one draw per texture run.
    Flush();
    lastPrograms.clear();
    if (!batches.empty())
    {
        // The viewport moves the painting to its origin, but gl_FragCoord still counts from the
        // framebuffer's corner; uOrigin takes that offset out again for the clip test.
        glViewport(originX, originY, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // the shader writes premultiplied colour
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Written in place: a buffer made anew each frame is memory the driver takes fresh each frame.
        const size_t bytes = vertices.size() * sizeof(Vertex);
        if (bytes > vboBytes)
        {
            // At least doubles, so slow growth does not reallocate every frame. With 84 bytes a
            // vertex, a buffer of 1008 bytes asked for 18 vertices (1512) grows to 2016.
            vboBytes = std::max(bytes, vboBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
        // Matches no program, so the first run sets its uniforms.
        int bound = -1;
        for (const Batch& b : batches)
        {
            if (b.program != bound)
            {
                bound = b.program;
                GlShader& shader = shaders[bound];
                shader.Use();
                // Uniforms belong to a program, so they are set at each switch. A program that
                // does not use one has location -1, which GL ignores.
                glUniform2f(shader.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
                glUniform2f(shader.Uniform("uOrigin"), static_cast<float>(originX), static_cast<float>(originY));
                glUniform1i(shader.Uniform("uTexture"), 0);
            }
            lastPrograms.push_back(static_cast<Program>(b.program));
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++drawCalls;
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }
    vertices.clear();
    batches.clear();
}

} // namespace engine
