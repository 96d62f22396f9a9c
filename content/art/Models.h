#pragma once
// The farm's low-poly models, made from primitives with vertex colours. Every model stands
// on the ground at its origin and faces +Z; machines hang behind their origin (the hitch).

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace furrow::art {

enum class Implement { Clearer, Plough, Seeder, Waterer, Sprayer, Trolley };

// The stages a crop tile can show on the ground.
enum class GroundStage {
    Cleared,
    Ploughed,
    Sown,
    Wet,
    Sprayed,
    RipeWheat,
    RipeCorn,
    Stubble,
    Grass
};

std::shared_ptr<Mesh> TractorModel();
// How far behind the tractor's origin a machine's hitch sits.
constexpr float kTractorHitchZ = -2.1f;
std::shared_ptr<Mesh> ImplementModel(Implement kind);
// The part that only shows while the machine works (lowered shares, spray mist, ...).
std::shared_ptr<Mesh> ImplementWorkingPart(Implement kind);
std::shared_ptr<Mesh> HarvesterModel(bool corn);
std::shared_ptr<Mesh> HarvesterHeader(bool corn);

std::shared_ptr<Mesh> BarnModel();
std::shared_ptr<Mesh> SiloModel();
std::shared_ptr<Mesh> FenceModel(float length);
std::shared_ptr<Mesh> TreeModel(int variant);
// Town buildings, 8 x 8 m with a pitched roof; the variant picks the colours.
std::shared_ptr<Mesh> HouseModel(int variant);
// A shop front, 10 x 7 m, with an awning over its windows on the +Z side.
std::shared_ptr<Mesh> ShopModel();
// The market: a row of stalls under striped awnings along the -Z side of its origin, with
// the grain bay in front (+Z) where a trolley unloads.
std::shared_ptr<Mesh> MarketModel();
std::shared_ptr<Mesh> CratesModel();
// The sign over an objective zone: a yellow board, its face toward +Z, with a dark border and
// an arrow pointing down at the bay.
// What a bay's sign shows: a plain arrow down to the bay, or a picture of what the bay is
// for.
enum class SignPicture { Arrow, Silo, Market, Field };
std::shared_ptr<Mesh> ZoneSignModel(SignPicture picture = SignPicture::Arrow);
// The gate's two posts, `width` apart along X, and the bar that swings up from the left one.
std::shared_ptr<Mesh> GatePostsModel(float width);
std::shared_ptr<Mesh> GateBarModel(float width);
std::shared_ptr<Mesh> ArrowModel();
std::shared_ptr<Mesh> MarkerModel();

// Plant visuals standing on one 2 × 2 tile.
std::shared_ptr<Mesh> PlantModel(GroundStage stage);
std::shared_ptr<Texture> GroundTexture(GroundStage stage);

// A fingerpost: a post with a board shaped as an arrow pointing along +X, showing `picture`
// on both faces, so the sign itself points the way to what it shows.
std::shared_ptr<Mesh> FingerpostModel(SignPicture picture);

}  // namespace furrow::art
