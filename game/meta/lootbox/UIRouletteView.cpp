#include "game/meta/lootbox/UIRouletteView.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/frame/utils/Helper.h"
#include "game/meta/lootbox/RarityInfo.h"
#include "game/world/catalogue/ContentComponent.h"

#include <memory>

namespace game {

namespace {
// From this index on, slots start left of the centre, so the row wraps round before the spin.
constexpr int kFirstSlotOnTheLeft = 4;
}  // namespace

glm::vec2 UIRouletteView::StartPosition(int i, int n) const {
    const engine::RectTransform* parent = _slotParent.Get();
    const float width = parent ? parent->Size().x : 0.0f;
    float x = width / 2.0f + SlotSize * (static_cast<float>(i) - 0.5f);
    if (i >= kFirstSlotOnTheLeft) x -= static_cast<float>(n) * SlotSize;
    return {x, 0.0f};
}

void UIRouletteView::SetContent(const OpenLootBoxData& data) {
    _data = data;
    _slots.clear();
    engine::RectTransform* parent = _slotParent.Get();
    if (!parent) {
        engine::Log::Error("UIRouletteView: {} has no slot parent; the roulette is empty",
                           GetGameObject()->Name());
        return;
    }
    for (engine::Transform* child : parent->GetGameObject()->GetTransform()->Children())
        engine::Object::Destroy(child->GetGameObject());
    const UIRouletteSlot* prefab = _slotPrefab.Get();
    if (!prefab || data.AvailableContents.empty()) return;

    // The engine's own shuffle, so that a seed fixes the row as it fixes the roll.
    std::vector<engine::ObjRef<ContentComponent>> shuffled = data.AvailableContents;
    engine::Random::Shuffle(shuffled);
    std::vector<engine::ObjRef<ContentComponent>> contents;
    while (static_cast<int>(contents.size()) < MinSlotsCount)
        contents.insert(contents.end(), shuffled.begin(), shuffled.end());

    const int n = static_cast<int>(contents.size());
    for (int i = 0; i < n; ++i) {
        UIRouletteSlot* slot = engine::Instantiate(prefab, parent->GetGameObject()->GetTransform(), false);
        if (!slot) continue;
        if (engine::RectTransform* rect = slot->Rect()) rect->SetAnchoredPosition(StartPosition(i, n));
        slot->SetContent(contents[i].Get());
        _slots.emplace_back(slot);
    }
}

void UIRouletteView::MoveSlots(float distance) {
    const float wrapBelow = -2.0f * SlotSize;
    const float turn = static_cast<float>(_slots.size()) * SlotSize;
    for (const auto& ref : _slots) {
        UIRouletteSlot* slot = ref.Get();
        engine::RectTransform* rect = slot ? slot->Rect() : nullptr;
        if (!rect) continue;
        glm::vec2 position = rect->AnchoredPosition();
        position.x -= distance;
        while (position.x < wrapBelow && turn > 0.0f) position.x += turn;
        rect->SetAnchoredPosition(position);
    }
}

engine::Routine UIRouletteView::Spin() {
    for (const auto& ref : _slots)
        if (UIRouletteSlot* slot = ref.Get()) slot->ClearView();

    const int n = static_cast<int>(_slots.size());
    int k = -1;
    for (int i = 0; i < n && k < 0; ++i)
        if (_slots[i] && _slots[i].Get()->Content() == _data.RewardContent.Get()) k = i;
    if (k < 0) co_return;  // nothing to stop on: the roll named no entry of the row

    const float deviation = _finalDeviationFromCenterList.empty()
                                ? 0.0f
                                : SlotSize * Helper::Random(_finalDeviationFromCenterList);
    const float travel = SlotSize * static_cast<float>(k) +
                         SlotSize * static_cast<float>(_fullSpinCount) * static_cast<float>(n) + deviation;
    auto travelled = std::make_shared<float>(0.0f);
    engine::ObjRef<UIRouletteView> self(this);
    const engine::Tween spin = engine::TweenEngine::Main()
                                   .Value(0.0f, travel, _spinTime,
                                          [self, travelled](float value) {
                                              UIRouletteView* view = self.Get();
                                              if (!view) return;
                                              view->MoveSlots(value - *travelled);
                                              *travelled = value;
                                          })
                                   .SetEase(_easeType)
                                   .SetIgnoreTimeScale(true)
                                   .SetTarget(GetGameObject());
    co_await engine::WaitForSecondsRealtime{_spinTime};
    // The tweens of a frame run after its routines: the last step of the spin may still be due.
    while (spin.IsActive()) co_await engine::NextFrame{};

    UIRouletteSlot* win = _slots[k].Get();
    for (const auto& ref : _slots)
        if (UIRouletteSlot* slot = ref.Get(); slot && slot != win)
            if (ScaleUpObject* down = slot->_scaleDownObject.Get()) down->ScaleUp();
    const ContentComponent* content = _data.RewardContent.Get();
    if (!win || !content) co_return;
    const RarityInfo* rarity = OpenLootBox::RarityOf(*content);
    const int current = Facade::State().ContentsState.GetOrCreate(content->ContentId()).Points;
    const engine::RoutineHandle animation = win->StartRoutine(
        win->WinAnimation(_data.RewardPoints, current, rarity ? rarity->UnlockPoints : current));
    while (animation.IsRunning()) co_await engine::NextFrame{};
}

}  // namespace game
