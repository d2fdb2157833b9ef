// The built-in primitives, built once on first use. Every face is wound so that
// Cross(b - a, c - a) points out of the solid (see Mesh).
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Around the y axis. Cylinders keep more: their flat ends show their outline face-on, and a
// barrel fills a good part of the screen. Spheres and capsules are lit smoothly per vertex, and
// in a side view they are small (a rider's limbs and head): fewer segments cost fewer vertices
// in every pass (scene, shadow, edge lines) without a visible corner.
constexpr int ROUND_SEGMENTS = 24;
constexpr int SMOOTH_SEGMENTS = 16;
constexpr int SPHERE_RINGS = 12;  // pole to pole
constexpr int CAP_RINGS = 4;      // per capsule hemisphere

// Appends a quad a-b-c-d whose corners run counter-clockwise on screen as seen from its front
// (so Cross(b - a, d - a) points into the solid), as the two clockwise triangles a-c-b, a-d-c.
void AddQuad(Mesh& mesh, int a, int b, int c, int d) {
    mesh.triangles.insert(mesh.triangles.end(), {a, c, b, a, d, c});
}

int AddVertex(Mesh& mesh, Vector3 position, Vector3 normal, Vector2 uv) {
    mesh.vertices.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uv);
    return static_cast<int>(mesh.vertices.size()) - 1;
}

std::unique_ptr<Mesh> Cube() {
    auto mesh = std::make_unique<Mesh>("Cube");
    // Each face: its normal and two in-plane axes u, v with Cross(u, v) == -normal, so that
    // corners walked (-u-v, +u-v, +u+v, -u+v) are counter-clockwise seen from outside.
    struct Face {
        Vector3 normal, u, v;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards a camera at -z)
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
    };
    for (const Face& f : faces) {
        const Vector3 centre = f.normal * 0.5f;
        const int a = AddVertex(*mesh, centre - f.u * 0.5f - f.v * 0.5f, f.normal, {0, 0});
        const int b = AddVertex(*mesh, centre + f.u * 0.5f - f.v * 0.5f, f.normal, {1, 0});
        const int c = AddVertex(*mesh, centre + f.u * 0.5f + f.v * 0.5f, f.normal, {1, 1});
        const int d = AddVertex(*mesh, centre - f.u * 0.5f + f.v * 0.5f, f.normal, {0, 1});
        AddQuad(*mesh, a, b, c, d);
    }
    return mesh;
}

// A surface of revolution about y: rings from bottom to top, each with its radius, height, the
// normal's parts and the texture's v.
struct Ring {
    float radius;
    float y;
    float normalRadial;  // the normal's part away from the axis
    float normalY;
    float v;
};

