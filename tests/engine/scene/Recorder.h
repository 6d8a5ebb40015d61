/*
 * A component for tests that turns its lifecycle calls into journal lines and lets a test run code
 * inside some of them. Calls that come once per change go through Note, which writes and then runs
 * the hook; the per-step calls write only while recordFrames is set.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

/// Writes "<label>.<call>" into a shared journal for every lifecycle call it gets.
class Recorder : public Component {
public:
    // The journal is held by reference and written to as late as OnDestroy, so it must outlive the
    // component.
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    std::function<void()> onCreate, onEnable, onStart, onFrame, onDisable, onDestroy;
    bool recordFrames = true;

protected:
    void OnCreate() override { Note("create", onCreate); }
    void OnEnable() override { Note("enable", onEnable); }
    void OnStart() override { Note("start", onStart); }
    void OnPhysicsStep() override {
        if (recordFrames)
            journal_.push_back(label_ + ".physics");
    }
    void OnFrame() override {
        if (recordFrames)
            journal_.push_back(label_ + ".frame");
        // The hook runs even with recordFrames off, which silences only the lines.
        if (onFrame)
            onFrame();
    }
    void OnLateFrame() override {
        if (recordFrames)
            journal_.push_back(label_ + ".late");
    }
    void OnDisable() override { Note("disable", onDisable); }
    void OnDestroy() override { Note("destroy", onDestroy); }

private:
    void Note(const char* call, const std::function<void()>& hook) {
        journal_.push_back(label_ + "." + call);
        if (hook)
            hook();
    }
    std::vector<std::string>& journal_;
    std::string label_;
};

} // namespace engine::testing
