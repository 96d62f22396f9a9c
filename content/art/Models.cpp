/*
 * Assembles the farm's low-poly meshes from coloured primitives and computes the matching ground
 * textures texel by texel. A builder fills a local MeshComposer with parts in the model's own
 * space, then Build turns them into a shared mesh; the flat arrow writes its vertices and indices
 * itself. Nothing is kept between calls and the scatter comes from a hash of coordinates, so equal
 * arguments give equal results. Moving parts come as separate meshes in their machine's space, so
 * the pair lines up when both are drawn at the same transform.
 */
#include "content/art/Models.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "content/art/MeshComposer.h"

namespace furrow::art {

namespace {

// Colours are red, green, blue and alpha from 0 to 1. Several builders share each of the common
// ones, so a change to kDarkSteel, for example, shows on machines, buildings and signs alike.
constexpr Vec4 kRed{0.80f, 0.14f, 0.11f, 1};
constexpr Vec4 kDarkRed{0.55f, 0.08f, 0.07f, 1};
constexpr Vec4 kTyre{0.09f, 0.09f, 0.10f, 1};
constexpr Vec4 kHub{0.85f, 0.78f, 0.2f, 1};
constexpr Vec4 kGlass{0.55f, 0.75f, 0.85f, 1};
constexpr Vec4 kSteel{0.55f, 0.57f, 0.6f, 1};
constexpr Vec4 kDarkSteel{0.3f, 0.31f, 0.33f, 1};
constexpr Vec4 kBlue{0.15f, 0.4f, 0.8f, 1};
constexpr Vec4 kWhite{0.92f, 0.92f, 0.9f, 1};
constexpr Vec4 kYellow{0.95f, 0.75f, 0.1f, 1};
constexpr Vec4 kGreen{0.2f, 0.55f, 0.2f, 1};
constexpr Vec4 kOrange{0.95f, 0.5f, 0.1f, 1};
constexpr Vec4 kWood{0.55f, 0.38f, 0.2f, 1};
constexpr Vec4 kBarnRoof{0.35f, 0.36f, 0.38f, 1};

// Blends all four channels, alpha included. With t = 1/3 between reds of 0.18 and 0.30, the result
// is 0.22.
Vec4 Mix(Vec4 a, Vec4 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
}

// A small repeatable hash for scattering plants and soil grain.
float Hash(int a, int b) {
    // The casts to unsigned make the large products wrap instead of overflowing a signed int, and
    // also give negative coordinates a defined value.
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits, so the result runs from 0 to 1 with both ends possible. Callers that
    // need a signed offset subtract 0.5 themselves.
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// The part shared by the towed machines. The drawbar runs from the hitch at z = 0 back to -0.9,
// inside the front crossbar, and `length` is the distance between the centres of the two
// crossbars: 1.6 puts the rear one at z = -2.55. Nothing here joins the crossbars, so each
// machine's body has to bridge them.
void DrawbarAndFrame(MeshComposer& m, float width, float length) {
    m.Box({0.2f, 0.15f, 0.9f}, {0, 0.55f, -0.45f}, kDarkSteel);
    m.Box({width, 0.2f, 0.25f}, {0, 0.6f, -0.95f}, kDarkSteel);
    m.Box({width, 0.15f, 0.2f}, {0, 0.6f, -0.95f - length}, kDarkSteel);
}

}  // namespace

std::shared_ptr<Mesh> TractorModel() {
    MeshComposer m;
    m.Box({1.2f, 0.5f, 3.2f}, {0, 0.75f, 0.1f}, kDarkSteel);  // chassis
    m.Box({1.1f, 0.8f, 1.6f}, {0, 1.25f, 0.9f}, kRed);        // bonnet
    m.Box({1.16f, 0.12f, 1.64f}, {0, 1.7f, 0.9f}, kDarkRed);  // bonnet top
    m.Box({0.9f, 0.3f, 0.1f}, {0, 1.2f, 1.72f}, kDarkSteel);  // grille
    m.Box({1.5f, 1.2f, 1.4f}, {0, 2.1f, -0.7f}, kGlass);      // cab glass
    m.Box({1.6f, 0.12f, 1.5f}, {0, 2.75f, -0.7f}, kRed);      // cab roof
    // The cab posts stand proud of the glass on every side (no face shared with it to
    // flicker in depth) and thick enough to stay whole lines from the chase view.
    for (float x : {-0.74f, 0.74f}) {
        // Outer post faces lie at x = 0.74 + 0.08 = 0.82 against 0.75 for the glass. The posts run
        // from y = 1.475 to 2.725, so their ends are buried in the cab base and the roof.
        for (float z : {-1.37f, -0.03f}) {
            m.Box({0.16f, 1.25f, 0.16f}, {x, 2.1f, z}, kRed);  // cab posts
        }
    }
    m.Box({1.6f, 0.35f, 1.5f}, {0, 1.35f, -0.7f}, kRed);        // cab base
    m.Cylinder(0.07f, 0.9f, {0.4f, 2.1f, 1.3f}, kDarkSteel);    // exhaust
    // A wheel's centre height equals its radius, here 0.95, which puts the tyre's lowest point on
    // the ground. Change both numbers together, on this and the other machines.
    m.Wheel(0.95f, 0.55f, {-1.0f, 0.95f, -0.9f}, kTyre, kHub);  // rear wheels
    m.Wheel(0.95f, 0.55f, {1.0f, 0.95f, -0.9f}, kTyre, kHub);
    m.Wheel(0.5f, 0.35f, {-0.8f, 0.5f, 1.3f}, kTyre, kHub);  // front wheels
    m.Wheel(0.5f, 0.35f, {0.8f, 0.5f, 1.3f}, kTyre, kHub);
    m.Box({1.3f, 0.1f, 0.5f}, {-0.0f, 1.95f, -1.55f}, kDarkRed);  // mudguard bar
    m.Box({0.3f, 0.3f, 0.4f}, {0, 0.6f, -1.75f}, kDarkSteel);     // hitch
    return m.Build("Tractor");
}

// Builds the part of a machine that is always visible, in hitch space: z = 0 is the hitch and the
// body trails toward -Z. Several positions below are matched by ImplementWorkingPart, so moving a
// boom, a plough leg or the trolley bed means moving its counterpart there.
std::shared_ptr<Mesh> ImplementModel(Implement kind) {
    MeshComposer m;
    switch (kind) {
        case Implement::Clearer:  // a heavy roller with a blade
            DrawbarAndFrame(m, 2.6f, 1.0f);
            // A cylinder stands along Y by default; a quarter turn about Z lays it across the
            // machine. Radius and centre height are both 0.45, so the roller rests on the ground.
            m.Cylinder(0.45f, 2.4f, {0, 0.45f, -1.6f}, kOrange, Quat::Euler(0, 0, 90));
            m.Box({2.6f, 0.6f, 0.15f}, {0, 0.5f, -0.95f}, kSteel);
            return m.Build("LandClearer");
        case Implement::Plough:  // a beam carrying three mouldboards
            DrawbarAndFrame(m, 0.4f, 1.6f);
            m.Box({0.25f, 0.25f, 2.2f}, {0.3f, 0.85f, -1.6f}, kRed, Quat::Euler(0, 25, 0));
            for (int i = 0; i < 3; ++i) {
                m.Box({0.12f, 0.6f, 0.12f},
                      {-0.1f + 0.45f * static_cast<float>(i), 0.55f,
                       -1.0f - 0.55f * static_cast<float>(i)},
                      kDarkSteel);
            }
            return m.Build("Plough");
        case Implement::Seeder:  // a hopper above a row of disc coulters
            DrawbarAndFrame(m, 2.6f, 1.1f);
            m.Box({2.4f, 0.8f, 0.9f}, {0, 1.25f, -1.5f}, kGreen);
            // Turned over about X to form the hopper's underside: it fills y = 0.45 to 0.85, and
            // 0.85 is where the box above begins.
            m.Wedge({2.4f, 0.4f, 0.9f}, {0, 0.65f, -1.5f}, kGreen, Quat::Euler(180, 0, 0));
            for (int i = 0; i < 6; ++i) {
                // Six discs from x = -1.0 to 1.0. With radius 0.25 at height 0.3 they stay 0.05
                // clear of the ground, and ten sides are enough for their size.
                m.Cylinder(0.25f, 0.05f, {-1.0f + 0.4f * static_cast<float>(i), 0.3f, -1.95f},
                           kSteel, Quat::Euler(0, 0, 90), 10);
            }
            return m.Build("Seeder");
        case Implement::Waterer:  // a water tank on two wheels with a spray boom
            DrawbarAndFrame(m, 1.0f, 1.4f);
            // The quarter turn about X lays the tank along the direction of travel, from z = -0.75
            // to -2.65, which ends just ahead of the boom.
            m.Cylinder(0.7f, 1.9f, {0, 1.35f, -1.7f}, kBlue, Quat::Euler(90, 0, 0));
            m.Wheel(0.5f, 0.3f, {-0.85f, 0.5f, -1.7f}, kTyre, kHub);
            m.Wheel(0.5f, 0.3f, {0.85f, 0.5f, -1.7f}, kTyre, kHub);
            m.Box({4.0f, 0.1f, 0.1f}, {0, 0.9f, -2.7f}, kDarkSteel);
            return m.Build("WateringRig");
        case Implement::Sprayer:  // a white tank with a wide folding boom
            DrawbarAndFrame(m, 1.0f, 1.2f);
            m.Box({1.3f, 1.0f, 1.4f}, {0, 1.3f, -1.6f}, kWhite);
            m.Wheel(0.45f, 0.25f, {-0.8f, 0.45f, -1.6f}, kTyre, kHub);
            m.Wheel(0.45f, 0.25f, {0.8f, 0.45f, -1.6f}, kTyre, kHub);
            m.Box({5.5f, 0.08f, 0.08f}, {0, 1.0f, -2.5f}, kYellow);
            return m.Build("Sprayer");
        case Implement::Trolley:  // an open cart with raised sides
            DrawbarAndFrame(m, 1.2f, 0.4f);
            // The bed's top is at y = 1.075 and the four sides rise from 1.05 to 1.65, so their
            // lower edges overlap the bed and leave no gap.
            m.Box({2.0f, 0.15f, 2.8f}, {0, 1.0f, -2.4f}, kWood);
            m.Box({2.0f, 0.6f, 0.1f}, {0, 1.35f, -1.05f}, kRed);
            m.Box({2.0f, 0.6f, 0.1f}, {0, 1.35f, -3.75f}, kRed);
            m.Box({0.1f, 0.6f, 2.8f}, {-1.0f, 1.35f, -2.4f}, kRed);
            m.Box({0.1f, 0.6f, 2.8f}, {1.0f, 1.35f, -2.4f}, kRed);
            m.Wheel(0.5f, 0.3f, {-1.1f, 0.5f, -2.4f}, kTyre, kHub);
            m.Wheel(0.5f, 0.3f, {1.1f, 0.5f, -2.4f}, kTyre, kHub);
            return m.Build("Trolley");
    }
    // Each enumerator returns from its own case, so this is reached only by a value outside the
    // enum, which gets a mesh with no parts.
    return m.Build("Implement");
}

// Uses the same hitch space as ImplementModel, so the caller can show or hide this mesh over the
// machine without any offset. A kind without a case here would yield a mesh with no parts.
std::shared_ptr<Mesh> ImplementWorkingPart(Implement kind) {
    MeshComposer m;
    const Vec4 mist{0.75f, 0.88f, 1.0f, 1};
    switch (kind) {
        case Implement::Clearer:
            m.Box({2.7f, 0.08f, 0.5f}, {0, 0.06f, -1.6f}, kDarkSteel);
            break;
        case Implement::Plough:
            for (int i = 0; i < 3; ++i) {
                // The shares repeat the leg offsets from ImplementModel. They reach up to y = 0.3
                // and the legs come down to 0.25, so the two overlap and look joined.
                m.Wedge({0.5f, 0.3f, 0.6f},
                        {-0.1f + 0.45f * static_cast<float>(i), 0.15f,
                         -1.0f - 0.55f * static_cast<float>(i)},
                        kSteel);
            }
            break;
        case Implement::Seeder:
            m.Box({2.4f, 0.05f, 0.2f}, {0, 0.05f, -2.1f}, kYellow);
            break;
        case Implement::Waterer:
            for (int i = 0; i < 8; ++i) {
                // Eight streaks from x = -1.75 to 1.75, inside the 4.0 wide boom. Each spans y =
                // 0.15 to 0.85, and 0.85 is the boom's underside, so the mist hangs straight from
                // it.
                m.Box({0.12f, 0.7f, 0.12f}, {-1.75f + 0.5f * static_cast<float>(i), 0.5f, -2.7f},
                      mist);
            }
            break;
        case Implement::Sprayer:
            for (int i = 0; i < 10; ++i) {
                // Ten streaks from x = -2.5 to 2.45 beneath the 5.5 wide boom. Their tops at 0.95
                // stop just under its lower face at 0.96.
                m.Box({0.15f, 0.8f, 0.15f}, {-2.5f + 0.55f * static_cast<float>(i), 0.55f, -2.5f},
                      {0.85f, 0.95f, 0.8f, 1});
            }
            break;
        case Implement::Trolley:
            // The load is 1.8 by 2.6, exactly the space between the trolley's sides. It tops out
            // at y = 1.55, which leaves 0.1 of the sides showing above the grain.
            m.Box({1.8f, 0.5f, 2.6f}, {0, 1.3f, -2.4f}, kYellow);  // a load of grain
            break;
    }
    return m.Build("WorkingPart");
}

// Both variants share one shape and differ in colours and mesh name. The fixed header frame at the
// front belongs to this mesh, while the snouts or reel that sit on it come from HarvesterHeader.
std::shared_ptr<Mesh> HarvesterModel(bool corn) {
    const Vec4 body = corn ? kYellow : kGreen;
    const Vec4 trim = corn ? kDarkSteel : kYellow;
    MeshComposer m;
    m.Box({2.6f, 1.8f, 4.4f}, {0, 1.9f, -0.4f}, body);  // body
    m.Box({2.2f, 1.0f, 2.0f}, {0, 3.3f, -1.2f}, body);  // grain tank
    m.Box({2.3f, 0.1f, 2.1f}, {0, 3.85f, -1.2f}, trim);
    m.Box({1.3f, 1.2f, 1.3f}, {0, 3.4f, 1.1f}, kGlass);  // cab
    m.Box({1.4f, 0.1f, 1.4f}, {0, 4.05f, 1.1f}, trim);
    m.Cylinder(0.15f, 2.4f, {1.4f, 3.6f, -1.4f}, trim, Quat::Euler(0, 0, -70));  // unloading auger
    m.Wheel(1.0f, 0.7f, {-1.35f, 1.0f, 1.0f}, kTyre, kHub);
    m.Wheel(1.0f, 0.7f, {1.35f, 1.0f, 1.0f}, kTyre, kHub);
    m.Wheel(0.6f, 0.45f, {-1.2f, 0.6f, -2.0f}, kTyre, kHub);
    m.Wheel(0.6f, 0.45f, {1.2f, 0.6f, -2.0f}, kTyre, kHub);
    m.Box({3.8f, 0.4f, 1.0f}, {0, 0.6f, 2.4f}, trim);  // header frame
    return m.Build(corn ? "CornHarvester" : "WheatHarvester");
}

// Positions are measured from the harvester's origin, not from the header's own middle. Turning
// this mesh about its origin would therefore swing the reel around the machine instead of spinning
// it on its axle at y = 1.3, z = 2.7.
std::shared_ptr<Mesh> HarvesterHeader(bool corn) {
    MeshComposer m;
    if (corn) {  // snouts that part the rows
        for (int i = 0; i < 6; ++i) {
            // Six snouts 0.64 apart run from x = -1.6 to 1.6; with their width they reach 1.825,
            // inside the frame's half width of 1.9.
            m.Wedge({0.45f, 0.4f, 1.0f}, {-1.6f + 0.64f * static_cast<float>(i), 0.35f, 3.2f},
                    kYellow, Quat::Euler(0, 180, 0));
        }
    } else {  // the turning reel
        m.Cylinder(0.45f, 3.8f, {0, 1.3f, 2.7f}, kRed, Quat::Euler(0, 0, 90), 8);
        for (int i = 0; i < 4; ++i) {
            // 1.57 is close to a quarter turn in radians, so the four slats sit evenly on the
            // reel's rim. Slat 0 is at the front (y = 1.3, z = 3.15) and slat 1 at the top (y =
            // 1.75, z = 2.7). The 0.45 must match the reel's radius.
            m.Box({3.8f, 0.06f, 0.06f},
                  {0, 1.3f + 0.45f * std::sin(static_cast<float>(i) * 1.57f),
                   2.7f + 0.45f * std::cos(static_cast<float>(i) * 1.57f)},
                  kDarkSteel);
        }
    }
    return m.Build("HarvesterHeader");
}

std::shared_ptr<Mesh> BarnModel() {
    MeshComposer m;
    m.Box({8, 5, 12}, {0, 2.5f, 0}, kRed);
    // Two mirrored wedges form the pitched roof, the half turn about Y reversing the slope of this
    // one. They overlap by 0.2 under the ridge, start at the wall top of y = 5 and overhang the
    // front and back walls by 0.1.
    m.Wedge({8.4f, 2.5f, 6.2f}, {0, 6.25f, 3.0f}, kBarnRoof, Quat::Euler(0, 180, 0));
    m.Wedge({8.4f, 2.5f, 6.2f}, {0, 6.25f, -3.0f}, kBarnRoof);
    // Door layers step outward so that no two front faces coincide: wall at z = 6.0, white
    // surround at 6.07, red door at 6.11. Coplanar faces would flicker.
    m.Box({3, 3.5f, 0.1f}, {0, 1.75f, 6.02f}, kWhite);
    m.Box({2.6f, 3.1f, 0.12f}, {0, 1.6f, 6.05f}, kDarkRed);
    return m.Build("Barn");
}

std::shared_ptr<Mesh> SiloModel() {
    MeshComposer m;
    m.Cylinder(1.8f, 9, {0, 4.5f, 0}, kSteel, {}, 18);
    // The cap is wider by 0.1 and covers y = 8.9 to 9.5, so it swallows the top edge of the 9 high
    // body.
    m.Cylinder(1.9f, 0.6f, {0, 9.2f, 0}, kDarkSteel, {}, 18);
    return m.Build("Silo");
}

std::shared_ptr<Mesh> FenceModel(float length) {
    MeshComposer m;
    // One post for each full 2.5 of length plus the closing one. A length of 10 gives 5 posts 2.5
    // apart, and 6 gives 3 posts 3 apart. The minimum of 2 keeps an end post at each side of a
    // short fence and keeps the division by posts - 1 below from dividing by zero.
    int posts = std::max(2, static_cast<int>(length / 2.5f) + 1);
    for (int i = 0; i < posts; ++i) {
        float x = -length / 2 + length * static_cast<float>(i) / static_cast<float>(posts - 1);
        m.Box({0.15f, 1.2f, 0.15f}, {x, 0.6f, 0}, kWood);
    }
    m.Box({length, 0.1f, 0.06f}, {0, 0.9f, 0}, kWhite);
    m.Box({length, 0.1f, 0.06f}, {0, 0.5f, 0}, kWhite);
    return m.Build("Fence");
}

std::shared_ptr<Mesh> HouseModel(int variant) {
    constexpr Vec4 walls[] = {
        {0.93f, 0.86f, 0.68f, 1}, {0.72f, 0.82f, 0.9f, 1}, {0.85f, 0.6f, 0.5f, 1}};
    constexpr Vec4 roofs[] = {
        {0.6f, 0.22f, 0.15f, 1}, {0.28f, 0.3f, 0.36f, 1}, {0.4f, 0.26f, 0.18f, 1}};
    // Converting to an unsigned type before the remainder keeps the index within the array even
    // for a negative variant; 4 picks entry 1. The same index reads both arrays, so walls and
    // roofs must keep equal lengths.
    const size_t v = static_cast<size_t>(variant) % std::size(walls);
    MeshComposer m;
    m.Box({8, 5, 8}, {0, 2.5f, 0}, walls[v]);
    // The roof halves meet at z = 0 and reach out to 4.2, 0.2 past the walls, with their base on
    // the wall top at y = 5.
    m.Wedge({8.4f, 2.2f, 4.2f}, {0, 6.1f, 2.1f}, roofs[v], Quat::Euler(0, 180, 0));
    m.Wedge({8.4f, 2.2f, 4.2f}, {0, 6.1f, -2.1f}, roofs[v]);
    m.Box({1.4f, 2.4f, 0.1f}, {0, 1.2f, 4.03f}, kWood);
    for (float x : {-2.6f, 2.6f}) {
        m.Box({1.6f, 1.3f, 0.1f}, {x, 3.0f, 4.03f}, kGlass);
    }
    return m.Build("House");
}

std::shared_ptr<Mesh> ShopModel() {
    MeshComposer m;
    m.Box({10, 5, 7}, {0, 2.5f, 0}, {0.9f, 0.9f, 0.85f, 1});
    m.Box({10.2f, 0.4f, 7.2f}, {0, 5.2f, 0}, kDarkSteel);
    m.Box({8, 2.4f, 0.1f}, {0, 1.6f, 3.53f}, kGlass);
    for (int i = 0; i < 5; ++i) {
        // Five panels, each 2 wide, centred from x = -4 to 4, together cover the full 10 of the
        // shop front. Even panels are blue and odd ones white, so both ends match.
        m.Box({2, 0.12f, 1.6f}, {-4 + 2.0f * static_cast<float>(i), 3.4f, 4.2f},
              i % 2 ? kWhite : kBlue, Quat::Euler(-15, 0, 0));
    }
    return m.Build("Shop");
}

std::shared_ptr<Mesh> MarketModel() {
    MeshComposer m;
    for (int i = 0; i < 3; ++i) {
        // Stalls stand at x = -3, 0 and 3. Their awnings are 2.8 wide, which leaves a gap of 0.2
        // between neighbours.
        const float x = -3 + 3.0f * static_cast<float>(i);
        m.Box({2.6f, 0.9f, 1.6f}, {x, 0.45f, -2.5f}, kWood);
        for (float px : {x - 1.25f, x + 1.25f}) {
            m.Box({0.12f, 2.6f, 0.12f}, {px, 1.3f, -1.8f}, kWood);
        }
        m.Box({2.8f, 0.12f, 2.0f}, {x, 2.7f, -2.4f}, i % 2 ? kYellow : kRed,
              Quat::Euler(-12, 0, 0));
        // Produce boxes rest on the counter: its top is at y = 0.9, and a box 0.4 high centred at
        // 1.1 starts there.
        m.Box({0.5f, 0.4f, 0.5f}, {x - 0.6f, 1.1f, -2.6f}, kOrange);
        m.Box({0.5f, 0.4f, 0.5f}, {x + 0.5f, 1.1f, -2.4f}, kGreen);
    }
    // The grain bay: a painted square the trolley backs onto.
    m.Box({7, 0.05f, 6}, {0, 0.03f, 2}, kYellow);
    // Smaller than the yellow slab by 0.3 on each side and higher by 0.015 (0.07 against 0.055),
    // so the yellow remains as a border and the two tops do not flicker.
    m.Box({6.4f, 0.06f, 5.4f}, {0, 0.04f, 2}, kDarkSteel);
    return m.Build("Market");
}

std::shared_ptr<Mesh> CratesModel() {
    MeshComposer m;
    m.Box({1.1f, 1.1f, 1.1f}, {-0.6f, 0.55f, 0}, kWood);
    m.Box({1.0f, 1.0f, 1.0f}, {0.6f, 0.5f, 0.1f}, kWood, Quat::Euler(0, 20, 0));
    // The third crate stands on the left one, whose top is at y = 1.1: 1.55 less half of 0.9.
    m.Box({0.9f, 0.9f, 0.9f}, {-0.5f, 1.55f, 0}, kOrange, Quat::Euler(0, -10, 0));
    return m.Build("Crates");
}

// The board is centred on its origin instead of standing on the ground, so the caller has to lift
// it into place. FingerpostModel relies on this when it adds a shrunken copy to its own board. A
// new picture should stay within the yellow face, 1.45 to each side and 0.65 up and down.
std::shared_ptr<Mesh> ZoneSignModel(SignPicture picture) {
    MeshComposer m;
    m.Box({3.2f, 1.6f, 0.08f}, {0, 0, 0}, kDarkSteel);
    m.Box({2.9f, 1.3f, 0.1f}, {0, 0, 0.01f}, kYellow);
    // The picture stands proud of the board on both faces, so it reads from either side.
    constexpr float kDepth = 0.14f;
    switch (picture) {
        case SignPicture::Arrow:
            m.Box({0.4f, 0.7f, 0.12f}, {0, 0.15f, 0.02f}, kDarkSteel);
            m.Wedge({1.0f, 0.45f, 0.12f}, {0, -0.35f, 0.02f}, kDarkSteel, Quat::Euler(0, 0, 180));
            break;
        case SignPicture::Silo:
            // Two silos side by side, with a heap of grain in front.
            for (float x : {-0.45f, 0.15f}) {
                // Body and cap meet at y = 0.5, so each silo reads as one shape with a narrower
                // top.
                m.Box({0.45f, 0.9f, kDepth}, {x, 0.05f, 0}, kDarkSteel);
                m.Box({0.3f, 0.12f, kDepth}, {x, 0.56f, 0}, kDarkSteel);
            }
            m.Wedge({0.7f, 0.3f, kDepth}, {0.75f, -0.35f, 0}, kWood, Quat::Euler(0, 90, 0));
            break;
        case SignPicture::Market:
            // A stall: an awning in red over a counter with two crates.
            m.Box({1.7f, 0.22f, kDepth}, {0, 0.42f, 0}, kRed);
            for (float x : {-0.75f, 0.75f}) {
                m.Box({0.1f, 0.75f, kDepth}, {x, -0.05f, 0}, kDarkSteel);
            }
            m.Box({1.5f, 0.12f, kDepth}, {0, -0.2f, 0}, kWood);
            for (float x : {-0.35f, 0.35f}) {
                m.Box({0.45f, 0.3f, kDepth}, {x, -0.42f, 0}, kWood);
            }
            break;
        case SignPicture::Field:
            // Three ears of wheat standing in a furrowed strip.
            for (float x : {-0.6f, 0.0f, 0.6f}) {
                m.Box({0.07f, 0.7f, kDepth}, {x, -0.05f, 0}, kGreen);
                m.Box({0.2f, 0.35f, kDepth}, {x, 0.4f, 0}, kWood);
            }
            m.Box({2.2f, 0.12f, kDepth}, {0, -0.45f, 0}, kWood);
            break;
    }
    return m.Build("ZoneSign");
}

std::shared_ptr<Mesh> GatePostsModel(float width) {
    MeshComposer m;
    for (float x : {-width / 2, width / 2}) {
        m.Box({0.4f, 1.6f, 0.4f}, {x, 0.8f, 0}, kDarkSteel);
        m.Box({0.5f, 0.12f, 0.5f}, {x, 1.66f, 0}, kYellow);
    }
    return m.Build("GatePosts");
}

std::shared_ptr<Mesh> GateBarModel(float width) {
    MeshComposer m;
    // Hinged at its origin; reaches along +X to the far post, striped so it reads as a barrier.
    const int stripes = 6;
    const float w = width / stripes;
    for (int i = 0; i < stripes; ++i) {
        // Stripe centres lie half a stripe in, so the bar begins exactly at the hinge and ends at
        // `width`. For a width of 6 they are at 0.5, 1.5 and so on to 5.5. The bar lies at y = 0,
        // and the caller sets the hinge height.
        m.Box({w, 0.22f, 0.16f}, {w * (static_cast<float>(i) + 0.5f), 0, 0}, i % 2 ? kWhite : kRed);
    }
    return m.Build("GateBar");
}

// Remainders of one number choose height, leaf colour and crown shape. Variant 5 gives a trunk of
// 2.0 + 2 * 0.6 = 3.2, leaves a third of the way to the lighter green, and a round crown. A
// remainder keeps the sign of a negative number, so pass zero or more to stay within the trunk
// heights of 2.0 to 3.2.
std::shared_ptr<Mesh> TreeModel(int variant) {
    MeshComposer m;
    const float h = 2.0f + static_cast<float>(variant % 3) * 0.6f;
    m.Cylinder(0.22f, h, {0, h / 2, 0}, kWood, {}, 8);
    const Vec4 leaf = Mix({0.18f, 0.45f, 0.16f, 1}, {0.3f, 0.6f, 0.2f, 1},
                          static_cast<float>(variant % 4) / 3.0f);
    if (variant % 2 == 0) {
        // Both crown shapes start 0.3 below the trunk's top, so the trunk always ends inside the
        // leaves. The upper tier overlaps the lower one and is a tenth closer to white, which sets
        // it apart.
        m.Box({2.2f, 2.2f, 2.2f}, {0, h + 0.8f, 0}, leaf,
              Quat::Euler(0, 20.0f * static_cast<float>(variant), 0));
        m.Box({1.4f, 1.4f, 1.4f}, {0, h + 2.1f, 0}, Mix(leaf, {1, 1, 1, 1}, 0.1f),
              Quat::Euler(0, 45, 0));
    } else {
        m.Cylinder(1.3f, 1.8f, {0, h + 0.6f, 0}, leaf, {}, 7);
        m.Cylinder(0.8f, 1.3f, {0, h + 2.0f, 0}, Mix(leaf, {1, 1, 1, 1}, 0.1f), {}, 7);
    }
    return m.Build("Tree");
}

std::shared_ptr<Mesh> ArrowModel() {
    // One flat piece pointing along +Z, face up: a shaft and a head as wide as three shafts,
    // their rims darker so the outline reads against a yellow field or sky.
    Mesh arrow("Arrow");
    const Vec4 face{1.0f, 0.85f, 0.1f, 1};
    const Vec4 rim{0.75f, 0.5f, 0.05f, 1};
    constexpr float kHalf = 0.14f;  // half the thickness
    // The outline, counter-clockwise seen from above: tail, shaft, barbs, tip.
    const Vec2 outline[] = {{-0.22f, -1.0f}, {0.22f, -1.0f},  {0.22f, 0.05f}, {0.62f, 0.05f},
                            {0.0f, 1.0f},    {-0.62f, 0.05f}, {-0.22f, 0.05f}};
    constexpr size_t kCount = std::size(outline);
    auto at = [](Vec2 p, float y) { return Vec3{p.x, y, p.y}; };
    // A flat convex face, wound to front the way its normal points.
    auto addFace = [&arrow](std::initializer_list<Vec3> points, Vec3 normal, Vec4 colour) {
        // Each face gets vertices of its own, because a corner shared between faces would need
        // several normals at once. The indices count from this base.
        const auto base = static_cast<uint32_t>(arrow.vertices.size());
        for (const Vec3& p : points) {
            arrow.vertices.push_back({p, normal, {0, 0}, colour});
        }
        const Vec3* v = points.begin();
        // Compares the winding of the first three points with the wanted normal, so callers may
        // list points in either direction. The top shaft face runs counter-clockwise in (x, z),
        // yet its cross product points down, so it is flipped; the bottom face keeps its order.
        // The first three points must not lie on one line.
        const bool ccw = Dot(Cross(v[1] - v[0], v[2] - v[0]), normal) >= 0;
        // Fans the face out from its first point. Four points give the triangles 0-1-2 and 0-2-3,
        // or 0-2-1 and 0-3-2 when flipped. This holds for convex faces only, which is why the
        // whole arrow outline is not passed in one piece.
        for (uint32_t i = 1; i + 1 < points.size(); ++i) {
            arrow.indices.insert(arrow.indices.end(),
                                 {base, base + (ccw ? i : i + 1), base + (ccw ? i + 1 : i)});
        }
    };
    for (const float y : {kHalf, -kHalf}) {
        const Vec3 normal{0, y > 0 ? 1.0f : -1.0f, 0};
        // The shaft, and the head in three pieces that meet the shaft along its end, so no
        // edge ends in the middle of another.
        addFace({at(outline[0], y), at(outline[1], y), at(outline[2], y), at(outline[6], y)},
                normal, face);
        addFace({at(outline[2], y), at(outline[3], y), at(outline[4], y)}, normal, face);
        addFace({at(outline[6], y), at(outline[2], y), at(outline[4], y)}, normal, face);
        addFace({at(outline[5], y), at(outline[6], y), at(outline[4], y)}, normal, face);
    }
    for (size_t i = 0; i < kCount; ++i) {
        const Vec2 a = outline[i];
        // The remainder joins the last point back to the first, closing the rim.
        const Vec2 b = outline[(i + 1) % kCount];
        // Outward: the outline runs counter-clockwise in the (x, z) plane, so outward is the
        // edge turned a quarter clockwise there.
        const Vec3 out = Vec3{b.y - a.y, 0, -(b.x - a.x)}.Normalized();
        addFace({at(a, -kHalf), at(b, -kHalf), at(b, kHalf), at(a, kHalf)}, out, rim);
    }
    // The vertices were written directly, so the bounds are worked out here, after the last face
    // has been added.
    arrow.RecalculateBounds();
    return std::make_shared<Mesh>(arrow);
}

std::shared_ptr<Mesh> MarkerModel() {
    MeshComposer m;
    // The disc starts at y = 0.01, just off the ground, so that it does not share a plane with it.
    m.Cylinder(2.5f, 0.08f, {0, 0.05f, 0}, {1.0f, 0.85f, 0.1f, 1}, {}, 24);
    m.Cylinder(0.2f, 4.0f, {0, 2.0f, 0}, {1.0f, 0.85f, 0.1f, 1}, {}, 8);
    return m.Build("GoalMarker");
}

// Cleared, Ploughed and Grass have no plants and take the default branch, giving a mesh with no
// parts. Position and jitter do not depend on the stage, so a plant stays in its spot as the crop
// moves from one stage to the next.
std::shared_ptr<Mesh> PlantModel(GroundStage stage) {
    MeshComposer m;
    const Vec4 sprout{0.35f, 0.7f, 0.25f, 1};
    const Vec4 wet{0.25f, 0.55f, 0.2f, 1};
    const Vec4 sprayed{0.45f, 0.78f, 0.5f, 1};
    const Vec4 sprayFilm{0.86f, 0.93f, 0.95f, 1};
    const Vec4 wheat{0.93f, 0.78f, 0.3f, 1};
    const Vec4 corn{0.25f, 0.6f, 0.15f, 1};
    const Vec4 stubble{0.8f, 0.7f, 0.4f, 1};
    // Four rows of plants across a 2 × 2 tile.
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            // Plants stand 0.5 apart from -0.75 to 0.75, shifted by up to 0.04 either way, so
            // their centres stay well inside the tile's edge at 1.
            float x = -0.75f + 0.5f * static_cast<float>(row) + 0.08f * (Hash(row, k) - 0.5f);
            float z = -0.75f + 0.5f * static_cast<float>(k) + 0.08f * (Hash(k, row) - 0.5f);
            // One value from 0 to 1 per plant, used for height and turn. Since k stays below 7,
            // row * 7 + k differs for all sixteen plants.
            float j = Hash(row * 7 + k, 3);
            switch (stage) {
                case GroundStage::Sown:
                    m.Box({0.08f, 0.12f, 0.08f}, {x, 0.06f, z}, sprout);
                    break;
                case GroundStage::Wet:
                    m.Box({0.1f, 0.22f + 0.05f * j, 0.1f}, {x, 0.12f, z}, wet);
                    break;
                case GroundStage::Sprayed:
                    // The film box below uses the same turn of up to 40 degrees, which keeps it
                    // square with its plant.
                    m.Box({0.14f, 0.4f + 0.1f * j, 0.14f}, {x, 0.22f, z}, sprayed,
                          Quat::Euler(0, 40 * j, 0));
                    // The spray's pale film on the leaves: a sprayed crop reads lighter than
                    // any green one, whatever the eye makes of green.
                    m.Box({0.2f, 0.06f, 0.2f}, {x, 0.44f + 0.1f * j, z}, sprayFilm,
                          Quat::Euler(0, 40 * j, 0));
                    break;
                case GroundStage::RipeWheat:
                    m.Box({0.16f, 0.85f + 0.15f * j, 0.16f}, {x, 0.45f, z}, wheat,
                          Quat::Euler(0, 45 * j, 0));
                    m.Box({0.2f, 0.2f, 0.2f}, {x, 0.95f + 0.15f * j, z},
                          Mix(wheat, {1, 0.95f, 0.7f, 1}, 0.4f));
                    break;
                case GroundStage::RipeCorn:
                    m.Box({0.12f, 1.6f + 0.3f * j, 0.12f}, {x, 0.85f, z}, corn);
                    m.Box({0.5f, 0.05f, 0.12f}, {x, 1.1f, z}, corn, Quat::Euler(0, 90 * j, 20));
                    m.Box({0.12f, 0.3f, 0.12f}, {x + 0.1f, 1.0f, z}, kYellow);
                    break;
                case GroundStage::Stubble:
                    m.Box({0.1f, 0.15f, 0.1f}, {x, 0.07f, z}, stubble);
                    break;
                default:
                    break;
            }
        }
    }
    return m.Build("Plants");
}

