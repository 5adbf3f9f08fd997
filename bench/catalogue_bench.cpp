// Opening the object catalogue with 200 entries: the screen made from the shipped template, its
// tags gathered, 200 icons and both tab rows built and the first tabs selected, in the frame in
// which it starts. The figure is the time per opening (the aim is under 16 ms, one 60 fps frame).
// The shipped content is copied to a temporary folder whose catalogue is replaced by 200 entries
// over four first tags of five second tags each, every tenth ad-locked and every 25th priced.
#include "engine/app/EngineLoop.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/GameModule.h"
#include "game/frame/Facade.h"
#include "game/frame/settings/AssetsManager.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/selectobject/UI_SelectObject.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kEntries = 200;

std::filesystem::path CatalogueContent() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("sandbox-catalogue-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::copy(std::string(SANDBOX_SOURCE_DIR) + "/content", root,
                          std::filesystem::copy_options::recursive);
    std::string all;
    for (int i = 0; i < kEntries; ++i) {
        const std::string id = "Bench" + std::to_string(i);
        std::string lock;
        if (i % 25 == 24)
            lock =
                R"(, "_lockData": {"$type": "LockOnBuyByInventoryData", "Config": {"$asset": "Shop/BarrelOffer"}})";
        else if (i % 10 == 9)
            lock = R"(, "_lockData": {"$type": "LockOnAdsData", "MaxFreeUseCount": 2})";
        std::ofstream(root / "Catalogue" / (id + ".json"))
            << R"({"name": ")" << id
            << R"(", "components": [{"$type": "ObjectPlaceHelper"}, {"$type": "ContentComponent",
               "_contentData": {"$type": "ObjectPlaceContentData", "Id": ")"
            << id << R"(", "Title": ")" << id
            << R"(", "RarityType": "Common", "IconSprite": "UI/Sprites/icon_crate.png"}, "_tag1": "Tab)"
            << i % 4 << R"(", "_tag2": "Group)" << (i / 4) % 5 << "\"" << lock << "}]}";
        all += (all.empty() ? "" : ", ") + std::string(R"({"$template": "Catalogue/)") + id +
               R"(", "$comp": "ContentComponent"})";
    }
    std::ofstream(root / "Catalogue" / "ContentsConfig.json")
        << R"({"$type": "ContentsConfig", "AllObjects": [)" << all
        << R"(], "DefaultSelectObject": {"$template": "Catalogue/Bench0", "$comp": "ObjectPlaceHelper"}})";
    return root;
}

void BM_OpenCatalogue(benchmark::State& state) {
    const std::filesystem::path root = CatalogueContent();
    engine::Content::SetRoot(root.string());
    game::RegisterGameTypes();
    game::AssetsManager::Reset();
    engine::EngineLoop loop;
    engine::Time::SetFixedDeltaTime(1.0f / 64);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->SetActive(false);
    canvas->AddComponent<engine::Canvas>();
    game::UIMain* ui = canvas->AddComponent<game::UIMain>();
    ui->animatePopup = false;
    engine::GameObject* holder = engine::GameObject::Create("Popups");
    holder->GetTransform()->SetParent(canvas->GetTransform(), false);
    ui->uiHolder = ui->uiHolderPopup = holder->GetTransform();
    ui->all.emplace_back(
        engine::Content::LoadTemplate("UI/UI_SelectObject")->GetComponent<game::UIComponent>());
    canvas->SetActive(true);
    loop.RunFrame(1.0f / 64);
    if (game::Facade::AllContentComponents().size() != kEntries)
        state.SkipWithError("the catalogue did not load");

    size_t icons = 0;
    for (auto _ : state) {
        game::UI_SelectObject* screen = ui->Get<game::UI_SelectObject>();
        screen->Show();
        loop.RunFrame(1.0f / 64);  // the screen starts: tags, icons, tabs
        icons = screen->Icons().size();
        state.PauseTiming();
        screen->Hide();
        loop.RunFrame(1.0f / 64);  // the hidden screen and its icons are destroyed
        state.ResumeTiming();
    }
    state.counters["icons"] = static_cast<double>(icons);
    engine::Content::SetRoot("");
    std::filesystem::remove_all(root);
}

}  // namespace

BENCHMARK(BM_OpenCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
