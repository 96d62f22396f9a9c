#pragma once
// The frame clock. The engine writes it once per frame; game code reads it and sets
// timeScale (the pause switch: 0 stops game time, routine waits and delayed calls) and
// fixedDeltaTime (the physics step in game seconds).

namespace furrow {

struct Time {
    static inline float deltaTime = 0;           // game seconds of this step (scaled, capped)
    static inline float unscaledDeltaTime = 0;   // real seconds of this step
    static inline float time = 0;                // game seconds since start
    static inline float unscaledTime = 0;        // real seconds since start
    static inline float timeSinceLevelLoad = 0;  // game seconds since the scene loaded
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    // A stalled frame counts as at most this many seconds, so nothing spirals afterwards.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    // A longer frame is run as several steps of at most this many game seconds (0: never), so
    // a slow machine plays the same game as a fast one.
    static inline float maximumStepTime = 1.0f / 30.0f;
    static inline int frameCount = 0;      // frames drawn (a frame's steps count once)
    static inline int fixedStepCount = 0;  // physics steps run since start

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = timeSinceLevelLoad = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        maximumStepTime = 1.0f / 30.0f;
        frameCount = 0;
        fixedStepCount = 0;
    }
};

}  // namespace furrow