std::shared_ptr<Texture> GroundTexture(GroundStage stage) {
    constexpr int kSize = 64;
    const Vec4 soil{0.45f, 0.31f, 0.19f, 1};
    const Vec4 darkSoil{0.32f, 0.21f, 0.12f, 1};
    const Vec4 wetSoil{0.24f, 0.16f, 0.1f, 1};
    auto tex = std::make_shared<Texture>("Ground", kSize, kSize);
    tex->Generate([&](int x, int y) {
        // Brightness noise from -0.04 to +0.04, added equally to red, green and blue at the end so
        // that it does not shift the hue much.
        float grain = Hash(x, y) * 0.08f - 0.04f;
        // A wave from 0 to 1 that repeats every 8 texels. It peaks at y = 2 and bottoms out at y =
        // 6, and since 64 is a multiple of 8 the rows continue unbroken from tile to tile.
        float furrow =
            0.5f + 0.5f * std::sin(static_cast<float>(y) * 6.2831853f / 8.0f);  // eight rows a tile
        Vec4 c = soil;
        switch (stage) {
            case GroundStage::Cleared:
                // Integer division gives each 4 by 4 block of texels one hash value, which makes
                // clods instead of single-texel noise. Grass does the same with 2 by 2 blocks.
                c = Mix(soil, {0.55f, 0.42f, 0.26f, 1}, Hash(x / 4, y / 4) * 0.5f);
                break;
            case GroundStage::Ploughed:
                c = Mix(darkSoil, soil, furrow);
                break;
            case GroundStage::Sown:
                c = Mix(darkSoil, soil, furrow);
                if (y % 8 == 4 && x % 6 == 0) {
                    c = {0.7f, 0.62f, 0.35f, 1};  // seeds in the rows
                }
                break;
            case GroundStage::Wet:
                // The factor of 0.6 stops the ridges short of darkSoil, so wet ground stays darker
                // than ploughed ground.
                c = Mix(wetSoil, darkSoil, furrow * 0.6f);
                break;
            case GroundStage::Sprayed:
                c = Mix(wetSoil, darkSoil, furrow * 0.6f);
                // Picks out roughly a tenth of the texels as droplets.
                if (Hash(x, y * 3) > 0.9f) {
                    c = {0.6f, 0.75f, 0.7f, 1};
                }
                break;
            case GroundStage::RipeWheat:
                c = Mix({0.85f, 0.68f, 0.28f, 1}, {0.95f, 0.8f, 0.4f, 1}, furrow);
                break;
            case GroundStage::RipeCorn:
                c = Mix({0.2f, 0.45f, 0.15f, 1}, {0.3f, 0.55f, 0.2f, 1}, furrow);
                break;
            case GroundStage::Stubble:
                c = Mix({0.7f, 0.6f, 0.35f, 1}, {0.55f, 0.45f, 0.25f, 1}, furrow);
                break;
            case GroundStage::Grass:
                c = Mix({0.3f, 0.55f, 0.22f, 1}, {0.36f, 0.62f, 0.25f, 1}, Hash(x / 2, y / 2));
                break;
        }
        // The base colours lie between 0.1 and 0.95, so the grain alone keeps them in range; the
        // clamp matters once a lighter or darker colour is added. Alpha is fixed at 1.
        return Vec4{std::clamp(c.x + grain, 0.0f, 1.0f), std::clamp(c.y + grain, 0.0f, 1.0f),
                    std::clamp(c.z + grain, 0.0f, 1.0f), 1};
    });
    return tex;
}

