/*
 * Builds the catalogue screen and carries out the player's choice. Start collects the available
 * entries, groups their tags, makes the icons and the first tab row, then lets SelectTab fill the
 * second row and decide what is visible. Icons are made once for the whole catalogue and
 * afterwards only switched on or off. A press goes through OnIconPress to a purchase, a rewarded
 * ad or straight to SelectItem; whichever way it gets there, SelectItem applies the choice and
 * hides the screen.
 */
#include "game/meta/selectobject/UI_SelectObject.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/combat/weapons/WeaponRequests.h"
#include "game/frame/Facade.h"
#include "game/frame/save/GameState.h"
#include "game/meta/ingame/UI_Ingame.h"
#include "game/meta/inventory/ProxyInventory.h"
#include "game/meta/rewards/ProxyReward.h"
#include "game/services/ads/ProxyAds.h"
#include "game/services/analytics/ProxyAnalytics.h"
#include "game/world/catalogue/ContentComponent.h"
#include "game/world/modes/SandboxGame.h"
#include "game/world/placing/ObjectPlaceHelper.h"

#include <algorithm>
#include <unordered_map>

namespace game {

namespace {

void DestroyChildren(engine::Transform* holder) {
    if (!holder) return;
    for (engine::Transform* child : holder->Children()) engine::Object::Destroy(child->GetGameObject());
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Locks are not looked at here; CreateIcons puts them on the icons.
std::vector<const ContentComponent*> UI_SelectObject::GetAvailableContent() {
    std::vector<const ContentComponent*> available;
    for (const auto& ref : Facade::AllContentComponents())
        if (const ContentComponent* content = ref.Get(); content && content->IsConditionDone())
            available.push_back(content);
    return available;
}

// The result points into the tags table, so it must not be kept across a call of InitTags. Null
// means that the first tag is unknown.
const std::vector<std::string>* UI_SelectObject::SecondTagsOf(const std::string& tag1) const {
    for (const auto& [first, seconds] : tags)
        if (first == tag1) return &seconds;
    return nullptr;
}

void UI_SelectObject::Start() {
    // Empty when the running game's shared data is not the sandbox kind, so each use locks the
    // pointer and tests it.
    _sandboxSharedData = std::dynamic_pointer_cast<SandboxSharedData>(Facade::SharedData);
    const std::vector<const ContentComponent*> available = GetAvailableContent();
    // The order matters: CreateTabs1 reads the table that InitTags fills, and SelectTab works on
    // the tabs and icons made before it.
    InitTags(available);
    CreateIcons(available);
    CreateTabs1();
    if (tabs1.empty()) {
        engine::Log::Error("UI_SelectObject: the catalogue has no available entry; no tabs and no icons");
        return;
    }
    // Both names are static members, so a new catalogue opens on the tabs chosen last. SelectTab
    // replaces a name that is no longer there.
    SelectTab(lastTab1Name, lastTab2Name);
}

// Rows and their second tags keep the order of first appearance, which becomes the tab order.
// Entries (A, x), (B, y), (A, z), (A, x) give A with x and z, and B with y.
void UI_SelectObject::InitTags(const std::vector<const ContentComponent*>& contents) {
    tags.clear();
    for (const ContentComponent* content : contents) {
        auto it = std::find_if(tags.begin(), tags.end(),
                               [&](const auto& row) { return row.first == content->Tag1(); });
        if (it == tags.end()) {
            tags.emplace_back(content->Tag1(), std::vector<std::string>{});
            // Adding a row may move the table's storage, so the iterator is taken afresh.
            it = std::prev(tags.end());
        }
        if (!Contains(it->second, content->Tag2())) it->second.push_back(content->Tag2());
    }
}

// Works in two passes: the first makes an icon for each entry and wires its press, the second sets
// the marks that depend on the game state.
void UI_SelectObject::CreateIcons(const std::vector<const ContentComponent*>& contents) {
    DestroyChildren(iconHolder.Get());
    icons.clear();
    engine::ObjRef<UI_SelectObject> self(this);
    for (const ContentComponent* content : contents) {
        if (!content) continue;
        // The lock may be null; both casts then give null and the plain template stays chosen.
        const LockData* lock = content->GetLockData();
        const UI_SelectObjectIcon* prefab = iconPrefab.Get();
        if (dynamic_cast<const LockOnAdsData*>(lock))
            prefab = adsIconPrefab.Get();
        else if (dynamic_cast<const LockOnBuyByInventoryData*>(lock))
            prefab = buyByInventoryIconPrefab.Get();
        // Only this entry goes without an icon; the loop carries on with the rest.
        if (!prefab) {
            engine::Log::Error("UI_SelectObject: {} has no icon template for the entry \"{}\"",
                               GetGameObject()->Name(), content->ContentId());
            continue;
        }
        UI_SelectObjectIcon* icon = engine::Instantiate(prefab, iconHolder.Get(), false);
        if (!icon) continue;
        icon->Content = content;
        icon->SetTitle(content->Title());
        icon->SetIcon(content->Icon());
        icon->SetBuyByInventoryConfig(LockDataUtils::GetBuyByInventoryConfig(lock));
        engine::ObjRef<UI_SelectObjectIcon> iconRef(icon);
        // The callback holds references rather than raw pointers, so a press after either object
        // is gone does nothing.
        icon->OnPress = [self, iconRef] {
            if (UI_SelectObject* catalogue = self.Get())
                if (UI_SelectObjectIcon* pressed = iconRef.Get()) catalogue->OnIconPress(*pressed);
        };
        icons.emplace_back(icon);
    }

    const std::shared_ptr<SandboxSharedData> sandbox = _sandboxSharedData.lock();
    const ObjectPlaceHelper* selected = sandbox ? sandbox->SelectedObject() : nullptr;
    // Null when nothing is selected or the object has no catalogue entry; no icon is then marked.
    const ContentComponent* selectedContent =
        selected ? selected->GetGameObject()->GetComponent<ContentComponent>() : nullptr;
    ContentsState& states = Facade::State().ContentsState;
    for (const auto& ref : icons) {
        UI_SelectObjectIcon* icon = ref.Get();
        // Not tested for null, since the first pass skipped null entries before making an icon.
        const ContentComponent* content = icon->Content.Get();
        const std::string id = content->ContentId();
        icon->SetSelect(selectedContent && content == selectedContent);
        icon->SetLockOnAds(ProxyAds::IsLockOnAds(*content));
        const auto* priceLock = dynamic_cast<const LockOnBuyByInventoryData*>(content->GetLockData());
        // A price lock counts only while it has a config that is not yet bought.
        icon->SetLockOnBuyByInventory(priceLock && priceLock->Config && !priceLock->Config->IsBought());
        icon->SetIsNew(states.IsNewNotification(id));
        icon->SetWasFirstUse(states.GetOrCreate(id).WasFirstUse);
    }
}

void UI_SelectObject::CreateTabs1() {
    DestroyChildren(tabHolder1.Get());
    tabs1.clear();
    const UI_SelectObjectTab* prefab = tabPrefab.Get();
    if (!prefab) return;
    engine::ObjRef<UI_SelectObject> self(this);
    for (const auto& [tag1, seconds] : tags) {
        UI_SelectObjectTab* tab = engine::Instantiate(prefab, tabHolder1.Get(), false);
        if (!tab) continue;
        tab->SetTitle(tag1);
        // The first tag is copied into the callback, while the second is read at the press. The
        // second tab therefore carries over when the new first tag also has it.
        tab->OnPress = [self, tag = tag1] {
            if (UI_SelectObject* catalogue = self.Get()) catalogue->SelectTab(tag, lastTab2Name);
        };
        tabs1.emplace_back(tab);
    }
}

void UI_SelectObject::CreateTabs2(const std::string&) {
    // Every caller passes lastTab1Name, which is what the row is built from.
    DestroyChildren(tabHolder2.Get());
    tabs2.clear();
    const UI_SelectObjectTab* prefab = tabPrefab.Get();
    const std::vector<std::string>* seconds = SecondTagsOf(lastTab1Name);
    // The old row is already gone at this point, so without a template or a known first tag the
    // row stays empty.
    if (!prefab || !seconds) return;
    engine::ObjRef<UI_SelectObject> self(this);
    for (const std::string& tag2 : *seconds) {
        UI_SelectObjectTab* tab = engine::Instantiate(prefab, tabHolder2.Get(), false);
        if (!tab) continue;
        tab->SetTitle(tag2);
        // Reads the first tag at the press, when it is still the one this row was built for.
        tab->OnPress = [self, tag = tag2] {
            if (UI_SelectObject* catalogue = self.Get()) catalogue->SelectTab(lastTab1Name, tag);
        };
        tabs2.emplace_back(tab);
    }
}

// Turns the wanted tab names into ones that exist, then brings both rows and the icons in line
// with them. It is called both at the start and from the tab presses.
void UI_SelectObject::SelectTab(const std::string& tab1, const std::string& tab2) {
    if (tabs1.empty()) return;
    const bool known =
        std::any_of(tabs1.begin(), tabs1.end(), [&](const auto& t) { return t.Get()->Title() == tab1; });
    // An unknown name falls back to the first tab. The argument may be lastTab1Name itself, as in
    // the call from Start, so it is not read again after this assignment.
    lastTab1Name = known ? tab1 : tabs1.front().Get()->Title();

    // Has to be read before the next loop overwrites the selection. It tells whether the first tab
    // really changes, and only then is the second row rebuilt.
    bool wasSelected = false;
    for (const auto& ref : tabs1) {
        UI_SelectObjectTab* tab = ref.Get();
        if (tab->Title() == lastTab1Name) wasSelected = tab->IsSelect();
    }
    for (const auto& ref : tabs1) ref.Get()->SetSelect(ref.Get()->Title() == lastTab1Name);
    if (!wasSelected) CreateTabs2(lastTab1Name);

    static const std::vector<std::string> none;
    const std::vector<std::string>* found = SecondTagsOf(lastTab1Name);
    const std::vector<std::string>& seconds = found ? *found : none;
    // With seconds x and z, a wanted z is kept and a wanted y becomes x. When there are no second
    // tags the wanted name is kept as it is.
    lastTab2Name = Contains(seconds, tab2) || seconds.empty() ? tab2 : seconds.front();

    for (const auto& ref : tabs2) {
        UI_SelectObjectTab* tab = ref.Get();
        tab->GetGameObject()->SetActive(Contains(seconds, tab->Title()));
        tab->SetSelect(tab->Title() == lastTab2Name);
    }
    for (const auto& ref : icons) {
        UI_SelectObjectIcon* icon = ref.Get();
        const ContentComponent* content = icon->Content.Get();
        icon->GetGameObject()->SetActive(content && content->Tag1() == lastTab1Name &&
                                         content->Tag2() == lastTab2Name);
    }
    UpdateNewContentCountPanels();
}

// Each new entry adds one to both of its tags: new entries (A, x) and (A, z) give A 2, x 1 and z
// 1. The count goes over the whole catalogue, so an entry that got no icon still counts.
void UI_SelectObject::UpdateNewContentCountPanels() {
    std::unordered_map<std::string, int> counts;
    ContentsState& states = Facade::State().ContentsState;
    for (const auto& ref : Facade::AllContentComponents()) {
        const ContentComponent* content = ref.Get();
        if (!content || !content->IsConditionDone() || !states.IsNewNotification(content->ContentId()))
            continue;
        ++counts[content->Tag1()];
        ++counts[content->Tag2()];
    }
    // A tag with nothing new gives 0, so its tab is updated as well and does not keep an older
    // number.
    auto countOf = [&](const std::string& tag) {
        const auto it = counts.find(tag);
        return it == counts.end() ? 0 : it->second;
    };
    for (const auto& ref : tabs1) ref.Get()->UpdateNewContentPanel(countOf(ref.Get()->Title()));
    for (const auto& ref : tabs2) ref.Get()->UpdateNewContentPanel(countOf(ref.Get()->Title()));
}

// The entry loses its new mark on any press, even if the purchase or the ad then comes to nothing.
// A price lock is handled before an ad lock.
void UI_SelectObject::OnIconPress(UI_SelectObjectIcon& icon) {
    const ContentComponent* content = icon.Content.Get();
    if (!content) return;
    const std::string id = content->ContentId();
    // Must be set before the recount below, which reads this state and not the icon.
    Facade::State().ContentsState.GetOrCreate(id).WasNewNotification = true;
    icon.SetIsNew(false);
    UpdateNewContentCountPanels();

    if (icon.LockOnBuyByInventory()) {
        TryBuyByInventory(icon);
        return;
    }
    if (icon.LockOnAds()) {
        // The reward may come after the catalogue, or the whole scene, is gone.
        engine::ObjRef<UI_SelectObject> self(this);
        engine::ObjRef<UI_SelectObjectIcon> iconRef(&icon);
        std::weak_ptr<SandboxSharedData> shared = _sandboxSharedData;
        ProxyAds::AddTryShowAdsRewardEvent(
            [self, iconRef, shared, id] {
                // The unlock is recorded first and needs only the shared data, so it still counts
                // when the catalogue has been closed. The icon and the selection follow only if
                // they still exist.
                if (const auto sandbox = shared.lock()) sandbox->UnlockAdsItems.insert(id);
                UI_SelectObjectIcon* unlocked = iconRef.Get();
                if (!unlocked) return;
                unlocked->SetLockOnAds(false);
                if (UI_SelectObject* catalogue = self.Get()) catalogue->SelectItem(*unlocked);
            },
            content->Title(), content->Tag1(), content->Tag2());
        return;
    }
    SelectItem(icon);
}

// Nothing is withdrawn unless the config says that it can be bought. The rewards are only queued
// here, so SelectItem runs before they are granted; it does not check locks itself.
void UI_SelectObject::TryBuyByInventory(UI_SelectObjectIcon& icon) {
    BuyByInventoryConfig* config = icon.GetBuyByInventoryConfig();
    if (!config || !config->CanBuy()) return;
    const ContentComponent* content = icon.Content.Get();
    ProxyInventory::Withdraw(config->Price);
    ProxyReward::AddEvents(config->Rewards);
    ProxyAnalytics::TryHardCurrencyPay(config->Price, content ? content->ContentId() : std::string(),
                                       content ? content->Title() : std::string());
    SelectItem(icon);
}

void UI_SelectObject::RefreshIngameScreen(bool selectedObjectChanged) {
    UIMain* ui = UIMain::Instance();
    // Asked before Get, because Get would make a screen that is not there yet.
    if (!ui || !ui->IsOpen<UI_Ingame>()) return;
    UI_Ingame* ingame = ui->Get<UI_Ingame>();
    if (selectedObjectChanged) {
        ingame->UpdateSelectObjectIcon();
        ingame->UpdateSelectButtonCountText();
    }
    // Refreshed for any kind of pick, since the press may just have cleared a new mark.
    ingame->UpdateNewSelectButtonPanel();
}

// Placeable objects become the sandbox's selected object, and weapons are sent as an equip event.
// Other kinds of content change nothing in the game, but the pick is still reported and the screen
// hidden.
void UI_SelectObject::SelectItem(UI_SelectObjectIcon& icon) {
    const ContentComponent* content = icon.Content.Get();
    if (!content) return;
    const ContentData* data = content->GetContentData();
    const std::shared_ptr<SandboxSharedData> sandbox = _sandboxSharedData.lock();
    if (dynamic_cast<const ObjectPlaceContentData*>(data)) {
        if (sandbox) sandbox->SetSelectedObject(content->GetGameObject()->GetComponent<ObjectPlaceHelper>());
        RefreshIngameScreen(true);
        for (const auto& ref : icons)
            if (UI_SelectObjectIcon* other = ref.Get()) other->SetSelect(other->Content.Get() == content);
    } else if (const auto* weapon = dynamic_cast<const WeaponContentData*>(data)) {
        const auto* adLock = dynamic_cast<const LockOnAdsData*>(content->GetLockData());
        const int maxFree = adLock ? adLock->MaxFreeUseCount : 0;
        int used = 0;
        if (sandbox && sandbox->PlaceItemUseCountDictionary.ContainsKey(content->ContentId()))
            used = sandbox->PlaceItemUseCountDictionary.Get(content->ContentId());
        if (const auto& shared = Facade::SharedData; shared && shared->EventsBus) {
            EquipWeaponEvent& equip = shared->EventsBus->NewEventSingleton<EquipWeaponEvent>();
            equip.WeaponConfig = weapon->Config.Get();
            // What is left of the free uses: 5 allowed and 2 used leave 3, while 7 used would give
            // -2 and is held at 0.
            equip.AmmoCount = std::max(0, maxFree - used);
            equip.IsForceSetAmmo = true;
        }
    }
    // The placeable branch has already done the wider refresh, so each pick refreshes the in-game
    // screen once.
    if (!dynamic_cast<const ObjectPlaceContentData*>(data)) RefreshIngameScreen(false);
    ProxyAnalytics::ItemPicked(content->ContentId(), content->Title(), content->Tag1(), content->Tag2());
    Hide();
}

}  // namespace game
