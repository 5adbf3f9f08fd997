#pragma once
/// The one pattern of the hide-and-seek lists (rooms, goals, survivors): as many cells as entries,
/// new cells made from the template under the holder at the end, the last ones destroyed.
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace game {

/// Brings `cells` to `count` cells; `made` sees each new one. Gone cells are dropped first; a
/// missing template or holder makes no cell, with one error line.
template <class Cell>
void KeepCellCount(std::vector<engine::ObjRef<Cell>>& cells, const Cell* prefab, engine::Transform* holder,
                   size_t count, const std::function<void(Cell&)>& made = {}) {
    std::erase_if(cells, [](const engine::ObjRef<Cell>& cell) { return !cell; });
    while (cells.size() > count) {
        Cell* last = cells.back().Get();
        cells.pop_back();
        last->GetGameObject()->SetActive(false);
        engine::Object::Destroy(last->GetGameObject());
    }
    if (cells.size() < count && (!prefab || !holder)) {
        engine::Log::Error("Cell list: no cell template or holder for {} cells", count);
        return;
    }
    while (cells.size() < count) {
        Cell* cell = engine::Instantiate(prefab, holder, false);
        cell->GetGameObject()->SetActive(true);
        cells.emplace_back(cell);
        if (made) made(*cell);
    }
}

}  // namespace game
