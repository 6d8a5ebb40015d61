// Taking a pooled object and sending it back by deactivating it: the path every arrow, enemy,
// effect and preview dot takes during play.
#include "content/AssetSources.h"
#include "content/PoolTemplates.h"
#include "core/AssetManager.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "services/PoolElement.h"
#include "services/PoolingManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using Kel::Managers::PoolingManager;
using Kel::Managers::Pool::PoolID;
using Kel::Managers::Pool::PoolObject;

// Something for the activation to call, as an arrow's own behaviours would have.
struct Trail : engine::Component {
    int shown = 0;
    void OnEnable() override { ++shown; }
    void OnDisable() override { --shown; }
};

// An arrow-like object: the element, two behaviours and two child parts.
std::shared_ptr<const engine::ObjectTemplate> ArrowLike() {
    return std::make_shared<const engine::ObjectTemplate>(
        "Arrow",
        [](engine::SceneObject& root) {
            root.AddComponent<Kel::Managers::Pool::PoolElement>();
            root.AddComponent<Trail>();
            root.AddComponent<Trail>();
            engine::CreateObject("Shaft", &root.GetTransform())->AddComponent<Trail>();
            engine::CreateObject("Head", &root.GetTransform());
        },
        false);
}

class PoolBench {
public:
    explicit PoolBench(std::shared_ptr<const engine::ObjectTemplate> arrow) {
        engine::LogCapture quiet; // the main manager stops at the managers left out here
        auto* main =
            engine::CreateObject("ManagerScene")->AddComponent<Kel::Managers::MainManager>();
        main->SetAssetManager(std::make_shared<AssetManager>());
        main->Initialize();

        engine::SceneObject* holder = engine::CreateObject("Pools");
        pools = holder->AddComponent<PoolingManager>();
        pools->poolParent =
            &engine::CreateObject("PoolParent", &holder->GetTransform())->GetTransform();
        auto data = std::make_shared<Kel::Managers::Pool::ScriptablePooling>();
        content::AssetSources sources;
        content::AddPoolTemplates(sources);
        for (std::string_view kind : Kel::Managers::Pool::PoolIDNames)
            data->poolObjects.push_back(
                {kind == "Arrow" ? arrow : sources.templates.at(std::string(kind)),
                 std::string(kind), 60, true});
        pools->poolingData = data;
        pools->Initialize();

        // Every arrow has been out for a frame once, as in play.
        std::vector<engine::SceneObject*> out;
        for (int i = 0; i < 60; ++i)
            out.push_back(pools->GetObjectById(PoolID::Arrow));
        runtime.Step(1.0f / 60.0f);
        for (engine::SceneObject* arrow : out)
            arrow->SetActive(false);
        runtime.Step(1.0f / 60.0f);
    }
    ~PoolBench() { pools->OnApplicationQuit(); }

    engine::Runtime runtime;
    PoolingManager* pools = nullptr;
};

void Run(benchmark::State& state, PoolBench& bench) {
    const engine::Vector3 shotStart{0, 1, 0};
    std::int64_t taken = 0;
    for (auto _ : state) {
        engine::SceneObject* arrow =
            bench.pools->GetObjectById(PoolID::Arrow, shotStart, engine::Quaternion::Identity());
        benchmark::DoNotOptimize(arrow);
        arrow->SetActive(false);
        // A frame now and then, as in play, so the runtime tidies its lists.
        if ((++taken & 1023) == 0) {
            state.PauseTiming();
            bench.runtime.Step(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(taken);
}

void TakeAndReturnStandIn(benchmark::State& state) {
    content::AssetSources sources;
    content::AddPoolTemplates(sources);
    PoolBench bench(sources.templates.at("Arrow"));
    Run(state, bench);
}
BENCHMARK(TakeAndReturnStandIn);

void TakeAndReturnArrowLike(benchmark::State& state) {
    PoolBench bench(ArrowLike());
    Run(state, bench);
}
BENCHMARK(TakeAndReturnArrowLike);

} // namespace
