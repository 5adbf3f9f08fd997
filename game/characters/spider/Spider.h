#pragma once
/// The spider creature under a unit's view. Its legs are procedural tubes: every frame each leg
/// is bent from its hip to where its foot stands, a planted foot steps on its own when the body is
/// too far from it or too near, and the body rides 1 above the mean height of its feet. Its attack
/// shoots the tentacle out to the target and back. Lifted by the placing tool its legs curl under
/// the body and wriggle; put down, its feet plant again.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjRef.h"
#include "engine/scene/Transform.h"
#include "game/characters/spider/AttackTentacle.h"
#include "game/characters/spider/Foot.h"
#include "game/world/placing/IObjectPlacer.h"

#include <functional>
#include <span>
#include <vector>

namespace game {

class Spider : public engine::Component, public IObjectPlacer {
public:
    /// Seconds the tentacle takes to reach the target, and to come back.
    static constexpr float kReachTime = 0.15f;
    static constexpr float kReturnTime = 0.25f;
    /// Seconds the legs take to curl under a lifted body.
    static constexpr float kCurlTime = 0.25f;
    /// Candidates drawn for a new foot spot.
    static constexpr int kFootSpotCandidates = 20;

    float footSpeed = 10.0f;
    float footMaxDist = 3.0f;
    float footMinDist = 1.0f;
    bool bSock = false;
    std::vector<engine::ObjRef<Foot>> _foots;
    engine::ObjRef<::game::AttackTentacle> _attackTentacle;
    bool isPlace = false;
    bool isAttack = false;

    /// Every Foot on the spider's object or below it, found on first use.
    const std::vector<engine::ObjRef<Foot>>& Foots();
    /// The first AttackTentacle on the object or below it, found on first use; null when none.
    ::game::AttackTentacle* AttackTentacle();
    /// Where the tentacle rests: 1 above the spider.
    glm::vec3 AttackTentacleStartPos() const;

    /// Start-up: foot i of n stands 2 from the body, world forward turned by i * 360 / n degrees
    /// about up; the tentacle rests at its start point; every limb is prepared.
    void Awake() override;
    /// Steps the feet that need it, bends the legs, sets the body's height and rests the tentacle.
    void Update() override;

    /// Stops the feet's steps and curls, then curls every leg under the body and wriggles it.
    void OnPickup() override;
    /// Stops the feet's steps, curls and wriggles, and plants every foot on a new spot.
    void OnPlace() override;

    /// Starts the attack routine: `onDamage` when the tentacle reaches the target, `onEnd` when it
    /// is back. A target gone on the way is struck where it was last seen.
    void Attack(engine::Transform* target, std::function<void()> onDamage, std::function<void()> onEnd);
    bool IsAttack() const { return isAttack; }
    bool IsPlace() const { return isPlace; }
    /// Where the tentacle's tip is.
    glm::vec3 TentacleTip() const { return _tip; }

    /// A spot for a foot, not yet on the ground: of 20 points drawn around the body within
    /// 0.75 * footMaxDist, the one farthest in sum from all of them.
    glm::vec3 NewFootPosition();
    /// The index of the point whose sum of distances to all the points is the largest (the first
    /// of equal sums); 0 for none.
    static size_t MostSpreadIndex(std::span<const glm::vec3> points);
    /// The spider-local point a lifted foot curls to: 2 * forward turned by i * 360 / n about up.
    static glm::vec3 CurledPoint(size_t index, size_t count);

    template <class V>
    void Visit(V& v) {
        v("footSpeed", footSpeed);
        v("footMaxDist", footMaxDist);
        v("footMinDist", footMinDist);
        v("bSock", bSock);
        v("_foots", _foots);
        v("_attackTentacle", _attackTentacle);
        v("isPlace", isPlace);
        v("isAttack", isAttack);
    }

private:
    engine::Routine AttackRoutine(engine::ObjRef<engine::Transform> target, std::function<void()> onDamage,
                                  std::function<void()> onEnd);
    engine::Routine Step(engine::ObjRef<Foot> foot);
    engine::Routine Curl(engine::ObjRef<Foot> foot, glm::vec3 curled);
    void SetTip(glm::vec3 tip);
    /// Stops every foot's step and curl routine (the attack goes on).
    void StopFootRoutines();
    /// The root of the spider's own unit (or of its hierarchy), whose colliders the feet ignore.
    engine::Transform* OwnRoot() const;

    bool _lookedForTentacle = false;
    std::vector<engine::RoutineHandle> _footRoutines;
    glm::vec3 _tip{0.0f};
};

}  // namespace game
