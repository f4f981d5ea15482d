/*
 * Builds the cube, sphere, cylinder, plane and quad meshes from code. Each builder first appends
 * vertices, then collects triangle indices in a separate list, and ends in Finish, which hands
 * that list to the mesh. Triangles pass through AddFacing, which reads positions already stored in
 * the mesh and settles the winding from an outward direction, so builders need not care about
 * corner order but must add vertices before the triangles using them.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

void AddFacing(const Mesh& mesh, std::vector<uint32_t>& tris, uint32_t a, uint32_t b, uint32_t c,
               const glm::vec3& outward)
{
    // Clockwise front faces in this engine go with a cross product pointing outward. For the
    // quad's first triangle, edges (0,1,0) and (1,1,0) give (0,0,-1), which matches its normal, so
    // the order stays.
    const glm::vec3 n = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    // This is a squared length, so the cut-off is a cross product about 1e-7 long. An exact zero
    // test would miss the sphere's bottom pole, where sin(pi) in floats is tiny but not zero.
    if (glm::dot(n, n) < 1e-14f)
        return;
    // Only the sign counts, so `outward` need not be unit length; swapping the last two corners
    // reverses the winding.
    if (glm::dot(n, outward) >= 0.0f)
        tris.insert(tris.end(), {a, b, c});
    else
        tris.insert(tris.end(), {a, c, b});
}

namespace {

// Keeps positions, normals and UVs the same length, since one index addresses all three; the
// returned index is the new vertex's place in them.
uint32_t AddVertex(Mesh& mesh, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv)
{
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.uv.push_back(uv);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// One flat face of four corners around `centre`; `right` and `up` are half edges and give the UV axes.
void AddFace(Mesh& mesh, std::vector<uint32_t>& tris, const glm::vec3& centre, const glm::vec3& right,
             const glm::vec3& up, const glm::vec3& normal)
{
    const uint32_t i0 = AddVertex(mesh, centre - right - up, normal, {0, 0});
    const uint32_t i1 = AddVertex(mesh, centre - right + up, normal, {0, 1});
    const uint32_t i2 = AddVertex(mesh, centre + right + up, normal, {1, 1});
    const uint32_t i3 = AddVertex(mesh, centre + right - up, normal, {1, 0});
    // Both triangles share the diagonal i0 to i2. The four vertices belong to this face alone,
    // which keeps its normal flat and the cube's edges hard.
    AddFacing(mesh, tris, i0, i1, i2, normal);
    AddFacing(mesh, tris, i0, i2, i3, normal);
}

// Call it last: the bounds have to cover the finished vertices, and the whole index list becomes
// one submesh.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, std::vector<uint32_t> tris)
{
    mesh->subMeshes.push_back(std::move(tris));
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> Primitives::Cube()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cube";
    std::vector<uint32_t> tris;
    const float h = 0.5f;
    // Each face's "right" is to the right of someone looking at it from outside, so textures read
    // the right way round.
    AddFace(*mesh, tris, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
    AddFace(*mesh, tris, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    AddFace(*mesh, tris, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    AddFace(*mesh, tris, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    AddFace(*mesh, tris, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    AddFace(*mesh, tris, {0, -h, 0}, {-h, 0, 0}, {0, 0, h}, {0, -1, 0});
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> Primitives::Sphere(int longitudeSegments, int latitudeSegments)
{
    // Fewer than 3 columns or 2 rows would enclose no volume, so smaller or negative arguments are
    // raised. The defaults 24 and 16 give 25 * 17 = 425 vertices.
    const int lon = std::max(3, longitudeSegments);
    const int lat = std::max(2, latitudeSegments);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    const float pi = glm::pi<float>();
    // One extra column closes the UV seam; the pole rows repeat their vertex for the same reason.
    for (int i = 0; i <= lat; ++i)
    {
        const float theta = pi * static_cast<float>(i) / static_cast<float>(lat);
        for (int j = 0; j <= lon; ++j)
        {
            const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(lon);
            // On a sphere around the origin the unit normal is also the direction to the vertex,
            // so half of it is the position at diameter 1.
            const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            AddVertex(*mesh, n * 0.5f, n,
                      {static_cast<float>(j) / static_cast<float>(lon),
                       1.0f - static_cast<float>(i) / static_cast<float>(lat)});
        }
    }
    std::vector<uint32_t> tris;
    // Rows hold lon + 1 vertices, not lon, because of the seam column; with 24 segments, row 1
    // starts at index 25.
    const auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (lon + 1) + j); };
    for (int i = 0; i < lat; ++i)
    {
        for (int j = 0; j < lon; ++j)
        {
            const uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // The sum of the corners points away from the origin, which is outward enough to
            // choose the winding. In the top row a and b coincide, and in the bottom row c and d
            // do, so one triangle of each such pair is dropped.
            const glm::vec3 out =
                mesh->vertices[a] + mesh->vertices[b] + mesh->vertices[c] + mesh->vertices[d];
            AddFacing(*mesh, tris, a, b, c, out);
            AddFacing(*mesh, tris, a, c, d, out);
        }
    }
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> Primitives::Cylinder(int segments)
{
    // With two segments, neighbouring radial normals would cancel and leave the side without an
    // outward direction.
    const int n = std::max(3, segments);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cylinder";
    const float r = 0.5f;
    const float pi = glm::pi<float>();
    std::vector<uint32_t> tris;
    // Side: two rings with their own radial normals.
    for (int j = 0; j <= n; ++j)
    {
        const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(n);
        const glm::vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
        const float u = static_cast<float>(j) / static_cast<float>(n);
        AddVertex(*mesh, dir * r + glm::vec3(0, -1, 0), dir, {u, 0.0f});
        AddVertex(*mesh, dir * r + glm::vec3(0, 1, 0), dir, {u, 1.0f});
    }
    for (int j = 0; j < n; ++j)
    {
        // Rings are interleaved, bottom at even and top at odd indices: j = 1 uses 2, 3, 4 and 5.
        // The extra column at j = n makes b0 + 3 valid for the last segment.
        const uint32_t b0 = static_cast<uint32_t>(2 * j), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        const glm::vec3 out = mesh->normals[b0] + mesh->normals[b1];
        AddFacing(*mesh, tris, b0, t0, t1, out);
        AddFacing(*mesh, tris, b0, t1, b1, out);
    }
    // Caps: a fan around the centre, flat normals.
    for (float y : {-1.0f, 1.0f})
    {
        const glm::vec3 normal(0.0f, y, 0.0f);
        // Caps get their own vertices because the rim needs a vertical normal here and a radial
        // one on the side.
        const uint32_t centre = AddVertex(*mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
        for (int j = 0; j < n; ++j)
        {
            const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(n);
            const glm::vec2 c(std::cos(phi), std::sin(phi));
            AddVertex(*mesh, {c.x * r, y, c.y * r}, normal, glm::vec2(0.5f) + c * 0.5f);
        }
        // The modulo joins the last rim vertex to the first. No duplicate is needed as on the
        // side, because the cap's UVs come from the position and have no seam.
        for (int j = 0; j < n; ++j)
            AddFacing(*mesh, tris, centre, first + static_cast<uint32_t>(j),
                      first + static_cast<uint32_t>((j + 1) % n), normal);
    }
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> Primitives::Plane(int divisions)
{
    // At least one cell per side; 10 divisions give 121 vertices and 200 triangles, in cells of 1
    // x 1.
    const int d = std::max(1, divisions);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int i = 0; i <= d; ++i)
    {
        for (int j = 0; j <= d; ++j)
        {
            const float u = static_cast<float>(j) / static_cast<float>(d);
            const float v = static_cast<float>(i) / static_cast<float>(d);
            AddVertex(*mesh, {(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, up, {u, v});
        }
    }
    std::vector<uint32_t> tris;
    const auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (d + 1) + j); };
    for (int i = 0; i < d; ++i)
    {
        for (int j = 0; j < d; ++j)
        {
            AddFacing(*mesh, tris, at(i, j), at(i + 1, j), at(i + 1, j + 1), up);
            AddFacing(*mesh, tris, at(i, j), at(i + 1, j + 1), at(i, j + 1), up);
        }
    }
    return Finish(mesh, std::move(tris));
}

std::shared_ptr<Mesh> Primitives::Quad()
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    std::vector<uint32_t> tris;
    // The half edges of 0.5 make a 1 x 1 face, visible from the -z side.
    AddFace(*mesh, tris, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return Finish(mesh, std::move(tris));
}

} // namespace engine
