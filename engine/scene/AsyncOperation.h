#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// A scene load or unload in progress. A plain value that shares its state with the
/// scene manager; poll `IsDone` once per frame or attach a completion action.
class AsyncOperation {
public:
    AsyncOperation() = default;

    /// True once the operation has completed or failed (an empty operation is done).
    bool IsDone() const { return !state_ || state_->done; }
    /// True when it could not run (an unknown scene, say); the log says why.
    bool Failed() const { return state_ && state_->failed; }
    /// 0 until it completes, then 1.
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }
    const std::string& SceneName() const;
    /// Runs `action` on completion, or at once when already done.
    void OnCompleted(std::function<void()> action);

private:
    friend class SceneManager;
    struct State {
        std::string sceneName;
        bool done = false;
        bool failed = false;
        std::function<void()> completed;
    };
    explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

} // namespace engine
