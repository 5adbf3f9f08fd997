#pragma once
/// The content side of an animator: its states, each standing for one clip with its length and
/// the animation events placed along it.
#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {

/// Calls the operation `Function` on the animator's object when the state's time reaches `Time`.
struct AnimationEvent {
    float Time = 0.0f;  ///< seconds from the start of the clip
    std::string Function;

    template <class V>
    void Visit(V& v) {
        v("Time", Time);
        v("Function", Function);
    }
};

/// A bone's local pose at one time of a clip.
struct BoneKey {
    float Time = 0.0f;  ///< seconds from the start of the clip
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    template <class V>
    void Visit(V& v) {
        v("Time", Time);
        v("Position", Position);
        v("Rotation", Rotation);
    }
};

/// The keyframes of one bone, found by its path below the animator's object ("Hips/Spine").
struct BoneTrack {
    std::string Path;
    std::vector<BoneKey> Keys;  ///< by time; between two keys the pose is blended

    template <class V>
    void Visit(V& v) {
        v("Path", Path);
        v("Keys", Keys);
    }
};

struct AnimatorState {
    std::string Name;
    float Length = 1.0f;  ///< seconds of the clip at speed 1
    bool Loop = false;
    /// The trigger parameter that enters this state from any other (or restarts it); empty: none.
    std::string Trigger;
    /// The state entered when a non-looping state reaches its end; empty: it stays at its end.
    std::string Next;
    std::vector<AnimationEvent> Events;
    /// Bone poses the state writes while it plays; none leaves the bones alone.
    std::vector<BoneTrack> Bones;

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Length", Length);
        v("Loop", Loop);
        v("Trigger", Trigger);
        v("Next", Next);
        v("Events", Events);
        v("Bones", Bones);
    }
};

}  // namespace engine
