/*
 * Gives access to one catalogue entry and moves its object's transform into and out of a scene
 * save. The id, title and icon all go through GetContentData, so an entry without data logs an
 * error and yields an empty value instead of failing. Save and Load share their keys and the
 * ObjectSaveText number format, and must be changed together.
 */
#include "game/world/catalogue/ContentComponent.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/world/catalogue/ObjectSaveText.h"

namespace game {

const ContentData* ContentComponent::GetContentData() const {
    if (!_contentData) {
        // The error is logged even when there is no game object; the name is then empty.
        const engine::GameObject* object = GetGameObject();
        engine::Log::Error("Content Data is null. name = " + (object ? object->Name() : std::string()));
    }
    return _contentData.get();
}

std::string ContentComponent::ContentId() const {
    const ContentData* data = GetContentData();
    return data ? data->GetId() : std::string();
}

std::string ContentComponent::Title() const {
    const ContentData* data = GetContentData();
    return data ? data->GetTitle() : std::string();
}

engine::Sprite ContentComponent::Icon() const {
    const ContentData* data = GetContentData();
    return data ? data->GetIcon() : engine::Sprite();
}

bool ContentComponent::IsConditionDone() const {
    return !condition || condition->IsDone();
}

void ContentComponent::InitEcs(engine::EcsWorld& world, int entity) {
    AddRefComponent<ContentComponent>(world, entity);
}

bool ContentComponent::Validate(const std::string& sPrefix, Mode mode) {
    // Logs and returns false in one step, so each check below can leave with a single return.
    const auto fail = [&sPrefix](const char* text) {
        engine::Log::Error(sPrefix + text);
        return false;
    };
    switch (mode) {
        case Mode::Prefab:
            // The field itself: asking the property would add its own line to the check's one.
            if (!_contentData) return fail(" missing contentData");
            // Reads through _contentData, so it must stay after the null check above.
            if (_contentData->GetId().empty()) return fail(" Id is null");
            // The condition has logged its own error by now; using fail here would add a second
            // line for the same fault.
            if (condition && !condition->Validate(sPrefix, Mode::Prefab)) return false;
            if (_contentData->GetRarityType().value.empty()) return fail(" RarityType is null");
            return true;
        case Mode::Scene:
            // Scene mode stops at this check: an empty id, a failing condition or an empty rarity
            // is not noticed here.
            if (!_contentData) return fail(" missing contentData");
            return true;
    }
    return true;
}

void ContentComponent::Save(ObjectSaveDictionary& data) {
    const engine::Transform* transform = GetTransform();
    // Without content data the id is written as empty text and GetContentData logs its error; the
    // transform is saved all the same.
    data.Set("ID", ContentId());
    data.Set("position", ObjectSaveText::FormatTriple(transform->Position()));
    // Position and rotation are world values but scale is local, the same mix that Load sets.
    // Changing only one side would alter objects under a scaled parent on every save and load.
    data.Set("scale", ObjectSaveText::FormatTriple(transform->LocalScale()));
    // Angles are brought into one range before writing, so a turn of -90 degrees about the
    // vertical axis is stored as 270.
    data.Set("rotation",
             ObjectSaveText::FormatTriple(ObjectSaveText::NormalisedEuler(transform->Rotation())));
}

bool ContentComponent::Load(const ObjectSaveDictionary& data) {
    // All three are read before anything is set, so a bad entry leaves the object whole.
    glm::vec3 values[3];
    // The order fixes the meaning of values: 0 is position, 1 is scale, 2 is rotation, and the
    // setters at the end rely on it. "ID" is saved but not read here.
    const char* keys[3] = {"position", "scale", "rotation"};
    for (int i = 0; i < 3; ++i) {
        const std::string* text = data.Find(keys[i]);
        // Find gives null for a missing key, and the message below uses that to tell a missing key
        // from text that does not parse. With a good position and a bad scale, the position read
        // is simply dropped.
        if (!text || !ObjectSaveText::ParseTriple(*text, values[i])) {
            engine::Log::Error(
                "ContentComponent: the saved entry of " + GetGameObject()->Name() + " has " +
                (text ? "\"" + std::string(keys[i]) + "\" = \"" + *text + "\", not three numbers"
                      : "no \"" + std::string(keys[i]) + "\"") +
                "; the object stays as it is");
            return false;
        }
    }
    engine::Transform* transform = GetTransform();
    // Reached only when all three texts were parsed, so the object never ends up with a new
    // position and an old rotation.
    transform->SetPosition(values[0]);
    transform->SetLocalScale(values[1]);
    transform->SetRotation(engine::Quat::Euler(values[2]));
    return true;
}

}  // namespace game