// The post stands on the ground at the origin, and the board, its point and the small sign are all
// placed from kHeight, so changing that one number moves them together.
std::shared_ptr<Mesh> FingerpostModel(SignPicture picture) {
    MeshComposer m;
    constexpr float kHeight = 2.6f;  // of the board's middle: above a tractor's bonnet
    m.Box({0.16f, kHeight + 0.4f, 0.16f}, {0, (kHeight + 0.4f) * 0.5f, 0}, kDarkSteel);
    // The board from the post out along +X; its dark rim, then its yellow face.
    m.Box({2.2f, 0.8f, 0.08f}, {1.1f, kHeight, 0}, kDarkSteel);
    m.Box({2.1f, 0.66f, 0.1f}, {1.1f, kHeight, 0}, kYellow);
    // The point: a square turned on its corner at the board's end.
    m.Box({0.57f, 0.57f, 0.08f}, {2.2f, kHeight, 0}, kDarkSteel, Quat::Euler(0, 0, 45));
    m.Box({0.47f, 0.47f, 0.1f}, {2.2f, kHeight, 0}, kYellow, Quat::Euler(0, 0, 45));
    // A chevron on each face toward the point, and the picture nearer the post.
    for (const float z : {0.06f, -0.06f}) {
        // Two bars tilted in opposite directions close toward +X. They span 0.05 to 0.07 from the
        // middle, so they sit on the yellow face instead of inside it.
        m.Box({0.34f, 0.1f, 0.02f}, {1.78f, kHeight + 0.12f, z}, kDarkSteel,
              Quat::Euler(0, 0, -35));
        m.Box({0.34f, 0.1f, 0.02f}, {1.78f, kHeight - 0.12f, z}, kDarkSteel, Quat::Euler(0, 0, 35));
    }
    // At 0.4 the sign measures 1.28 by 0.64, which fits the face and ends short of the chevron.
    // Depth keeps a scale of 1: picture parts 0.07 from the middle would shrink to 0.028 and
    // vanish inside the board, whose face is at 0.05.
    m.Add(*ZoneSignModel(picture), {0.85f, kHeight, 0}, {}, {0.4f, 0.4f, 1});
    return m.Build("Fingerpost");
}

}  // namespace furrow::art
