#pragma once
/// Scene components that take part in scene saves: each writes its part of its object's entry
/// and reads it back. All saveable components of one object share one dictionary.
#include "game/frame/save/AdvDictionary.h"

#include <string>

namespace game {

using ObjectSaveDictionary = AdvDictionary<std::string, std::string>;

class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual void Save(ObjectSaveDictionary& data) = 0;
    /// True when the entry was read and applied; false (one log line, the object left as it is)
    /// when it cannot be read.
    virtual bool Load(const ObjectSaveDictionary& data) = 0;
};

}  // namespace game
