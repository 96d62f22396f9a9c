#pragma once
// SceneManager: scenes registered by name in build order, each with a builder. A load
// takes effect at the end of the frame; a background load builds the next scene aside,
// holds at progress 0.9 while activation is held back, then replaces the current scene.
// Objects kept across loads live in a scene of their own that is never unloaded.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace furrow {

struct AsyncLoad {
    std::string sceneName;
    float progress = 0;  // 0.9 once built; 1 once active
    bool allowSceneActivation = true;
    bool isDone = false;
    bool failed = false;  // no such scene: it never completes
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Returns the build index.
    int Register(std::string name, Builder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(_entries.size()); }
    int BuildIndexOf(std::string_view name) const;  // -1 when unknown
    const std::string& NameOf(int buildIndex) const;

    Scene& active() { return *_active; }
    Scene& persistent() { return *_persistent; }

    // At the end of the current frame. Unknown names log an error and change nothing.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    // Builds and activates a scene right now, outside the frame (start-up, tests).
    bool LoadSceneNow(std::string_view name);

    void KeepAcrossLoads(SceneObject& obj);
    // Destroys every scene (with their hooks), leaving empty ones; the engine's teardown.
    void UnloadAll();

    // Engine: runs requested loads and activations at the end of a frame.
    void ProcessLoads();
    bool loadPending() const { return _pendingIndex >= 0 || _async != nullptr; }
    // Scenes activated so far: a change says a new scene woke (a replay recorder starts
    // there).
    int activations() const { return _activations; }

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::unique_ptr<Scene> Build(int index);
    // The active (or kept) scene while the real one is torn down.
    static std::unique_ptr<Scene> StandIn();
    void Activate(std::unique_ptr<Scene> next);

    std::vector<Entry> _entries;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    int _pendingIndex = -1;
    std::shared_ptr<AsyncLoad> _async;
    int _asyncIndex = -1;
    std::unique_ptr<Scene> _staged;
    int _activations = 0;
};

}  // namespace furrow
