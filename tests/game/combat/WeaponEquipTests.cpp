// Giving and equipping weapons through the sandbox pipeline: the start weapons at the spawn, the
// ammunition of each equip, the scene's use count, ad unlocks, re-equipping, duplicate gifts, the
// equip messages, putting a weapon away, and equip requests whose content is broken.
#include "WeaponTestSupport.h"
#include "engine/core/Log.h"
#include "game/combat/weapons/WeaponData.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/combat/weapons/WeaponView.h"
#include "game/frame/messages/UIEvents.h"
#include "game/frame/save/GameState.h"
#include "game/services/analytics/LocalAnalytics.h"
#include "game/services/audio/AudioComponents.h"
#include "game/world/modes/SandboxGame.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using namespace game::test;

namespace {

class WeaponEquip : public WeaponModeTest {
protected:
    // Counts each equip message class while alive.
    void CountMessages() {
        for (int i = 0; i < 7; ++i) {
            static const std::type_index types[] = {
                typeid(UIEvent_EquipWeapon0), typeid(UIEvent_EquipWeapon1), typeid(UIEvent_EquipWeapon2),
                typeid(UIEvent_EquipWeapon3), typeid(UIEvent_EquipWeapon4), typeid(UIEvent_EquipWeapon5),
                typeid(UIEvent_EquipWeapon6)};
            Messenger::AddListener(
                types[i], MessageHandler::Keyed(
                              this, static_cast<std::uintptr_t>(i), [this, i] { ++Messages[i]; }, _alive));
        }
    }
    SandboxSharedData& Sandbox() { return dynamic_cast<SandboxSharedData&>(*Facade::SharedData); }
    // The holder's entry for a weapon, or null.
    WeaponData* Data(const std::string& id) {
        for (const auto& data : Holder()->WeaponDatas)
            if (data->WeaponConfig && data->WeaponConfig->Id == id) return data.get();
        return nullptr;
    }
    int Shots() { return static_cast<int>(Projectiles().size()); }

    int Messages[7] = {};

private:
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace

TEST_F(WeaponEquip, TheFirstOfThreeStartWeaponsIsEquippedWithItsAmmoAndTheOthersAreListedEmpty) {
    WriteWeapon("Axe", "", R"("HasAmmo": true, "AmmoCount": 7)");
    WriteWeapon("Bow", "", R"("HasAmmo": true, "AmmoCount": 5)");
    WriteWeapon("Gun", "", R"("HasAmmo": true, "AmmoCount": 4)");
    SetStartWeapons({"Axe", "Bow", "Gun"});
    BootAndSpawn();

    WeaponHolder* holder = Holder();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->WeaponDatas.size(), 3u);
    const char* order[] = {"Axe", "Bow", "Gun"};
    const int uses[] = {7, 0, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(holder->WeaponDatas[i]->WeaponConfig->Id, order[i]);
        EXPECT_TRUE(holder->WeaponDatas[i]->HasAmmo);
        EXPECT_EQ(holder->WeaponDatas[i]->AmmoCount, uses[i]);
    }
    EXPECT_EQ(holder->WeaponConfig, Config("Axe"));

    // The weapon object sits in the hand at its view's pose, on an entity of its own that is a
    // child of the player's and shares the holder's entry.
    const int weapon = WeaponEntity();
    GameObject* object = World().GetPool<GameObjectComponent>().Get(weapon).Value.Get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Name(), "Axe(Clone)");
    EXPECT_EQ(object->GetTransform()->Parent(), holder->WeaponDummy.Get());
    EXPECT_EQ(object->GetTransform()->LocalPosition(), glm::vec3(0.1f, 0.0f, 0.2f));
    EXPECT_NEAR(Quat::Angle(object->GetTransform()->LocalRotation(), Quat::Euler(0, 10, 0)), 0.0f, 0.01f);
    EXPECT_TRUE(World().GetPool<RefComponent<WeaponView>>().Has(weapon));
    EXPECT_EQ(World().GetPool<Parent>().Get(weapon).Entity.Id, PlayerEntity());
    EXPECT_EQ(World().GetPool<WeaponOwnerData>().Get(weapon).Owner.Id, PlayerEntity());
    EXPECT_EQ(World().GetPool<WeaponDataComponent>().Get(weapon).WeaponData, holder->WeaponDatas[0]);
    EXPECT_EQ(World().GetPool<AddWeapon>().Count(), 0u);
    EXPECT_EQ(World().GetPool<EquipWeapon>().Count(), 0u);
}

