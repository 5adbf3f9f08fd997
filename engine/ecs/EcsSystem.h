#pragma once
/// The step interfaces a system implements (any combination) and the base of typed shared data.

namespace engine {

class EcsSystems;

/// Base of every system; identify a system in a pipeline by `typeid(*system)`.
class IEcsSystem {
public:
    virtual ~IEcsSystem() = default;

protected:
    IEcsSystem() = default;
    IEcsSystem(const IEcsSystem&) = default;
    IEcsSystem(IEcsSystem&&) = default;
    IEcsSystem& operator=(const IEcsSystem&) = default;
    IEcsSystem& operator=(IEcsSystem&&) = default;
};

/// Runs before any system's Init.
class IEcsPreInitSystem : public virtual IEcsSystem {
public:
    virtual void PreInit(EcsSystems& systems) = 0;
};

/// Runs once, in add order; the place to fetch pools and filters.
class IEcsInitSystem : public virtual IEcsSystem {
public:
    virtual void Init(EcsSystems& systems) = 0;
};

/// Runs on every EcsSystems::Run, in add order.
class IEcsRunSystem : public virtual IEcsSystem {
public:
    virtual void Run(EcsSystems& systems) = 0;
};

/// Runs on EcsSystems::Destroy, in add order.
class IEcsDestroySystem : public virtual IEcsSystem {
public:
    virtual void Destroy(EcsSystems& systems) = 0;
};

/// Runs on EcsSystems::Destroy after every Destroy step, in add order.
class IEcsPostDestroySystem : public virtual IEcsSystem {
public:
    virtual void PostDestroy(EcsSystems& systems) = 0;
};

/// Base class of the data a system set shares with its systems (read back with GetShared<T>()).
class EcsSharedData {
public:
    virtual ~EcsSharedData() = default;
};

}  // namespace engine
