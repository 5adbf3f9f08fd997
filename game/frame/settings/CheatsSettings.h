#pragma once
/// Developer cheats. The running game reads only IsDebugViewActionHolder; the rest describes
/// the cheat canvas of the development tools.
#include "engine/content/Asset.h"

#include <string>
#include <vector>

namespace game {

/// One cheat button. Its rewards and keyboard key join with the rewards and the input.
struct CheatItemData {
    std::string Name;

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
    }
};

class CheatsSettings : public engine::Asset {
public:
    bool IsDebugViewActionHolder = false;
    bool ShowCheatCanvas = false;
    std::string CheatsDefine = "CHEATS";
    std::vector<CheatItemData> Datas;

    template <class V>
    void Visit(V& v) {
        v("IsDebugViewActionHolder", IsDebugViewActionHolder);
        v("ShowCheatCanvas", ShowCheatCanvas);
        v("CheatsDefine", CheatsDefine);
        v("Datas", Datas);
    }
};

}  // namespace game