// A limited weapon chosen with 3 uses forced has exactly 3; each shot spends one and counts once
// in the scene; at 0 the shot is refused and nothing is counted.
TEST_F(WeaponEquip, AForcedCountReplacesTheUsesAndEachShotSpendsOneUntilNoneIsLeft) {
    WriteWeapon("Gun", "", R"("HasAmmo": true, "AmmoCount": 8)");
    SetStartWeapons({"Gun"});
    BootAndSpawn();
    ASSERT_EQ(Data("Gun")->AmmoCount, 8);
    Equip(Config("Gun"), 3, true);
    Frame();
    EXPECT_EQ(Data("Gun")->AmmoCount, 3);

    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        AimAndRelease(2);
        EXPECT_EQ(Data("Gun")->AmmoCount, 3 - shot);
        EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Get("Gun"), shot);
        EXPECT_EQ(Shots(), shot);
    }
    AimAndRelease(2);
    EXPECT_EQ(Data("Gun")->AmmoCount, 0);
    EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Get("Gun"), 3);
    EXPECT_EQ(Shots(), 3) << "a refused shot launches nothing";
    EXPECT_TRUE(Facade::State().ContentsState.GetOrCreate("Gun").WasFirstUse);

    // Uses that are not forced add to what is left.
    Equip(Config("Gun"), 2, false);
    Frame();
    EXPECT_EQ(Data("Gun")->AmmoCount, 2);
}

// Once a rewarded ad unlocks the weapon for the scene, its next equip makes it unlimited: shots
// no longer spend, though the scene still counts them.
TEST_F(WeaponEquip, AnAdUnlockMakesTheNextEquipUnlimitedAndShotsStillCount) {
    WriteWeapon("Gun", "", R"("HasAmmo": true, "AmmoCount": 1)");
    SetStartWeapons({"Gun"});
    BootAndSpawn();
    AimAndRelease(2);
    ASSERT_EQ(Data("Gun")->AmmoCount, 0);
    Sandbox().UnlockAdsItems.insert("Gun");
    EXPECT_TRUE(Data("Gun")->HasAmmo) << "the entry keeps its test until the next give or equip";

    Equip(Config("Gun"));
    Frame();
    EXPECT_FALSE(Data("Gun")->HasAmmo);
    for (int shot = 0; shot < 3; ++shot) AimAndRelease(2);
    EXPECT_EQ(Shots(), 4);
    EXPECT_EQ(Data("Gun")->AmmoCount, 0);
    EXPECT_EQ(Sandbox().PlaceItemUseCountDictionary.Get("Gun"), 4);
}

TEST_F(WeaponEquip, ChoosingTheHeldWeaponAgainMakesANewObjectAndKeepsItsUses) {
    WriteWeapon("Gun", "", R"("HasAmmo": true, "AmmoCount": 5)");
    SetStartWeapons({"Gun"});
    BootAndSpawn();
    AimAndRelease(2);
    ASSERT_EQ(Data("Gun")->AmmoCount, 4);
    const EcsPackedEntityWithWorld before = Holder()->Weapon;
    const ObjRef<GameObject> oldObject = World().GetPool<GameObjectComponent>().Get(before.Id).Value;

    Equip(Config("Gun"));
    Frame();
    EXPECT_FALSE(EcsFactory::IsValid(before));
    EXPECT_FALSE(oldObject) << "the old object went at the end of the frame";
    EXPECT_FALSE(Holder()->Weapon == before);
    EXPECT_TRUE(EcsFactory::IsValid(Holder()->Weapon));
    EXPECT_EQ(Data("Gun")->AmmoCount, 4);
    EXPECT_EQ(Holder()->WeaponDatas.size(), 1u);
    EXPECT_EQ(Holder()->GetGameObject()->GetComponentsInChildren<WeaponView>().size(), 1u);
}

