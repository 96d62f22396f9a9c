#pragma once
// Hands the frame's pointer and touches from the input feed to the UI, so on-screen
// buttons answer the mouse and fingers through the same door as everything else.

#include "engine/core/Engine.h"

namespace furrow {

class UiInputBridge : public EngineSystem {
public:
    void OnFrameBegin() override;

private:
    bool _mouseDown = false;
};

}  // namespace furrow
