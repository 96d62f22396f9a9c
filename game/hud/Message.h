#pragma once
// Message: one banner or counter slot of the HUD. The slot's root is the object of `anim`,
// whose bool parameter "Animate" slides it in (true) and out (false).

#include "engine/core/Ref.h"

namespace furrow {

class Animator;
class Image;
class Text;

struct Message {
    Ref<Image> img;
    Ref<Text> msg;
    Ref<Animator> anim;
    bool used = false;
};

}  // namespace furrow