// A start weapon that is also owned is given twice in the spawn frame: one entry, unlimited.
TEST_F(WeaponEquip, TwoGiftsOfOneWeaponInAFrameLeaveOneEntry) {
    WriteWeapon("Gun", "", R"("HasAmmo": true, "AmmoCount": 5)");
    WriteWeapon("Axe", "", R"("HasAmmo": true, "AmmoCount": 2)");
    SetStartWeapons({"Gun", "Axe"});
    Facade::State().OwnershipState.OwnedWeapons = {"Gun"};
    BootAndSpawn();
    ASSERT_EQ(Holder()->WeaponDatas.size(), 2u);
    EXPECT_EQ(Holder()->WeaponDatas[0]->WeaponConfig->Id, "Gun");
    EXPECT_FALSE(Holder()->WeaponDatas[0]->HasAmmo);
    EXPECT_EQ(Holder()->WeaponDatas[0]->AmmoCount, 5) << "only the first gift equips";
    EXPECT_EQ(Holder()->WeaponDatas[1]->WeaponConfig->Id, "Axe");
    EXPECT_EQ(Holder()->WeaponDatas[1]->AmmoCount, 0);
}

// The message reaches listeners inside the equip step, when the holder already holds the new
// weapon; one per equip. Putting the weapon away sends message 0.
TEST_F(WeaponEquip, EachEquipSendsItsMessageOnceAndPuttingAwaySendsMessageZero) {
    WriteWeapon("Gun");
    WriteWeapon("Axe", nullptr, R"("EquipEvent": {"typeName": "UIEvent_EquipWeapon2"})");
    SetStartWeapons({"Gun"});
    CountMessages();
    std::vector<std::string> heldAtMessage;
    Messenger::AddListener<UIEvent_EquipWeapon2>(MessageHandler::Keyed(this, 100, [&] {
        WeaponHolder* holder = Holder();
        heldAtMessage.push_back(holder->WeaponConfig ? holder->WeaponConfig->Id : "");
        EXPECT_TRUE(EcsFactory::IsValid(holder->Weapon));
        EXPECT_TRUE(World().GetPool<EquipWeapon>().Has(PlayerEntity())) << "still inside the equip step";
    }));
    BootAndSpawn();
    EXPECT_EQ(Messages[1], 1);

    Equip(Config("Axe"));
    Frame();
    EXPECT_EQ(Messages[1], 1);
    EXPECT_EQ(Messages[2], 1);
    EXPECT_EQ(heldAtMessage, std::vector<std::string>{"Axe"});
    Frame(3);
    EXPECT_EQ(Messages[2], 1) << "once per equip";

    const EcsPackedEntityWithWorld axe = Holder()->Weapon;
    World().GetPool<UnequipWeapon>().Add(PlayerEntity());
    Frame();
    EXPECT_EQ(Messages[0], 1);
    EXPECT_EQ(Holder()->WeaponConfig, nullptr);
    EXPECT_FALSE(EcsFactory::IsValid(axe));
    EXPECT_FALSE(World().GetPool<UnequipWeapon>().Has(PlayerEntity()));
    Frame();
    EXPECT_EQ(Messages[0], 1);
    for (int i : {3, 4, 5, 6}) EXPECT_EQ(Messages[i], 0) << i;
}