void AddRevolution(Mesh& mesh, const std::vector<Ring>& rings, int segments) {
    const int first = static_cast<int>(mesh.vertices.size());
    const int perRing = segments + 1;  // the seam is doubled for its texture coordinates
    for (const Ring& ring : rings) {
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * 2.0f * Mathf::PI;
            const float x = std::sin(angle), z = -std::cos(angle);  // from -z, turning towards +x
            AddVertex(mesh, {x * ring.radius, ring.y, z * ring.radius},
                      Vector3{x * ring.normalRadial, ring.normalY, z * ring.normalRadial}.Normalized(), {u, ring.v});
        }
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            const int a = first + static_cast<int>(r) * perRing + s;
            const int above = a + perRing;
            // The angle grows to the right as seen from outside, so a + 1, above + 1, above, a
            // runs counter-clockwise.
            AddQuad(mesh, a + 1, above + 1, above, a);
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(Mesh& mesh, float radius, float y, float facing) {
    const Vector3 normal{0.0f, facing, 0.0f};
    const int centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const int first = static_cast<int>(mesh.vertices.size());
    for (int s = 0; s <= ROUND_SEGMENTS; ++s) {
        const float angle = static_cast<float>(s) / ROUND_SEGMENTS * 2.0f * Mathf::PI;
        const float x = std::sin(angle), z = -std::cos(angle);
        AddVertex(mesh, {x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
    }
    for (int s = 0; s < ROUND_SEGMENTS; ++s) {
        const int a = first + s, b = first + s + 1;
        // Cross(a - centre, b - centre) points down: the angle runs from -z towards +x.
        if (facing > 0)
            mesh.triangles.insert(mesh.triangles.end(), {centre, b, a});
        else
            mesh.triangles.insert(mesh.triangles.end(), {centre, a, b});
    }
}

std::unique_ptr<Mesh> Sphere() {
    auto mesh = std::make_unique<Mesh>("Sphere");
    std::vector<Ring> rings;
    for (int r = 0; r <= SPHERE_RINGS; ++r) {
        const float t = static_cast<float>(r) / SPHERE_RINGS;
        const float polar = Mathf::PI * (1.0f - t);  // from the bottom pole up
        const float radial = std::sin(polar), y = std::cos(polar);
        rings.push_back({0.5f * radial, 0.5f * y, radial, y, t});
    }
    AddRevolution(*mesh, rings, SMOOTH_SEGMENTS);
    return mesh;
}

std::unique_ptr<Mesh> Cylinder() {
    auto mesh = std::make_unique<Mesh>("Cylinder");
    AddRevolution(*mesh, {{0.5f, -1.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f, 1.0f}}, ROUND_SEGMENTS);
    AddDisc(*mesh, 0.5f, 1.0f, 1.0f);
    AddDisc(*mesh, 0.5f, -1.0f, -1.0f);
    return mesh;
}

std::unique_ptr<Mesh> Capsule() {
    auto mesh = std::make_unique<Mesh>("Capsule");
    std::vector<Ring> rings;
    // Bottom hemisphere centred at y = -0.5, a straight side from -0.5 to 0.5, top hemisphere.
    for (int r = 0; r <= CAP_RINGS; ++r) {
        const float polar = Mathf::PI * (1.0f - 0.5f * static_cast<float>(r) / CAP_RINGS);
        const float radial = std::sin(polar), y = std::cos(polar);
        rings.push_back({0.5f * radial, -0.5f + 0.5f * y, radial, y, (1.0f + y) * 0.25f});
    }
    for (int r = 0; r <= CAP_RINGS; ++r) {
        const float polar = Mathf::PI * 0.5f * (1.0f - static_cast<float>(r) / CAP_RINGS);
        const float radial = std::sin(polar), y = std::cos(polar);
        rings.push_back({0.5f * radial, 0.5f + 0.5f * y, radial, y, 0.75f + 0.25f * y});
    }
    AddRevolution(*mesh, rings, SMOOTH_SEGMENTS);
    return mesh;
}

std::unique_ptr<Mesh> Plane() {
    auto mesh = std::make_unique<Mesh>("Plane");
    constexpr int CELLS = 10;
    for (int z = 0; z <= CELLS; ++z) {
        for (int x = 0; x <= CELLS; ++x) {
            const float u = static_cast<float>(x) / CELLS, v = static_cast<float>(z) / CELLS;
            AddVertex(*mesh, {10.0f * u - 5.0f, 0.0f, 10.0f * v - 5.0f}, Vector3::Up(), {u, v});
        }
    }
    for (int z = 0; z < CELLS; ++z) {
        for (int x = 0; x < CELLS; ++x) {
            const int a = z * (CELLS + 1) + x;
            // From above (+y), +x to the right and +z away: a, a + 1, a + row + 1, a + row is
            // counter-clockwise.
            AddQuad(*mesh, a, a + 1, a + CELLS + 2, a + CELLS + 1);
        }
    }
    return mesh;
}

std::unique_ptr<Mesh> Quad() {
    auto mesh = std::make_unique<Mesh>("Quad");
    const Vector3 normal = Vector3::Back();
    const int a = AddVertex(*mesh, {-0.5f, -0.5f, 0.0f}, normal, {0, 0});
    const int b = AddVertex(*mesh, {0.5f, -0.5f, 0.0f}, normal, {1, 0});
    const int c = AddVertex(*mesh, {0.5f, 0.5f, 0.0f}, normal, {1, 1});
    const int d = AddVertex(*mesh, {-0.5f, 0.5f, 0.0f}, normal, {0, 1});
    AddQuad(*mesh, a, b, c, d);
    return mesh;
}

}  // namespace

const Mesh* Mesh::Primitive(std::string_view name) {
    // Built on first use and never freed: renderers anywhere may point at them until exit.
    static const auto* const primitives = [] {
        auto* all = new std::map<std::string, std::unique_ptr<Mesh>, std::less<>>();
        for (auto make : {&Cube, &Sphere, &Cylinder, &Capsule, &Plane, &Quad}) {
            std::unique_ptr<Mesh> mesh = make();
            mesh->RecalculateBounds();
            std::string key = mesh->Name();
            all->emplace(std::move(key), std::move(mesh));
        }
        return all;
    }();
    const auto found = primitives->find(name);
    return found != primitives->end() ? found->second.get() : nullptr;
}

}  // namespace engine
