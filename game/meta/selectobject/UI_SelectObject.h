#pragma once
/// The sandbox's object catalogue (a popup): every available entry under two rows of tabs built
/// from the entries' two tags, with their lock and new marks. Choosing an entry selects a
/// placeable object for placing or equips a weapon; ad-locked entries ask for a rewarded ad and
/// price-locked ones are paid with inventory items first. The last tabs are remembered for the
/// rest of the process.
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/frame/ui/UIMain.h"
#include "game/meta/selectobject/UI_SelectObjectIcon.h"
#include "game/meta/selectobject/UI_SelectObjectTab.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class ContentComponent;
class SandboxSharedData;

class UI_SelectObject : public UIComponent {
public:
    engine::ObjRef<engine::Transform> tabHolder1;
    engine::ObjRef<engine::Transform> tabHolder2;
    engine::ObjRef<engine::Transform> iconHolder;
    engine::ObjRef<UI_SelectObjectTab> tabPrefab;
    engine::ObjRef<UI_SelectObjectIcon> iconPrefab;
    engine::ObjRef<UI_SelectObjectIcon> adsIconPrefab;
    engine::ObjRef<UI_SelectObjectIcon> buyByInventoryIconPrefab;

    template <class V>
    void Visit(V& v) {
        v("tabHolder1", tabHolder1);
        v("tabHolder2", tabHolder2);
        v("iconHolder", iconHolder);
        v("tabPrefab", tabPrefab);
        v("iconPrefab", iconPrefab);
        v("adsIconPrefab", adsIconPrefab);
        v("buyByInventoryIconPrefab", buyByInventoryIconPrefab);
    }

    /// The tabs chosen last, for the whole process (empty at start).
    static inline std::string lastTab1Name;
    static inline std::string lastTab2Name;

    bool IsPopup() const override { return true; }
    /// Builds the tags, icons and first row, then selects the last tabs.
    void Start() override;

    /// The catalogue's entries in order, without empty ones and those whose condition is not done.
    static std::vector<const ContentComponent*> GetAvailableContent();
    void InitTags(const std::vector<const ContentComponent*>& contents);
    void CreateIcons(const std::vector<const ContentComponent*>& contents);
    void CreateTabs1();
    void CreateTabs2(const std::string& tag1);
    void SelectTab(const std::string& tab1, const std::string& tab2);
    void SelectItem(UI_SelectObjectIcon& icon);
    void TryBuyByInventory(UI_SelectObjectIcon& icon);
    void UpdateNewContentCountPanels();
    /// What a press on an icon does.
    void OnIconPress(UI_SelectObjectIcon& icon);

    const std::vector<engine::ObjRef<UI_SelectObjectIcon>>& Icons() const { return icons; }
    const std::vector<engine::ObjRef<UI_SelectObjectTab>>& Tabs1() const { return tabs1; }
    const std::vector<engine::ObjRef<UI_SelectObjectTab>>& Tabs2() const { return tabs2; }
    /// First tag to its second tags, both in order of first appearance.
    const std::vector<std::pair<std::string, std::vector<std::string>>>& Tags() const { return tags; }

private:
    const std::vector<std::string>* SecondTagsOf(const std::string& tag1) const;
    void RefreshIngameScreen(bool selectedObjectChanged);

    std::vector<engine::ObjRef<UI_SelectObjectIcon>> icons;
    std::vector<engine::ObjRef<UI_SelectObjectTab>> tabs1;
    std::vector<engine::ObjRef<UI_SelectObjectTab>> tabs2;
    std::vector<std::pair<std::string, std::vector<std::string>>> tags;
    std::weak_ptr<SandboxSharedData> _sandboxSharedData;
};

}  // namespace game
