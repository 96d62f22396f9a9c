#include "engine/core/SceneManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace furrow {

SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("Untitled")),
      _persistent(std::make_unique<Scene>("KeepAcrossLoads")) {
    _active->Wake();
    _persistent->Wake();
}

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::UnloadAll() {
    _staged.reset();
    _async.reset();
    _pendingIndex = -1;
    // As in a scene switch, the hooks of the scenes going away see inert stand-ins, so
    // nothing they make outlives them in the empty scenes left behind.
    std::unique_ptr<Scene> active = std::exchange(_active, StandIn());
    std::unique_ptr<Scene> kept = std::exchange(_persistent, StandIn());
    active.reset();
    kept.reset();
    _active = std::make_unique<Scene>("Untitled");
    _persistent = std::make_unique<Scene>("KeepAcrossLoads");
    _active->Wake();
    _persistent->Wake();
}

int SceneManager::Register(std::string name, Builder builder) {
    _entries.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(_entries.size()) - 1;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& SceneManager::NameOf(int buildIndex) const {
    static const std::string none;
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        return none;
    }
    return _entries[static_cast<size_t>(buildIndex)].name;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("[scenes] no scene named \"" + std::string(name) + "\"");
        return;
    }
    LoadScene(index);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("[scenes] no scene with build index " + std::to_string(buildIndex));
        return;
    }
    _pendingIndex = buildIndex;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("[scenes] no scene named \"" + std::string(name) + "\"");
        auto op = std::make_shared<AsyncLoad>();
        op->sceneName = std::string(name);
        op->failed = true;
        return op;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncLoad>();
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("[scenes] no scene with build index " + std::to_string(buildIndex));
        op->failed = true;
        return op;
    }
    op->sceneName = _entries[static_cast<size_t>(buildIndex)].name;
    if (_async) {
        Log::Warning("[scenes] background load of \"" + _async->sceneName + "\" replaced by \"" +
                     op->sceneName + "\"");
        _async->failed = true;
        _staged.reset();
    }
    _async = op;
    _asyncIndex = buildIndex;
    return op;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("[scenes] no scene named \"" + std::string(name) + "\"");
        return false;
    }
    Activate(Build(index));
    return true;
}

std::unique_ptr<Scene> SceneManager::Build(int index) {
    const Entry& e = _entries[static_cast<size_t>(index)];
    auto scene = std::make_unique<Scene>(e.name, index);
    if (e.builder) {
        e.builder(*scene);
    }
    return scene;
}

std::unique_ptr<Scene> SceneManager::StandIn() {
    // Never woken, and counted as going away itself: what is made in it is not to be found
    // or kept either.
    auto scene = std::make_unique<Scene>("Unloading");
    scene->_unloading = true;
    return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> next) {
    ++_activations;
    // The old scene goes first, then the new one wakes. While the old one is torn down an
    // empty stand-in is the active scene: lookups from its hooks find neither the half-gone
    // old scene nor the next one, which has not woken yet, and whatever those hooks create
    // there goes away with the stand-in without running.
    std::unique_ptr<Scene> old = std::exchange(_active, StandIn());
    old.reset();
    _active = std::move(next);
    Time::timeSinceLevelLoad = 0;
    _active->Wake();
}

void SceneManager::ProcessLoads() {
    if (_pendingIndex >= 0) {
        int index = _pendingIndex;
        _pendingIndex = -1;
        if (_async) {
            Log::Warning("[scenes] background load of \"" + _async->sceneName +
                         "\" replaced by \"" + _entries[static_cast<size_t>(index)].name + "\"");
            _async->failed = true;
            _async.reset();
            _staged.reset();
        }
        Activate(Build(index));
        return;
    }
    if (!_async) {
        return;
    }
    if (!_staged) {
        _staged = Build(_asyncIndex);
        _async->progress = 0.9f;
        return;  // activation comes in a later frame, once allowed
    }
    if (_async->allowSceneActivation) {
        std::shared_ptr<AsyncLoad> op = std::move(_async);
        _async.reset();
        Activate(std::move(_staged));
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void SceneManager::KeepAcrossLoads(SceneObject& obj) {
    if (obj.scene().unloading()) {
        // Moving it out now would pull it from under the teardown that is destroying it.
        Log::Warning("[scenes] \"" + obj.name() +
                     "\" cannot be kept across loads: its scene is being unloaded");
        return;
    }
    if (obj.transform().parent()) {
        Log::Warning("[scenes] only root objects can be kept across loads: \"" + obj.name() +
                     "\" is moved to the root");
    }
    obj._keepAcrossLoads = true;
    if (&obj.scene() != _persistent.get()) {
        _persistent->AdoptFrom(obj.scene(), obj);
    }
}

}  // namespace furrow
