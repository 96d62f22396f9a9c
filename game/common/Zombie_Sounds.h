#pragma once
// Zombie_Sounds: a settings asset for a character's sounds; it carries no values yet.

namespace furrow {

struct Zombie_Sounds {};

}  // namespace furrow
