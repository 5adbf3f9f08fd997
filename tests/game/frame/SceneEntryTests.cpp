#include "engine/scene/SceneTestSupport.h"
#include "game/GameTestSupport.h"
#include "game/frame/Facade.h"
#include "game/frame/ecs/EcsFactory.h"
#include "game/frame/entry/AGame.h"
#include "game/meta/shop/RotateShopItemSystem.h"
#include "game/services/audio/AudioSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

struct Probe : AEcsComponent {
    void InitEcs(EcsWorld& world, int entity) override { AddRefComponent<Probe>(world, entity); }
};
struct OtherProbe : AEcsComponent {
    void InitEcs(EcsWorld& world, int entity) override { AddRefComponent<OtherProbe>(world, entity); }
};

// Records what an initialisation step sees of the published shared data.
struct SeeSharedDataSystem : IEcsInitSystem, IEcsRunSystem {
    explicit SeeSharedDataSystem(std::vector<std::string>& log) : Log(&log) {}
    void Init(EcsSystems& systems) override {
        Log->push_back(Facade::SharedData.get() == systems.GetSharedRaw() ? "init:published"
                                                                          : "init:not-published");
    }
    void Run(EcsSystems&) override { Log->push_back("run"); }
    std::vector<std::string>* Log;
};

class TestSharedData : public ASharedData {};

class TestGame : public AGame {
public:
    std::vector<std::string>* Log = nullptr;

protected:
    std::shared_ptr<ASharedData> CreateSharedData(std::shared_ptr<EcsWorld> world) override {
        auto shared = std::make_shared<TestSharedData>();
        shared->World = std::move(world);
        shared->EventsBus = std::make_shared<EcsEventBus>(8, 8);
        return shared;
    }
    void SetupSystems() override { _updateSystems->Add<SeeSharedDataSystem>(*Log); }
};

// The game's types are registered: the lobby's audio system reads the settings.
class SceneEntry : public game::test::GameTest {
protected:
    std::vector<std::string> log;
};

}  // namespace

TEST_F(SceneEntry, ModeEntryPublishesAfterInitAndRegistersActiveUnregisteredObjects) {
    ObjRef<Probe> placed, inactive, early, earlyFirst;
    ObjRef<OtherProbe> earlyLater;
    std::shared_ptr<EcsWorld> world;
    int earlyEntity = -1;
    Source->Add("Map", [&](Scene& s) {
        GameObject* entry = GameObject::Create("entry", &s);
        entry->SetActive(false);  // so the test can hand it its log before it wakes
        entry->AddComponent<TestGame>()->Log = &log;
        GameObject* a = GameObject::Create("placed", &s);
        placed = a->AddComponent<Probe>();
        GameObject* off = GameObject::Create("inactive", &s);
        inactive = off->AddComponent<Probe>();
        off->SetActive(false);
        GameObject* b = GameObject::Create("early", &s);
        earlyFirst = b->AddComponent<Probe>();
        earlyLater = b->AddComponent<OtherProbe>();
        GameObject* c = GameObject::Create("registeredEarly", &s);
        early = c->AddComponent<Probe>();
        entry->SetActive(true);
    });
    Loop->Boot("Map");
    TestGame* game = Object::FindObjectOfType<TestGame>();
    ASSERT_NE(game, nullptr);
    world = game->SharedData()->World;
    EXPECT_EQ(log, std::vector<std::string>{"init:not-published"});
    EXPECT_EQ(Facade::SharedData, game->SharedData());

    // Registered before the scene starts: one fully registered object stays, a partly registered one
    // moves to one new entity.
    EcsFactory::RegisterInEcs(early.Get(), *world);
    earlyEntity = early->EcsEntity();
    EcsFactory::RegisterInEcs(earlyFirst.Get(), *world);
    earlyLater->IsEcsInited = false;  // as if this component were added after registration
    const int partlyEntity = earlyFirst->EcsEntity();

    Frame();
    EXPECT_TRUE(placed->IsEcsInited);
    EXPECT_FALSE(inactive->IsEcsInited);
    EXPECT_EQ(early->EcsEntity(), earlyEntity);
    EXPECT_NE(earlyFirst->EcsEntity(), partlyEntity);
    EXPECT_EQ(earlyFirst->EcsEntity(), earlyLater->EcsEntity());
    EXPECT_EQ(log.back(), "run");

    // The end of the scene takes the world down and empties the facade.
    Source->Add("Empty", nullptr);
    SceneManager::LoadScene("Empty");
    Frame();
    EXPECT_EQ(Facade::SharedData, nullptr);
    EXPECT_FALSE(world->IsAlive());
}

TEST_F(SceneEntry, LobbyPublishesBeforeItsSystemsAndClearsOnlyItsOwnInstance) {
    Source->Add("Lobby", [](Scene& s) { GameObject::Create("lobby", &s)->AddComponent<Lobby>(); });
    Loop->Boot("Lobby");
    Frame();
    Lobby* lobby = Lobby::Instance();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(Lobby::IsLobby());
    EXPECT_EQ(Facade::SharedData, lobby->SharedData());
    ASSERT_NE(lobby->UpdateSystems(), nullptr);
    // The audio system, the shop preview's turn with the deletion of its requests, then the
    // event bus's clean-up step.
    ASSERT_EQ(lobby->UpdateSystems()->GetAllSystems().size(), 4u);
    EXPECT_NE(dynamic_cast<Audio::AudioSystem*>(lobby->UpdateSystems()->GetAllSystems()[0]), nullptr);
    EXPECT_NE(dynamic_cast<RotateShopItemSystem*>(lobby->UpdateSystems()->GetAllSystems()[1]), nullptr);
    EXPECT_NE(dynamic_cast<engine::EcsDelHereSystem<RotateShopItem>*>(lobby->UpdateSystems()->GetAllSystems()[2]),
              nullptr);

    // A second lobby that never became the instance does not clear the first one when it goes.
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Lobby>();
    Object::DestroyImmediate(second);
    EXPECT_EQ(Lobby::Instance(), lobby);

    std::shared_ptr<EcsWorld> world = lobby->SharedData()->World;
    Source->Add("Empty", nullptr);
    SceneManager::LoadScene("Empty");
    Frame();
    EXPECT_FALSE(Lobby::IsLobby());
    EXPECT_EQ(Facade::SharedData, nullptr);
    EXPECT_FALSE(world->IsAlive());
}