// Broken content: a message name that names no message class is one error naming the weapon,
// and the weapon is still equipped; a weapon without a usable template is one error naming it,
// nothing is equipped (the held weapon stays) and the request is gone.
TEST_F(WeaponEquip, BrokenEquipContentIsOneErrorNamingTheWeapon) {
    WriteWeapon("Gun");
    WriteWeapon("Mute", "", R"("EquipEvent": {"typeName": "UIEvent_NoSuchMessage"})");
    Write("Weapons/Ghost.json",
          R"({"$type": "WeaponConfig", "Id": "Ghost", "EquipEvent": {"typeName": "UIEvent_EquipWeapon1"}})");
    Write("Views/Plain.json", R"({"name": "Plain"})");
    Write("Weapons/Plain.json",
          R"({"$type": "WeaponConfig", "Id": "Plain", "WeaponPrefab": {"$template": "Views/Plain"}})");
    SetStartWeapons({"Gun"});
    CountMessages();
    BootAndSpawn();
    const EcsPackedEntityWithWorld gun = Holder()->Weapon;
    ASSERT_EQ(Messages[1], 1);

    {
        LogCapture log;
        Equip(Config("Mute"));
        Frame();
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"Mute\""), std::string::npos) << errors[0];
        EXPECT_EQ(Holder()->WeaponConfig, Config("Mute"));
        int sent = 0;
        for (int count : Messages) sent += count;
        EXPECT_EQ(sent, 1) << "nothing more is sent";
    }
    Equip(Config("Gun"));
    Frame();
    const EcsPackedEntityWithWorld held = Holder()->Weapon;

    for (const char* broken : {"Ghost", "Plain"}) {
        SCOPED_TRACE(broken);
        LogCapture log;
        Equip(Config(broken));
        Frame();
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("\"") + broken + "\""), std::string::npos) << errors[0];
        EXPECT_EQ(Holder()->WeaponConfig, Config("Gun"));
        EXPECT_TRUE(Holder()->Weapon == held);
        EXPECT_TRUE(EcsFactory::IsValid(held));
        EXPECT_FALSE(World().GetPool<EquipWeapon>().Has(PlayerEntity()));
        Frame();
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "the request is not tried again";
    }
    EXPECT_FALSE(EcsFactory::IsValid(gun));
}

// The player's choice is reported as a swap with its sound; a spawn's gift is neither.
TEST_F(WeaponEquip, AChosenWeaponIsReportedAsASwapWithItsSound) {
    WriteWeapon("Gun");
    WriteWeapon("Axe");
    SetStartWeapons({"Gun"});
    Write("Audio.json", R"({"$type": "AudioConfig", "WeaponSwapSoundDataType": "Swap"})");
    Write("GameSettings.json", R"({"$type": "GameSettings", "MapsConfig": {"$asset": "Maps"},
        "PlayerConfig": {"$asset": "PlayerConfig"}, "WeaponsConfig": {"$asset": "WeaponsConfig"},
        "AudioConfig": {"$asset": "Audio"}})");
    std::vector<std::string> sounds;
    ScopedStandIn audio("AudioSystem", [&](EcsSystems& systems) {
        auto& requests = systems.GetWorld().GetPool<Audio::SpawnSound>();
        for (int entity : systems.GetWorld().Filter<Audio::SpawnSound>().End())
            sounds.push_back(requests.Get(entity).DataType.value);
    });
    LocalAnalytics::Clear();
    BootAndSpawn();
    EXPECT_TRUE(LocalAnalytics::Events().empty());
    EXPECT_TRUE(sounds.empty());

    Equip(Config("Axe"));
    Frame(2);
    const std::vector<AnalyticsRawEvent> expected = {{"Weapon swapped", {{"weapon id", std::string("Axe")}}}};
    EXPECT_EQ(LocalAnalytics::Events(), expected);
    EXPECT_EQ(sounds, std::vector<std::string>{"Swap"});
    LocalAnalytics::Clear();
}
