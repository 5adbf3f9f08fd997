#pragma once
/// Everything the game's systems are written against: worlds, pools, filters, systems, events.
#include "engine/ecs/EcsEventBus.h"
#include "engine/ecs/EcsPackedEntity.h"
#include "engine/ecs/EcsSystem.h"
#include "engine/ecs/EcsSystems.h"
#include "engine/ecs/EcsWorld.h"
